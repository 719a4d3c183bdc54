/*
 * Builds test sheets directly in memory, gives each test a scratch folder, reads and writes whole
 * files byte for byte, and turns an RTF file into text by running AbiWord (and pdftotext for paged
 * text) as shell commands. Intrebare, Sectiune and Incarca copy vectors into a sheet's fixed
 * arrays by index and set the matching counts. The AbiWord helpers write their outputs beside the
 * RTF, read them back and remove them. When a program is absent or exits nonzero, they register a
 * gtest failure and return an empty string.
 */
#include "FisaDeTest.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace FisaDeTest {

// NrVariante is the vector's size narrowed to int16_t, and variant v goes to index v. The chosen
// index is stored as given, so a test can pass one outside the variants.
TipulIntrebare Intrebare(const std::string& text, const std::vector<std::string>& variante, std::int16_t aleasa) {
    TipulIntrebare q;
    q.Text = text;
    q.NrVariante = static_cast<std::int16_t>(variante.size());
    for (std::size_t v = 0; v < variante.size(); ++v) q.Variante[static_cast<long long>(v)].Text = variante[v];
    q.VariantaAleasa = aleasa;
    return q;
}

// Score fields are stored as given rather than computed, so a test can set Procent directly.
TipulSectiune Sectiune(const std::string& titlu, const std::vector<TipulIntrebare>& intrebari, float procent,
                       std::int16_t punctaj, std::int16_t maxim) {
    TipulSectiune s;
    s.Titlu = titlu;
    s.NrIntrebari = static_cast<std::int16_t>(intrebari.size());
    for (std::size_t i = 0; i < intrebari.size(); ++i) s.Intrebari[static_cast<long long>(i)] = intrebari[i];
    s.Procent = procent;
    s.Punctaj = punctaj;
    s.PunctajMaxim = maxim;
    return s;
}

// The person record stays as a default-constructed Fisa holds it.
Fisa Incarca(const std::vector<TipulSectiune>& sectiuni) {
    Fisa fisa;
    for (std::size_t j = 0; j < sectiuni.size(); ++j) fisa.Sectiuni[static_cast<long long>(j)] = sectiuni[j];
    fisa.NrSectiuni = static_cast<std::int16_t>(sectiuni.size());
    return fisa;
}

// mkdtemp replaces the trailing XXXXXX in place, so the pattern must live in a mutable string. A
// failure throws, so no test runs without its folder.
FolderTemporar::FolderTemporar() {
    std::string model = (std::filesystem::temp_directory_path() / "fisa-test-XXXXXX").string();
    if (mkdtemp(model.data()) == nullptr) throw std::runtime_error("mkdtemp");
    cale_ = model;
}

// Owner permissions are added back first, so remove_all can enter folders a test made unreadable.
// The error_code overloads keep the destructor from throwing.
FolderTemporar::~FolderTemporar() {
    std::error_code ec;
    std::filesystem::permissions(cale_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(cale_, ec);
}

// Only direct entries are listed, by name. Sorting makes the result comparable with a fixed
// expected list, whatever order the iterator yields.
std::vector<std::string> FolderTemporar::Fisiere() const {
    std::vector<std::string> nume;
    for (const auto& intrare : std::filesystem::directory_iterator(cale_)) nume.push_back(intrare.path().filename());
    std::sort(nume.begin(), nume.end());
    return nume;
}

// Binary mode keeps CR LF pairs and bytes above 127 unchanged. A file that cannot be opened yields
// an empty string.
std::string CitesteFisier(const std::filesystem::path& cale) {
    std::ifstream in(cale, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void ScrieFisierTest(const std::filesystem::path& cale, const std::string& continut) {
    std::ofstream out(cale, std::ios::binary | std::ios::trunc);
    out << continut;
}

namespace {

// Output is discarded. Success means a normal exit with status 0; anything else is recorded as a
// failure naming the command, and false is returned.
bool Ruleaza(const std::string& comanda) {
    int stare = system((comanda + " >/dev/null 2>&1").c_str());
    bool reusit = WIFEXITED(stare) && WEXITSTATUS(stare) == 0;
    EXPECT_TRUE(reusit) << comanda;
    return reusit;
}

// command -v exits 0 only when the shell finds the program.
bool ExistaProgram(const char* nume) {
    if (system(("command -v " + std::string(nume) + " >/dev/null 2>&1").c_str()) == 0) return true;
    ADD_FAILURE() << nume << " is missing (scripts/packages.txt lists it)";
    return false;
}

// Single quotes keep a path with spaces as one shell argument.
std::string Citat(const std::filesystem::path& cale) { return "'" + cale.string() + "'"; }

}  // namespace

std::string TextCititDeAbiword(const std::filesystem::path& rtf) {
    if (!ExistaProgram("abiword")) return {};
    std::filesystem::path txt = rtf;
    txt += ".txt";
    if (!Ruleaza("abiword --to=txt -o " + Citat(txt) + " " + Citat(rtf))) return {};
    std::string text = CitesteFisier(txt);
    std::filesystem::remove(txt);
    return text;
}

// pdftotext -layout keeps the page's own line breaks, so a line too wide for the page comes out
// split. Both intermediate files are removed after reading.
std::string TextPaginatDeAbiword(const std::filesystem::path& rtf) {
    if (!ExistaProgram("abiword") || !ExistaProgram("pdftotext")) return {};
    std::filesystem::path pdf = rtf, txt = rtf;
    pdf += ".pdf";
    txt += ".txt";
    if (!Ruleaza("abiword --to=pdf -o " + Citat(pdf) + " " + Citat(rtf))) return {};
    if (!Ruleaza("pdftotext -layout " + Citat(pdf) + " " + Citat(txt))) return {};
    std::string text = CitesteFisier(txt);
    std::filesystem::remove(pdf);
    std::filesystem::remove(txt);
    return text;
}

// getline drops the \n, and a trailing \r is removed too, so CR LF and LF text give the same
// lines. A final line end adds no empty line.
std::vector<std::string> Linii(const std::string& text) {
    std::vector<std::string> linii;
    std::istringstream in(text);
    for (std::string linie; std::getline(in, linie);) {
        if (!linie.empty() && linie.back() == '\r') linie.pop_back();
        linii.push_back(linie);
    }
    return linii;
}

}  // namespace FisaDeTest
