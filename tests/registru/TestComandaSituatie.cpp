// grila registru raport and export --statistica on a register filled by `grila registru
// import`: the PDF's text (pdftotext) carries every figure the window shows, the period and
// the page numbers on every page; the RTF carries the charts as pictures; the pseudonymised
// statistics keep their key in the settings file, private to its owner.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>

#include "AjutorRegistru.h"
#include "registru/birou/RaportSituatie.h"
#include "registru/local/Registru.h"
#include "registru/local/SecretRegistru.h"
#include "registru/birou/SituatieBirou.h"

using namespace AjutorRegistru;

namespace {

// Wraps text in single quotes for the shell; each embedded quote becomes '\'' (close, escaped
// quote, reopen), so a path a'b comes out as 'a'\''b'.
std::string Citat(const std::string& text) {
    std::string citat = "'";
    for (char c : text) citat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return citat + "'";
}

// Drops every whitespace byte so that line breaks and spacing added by pdftotext cannot hide a
// match; the cast to unsigned char keeps isspace defined for UTF-8 bytes above 127.
std::string FaraSpatii(const std::string& text) {
    std::string t;
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) t += c;
    return t;
}

// One assessment as the import file takes it: the fields are spliced into JSON, varsta unquoted so
// it becomes a number, raspunsuri as a raw JSON array.
struct Import {
    const char *nume, *prenume, *varsta, *data, *evaluator, *raspunsuri;
};

// Pop Ion is assessed twice (a change), Rus Ana in 2023 only (outside the period),
// "Ion Pop" is the same name the other way round.
const Import Importuri[] = {
    {"Pop", "Ion", "52", "01.02.2024", "Ana", "[[2, 1, 0], [1], [0, 2]]"},
    {"Pop", "Ion", "52", "15.06.2024", "Ana", "[[0, 0, 0], [0], [0, 0]]"},
    {"Rus", "Ana", "40", "10.03.2023", "Dan", "[[1, 1, 1], [1], [1, 1]]"},
    {"Ion", "Pop", "53", "20.11.2024", "Dan", "[[1, 0, 1], [0], [1, 0]]"},
    {"Lazar", "Vlad", "30", "05.05.2024", "Dan", "[[2, 1, 0], [1], [0, 2]]"},
};

class ComandaSituatie : public ::testing::Test {
protected:
    // Every test gets its own folder with the config and data homes inside it, and all five
    // assessments imported before the test body runs.
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "date").c_str(), 1);
        // The session bus points at a socket path nothing creates, so the tool cannot reach a
        // keyring.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder / "fara-magistrala").string()).c_str(), 1);
        // Keeps any team setting from the surrounding environment away from the tool.
        unsetenv("TALVENOR_REGISTRU_ECHIPA");
        ScrieFisier(folder / "parola.txt", "parola-situatiei\n");
        for (const Import& i : Importuri) {
            // Each import rewrites the same r.json; an import that fails stops SetUp at that
            // assessment.
            ScrieFisier(folder / "r.json", std::string(R"({"person": {"Nume": ")") + i.nume + R"(", "Prenume": ")" +
                                               i.prenume + R"(", "Varsta": )" + i.varsta +
                                               R"(, "Adresa": "Str. Mare", "TipHandicap": "vizual", "Data": ")" +
                                               i.data + R"(", "NumePrenumeComp": ")" + i.evaluator +
                                               R"(", "FuncLocMunca": "asistent"}, "answers": )" + i.raspunsuri + "}");
            ASSERT_EQ(Grila("registru import '" RESA_DAT "' " + Cale("r.json") + Registru()), 0);
        }
    }

    // Returns the tool's exit code, or -1 if it did not exit normally; stdout is discarded and
    // erori.txt is overwritten on every call.
    int Grila(const std::string& argumente) const {
        const int stare = std::system(("'" GRILA_EXE "' " + argumente + " >/dev/null 2>" + Cale("erori.txt")).c_str());
        return WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
    }
    std::string Cale(const char* nume) const { return Citat((folder / nume).string()); }
    // Sealed with a password (no keyring answers), given on descriptor 3.
    std::string Registru() const {
        // The leading space lets this be appended straight after the last argument; the 3<
        // redirection is done by the shell that std::system starts.
        return " --registru " + Cale("registru.sqlite") + " --parola-fd 3 3<" + Cale("parola.txt");
    }

    // The figures as the program computes them, for 2024.
    SituatieBirou::Situatie Situatia() const {
        // Opens the register with the same password the commands use and computes through the
        // program's own functions, so the PDF is compared with figures the program produced and
        // not with hand-written ones.
        CititorRegistru::Optiuni optiuni;
        optiuni.Secret = std::make_shared<const SecretRegistru>(SecretRegistru::Parola(QStringLiteral("parola-situatiei")));
        auto d = Registru::Deschide((folder / "registru.sqlite").string(), optiuni);
        std::vector<RezumatEvaluare> evaluari;
        EXPECT_TRUE(d.Registrul && SituatieBirou::Citeste(*d.Registrul, evaluari));
        SituatieBirou::Parametri p;
        // Dates as yyyymmdd integers: the whole of 2024.
        p.Intervalul = {20240101, 20241231};
        p.Azi = SituatieBirou::Astazi();
        p.Titluri = SituatieBirou::Titluri(SituatieBirou::Grile(*d.Registrul, evaluari));
        return SituatieBirou::Calculeaza(evaluari, p);
    }

    FolderTemporar folder;
};

