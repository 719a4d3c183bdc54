// The sheets saved from an assessment that are still on disk as they were saved: what the
// deletion of the assessment offers to delete with it. The register records every sheet
// saved (its path and the SHA-256 of its bytes), not the CSV exports: those hold many
// people and are only mentioned.
#pragma once

#include <optional>
#include <string>
#include <vector>

class Registru;

namespace FiseSalvate {

// The files saved from assessment id (any version) that still hold the bytes saved from it:
// a file replaced since by another document is no longer the assessment's. Each path once,
// in the order saved; nothing when the register could not be read (its message in
// registru.UltimaEroare()).
std::optional<std::vector<std::string>> Ale(Registru& registru, const std::string& id);

// Removes the files; gives those that could not be removed.
std::vector<std::string> Sterge(const std::vector<std::string>& fisiere);

}  // namespace FiseSalvate
