// The CSV export read back by an RFC 4180 reader: every name comes back whole, the columns
// are where the header says, the percentages are the sheet's.
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "AjutorRegistru.h"
#include "core/ScorSectiune.h"
#include "core/TextSigur.h"
#include "registru/birou/ExportCsv.h"
#include "registru/local/Registru.h"

using namespace AjutorRegistru;

namespace {

// Each test gets a fresh register file in its own temporary folder. If opening fails, the ASSERT
// in SetUp stops the test before its body runs.
class ExportCsvTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = Registru::Deschide((folder / "registru.sqlite").string(), {1000, 0, Ceas()});
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        registru = std::move(d.Registrul);
    }

    FolderTemporar folder;
    std::unique_ptr<Registru> registru;
};

TEST(ExportCsvCamp, GhilimeleDoarUndeTrebuie) {
    struct Caz {
        const char* camp;
        char separator;
        const char* scris;
    };
    // A field is quoted only when it holds the separator in use, a quote or a line break. For
    // example, "Pop, Ion" stays bare with ';' but is quoted with ','. Inner quotes are doubled:
    // zis "Nea" becomes "zis ""Nea""".
    const Caz cazuri[] = {
        {"Pop", ';', "Pop"},
        {"Pop, Ion", ';', "Pop, Ion"},
        {"Pop, Ion", ',', "\"Pop, Ion\""},
        {"a;b", ';', "\"a;b\""},
        {"zis \"Nea\"", ';', "\"zis \"\"Nea\"\"\""},
        {"rand\r\nnou", ';', "\"rand\r\nnou\""},
        {"", ';', ""},
    };
    for (const Caz& caz : cazuri) {
        std::string csv;
        ExportCsv::AdaugaCamp(csv, caz.camp, caz.separator);
        EXPECT_EQ(csv, caz.scris) << caz.camp;
    }
    // The field separator is chosen from the decimal mark so the two never clash: ',' decimals
    // give ';' fields, and '.' decimals give ','.
    EXPECT_EQ(ExportCsv::SeparatorCampuri(","), ';');
    EXPECT_EQ(ExportCsv::SeparatorCampuri("."), ',');
}

