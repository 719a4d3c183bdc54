// The way back to a laptop register's key when the desktop's keyring is lost: the key sealed to
// the office's public key (an X25519 key pair, libsodium's sealed box), in a file beside the
// register that the evaluator hands to the coordinator. Only the office's secret key, which the
// coordinator keeps offline, opens it; the laptop holds the public key only, so the file tells
// nothing to whoever finds the laptop.
//
// The files, all text, one field a line, each line ended by a line feed:
//   the office's public key   "talvenor cheie publica a biroului 1", base64 of its 32 bytes
//   the office's secret key   "talvenor cheie secreta a biroului 1", a line saying where it is
//                             kept, base64 of its 32 bytes
//   a recovery file           "talvenor recuperare cheie registru 1", "registru: NUME",
//                             "data: ZZ.LL.AAAA", "amprenta cheii biroului: HEX",
//                             "cheie sigilata: BASE64"
// The fingerprint is the SHA-256 of the public key's 32 bytes, so that the office knows which of
// its secret keys opens a file. The register's name and the day only help whoever keeps the
// files: the sealed box does not bind them, and nothing relies on them.
//
// Every file read here comes from outside: each is read whole up to a small bound and refused
// unless every line has exactly the shape written (the version, base64 of exactly the length
// expected). Every file written goes through the program's one atomic writer, mode 0600. Key
// bytes are wiped when they go, and no message quotes any part of a key.
#pragma once

#include <ctime>
#include <string>

#include "registru/Rezultat.h"
#include "registru/local/BrelocRegistru.h"

namespace RecuperareCheie {

// The names of the office's two key files in the folder the pair is made in.
inline constexpr char NumeCheiePublica[] = "cheie-publica-birou.txt";
inline constexpr char NumeCheieSecreta[] = "cheie-secreta-birou.txt";

// The paths of a new key pair's files.
struct CaiChei {
    std::string CheiePublica;
    std::string CheieSecreta;
};

// Makes the office's key pair in folder (created, mode 0700, when missing). Refuses when either
// file is there already: a new pair in its place would leave every recovery file sealed to the
// old one unopenable.
Rezultat<CaiChei> CreeazaCheileBiroului(const std::string& folder);

// Where a register's recovery file lives: beside it, its name followed by ".recuperare".
std::string CaleRecuperare(const std::string& caleRegistru);

// Seals the register's key to the office's public key (read from caleCheiePublica) and writes
// the recovery file beside the register, dated cand (UTC); gives the path written.
Rezultat<std::string> SigileazaCheia(const BrelocRegistru::CheieRegistru& cheie, const std::string& caleRegistru,
                                     const std::string& caleCheiePublica, std::time_t cand = std::time(nullptr));

// The recovery file the office asks for in the settings (SetariRegistru's cheie_recuperare: the
// office's public key as its key file's last line writes it), for a register whose key was
// just made: the key sealed to it and written beside the register, as SigileazaCheia does.
// Gives the path written; an empty path, and nothing written, when the settings ask for none.
// A setting that is not such a key is refused, and nothing is written.
Rezultat<std::string> ScrieDacaEsteCerut(const std::string& caleRegistru, const BrelocRegistru::CheieRegistru& cheie);
// The same with the setting's text given (cheieBiroului; empty: none asked for).
Rezultat<std::string> ScrieDacaEsteCerut(const std::string& caleRegistru, const BrelocRegistru::CheieRegistru& cheie,
                                         const std::string& cheieBiroului, std::time_t cand = std::time(nullptr));

// Opens a recovery file with the office's secret key (read from caleCheieSecreta) and gives the
// register's key back.
Rezultat<BrelocRegistru::CheieRegistru> DeschideRecuperarea(const std::string& caleFisier,
                                                            const std::string& caleCheieSecreta);

// Writes the key's 32 bytes as they are to cale (mode 0600), for the step that opens or rekeys
// the register with it.
Rezultat<void> ScrieCheiaBruta(const BrelocRegistru::CheieRegistru& cheie, const std::string& cale);

}  // namespace RecuperareCheie
