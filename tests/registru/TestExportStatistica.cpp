// The statistics export read back: a row per assessment and section in the long file and per
// assessment in the wide one; R (Rscript) reading it with the script written beside it computes
// the program's count and mean of every section; a pseudonymised export holds no name, address
// or evaluator of the register, and a person keeps the same pseudonym across exports.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <regex>

#include "AjutorRegistru.h"
#include "registru/birou/CheiePseudonim.h"
#include "registru/birou/ExportStatistica.h"
#include "registru/local/Registru.h"
#include "registru/birou/SituatieBirou.h"

using namespace AjutorRegistru;

namespace {

// One assessment to write: its identifying fields, the variant passed to FisaCompleta, and whether
// it is finished or left in progress.
struct Persoana {
    const char *nume, *prenume, *adresa, *evaluator;
    int varianta;
    bool completa;
};

// Four assessments are complete and one is in progress. The first name carries a separator and
// quotes, and two evaluators share the five.
const Persoana Persoane[] = {
    {"Ștefănescu; \"Nea\"", "Ion", "Str. Lunga 5, bl. A", "Maria Ionescu", 0, true},
    {"Popa", "Ana-Maria", "Bd. Unirii 1", "Maria Ionescu", 1, true},
    {"Rus", "Elena", "Sat Deal nr. 3", "Dan Vlad", 2, true},
    {"Toma", "Geo", "Str. Mica 2", "Dan Vlad", 1, true},
    {"Dobre", "Vasile", "Aleea Teilor 9", "Dan Vlad", 2, false},
};

class ExportStatisticaTest : public ::testing::Test {
protected:
    // Complete sheets go through InregistreazaFisaCompleta and the last through IncepeEvaluare, so
    // every export sees one assessment in progress.
    void SetUp() override {
        auto d = Registru::Deschide((folder / "registru.sqlite").string(), {1000, 0, Ceas()});
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        registru = std::move(d.Registrul);
        for (const Persoana& p : Persoane) {
            Fisa fisa = FisaCompleta(p.nume, p.prenume, p.varianta);
            fisa.DatePersoana.Adresa = p.adresa;
            fisa.DatePersoana.NumePrenumeComp = p.evaluator;
            if (p.completa) {
                ASSERT_TRUE(registru->InregistreazaFisaCompleta(fisa, ""));
            } else {
                ASSERT_TRUE(registru->IncepeEvaluare(fisa, ""));
            }
        }
    }

    // Writes an export into the folder nume under the test folder and returns that path. A failed
    // export is reported as a test failure, but the path is still returned.
    std::string Exporta(const std::string& nume, const ExportStatistica::Optiuni& optiuni) {
        const std::string dosar = (folder / nume).string();
        const auto scris = ExportStatistica::Exporta(*registru, dosar, optiuni);
        EXPECT_TRUE(scris) << scris.Mesaj();
        return dosar;
    }

