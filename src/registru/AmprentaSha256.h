// The fingerprint the register gives a grid, a document and a version: SHA-256 as lower-case
// hex. The one place it is computed on the program's side (the team server computes its own).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace AmprentaSha256 {

// The fingerprint of bytes.
std::string Octeti(std::string_view octeti);
// The fingerprint of a file's bytes; nothing when it cannot be read.
std::optional<std::string> Fisier(const std::string& cale);

}  // namespace AmprentaSha256
