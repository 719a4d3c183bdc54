// grila fisa: the sheet the tool renders from a data file and a JSON file of answers is the
// one the program writes for the same sheet, and bad answers are refused by their place.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <string>

#include "FisaDeTest.h"
#include "core/FisierDate.h"
#include "core/ScorSectiune.h"
#include "core/Text1252.h"
#include "report/SalvareFisaRTF.h"

using namespace FisaDeTest;

namespace {

// stare stays -1 when the process could not start or did not exit normally.
struct Rezultat {
    int stare = -1;
    std::string iesire;  // standard output and standard error
};

// GRILA_EXE is a string literal joined to the quote by literal concatenation. mediu prefixes
// environment assignments such as LC_ALL=C. 2>&1 sends error output into the same pipe, so
// messages can be searched in iesire.
Rezultat Ruleaza(const std::string& argumente, const std::string& mediu = "") {
    std::string comanda = mediu + " '" GRILA_EXE "' fisa " + argumente + " 2>&1";
    Rezultat r;
    FILE* proces = popen(comanda.c_str(), "r");
    if (proces == nullptr) return r;
    char bucata[512];
    // Reads 512-byte blocks until fread returns 0, appending exactly n bytes each time because the
    // buffer is not null-terminated.
    for (std::size_t n; (n = fread(bucata, 1, sizeof bucata, proces)) > 0;) r.iesire.append(bucata, n);
    int stare = pclose(proces);
    // pclose returns a wait status, decoded with the same macros as system's.
    r.stare = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
    return r;
}

// The UTF-8 text is converted to Windows-1252, then encoded with the given shift and quoted. Both
// results are unwrapped without a check, so every text used here must convert and encode.
std::string Camp(const std::string& text, std::int16_t shift) {
    return "\"" + FisierDate::CodificaText(*Text1252::DinUtf8(text), shift).value() + "\"";
}

// Two sections: "A. Unu" with questions of 3 and 2 variants, "B. Doi" with one of 3.
std::string DateGrila() {
    using namespace FisierDate;
    // Each variant line is its encoded text followed by its points. The number after a title or
    // question line is its count of questions or variants.
    auto varianta = [](const char* text, int puncte) {
        return Camp(text, DeplasareVarianta) + "," + std::to_string(puncte) + "\r\n";
    };
    return Camp("A. Unu", DeplasareTitlu) + ",2\r\n" + Camp("Prima intrebare", DeplasareIntrebare) + ",3\r\n" +
           varianta("zero", 0) + varianta("doi", 2) + varianta("cinci", 5) +
           Camp("A doua intrebare", DeplasareIntrebare) + ",2\r\n" + varianta("unu", 1) + varianta("trei", 3) +
           Camp("B. Doi", DeplasareTitlu) + ",1\r\n" + Camp("Singura intrebare", DeplasareIntrebare) + ",3\r\n" +
           varianta("a", 0) + varianta("b", 1) + varianta("c", 2);
}

class ComandaFisa : public ::testing::Test {
protected:
    // Every test starts from the same grid file in a fresh folder.
    void SetUp() override { ScrieFisierTest(folder / "grila.dat", DateGrila()); }
    // Quoted for the shell, because each command line is built as one string.
    std::string Cale(const char* nume) const { return "'" + (folder / nume).string() + "'"; }

    FolderTemporar folder;
};

TEST_F(ComandaFisa, ScrieAceeasiFisaCaProgramul) {
    // answers holds one list per section, and index 2 picks the third variant. A list shorter than
    // its section leaves the remaining questions at variant 0.
    ScrieFisierTest(folder / "raspunsuri.json", R"({"person": {"Nume": "Ștefan", "Prenume": "Ion", "Varsta": 52,
        "Adresa": "Str. Mare", "TipHandicap": "vizual", "Data": "01.02.2024", "NumePrenumeComp": "Ana",
        "FuncLocMunca": "asistent"}, "answers": [[2], [1]]})");
    // --separator , fixes the decimal comma, so the program's own output below uses the same
    // separator.
    auto r = Ruleaza(Cale("grila.dat") + " " + Cale("raspunsuri.json") + " " + Cale("fisa.rtf") + " --separator ,");
    ASSERT_EQ(r.stare, 0) << r.iesire;

    // The same sheet through the program's own path: load, answer, score, generate.
    ::Fisa fisa(FisierDate::CitesteIntrebari((folder / "grila.dat").string()));
    fisa.Sectiuni[0].Intrebari[0].VariantaAleasa = 2;  // the second question keeps 0
    fisa.Sectiuni[1].Intrebari[0].VariantaAleasa = 1;
    fisa.DatePersoana = {"Ștefan", "Ion", "52", "Str. Mare", "vizual", "01.02.2024", "Ana", "asistent"};
    // Section A scores 5 (variant 2 of the first question) plus 1 (variant 0 of the second), out
    // of a maximum of 5 + 3 = 8. That is 600 / 8 = 75 percent, the 75% searched for below.
    for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j) fisa.CalculeazaRezultate(j);
    EXPECT_FLOAT_EQ(fisa.Sectiuni[0].Procent, 600.0f / 8.0f);
    SalvareFisaRTF::GenereazaFisa(fisa, (folder / "asteptat.rtf").string(), ",");
    // Byte equality shows the tool writes exactly what the program's generator writes for the same
    // sheet.
    EXPECT_EQ(CitesteFisier(folder / "fisa.rtf"), CitesteFisier(folder / "asteptat.rtf"));
    EXPECT_NE(CitesteFisier(folder / "fisa.rtf").find("Grad de integrare A: \\b0 75%"), std::string::npos);
}