    FolderTemporar folder;
    std::unique_ptr<Registru> registru;
};

// Every export file is read with ';' as the field separator.
std::vector<std::vector<std::string>> Csv(const std::string& cale) { return CitesteCsv(CitesteFisier(cale), ';'); }

// Returns the column's index, or cap.size() when no header cell matches; callers use that value to
// test that a column is absent.
std::size_t Coloana(const std::vector<std::string>& cap, const std::string& nume) {
    return static_cast<std::size_t>(std::find(cap.begin(), cap.end(), nume) - cap.begin());
}

// Runs the command through the shell and collects all of its standard output. stare is the exit
// code, or -1 when the process did not exit normally. If popen fails, stare keeps the caller's
// value and the output is empty.
std::string Ruleaza(const std::string& comanda, int& stare) {
    std::string iesire;
    FILE* proces = popen(comanda.c_str(), "r");
    if (!proces) return iesire;
    char bucata[512];
    // fread returns 0 at the end of the stream, which ends the loop.
    for (std::size_t n; (n = fread(bucata, 1, sizeof bucata, proces)) > 0;) iesire.append(bucata, n);
    const int s = pclose(proces);
    stare = WIFEXITED(s) ? WEXITSTATUS(s) : -1;
    return iesire;
}

TEST_F(ExportStatisticaTest, RandurileLungiSiLate) {
    const std::string dosar = Exporta("stat", {});
    for (const char* fisier :
         {ExportStatistica::FisierLung, ExportStatistica::FisierLat, ExportStatistica::FisierCodebook,
          ExportStatistica::FisierR, ExportStatistica::FisierSps})
        EXPECT_TRUE(std::filesystem::exists(dosar + "/" + fisier)) << fisier;
    const auto lung = Csv(dosar + "/" + ExportStatistica::FisierLung);
    const auto lat = Csv(dosar + "/" + ExportStatistica::FisierLat);
    // The long file has one row per assessment and section (5 × 2) plus the header. The wide file
    // has one row per assessment plus the header. The assessment in progress counts in both.
    ASSERT_EQ(lung.size(), 1 + 5 * 2u);
    ASSERT_EQ(lat.size(), 1 + 5u);
    for (const auto& rand : lung) EXPECT_EQ(rand.size(), lung[0].size());
    for (const auto& rand : lat) EXPECT_EQ(rand.size(), lat[0].size());
    // The name with a separator and quotes comes back whole; the title is the grid's.
    const std::size_t nume = Coloana(lat[0], "nume"), titlu = Coloana(lung[0], "titlu");
    ASSERT_LT(nume, lat[0].size());
    bool gasit = false;
    // Some row of the wide file must hold the first name exactly, separator and quotes included.
    for (const auto& rand : lat) gasit |= rand[nume] == Persoane[0].nume;
    EXPECT_TRUE(gasit);
    EXPECT_EQ(lung[1][titlu], "A. Autonomie");
    EXPECT_EQ(lung[2][titlu], "Ș. Relatii");
    // The codebook names every column and every variant with its points.
    const std::string codebook = CitesteFisier(dosar + "/" + ExportStatistica::FisierCodebook);
    for (const auto& cap : {lung[0], lat[0]})
        for (const std::string& c : cap) EXPECT_NE(codebook.find("\n" + c + "\n"), std::string::npos) << c;
    EXPECT_NE(codebook.find("puncte): "), std::string::npos);
    // Points are worded by count: "1 punct" in the singular, never "1 puncte".
    EXPECT_EQ(codebook.find("(1 puncte)"), std::string::npos);
    EXPECT_NE(codebook.find("(1 punct): "), std::string::npos);
    // Each row names its grid, by the number the codebook lists it under with its fingerprint;
    // the key's length is said once, as the one it has.
    EXPECT_NE(codebook.find("Grila 1 (amprenta "), std::string::npos);
    for (const auto& tabel : {lung, lat}) {
        const std::size_t grila = Coloana(tabel[0], "grila");
        ASSERT_LT(grila, tabel[0].size());
        // Every row's grid number is 1, the number the codebook gives the only grid.
        for (std::size_t i = 1; i < tabel.size(); ++i) EXPECT_EQ(tabel[i][grila], "1") << i;
    }
    EXPECT_NE(codebook.find("16 cifre hex"), std::string::npos);
    // The key length is stated as the one length it has, not as a choice between two.
    EXPECT_EQ(codebook.find("64 sau 16"), std::string::npos);
    const std::string sps = CitesteFisier(dosar + "/" + ExportStatistica::FisierSps);
    for (const char* comanda : {"GET DATA", "VARIABLE LABELS", "VALUE LABELS", "/DELIMITERS=';'"})
        EXPECT_NE(sps.find(comanda), std::string::npos) << comanda;
}

TEST_F(ExportStatisticaTest, RCalculeazaCifreleProgramului) {
    // The folder name holds a space, so the quoting of the path passed to the shell is exercised
    // too.
    const std::string dosar = Exporta("stat r", {});
    int stare = -1;
    // LANG makes R handle UTF-8. stderr is merged into the output so that a failure shows R's
    // messages.
    const std::string iesire =
        Ruleaza("LANG=C.UTF-8 Rscript --vanilla '" + dosar + "/" + ExportStatistica::FisierR + "' 2>&1", stare);
    ASSERT_EQ(stare, 0) << iesire;

    std::vector<RezumatEvaluare> evaluari;
    ASSERT_TRUE(SituatieBirou::Citeste(*registru, evaluari));
    // These are the program's own figures for the same register, to compare with what R prints.
    const SituatieBirou::Situatie s = SituatieBirou::Calculeaza(evaluari, {});
    ASSERT_EQ(s.Sectiuni.size(), 2u);
    // Each line R prints for a section gives its number, count and mean; the regex captures all
    // three.
    const std::regex rand(R"(sectiunea (\d+): numar (\d+), media ([0-9.]+))");
    std::size_t citite = 0;
    for (std::sregex_iterator i(iesire.begin(), iesire.end(), rand), sfarsit; i != sfarsit; ++i, ++citite) {
        const SituatieBirou::Distributie& d = s.Sectiuni.at(citite);
        // R numbers the sections from 1, while the program's index starts at 0.
        EXPECT_EQ(std::stoi((*i)[1]), d.Sectiune.first + 1);
        EXPECT_EQ(std::stoll((*i)[2]), d.Numar);
        EXPECT_NEAR(std::stod((*i)[3]), d.Media, 0.01) << iesire;
    }
    EXPECT_EQ(citite, 2u) << iesire;
    // Four of the five assessments are complete, so the first section counts 4.
    EXPECT_EQ(s.Sectiuni[0].Numar, 4);  // the one in progress is left out
}

TEST_F(ExportStatisticaTest, PseudonimeFaraNumeSiAdrese) {
    // CitesteSauCreeaza keeps the pseudonym key in this file. The file must be readable and
    // writable by its owner only (0600), and a second call must return the same key.
    const std::string setari = (folder / "config/talvenor/talvenor.conf").string();
    const auto cheie = CheiePseudonim::CitesteSauCreeaza(setari);
    ASSERT_TRUE(cheie) << cheie.Mesaj();
    EXPECT_EQ(Mod(setari), 0600u);
    EXPECT_EQ(CheiePseudonim::CitesteSauCreeaza(setari).Valoare(), cheie.Valoare());  // made once

    // Two pseudonymised exports use the same key, so their pseudonyms can be compared.
    const std::string intai = Exporta("p1", {true, *cheie}), apoi = Exporta("p2", {true, *cheie});
    for (const char* fisier : {ExportStatistica::FisierLung, ExportStatistica::FisierLat,
                               ExportStatistica::FisierCodebook, ExportStatistica::FisierR}) {
        const std::string text = CitesteFisier(intai + "/" + fisier);
        // No name, first name, address or evaluator may appear in any written file. The same holds
        // for the first name without diacritics and the fixed texts "locomotor" and "asistent".
        for (const Persoana& p : Persoane)
            for (const std::string& interzis :
                 {std::string(p.nume), std::string(p.prenume), std::string(p.adresa), std::string(p.evaluator),
                  std::string("Stefanescu"), std::string("locomotor"), std::string("asistent")})
                EXPECT_EQ(text.find(interzis), std::string::npos) << fisier << ": " << interzis;
    }
    // The same person, the same key, in both exports; not the key of an export without names.
    const auto lat1 = Csv(intai + "/" + ExportStatistica::FisierLat),
               lat2 = Csv(apoi + "/" + ExportStatistica::FisierLat);
    const auto simplu = Csv(Exporta("simplu", {}) + "/" + ExportStatistica::FisierLat);
    const std::size_t persoana = Coloana(lat1[0], "persoana");
    ASSERT_EQ(lat1.size(), lat2.size());
    // In a pseudonymised export the person column holds 64 characters. It is equal across the two
    // exports and differs from the plain export's value in the same row.
    for (std::size_t i = 1; i < lat1.size(); ++i) {
        EXPECT_EQ(lat1[i][persoana].size(), 64u);
        EXPECT_EQ(lat1[i][persoana], lat2[i][persoana]);
        EXPECT_NE(lat1[i][persoana], simplu[i][Coloana(simplu[0], "persoana")]);
    }
    // The pseudonymised wide file has no nume or tip_handicap column, so Coloana returns the
    // header's size.
    EXPECT_EQ(Coloana(lat1[0], "nume"), lat1[0].size());
    EXPECT_EQ(Coloana(lat1[0], "tip_handicap"), lat1[0].size());
}

}  // namespace