// Separators, quotes and SQL come back whole; a line break (a control character) comes back
// as U+FFFD, and the row stays one row.
TEST_F(ExportCsvTest, NumeleIncurcateRevinIntregi) {
    // Five names, each carrying a separator, quotes, a line break or SQL text. The index i also
    // picks the variant, so the rows differ.
    const std::vector<std::string> nume = {"Ștefan; \"Nea\" Ion", "Pe doua\r\nranduri", "Linie\nsimpla",
                                           "'); DROP TABLE evaluari; --", "Virgula, punct."};
    std::vector<Fisa> fise;
    std::vector<std::string> iduri;
    for (std::size_t i = 0; i < nume.size(); ++i) {
        fise.push_back(FisaCompleta(nume[i], "Ion", static_cast<int>(i)));
        iduri.push_back(*registru->InregistreazaFisaCompleta(fise.back(), ""));
    }
    // One assessment is started after the complete ones and left in progress, so it is the newest.
    Fisa inLucru(Grila());
    inLucru.DatePersoana.Nume = "Neterminat";
    const std::string idInLucru = *registru->IncepeEvaluare(inLucru, "");

    // The same register is exported with both decimal marks, each time over the same file.
    for (const std::string zecimal : {",", "."}) {
        const auto fisier = folder / "export.csv";
        const auto scris = ExportCsv::Exporta(*registru, fisier.string(), zecimal);
        ASSERT_TRUE(scris) << scris.Mesaj();
        const std::string text = CitesteFisier(fisier);
        // The file opens with three fixed bytes, which the reader then skips with substr(3).
        ASSERT_EQ(text.substr(0, 3), "\xEF\xBB\xBF");
        const auto randuri = CitesteCsv(text.substr(3), ExportCsv::SeparatorCampuri(zecimal));
        // The rows are the header, five complete assessments and the one in progress.
        ASSERT_EQ(randuri.size(), nume.size() + 2);
        const auto& cap = randuri[0];
        // There are 13 fixed columns, then 4 for each of the 2 sections, making 21. Section j has
        // its letter at 13 + 4j, points at 14 + 4j, maximum at 15 + 4j and percent at 16 + 4j, so
        // cap[20] is the second section's percent.
        ASSERT_EQ(cap.size(), 13u + 2 * 4);
        EXPECT_EQ(cap[0], "Id");
        EXPECT_EQ(cap[13], "Sectiunea 1");
        EXPECT_EQ(cap[20], "Procent 2");

        EXPECT_EQ(randuri[1][0], idInLucru);  // the newest first
        EXPECT_EQ(randuri[1][11], "in lucru");
        for (std::size_t i = 0; i < nume.size(); ++i) {
            // Rows run newest first, so name i sits at row nume.size() + 1 - i. For example, i = 0
            // is row 6, the last, and i = 4 is row 2.
            const auto& rand = randuri[nume.size() + 1 - i];
            ASSERT_EQ(rand.size(), cap.size()) << i;
            EXPECT_EQ(rand[0], iduri[i]);
            EXPECT_EQ(rand[1], TextSigur::Curata(nume[i]));
            EXPECT_EQ(rand[2], "Ion");
            EXPECT_EQ(rand[9], "Ana Pop");
            EXPECT_EQ(rand[11], "completa");
            // Only the date part of column 7 is fixed; the time is copied from the field itself.
            EXPECT_EQ(rand[7], "2026-12-13 " + rand[7].substr(11));
            EXPECT_EQ(rand[17], "Ș");
            for (std::int16_t j = 0; j < 2; ++j) {
                const TipulSectiune& s = fise[i].Sectiuni[j];
                EXPECT_EQ(rand[14 + 4 * j], std::to_string(s.Punctaj));
                EXPECT_EQ(rand[15 + 4 * j], std::to_string(s.PunctajMaxim));
                // Percentages must match ScorSectiune::TextProcent for the decimal mark in use.
                EXPECT_EQ(rand[16 + 4 * j], ScorSectiune::TextProcent(s.Procent, zecimal));
            }
        }
    }
}

// A text a spreadsheet would run as a formula gets an apostrophe before it; the rest, and
// the numbers the program writes, stay as they are.
TEST(ExportCsvCamp, TextulCaOFormulaPrimesteApostrof) {
    // A leading =, +, - or @ gets an apostrophe. A leading tab or CR is replaced rather than
    // escaped. Text already starting with an apostrophe or a space is left as it is. A field that
    // needs quotes is quoted after the apostrophe is added.
    const struct {
        const char* text;
        const char* scris;
    } cazuri[] = {
        {"=1+1", "'=1+1"},
        {"+cmd|' /C calc'!A0", "'+cmd|' /C calc'!A0"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A2)", "'@SUM(A1:A2)"},
        {"\tTab", "\xEF\xBF\xBDTab"},  // a control character is no longer written at all
        {"\r=1", "\xEF\xBF\xBD=1"},
        {"=HYPERLINK(\"http://x\";\"clic\")", "\"'=HYPERLINK(\"\"http://x\"\";\"\"clic\"\")\""},
        {"Pop-Ionescu", "Pop-Ionescu"},
        {"'deja", "'deja"},
        {" =spatiu", " =spatiu"},
        {"", ""},
    };
    for (const auto& caz : cazuri) {
        std::string csv;
        ExportCsv::AdaugaText(csv, caz.text, ';');
        EXPECT_EQ(csv, caz.scris) << caz.text;
    }
}

