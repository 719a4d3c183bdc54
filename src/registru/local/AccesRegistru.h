// Opening the laptop's register sealed, the one way the program and grila both take: the key
// from the desktop's keyring, else a password the user types, never a register in the clear.
//
//   file missing    the keyring's key (created now when it holds none) seals the new register;
//                   with no keyring, a new password does (asked twice by the window).
//   file sealed     the keyring's key opens it; with no entry, no keyring, or a key that does not
//                   open it, the password is asked, again after a wrong one, until the user gives up.
//   file in clear   a register an older version wrote: sealed once, in place, after the user says
//                   yes (or at once, when the caller asks so); the keyring's key or a new password
//                   seals it. Refused: the register stays off and the file as it was.
//   leftovers       a sealing stopped half way (SigilareRegistru) is finished before the opening.
//
// Why a password is asked is said once, in the password's question (the keyring's own message).
// The flow goes on through continuations, so that a window may answer later; a source of keys
// and a listener that answer at once make it run to its end before Deschide returns.
//
// The secret is handed to the register and kept, for the caller's other connections to the same
// file, only in the result; no text of the flow carries it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <QString>

#include "registru/Rezultat.h"
#include "registru/local/BrelocRegistru.h"
#include "registru/local/SecretRegistru.h"
#include "registru/local/Registru.h"

class SecretRegistru;

namespace AccesRegistru {

// Where the register's key is kept: the desktop's keyring (Breloc), or a test's fake.
class SursaChei {
public:
    virtual ~SursaChei();
    // The key; empty when the source answers but holds none; a failure (its message) when no
    // source answers.
    virtual Rezultat<std::optional<BrelocRegistru::CheieRegistru>> Citeste(const std::string& cale) = 0;
    virtual Rezultat<BrelocRegistru::CheieRegistru> Creeaza(const std::string& cale) = 0;
};

// The desktop's keyring, through BrelocRegistru.
class Breloc : public SursaChei {
public:
    Rezultat<std::optional<BrelocRegistru::CheieRegistru>> Citeste(const std::string& cale) override;
    Rezultat<BrelocRegistru::CheieRegistru> Creeaza(const std::string& cale) override;
};

// The fewest characters of a new password (the register's own rule).
inline constexpr int LungimeMinimaParola = SecretRegistru::LungimeMinimaParola;

// What the flow asks the user. A password is asked with the reason; incearca gets each password
// typed, and nothing when the user gives up; it answers false for one that does not open the
// register, which is then asked again (the asker may give up instead: it calls incearca with
// nothing).
class Interlocutor {
public:
    enum class Parola { Noua, Existenta };
    using Incercare = std::function<bool(std::optional<QString> parola)>;
    using Raspuns = std::function<void(bool da)>;

    virtual ~Interlocutor();
    virtual void CereParola(Parola fel, const QString& motiv, Incercare incearca) = 0;
    // The one question of the flow: seal a register found in the clear.
    virtual void IntreabaSigilarea(const QString& intrebare, Raspuns raspuns) = 0;
};

// What to do with a register in the clear.
enum class Necifrat {
    Intreaba,   // ask the user first (the program)
    Refuza,     // say how to seal it, open nothing (grila's commands)
    Sigileaza,  // seal it without asking (grila registru sigileaza)
};

// The question asked before sealing a register in the clear, and what the user reads about a
// register that cannot be read without its key.
QString IntrebareSigilare();
QString FaraCheie();

struct Deschis {
    std::unique_ptr<Registru> Registrul;  // nullptr: the register stays off for this run
    // The secret it is sealed with, for other connections to it (the background send).
    std::shared_ptr<const SecretRegistru> Secret;
    // What the user should read (why it stays off, or why it opened read-only); "" when nothing.
    std::string Mesaj;
    // The user said no (to the sealing, or to the password): the window need not say it again.
    bool Renuntat = false;
};
using Gata = std::function<void(Deschis)>;

struct Cerere {
    std::string Cale;
    Necifrat LaNecifrat = Necifrat::Intreaba;
    CititorRegistru::Optiuni Optiuni{};  // without Secret: the flow sets it
    // Called after a key is created for the register (the office's recovery file is written
    // there); not called when none is set.
    std::function<void(const std::string& cale, const BrelocRegistru::CheieRegistru& cheie)> DupaCheieNoua;
};

// Runs the flow for the register at cerere.Cale and hands gata the result, once. The source and
// the listener must outlive the flow (the caller's session holds them).
void Deschide(Cerere cerere, SursaChei& chei, Interlocutor& interlocutor, Gata gata);

}  // namespace AccesRegistru
