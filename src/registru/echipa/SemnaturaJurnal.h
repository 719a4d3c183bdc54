// The evaluators' signatures on journal rows, as the team register's verification checks them:
// Ed25519 (libsodium) over the 32 bytes of a row's hash, with a public key of 32 bytes. Keys and
// signatures travel as lower-case hex; people are shown a key's fingerprint (the SHA-256 of its
// bytes) grouped in fours. No widgets and no Qt.
#pragma once

#include <string>

namespace SemnaturaJurnal {

// Whether semnatura (128 hex) is the signature of the key cheiePublica (64 hex) on the hash
// (64 hex). False for anything malformed.
bool Verifica(const std::string& hash, const std::string& semnatura, const std::string& cheiePublica);

// The fingerprint of a public key (64 hex): the SHA-256 hex of its 32 bytes; "" when the key
// is not 64 hex characters.
std::string AmprentaCheie(const std::string& cheiePublica);

// A fingerprint as people read it: its first 32 hex characters in groups of four
// ("3f2a 9c01 ...").
std::string Afisata(const std::string& amprenta);

// Whether text is exactly n lower-case hex characters.
bool Hex(const std::string& text, std::size_t n);

}  // namespace SemnaturaJurnal
