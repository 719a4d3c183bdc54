// Sealing, once, a laptop register written in the clear: its rows are copied into a new file
// encrypted with SQLCipher (the register's 32-byte key, or a passphrase SQLCipher derives the key
// from), the copy is checked and takes the
// register's place, and the plaintext's bytes are overwritten before they are removed.
//
// At every moment either the plaintext register is whole at its path or the sealed one is: the
// sealed copy is written beside it under a temporary name (REGISTRU.sigilare-nou) and replaces
// it by one rename; the plaintext's inode is kept under a second name (REGISTRU.sigilare-vechi,
// a hard link made before the rename) until its bytes are overwritten. A migration that stops
// anywhere is taken up by the next one: a temporary copy is removed, never read as the
// register; a plaintext left under the second name beside a sealed register is overwritten and
// removed.
//
// A register another copy of the program holds (the register open in another process, or an
// assessment's lock beside it taken) is not sealed. While it seals, the migration holds the
// register's file locked (no other copy reads or writes it) and REGISTRU.sigilare.lock.
//
// The plaintext is read through the process's one SQLite library, SQLCipher's: the program
// must link SQLCipher (talvenor_driver_cifrat).
#pragma once

#include <QByteArray>

#include <functional>
#include <string>

#include "registru/Rezultat.h"
#include "registru/local/BrelocRegistru.h"
#include "registru/local/SecretRegistru.h"

namespace SigilareRegistru {

// What a register's file holds, told by its first 16 bytes ("SQLite format 3\0" in the clear;
// random in a sealed file). An empty file is an SQLite register with nothing in it yet.
enum class Continut { Lipseste, Necifrat, Sigilat };
Continut CeContine(const std::string& cale);

// The points the migration passes, in order; InExport and InSuprascriere come several times,
// from inside the copy and the overwriting.
enum class Pas {
    Blocat,          // the register checked free and locked
    InExport,        // the rows being copied
    Exportat,        // the sealed copy written
    Comparat,        // its rows counted against the plaintext's
    Sincronizat,     // the copy on the disk
    Legat,           // the plaintext's second name made
    Inlocuit,        // the sealed copy at the register's path
    InSuprascriere,  // the plaintext's bytes being overwritten
    Suprascris,      // the plaintext overwritten and removed
};
// Called at each point (the tests stop the process there).
using Urmarire = std::function<void(Pas)>;

// The names of the migration's own files beside the register.
std::string CaleCopie(const std::string& cale);
std::string CaleVeche(const std::string& cale);

// Seals the register at cale with the key (DriverCifrat::LungimeCheie bytes). Succeeds also
// for a register already sealed that the key opens (finishing what a stopped migration left).
// On failure the message says why and the plaintext register is whole at its path.
Rezultat<void> Sigileaza(const std::string& cale, const QByteArray& cheie, const Urmarire& urmarire = {});
Rezultat<void> Sigileaza(const std::string& cale, const BrelocRegistru::CheieRegistru& cheie,
                         const Urmarire& urmarire = {});
// The same with a key or a passphrase (see SecretRegistru); one it refuses seals nothing.
Rezultat<void> Sigileaza(const std::string& cale, const SecretRegistru& secret, const Urmarire& urmarire = {});

}  // namespace SigilareRegistru
