/*
 * Resolves where the program's shipped files live. FolderExecutabil reads the executable's folder
 * from /proc/self/exe, Locuri turns that folder and a file name into two candidate paths, and
 * Cauta returns the first path that exists.
 */
#include "core/DateProgram.h"

#include <filesystem>
#include <system_error>

#include "core/Versiune.h"

namespace fs = std::filesystem;

namespace DateProgram {

const char* Versiune() { return VersiuneProgram; }

std::vector<std::string> Locuri(const std::string& folderProgram, const std::string& nume) {
    const std::string alaturi = folderProgram + nume;
    // Only the installed path is normalized: "/opt/app/bin/" with "x" gives
    // "/opt/app/share/talvenor/x", while the path beside the executable keeps the text as given.
    std::string instalat = fs::path(folderProgram + FolderInstalat + nume).lexically_normal().string();
    return {alaturi, instalat};
}

std::string Cauta(const std::vector<std::string>& locuri) {
    for (const std::string& loc : locuri) {
        std::error_code eroare;
        // The error_code overload does not throw, so a place whose check fails counts as absent.
        if (fs::exists(loc, eroare)) return loc;
    }
    return locuri.empty() ? std::string() : locuri.front();
}

std::string FolderExecutabil() {
    std::error_code eroare;
    const fs::path executabil = fs::read_symlink("/proc/self/exe", eroare);
    if (eroare || !executabil.has_parent_path()) return "./";
    std::string folder = executabil.parent_path().string();
    // When the parent is the root, "/" already ends in a slash, so no second one is added.
    if (folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace DateProgram