TEST_F(ComandaFisa, SeparatorulZecimalImplicitEsteAlLocalizarii) {
    ScrieFisierTest(folder / "raspunsuri.json", R"({"answers": [[1, 1]]})");  // 5 of 8: 62.5 %
    // No --separator is given and LC_ALL=C is set, so the locale's decimal point should show up as
    // 62.5.
    auto r = Ruleaza(Cale("grila.dat") + " " + Cale("raspunsuri.json") + " " + Cale("fisa.rtf"), "LC_ALL=C");
    ASSERT_EQ(r.stare, 0) << r.iesire;
    EXPECT_NE(CitesteFisier(folder / "fisa.rtf").find(" 62.5% "), std::string::npos);
}

// The separator goes into the document as it stands: only the program's two are taken.
TEST_F(ComandaFisa, SeparatorulEsteVirgulaSauPunct) {
    ScrieFisierTest(folder / "raspunsuri.json", R"({"answers": [[1, 1]]})");
    const std::string argumente = Cale("grila.dat") + " " + Cale("raspunsuri.json") + " " + Cale("fisa.rtf");
    // Each rejected value is a shell-quoted argument: RTF control text, other punctuation, a
    // doubled comma, a backslash, a letter and a percent sign. Each one must exit with status 2
    // before any file is written.
    for (const char* separator : {"'{\\field{\\*\\fldinst HYPERLINK x}}'", "';'", "',,'", "'\\'", "'a'", "'%'"}) {
        const auto r = Ruleaza(argumente + " --separator " + separator);
        EXPECT_EQ(r.stare, 2) << separator;
        EXPECT_NE(r.iesire.find("poate fi doar \",\" sau \".\""), std::string::npos) << r.iesire;
        EXPECT_FALSE(std::filesystem::exists(folder / "fisa.rtf")) << separator;
    }
    // Each accepted separator rewrites the same file, whose percentage must then show that
    // separator between 62 and 5.
    for (const char* separator : {",", "."}) {
        EXPECT_EQ(Ruleaza(argumente + " --separator " + separator).stare, 0) << separator;
        EXPECT_NE(CitesteFisier(folder / "fisa.rtf").find(std::string(" 62") + separator + "5% "), std::string::npos);
    }
}

TEST_F(ComandaFisa, RefuzaRaspunsurileDupaLoculLor) {
    const struct {
        const char* json;
        const char* mesaj;
    } cazuri[] = {
        {R"({"answers": [[0, 0], [3]]})", "answers[1][0] (sectiunea 2 \"B. Doi\", intrebarea 1): varianta 3 nu exista"},
        {R"({"answers": [[0, -1]]})", "answers[0][1] (sectiunea 1 \"A. Unu\", intrebarea 2): varianta -1 nu exista"},
        {R"({"answers": [[0, 0, 0]]})", "answers[0][2] (sectiunea 1 \"A. Unu\", intrebarea 3): intrebarea nu exista"},
        {R"({"answers": [[0], [0], [0]]})", "\"answers\" are 3 liste, grila are 2 sectiuni"},
        {R"({"answers": [["x"]]})", "answers[0][0] (sectiunea 1 \"A. Unu\", intrebarea 1): raspunsul"},
        {R"({"person": {"Nune": "x"}})", "camp necunoscut in \"person\": \"Nune\""},
        {R"({"answers": [[0)", "nu este JSON valid"},
    };
    // Each bad file must exit with 1, name the place of the error (JSON indexes plus section and
    // question counted from 1) and leave no output file.
    for (const auto& caz : cazuri) {
        ScrieFisierTest(folder / "raspunsuri.json", caz.json);
        auto r = Ruleaza(Cale("grila.dat") + " " + Cale("raspunsuri.json") + " " + Cale("fisa.rtf"));
        EXPECT_EQ(r.stare, 1) << caz.json;
        EXPECT_NE(r.iesire.find(caz.mesaj), std::string::npos) << r.iesire;
        EXPECT_FALSE(std::filesystem::exists(folder / "fisa.rtf")) << caz.json;
    }
    // A --separator with no value is a usage error, status 2, distinct from the status 1 of bad
    // data.
    EXPECT_EQ(Ruleaza(Cale("grila.dat") + " --separator").stare, 2);
}

// The tool writes through the program's writer: a sheet named by a link is refused and the
// file at the link's end keeps its bytes.
TEST_F(ComandaFisa, NuScriePrinLegatura) {
    ScrieFisierTest(folder / "raspunsuri.json", R"({"answers": [[0, 0], [0]]})");
    ScrieFisierTest(folder / "victima.rtf", "continut vechi");
    // fisa.rtf becomes a symbolic link to victima.rtf, so a write that followed links would
    // replace the victim's bytes.
    std::filesystem::create_symlink(folder / "victima.rtf", folder / "fisa.rtf");
    auto r = Ruleaza(Cale("grila.dat") + " " + Cale("raspunsuri.json") + " " + Cale("fisa.rtf"));
    EXPECT_EQ(r.stare, 1) << r.iesire;
    EXPECT_NE(r.iesire.find("nu a putut fi scris: este o legatura simbolica"), std::string::npos) << r.iesire;
    EXPECT_EQ(CitesteFisier(folder / "victima.rtf"), "continut vechi");
    // The link itself must remain, not be replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "fisa.rtf"));
}

}  // namespace
