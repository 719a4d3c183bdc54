// The key that turns a person's name or address into a pseudonym for a statistics export:
// 32 random bytes, made the first time one is needed, so that the same person keeps the same
// pseudonym across exports.
//
// It is kept in the desktop's keyring (the register key's mechanism, service
// "talvenor-pseudonim", the entry named by the settings file's path). Where no keyring answers
// it stays, as it always was, in the program's settings file (hex):
//
//   [registru]
//   cheie_pseudonim=...
//
// A key found in the file while a keyring answers is moved there once: written to the
// keyring, read back, then the line is taken out of the file, which is rewritten whole (a new
// file renamed over the old, owner only, 0600) with the line "cheie_pseudonim_in_breloc=true"
// in its place. That line keeps a later run that finds no keyring from making a new key in the
// file (every pseudonym would change): it refuses instead, and says why. While the keyring
// holds the key, a key line that appears in the file again is not used (whoever wrote it
// would know the key the pseudonyms hide names behind) and is taken out.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "registru/Rezultat.h"
#include "registru/local/BrelocRegistru.h"

namespace CheiePseudonim {

inline constexpr char Serviciu[] = "talvenor-pseudonim";

// The keyring's entry for the key of the settings file at fisierSetari.
BrelocRegistru::Intrare IntrareBreloc(const std::string& fisierSetari);

// The key's bytes: from the keyring when one answers (moved there from fisierSetari, or made
// there, when it holds none), else from fisierSetari (made and written there when missing);
// the cause when it can be had from neither.
Rezultat<std::string> CitesteSauCreeaza(const std::string& fisierSetari,
                                        std::chrono::milliseconds asteptare = BrelocRegistru::AsteptareImplicita);

// HMAC-SHA256 of text under the key, lower-case hex.
std::string Pseudonim(std::string_view cheie, std::string_view text);

}  // namespace CheiePseudonim
