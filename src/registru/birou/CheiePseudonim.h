// The key that turns a person's name or address into a pseudonym for a statistics export:
// 32 random bytes kept (hex) in the program's settings file as
//
//   [registru]
//   cheie_pseudonim=...
//
// made the first time one is needed, so that the same person keeps the same pseudonym across
// exports. The settings file holding it is made readable by its owner only (0600).
#pragma once

#include <string>
#include <string_view>

#include "registru/Rezultat.h"

namespace CheiePseudonim {

// The key's bytes from fisierSetari, made and written there when missing; the cause when the
// file cannot be written.
Rezultat<std::string> CitesteSauCreeaza(const std::string& fisierSetari);

// HMAC-SHA256 of text under the key, lower-case hex.
std::string Pseudonim(std::string_view cheie, std::string_view text);

}  // namespace CheiePseudonim
