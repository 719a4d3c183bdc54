// The laptop register's key in the desktop's keyring: one random 32-byte key per register file,
// kept under the program's service name ("talvenor-registru") and named by the register's
// canonical absolute path. The keyring is the only place that holds it: the program reads it
// when it opens the register and forgets it with the register.
//
// The keyring is reached through QtKeychain (the Secret Service through libsecret, or KWallet),
// never through its plaintext fallback, which is switched off on every call. QtKeychain's jobs
// are asynchronous; these calls are synchronous for the program's use: each runs a local event
// loop until the keyring answers or the bound passes. The thread that calls them needs Qt's
// event loop (the application's main thread, or a QThread).
//
// The key is never logged nor put in a message; every copy made here is wiped when it goes.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "registru/Rezultat.h"

namespace BrelocRegistru {

// The name the keys are kept under in the keyring, the same for every register.
inline constexpr char Serviciu[] = "talvenor-registru";

// How long one call waits for the keyring. The Secret Service answers in milliseconds, but a
// locked keyring asks the user for its password first, and D-Bus itself gives up on a call
// after 25 seconds with an error that names what went wrong: the bound is longer than that,
// so it only catches a keyring that neither answers nor fails.
inline constexpr std::chrono::milliseconds AsteptareImplicita{30000};

// A register's key: 32 bytes, wiped by the destructor (and from the source of a move).
class CheieRegistru {
public:
    static constexpr std::size_t Lungime = 32;
    using Octeti = std::array<unsigned char, Lungime>;

    explicit CheieRegistru(const Octeti& octeti);
    CheieRegistru(const CheieRegistru&) = default;
    CheieRegistru(CheieRegistru&& alta) noexcept;
    CheieRegistru& operator=(const CheieRegistru&) = default;
    CheieRegistru& operator=(CheieRegistru&& alta) noexcept;
    ~CheieRegistru();

    const Octeti& Valoare() const { return octeti_; }
    bool operator==(const CheieRegistru& alta) const { return octeti_ == alta.octeti_; }
    bool operator!=(const CheieRegistru& alta) const { return !(*this == alta); }

private:
    Octeti octeti_;
};

// The entry's name for the register at cale: its canonical absolute path; for a file not yet
// created, its folder's canonical path and its name (so that the name does not change when the
// file appears).
std::string NumeIntrare(const std::string& caleRegistru);

// The register's key; an empty value when the keyring answers but holds no entry for this
// register (a new register may create one); a failure, with the user's message, when no keyring
// answers (no session bus, no password service, locked and refused, silent past the bound) or
// the entry is not a key.
Rezultat<std::optional<CheieRegistru>> CitesteCheia(const std::string& caleRegistru,
                                                    std::chrono::milliseconds asteptare = AsteptareImplicita);

// Makes a new random key for the register (from the system's generator), stores it and gives
// it. Refuses when the keyring already holds a key for this register: replacing it would leave
// the register's file unreadable for good.
Rezultat<CheieRegistru> CreeazaCheia(const std::string& caleRegistru,
                                     std::chrono::milliseconds asteptare = AsteptareImplicita);

// Removes the register's key; succeeds also when there was none.
Rezultat<void> StergeCheia(const std::string& caleRegistru, std::chrono::milliseconds asteptare = AsteptareImplicita);

// The same keyring calls for another of the program's 32-byte keys, kept under a service name
// of its own (the pseudonyms' key, for instance); the calls above are these with the entry
// {Serviciu, NumeIntrare(caleRegistru)}.
struct Intrare {
    const char* Serviciu;
    std::string Nume;
};
Rezultat<std::optional<CheieRegistru>> CitesteIntrarea(const Intrare& intrare,
                                                       std::chrono::milliseconds asteptare = AsteptareImplicita);
Rezultat<CheieRegistru> CreeazaIntrarea(const Intrare& intrare,
                                        std::chrono::milliseconds asteptare = AsteptareImplicita);
// Stores a key made elsewhere (one moved into the keyring from a file) under an entry that
// holds none yet; refuses, as CreeazaIntrarea does, an entry that holds one.
Rezultat<void> ScrieIntrarea(const Intrare& intrare, const CheieRegistru& cheie,
                             std::chrono::milliseconds asteptare = AsteptareImplicita);
Rezultat<void> StergeIntrarea(const Intrare& intrare, std::chrono::milliseconds asteptare = AsteptareImplicita);

}  // namespace BrelocRegistru