TEST_F(ComandaSituatie, DocumentulPdfArePeFiecarePaginaPerioadaSiCifrele) {
    ASSERT_EQ(Grila("registru raport --de 01.01.2024 --pana 31.12.2024 " + Cale("situatie.pdf") + Registru()), 0)
        << CitesteFisier(folder / "erori.txt");
    ASSERT_EQ(std::system(("pdftotext -enc UTF-8 " + Cale("situatie.pdf") + " " + Cale("situatie.txt")).c_str()), 0);
    const std::string text = CitesteFisier(folder / "situatie.txt");

    const SituatieBirou::Situatie s = Situatia();
    // Four of the five imports fall in 2024; the 2023 one is outside the period.
    ASSERT_EQ(s.Complete, 4);
    ASSERT_FALSE(s.Schimbari.empty());
    ASSERT_EQ(s.Scadente.size(), 4u);  // every person: the last assessment is older than a year
    ASSERT_FALSE(s.Duplicate.empty());
    const std::string tot = FaraSpatii(text);
    // Every cell of every table must appear somewhere in the document's whitespace-free text.
    for (const RaportCifre::Tabel& t :
         {RaportSituatie::Totaluri(s), RaportSituatie::PeEvaluatori(s), RaportSituatie::PeLuni(s),
          RaportSituatie::Sectiuni(s), RaportSituatie::Schimbari(s), RaportSituatie::Scadente(s),
          RaportSituatie::Duplicate(s)})
        for (const auto& rand : t.Randuri)
            for (const std::string& celula : rand) EXPECT_NE(tot.find(FaraSpatii(celula)), std::string::npos) << celula;

    std::vector<std::string> pagini;
    // pdftotext ends each page with a form feed; blank pages are skipped, and text after the last
    // form feed is not counted as a page.
    for (std::size_t inceput = 0, sfarsit; (sfarsit = text.find('\f', inceput)) != std::string::npos;
         inceput = sfarsit + 1)
        if (!FaraSpatii(text.substr(inceput, sfarsit - inceput)).empty())
            pagini.push_back(FaraSpatii(text.substr(inceput, sfarsit - inceput)));
    ASSERT_GE(pagini.size(), 2u);
    for (std::size_t k = 0; k < pagini.size(); ++k) {
        // With spaces dropped, "perioada 01.01.2024 - 31.12.2024" reads as this; page k (from 1)
        // must also carry "Pagina k din N".
        EXPECT_NE(pagini[k].find("perioada01.01.2024-31.12.2024"), std::string::npos) << k;
        EXPECT_NE(pagini[k].find("Pagina" + std::to_string(k + 1) + "din" + std::to_string(pagini.size())),
                  std::string::npos)
            << k;
    }
}

TEST_F(ComandaSituatie, DocumentulRtfCuGraficeSiDateGresite) {
    ASSERT_EQ(Grila("registru raport --de 01.01.2024 --pana 31.12.2024 " + Cale("situatie.rtf") + Registru()), 0);
    const std::string rtf = CitesteFisier(folder / "situatie.rtf");
    // rfind from position 0 matches only at the start, so this checks the prefix.
    EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
    EXPECT_NE(rtf.find("\\pngblip"), std::string::npos);
    EXPECT_NE(rtf.find("NUMPAGES"), std::string::npos);
    EXPECT_NE(rtf.find("perioada 01.01.2024 - 31.12.2024"), std::string::npos);
    // A year alone as --de, and --echipa on a report, each make the tool exit with 2, and neither
    // leaves x.pdf behind.
    EXPECT_EQ(Grila("registru raport --de 2024 " + Cale("x.pdf") + Registru()), 2);
    EXPECT_EQ(Grila("registru raport " + Cale("x.pdf") + Registru() + " --echipa"), 2);
    EXPECT_FALSE(std::filesystem::exists(folder / "x.pdf"));
}

TEST_F(ComandaSituatie, StatisticaCuPseudonimeTineCheiaInSetari) {
    ASSERT_EQ(Grila("registru export --statistica " + Cale("stat") + " --pseudonim" + Registru()), 0)
        << CitesteFisier(folder / "erori.txt");
    const auto setari = folder / "config/talvenor/talvenor.conf";
    // Owner read and write only.
    EXPECT_EQ(Mod(setari), 0600u);
    EXPECT_NE(CitesteFisier(setari).find("cheie_pseudonim="), std::string::npos);
    const std::string lat = CitesteFisier(folder / "stat/evaluari_lat.csv");
    EXPECT_EQ(lat.find("Lazar"), std::string::npos);
    EXPECT_EQ(lat.find("Str. Mare"), std::string::npos);
    // One header row plus one row per import: all five, the 2023 assessment included.
    EXPECT_EQ(CitesteCsv(lat, ';').size(), 1 + 5u);
}

}  // namespace
