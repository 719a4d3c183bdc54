// The fingerprint the register gives a grid, a document and a version: SHA-256 as lower-case
// hex. The one place it is computed on the program's side (the team server computes its own).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace AmprentaSha256 {

// The fingerprint of bytes.
std::string Octeti(std::string_view octeti);
// The fingerprint of a file's bytes; nothing when it cannot be read.
std::optional<std::string> Fisier(const std::string& cale);
// A version's content fingerprint, the one the team register keeps for it: the person's eight
// columns (ColoaneVersiune::Parte::Persoana, in that order), then the answers and the results,
// as UTF-8 texts joined by the unit separator 0x1F (an absent value counts as empty).
std::string Versiune(const std::vector<std::string>& coloane);

}  // namespace AmprentaSha256
