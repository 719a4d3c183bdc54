/*
 * Implements the register tests' helpers. The scratch folder is made with mkdtemp and removed with
 * all its contents, files are read and written whole in binary mode, and permission bits come from
 * stat. A scoped umask, a two-section grid with a sheet answered on it, a clock and a CSV splitter
 * complete the set. FisaCompleta takes its sections and variant counts from Grila. Copies of the
 * clock's function share one counter, so they all read the same time.
 */
#include "AjutorRegistru.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace AjutorRegistru {

namespace fs = std::filesystem;

FolderTemporar::FolderTemporar() {
    std::string model = (fs::temp_directory_path() / "registru-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX inside the string's own buffer, so afterwards model
    // holds the path it created. On failure it throws before cale_ is set.
    if (::mkdtemp(model.data()) == nullptr) throw std::runtime_error("mkdtemp");
    cale_ = model;
}

FolderTemporar::~FolderTemporar() {
    std::error_code ignorat;
    // Owner permissions are added back first, so a test that left the folder unreadable or
    // unwritable does not stop remove_all. Errors are ignored because the destructor must not
    // throw.
    fs::permissions(cale_, fs::perms::owner_all, fs::perm_options::add, ignorat);
    fs::remove_all(cale_, ignorat);
}

std::string CitesteFisier(const fs::path& cale) {
    std::ifstream in(cale, std::ios::binary);
    std::ostringstream tot;
    tot << in.rdbuf();
    return tot.str();
}

void ScrieFisier(const fs::path& cale, const std::string& continut) {
    std::ofstream(cale, std::ios::binary) << continut;
}

unsigned Mod(const fs::path& cale) {
    struct stat st {};
    // A path that cannot be stat'ed gives 0, so a missing file reads as having no permission bits.
    if (::stat(cale.c_str(), &st) != 0) return 0;
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
    // For example, a regular file with mode 0100600 gives 0600.
    return st.st_mode & 07777;
}

// umask returns the previous mask, which is kept so the destructor can put it back.
Umask::Umask(unsigned masca) : veche_(::umask(static_cast<mode_t>(masca))) {}
Umask::~Umask() { ::umask(static_cast<mode_t>(veche_)); }

namespace {

TipulIntrebare Intrebare(const std::string& text, std::initializer_list<std::pair<const char*, int>> variante) {
    TipulIntrebare q;
    q.Text = text;
    for (const auto& [textVarianta, puncte] : variante) {
        // Variants are stored in list order, so the first pair becomes variant 0.
        q.Variante[q.NrVariante].Text = textVarianta;
        q.Variante[q.NrVariante].Punctaj = static_cast<std::int16_t>(puncte);
        ++q.NrVariante;
    }
    return q;
}

}  // namespace

TipulGrila Grila() {
    TipulGrila g;
    g.NrSectiuni = 2;
    g.Sectiuni[0].Titlu = "A. Autonomie";
    g.Sectiuni[0].NrIntrebari = 2;
    g.Sectiuni[0].Intrebari[0] = Intrebare("Se imbraca singur?", {{"nu", 0}, {"cu ajutor", 2}, {"da", 5}});
    g.Sectiuni[0].Intrebari[1] = Intrebare("Gateste?", {{"nu", 1}, {"da", 3}});
    g.Sectiuni[1].Titlu = "Ș. Relatii";
    g.Sectiuni[1].NrIntrebari = 1;
    g.Sectiuni[1].Intrebari[0] = Intrebare("Are prieteni?", {{"niciunul", 0}, {"cativa", 1}, {"multi", 2}});
    return g;
}

Fisa FisaCompleta(const std::string& nume, const std::string& prenume, int varianta) {
    Fisa fisa(Grila());
    fisa.DatePersoana = {nume, prenume, "52", "Str. Mare 1", "locomotor", "01.02.2025", "Ana Pop", "asistent social"};
    for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j) {
        for (std::int16_t i = 0; i < fisa.Sectiuni[j].NrIntrebari; ++i)
            fisa.Sectiuni[j].Intrebari[i].VariantaAleasa =
                static_cast<std::int16_t>(varianta % fisa.Sectiuni[j].Intrebari[i].NrVariante);
        // Results are computed only after all of the section's answers are set.
        fisa.CalculeazaRezultate(j);
        fisa.MarcheazaCompletata(j, true);
    }
    return fisa;
}

std::function<long long()> Ceas() {
    // The shared_ptr lets every copy of the returned function advance the same counter.
    auto acum = std::make_shared<std::atomic<long long>>(1797170700000LL);  // 2026-12-13T14:05:00Z
    // fetch_add returns the old value, so the first reading is the start time and each later
    // reading is 1000 ms further on.
    return [acum] { return acum->fetch_add(1000); };
}

std::vector<std::vector<std::string>> CitesteCsv(const std::string& text, char separator) {
    std::vector<std::vector<std::string>> randuri;
    std::vector<std::string> rand;
    std::string camp;
    bool citat = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (citat) {
            if (c != '"')
                camp += c;
            else if (i + 1 < text.size() && text[i + 1] == '"')
                camp += text[++i];
            else
                citat = false;
        } else if (c == '"') {
            // A quote opens a quoted stretch anywhere in a field, not only at its start, and
            // separators and line breaks inside it stay in the field.
            citat = true;
        } else if (c == separator) {
            rand.push_back(std::move(camp));
            camp.clear();
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            if (c == '\r') ++i;
            rand.push_back(std::move(camp));
            camp.clear();
            randuri.push_back(std::move(rand));
            rand.clear();
        } else {
            camp += c;
        }
    }
    // A last row with no closing line break is still kept, so "a,b" and "a,b\n" both give one row
    // {a, b}. The trailing "a," gives {a, ""}, because rand is not empty.
    if (!camp.empty() || !rand.empty()) {
        rand.push_back(std::move(camp));
        randuri.push_back(std::move(rand));
    }
    return randuri;
}

}  // namespace AjutorRegistru
