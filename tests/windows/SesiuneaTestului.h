// The session the window tests drive: the one of the program's application object that the
// test's main made. A fixture begins a new one for each test, so nothing a test leaves behind
// (the sheet, the questions, the printer source) reaches the next.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "registru/local/AccesRegistru.h"

class Registru;
class Sesiune;

// The application's current session.
Sesiune& Sesiunea();
// Ends the current session (its windows closed) and begins a new one.
Sesiune& SesiuneNoua();
// The program started as a user starts it, with the tests' keyring (CheiDeTest), up to a new
// sheet with the register open: the
// splash, the person data confirmed, the new sheet's question answered. The register, or
// nullptr (said on standard error) when the settings leave it off.
Registru* PornesteCuRegistrul();

// One who holds the register's file and its key (the tests' fixed one) drops the journal's
// triggers and puts another name on the finalising rows (of evaluare; of every assessment when
// empty). False when the file does not open or a statement is refused.
bool FalsificaSemnatarul(const std::string& cale, const std::string& evaluare = {});

// The message of the yes/no question waiting for its answer ("" when none is).
QString IntrebareaInAsteptare();

// The key source every test session has instead of the desktop's keyring: a fixed key for each
// register (so that the registers the tests write are sealed), or, as a test sets it, a keyring
// that holds no entry, or none at all.
class CheiDeTest : public AccesRegistru::SursaChei {
public:
    enum class Stare { CheieFixa, FaraIntrare, Absent };

    Rezultat<std::optional<BrelocRegistru::CheieRegistru>> Citeste(const std::string& cale) override;
    Rezultat<BrelocRegistru::CheieRegistru> Creeaza(const std::string& cale) override;

    Stare stare = Stare::CheieFixa;
    int citiri = 0;  // calls of Citeste
};
// The current session's fake keyring.
CheiDeTest& CheileTestului();
// The key CheiDeTest gives, and the same as the secret a test's own connection opens with.
BrelocRegistru::CheieRegistru CheiaFixa();
std::shared_ptr<const SecretRegistru> SecretulFix();
