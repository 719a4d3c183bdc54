// Support for the register tests: a scratch folder, a small grid and a sheet filled on it,
// a clock that moves one second per reading, and the fields of a CSV text.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/Fisa.h"
#include "core/Model.h"

namespace AjutorRegistru {

// A fresh folder under the system's temporary folder, removed by the destructor.
class FolderTemporar {
public:
    FolderTemporar();
    ~FolderTemporar();
    FolderTemporar(const FolderTemporar&) = delete;
    FolderTemporar& operator=(const FolderTemporar&) = delete;
    std::filesystem::path operator/(const std::string& nume) const { return cale_ / nume; }
    const std::filesystem::path& Cale() const { return cale_; }

private:
    std::filesystem::path cale_;
};

std::string CitesteFisier(const std::filesystem::path& cale);
void ScrieFisier(const std::filesystem::path& cale, const std::string& continut);
// The permission bits of a file or folder (0600, 0700, ...).
unsigned Mod(const std::filesystem::path& cale);

// The process's umask for the object's lifetime.
class Umask {
public:
    explicit Umask(unsigned masca);
    ~Umask();
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    unsigned veche_;
};

// The id of a user other than the one running the tests ("nobody"), for files that belong to
// someone else: only the superuser can give a file away.
constexpr unsigned AltUtilizator = 65534;

// Two sections: "A. Autonomie" with questions of 3 and 2 variants and "Ș. Relatii" (a
// title starting with a letter outside ASCII) with one question of 3.
TipulGrila Grila();

// A sheet on Grila() for the person, every section answered, scored and completed.
Fisa FisaCompleta(const std::string& nume, const std::string& prenume, int varianta = 1);

// A clock for Registru::Optiuni: 13.12.2026 14:05:00 UTC, one second later at each reading.
std::function<long long()> Ceas();

// The rows of an RFC 4180 text, each a list of fields (a CRLF or LF ends a row).
std::vector<std::vector<std::string>> CitesteCsv(const std::string& text, char separator);

}  // namespace AjutorRegistru