TEST_F(ExportCsvTest, FormulelePersoanelorNuAjungFormule) {
    // The names start with formula characters or a control character. Every sheet also gets the
    // first name "=1+1", age "-5" and address "@adresa".
    const std::vector<std::string> nume = {
        "=HYPERLINK(\"http://x\";\"clic\")", "+cmd|' /C calc'!A0", "-2+3", "@SUM(1;2)", "\tTab", "\rCR"};
    for (std::size_t i = 0; i < nume.size(); ++i) {
        Fisa fisa = FisaCompleta(nume[i], "=1+1", static_cast<int>(i % 2));
        fisa.DatePersoana.Adresa = "@adresa";
        fisa.DatePersoana.Varsta = "-5";
        ASSERT_TRUE(registru->InregistreazaFisaCompleta(fisa, ""));
    }
    const auto scris = ExportCsv::Exporta(*registru, (folder / "export.csv").string(), ",");
    ASSERT_TRUE(scris) << scris.Mesaj();
    const auto randuri = CitesteCsv(CitesteFisier(folder / "export.csv").substr(3), ';');
    ASSERT_EQ(randuri.size(), nume.size() + 1);
    std::set<std::string> numeCitite;
    for (std::size_t r = 1; r < randuri.size(); ++r) {
        const auto& rand = randuri[r];
        numeCitite.insert(rand[1]);
        EXPECT_EQ(rand[2], "'=1+1");
        EXPECT_EQ(rand[3], "'-5");
        EXPECT_EQ(rand[4], "'@adresa");
        // Columns 16 and 20 are the two percentages. The program writes these numbers, so they are
        // never empty here and never prefixed.
        for (const std::size_t procent : {16u, 20u}) {
            EXPECT_FALSE(rand[procent].empty());
            EXPECT_NE(rand[procent][0], '\'') << rand[procent];
        }
        // No field may start with a formula or control character. An empty field is mapped to 'x'
        // so that it passes.
        for (const std::string& camp : rand)
            EXPECT_EQ(std::string_view("=+-@\t\r").find(camp.empty() ? 'x' : camp[0]), std::string_view::npos)
                << r << ": " << camp;
    }
    // Names that EsteSigur accepts come back with an apostrophe, the others as Curata rewrites
    // them. Each must appear exactly once among the rows.
    for (const std::string& n : nume)
        EXPECT_EQ(numeCitite.count(TextSigur::EsteSigur(n) ? "'" + n : TextSigur::Curata(n)), 1u) << n;
}

// A section not completed has no result: its numbers are empty, unlike a real 0 %.
TEST_F(ExportCsvTest, SectiuneaNecompletataRamaneGoala) {
    Fisa fisa = FisaCompleta("Pop", "Ion", 0);
    // The second section (index 1) is marked not completed, while the first keeps its score.
    fisa.MarcheazaCompletata(1, false);
    ASSERT_TRUE(registru->IncepeEvaluare(fisa, "")) << registru->UltimaEroare();
    std::string csv;
    // Construieste builds the text into a string instead of a file; the same three-byte prefix is
    // skipped.
    ASSERT_TRUE(ExportCsv::Construieste(*registru, ",", csv)) << registru->UltimaEroare();
    const auto randuri = CitesteCsv(csv.substr(3), ';');
    ASSERT_EQ(randuri.size(), 2u);
    const auto& rand = randuri[1];
    ASSERT_EQ(rand.size(), 21u);
    EXPECT_EQ(rand[13], "A");
    EXPECT_EQ(rand[16], ScorSectiune::TextProcent(fisa.Sectiuni[0].Procent, ","));
    EXPECT_EQ(rand[17], "Ș");
    // Columns 18 to 20 are the second section's points, maximum and percent. All three are empty,
    // while its letter at 17 stays.
    for (std::size_t k = 18; k < 21; ++k) EXPECT_EQ(rand[k], "") << k;
}

TEST_F(ExportCsvTest, ScriereaEsuataLasaFisierulVechi) {
    registru->InregistreazaFisaCompleta(FisaCompleta("Pop", "Ion"), "");
    // The folder "nu" does not exist, so the write fails, and the message must name the file.
    const auto scris = ExportCsv::Exporta(*registru, (folder / "nu" / "exista.csv").string(), ",");
    EXPECT_FALSE(scris);
    EXPECT_NE(scris.Mesaj().find("exista.csv"), std::string::npos) << scris.Mesaj();
}

}  // namespace
