/*
 * Finds which saved sheets of an assessment are still on disk with the bytes recorded for them,
 * and removes files. Ale reads the register's documents and keeps each saved path once. It offers
 * a path only when the file's current SHA-256 equals a fingerprint recorded for that path.
 */
#include "registru/local/FiseSalvate.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "registru/AmprentaSha256.h"
#include "registru/local/Registru.h"

namespace FiseSalvate {

std::optional<std::vector<std::string>> Ale(Registru& registru, const std::string& id) {
    const std::optional<std::vector<DocumentEvaluare>> documente = registru.Documente(id);
    if (!documente) return std::nullopt;
    std::vector<std::string> fise;
    for (const DocumentEvaluare& d : *documente) {
        if (d.Tip != TipDocument::Salvat || std::find(fise.begin(), fise.end(), d.Cale) != fise.end()) continue;
        const std::optional<std::string> amprenta = AmprentaSha256::Fisier(d.Cale);
        if (!amprenta) continue;  // gone (or unreadable: not offered, not deleted)
        // Any saved record of the same path counts, so a sheet saved twice, from two versions,
        // matches either fingerprint.
        const bool aceeasi = std::any_of(documente->begin(), documente->end(), [&](const DocumentEvaluare& alt) {
            return alt.Tip == TipDocument::Salvat && alt.Cale == d.Cale && alt.Amprenta == *amprenta;
        });
        if (aceeasi) fise.push_back(d.Cale);
    }
    return fise;
}

// A file already missing (ENOENT) counts as removed; any other unlink failure keeps it in the
// returned list.
std::vector<std::string> Sterge(const std::vector<std::string>& fisiere) {
    std::vector<std::string> ramase;
    for (const std::string& f : fisiere)
        if (::unlink(f.c_str()) != 0 && errno != ENOENT) ramase.push_back(f);
    return ramase;
}

}  // namespace FiseSalvate
