// Support for the report tests: a sheet put together in code, a scratch folder, and the
// text an RTF reader (AbiWord) makes of a written document.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/Fisa.h"
#include "core/Model.h"

namespace FisaDeTest {

TipulIntrebare Intrebare(const std::string& text, const std::vector<std::string>& variante, std::int16_t aleasa = 0);

TipulSectiune Sectiune(const std::string& titlu, const std::vector<TipulIntrebare>& intrebari = {},
                       float procent = 0.0f, std::int16_t punctaj = 0, std::int16_t maxim = 0);

// A sheet with these sections (NrSectiuni set) and an empty person record.
Fisa Incarca(const std::vector<TipulSectiune>& sectiuni);

// A fresh folder under the system's temporary folder, removed by the destructor.
class FolderTemporar {
public:
    FolderTemporar();
    ~FolderTemporar();
    FolderTemporar(const FolderTemporar&) = delete;
    FolderTemporar& operator=(const FolderTemporar&) = delete;
    const std::filesystem::path& Cale() const { return cale_; }
    std::filesystem::path operator/(const std::string& nume) const { return cale_ / nume; }
    // Names of the files in the folder, sorted.
    std::vector<std::string> Fisiere() const;

private:
    std::filesystem::path cale_;
};

std::string CitesteFisier(const std::filesystem::path& cale);
void ScrieFisierTest(const std::filesystem::path& cale, const std::string& continut);

// The plain text (UTF-8) that AbiWord reads from an RTF file; fails the test when AbiWord
// is missing or fails.
std::string TextCititDeAbiword(const std::filesystem::path& rtf);

// The text of the pages AbiWord lays out for an RTF file (through PDF and pdftotext), line
// by line as on the page: a line that does not fit the page width is broken.
std::string TextPaginatDeAbiword(const std::filesystem::path& rtf);

// The lines of a text, without line ends.
std::vector<std::string> Linii(const std::string& text);

}  // namespace FisaDeTest
