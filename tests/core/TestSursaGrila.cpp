// The readable grid source of the grila tool: reading, mistakes with their line, and the
// round trip through the data file and the program's reader.
#include <string>

#include <gtest/gtest.h>

#include "AjutorFisiere.h"
#include "core/FisierDate.h"
#include "grila/SursaGrila.h"

namespace {

// incarcata keeps the grid exactly as the program's reader loaded it, so a test can inspect its
// fields after DusIntors.
class SursaTest : public ::testing::Test {
protected:
    // Source -> data file -> the program's reader -> source again.
    std::string DusIntors(const std::string& sursa) {
        const std::string date = grila::ScrieFisierDate(grila::CitesteSursa(sursa));
        // The reader takes a path, so the encoded bytes go through a temporary file before being
        // read back.
        test::FisierTemporar f(date);
        FisierDate::CitesteIntrebari(f.Cale(), incarcata);
        return grila::ScrieSursa(incarcata);
    }

    TipulGrila incarcata;
};

// Canonical source uses two-space indents per level and one space after each colon, and empty text
// stays blank after the colon. Such a source must come back byte for byte. The outer quotes of a
// title are dropped on reading, as the two quoted titles show.
TEST_F(SursaTest, SursaCanonicaRevineNeschimbata) {
    const std::string sursa =
        "sectiune: A. Autonomie personala\n"
        "  intrebare: Cum se deplaseaza, in afara locuintei?\n"
        "    varianta 3: Singur\n"
        "    varianta -1: Cu \"ajutor\"\n"
        "  intrebare:\n"
        "\n"
        "sectiune: \"  spatii la capete \"\n"
        "\n"
        "sectiune: \"\"citat\"\"\n"
        "  intrebare: Euro \xE2\x82\xAC\n"
        "    varianta 0:\n";
    EXPECT_EQ(DusIntors(sursa), sursa);
    EXPECT_EQ(incarcata.Sectiuni[1].Titlu, "  spatii la capete ");
    EXPECT_EQ(incarcata.Sectiuni[2].Titlu, "\"citat\"");
    EXPECT_EQ(incarcata.Sectiuni[0].Intrebari[0].Variante[1].Punctaj, -1);
}

// Reading skips a byte-order mark, comments, blank lines and CRLF endings. It ignores indentation
// and trims spaces around the keyword, the points and the text. The output is the canonical form.
TEST_F(SursaTest, AsezareaScrisaDeManaEsteToleranta) {
    const std::string sursa =
        "\xEF\xBB\xBF# comentariu\r\n"
        "\r\n"
        "sectiune:A\r\n"
        "\tintrebare:   Q   \r\n"
        "varianta   7 :  da\r\n"
        "   # alt comentariu\r\n";
    EXPECT_EQ(DusIntors(sursa), "sectiune: A\n  intrebare: Q\n    varianta 7: da\n");
}

TEST_F(SursaTest, FisierulDeDateAreOPerecheDeCampuriInGhilimelePeLinie) {
    const std::string date = grila::ScrieFisierDate(grila::CitesteSursa("sectiune: A\nintrebare: B\nvarianta 2: C\n"));
    // Each grid line becomes two quoted fields, the text and then a number, ending in CRLF. For
    // the variant the number is its points.
    EXPECT_EQ(date, test::Titlu("A") + ",1\r\n" + test::Intrebare("B") + ",1\r\n" + test::Varianta("C") + ",2\r\n");
}

std::string Repeta(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// Each mistake carries its 1-based line, and the message starts with "linia N: ". Counting lines
// shows the limits: the 12th section, 22nd question and 9th variant fail, so 11, 21 and 8 are the
// most allowed. Text may hold at most 500 characters, and points must fit -32768..32767.
TEST(SursaGrila, GreselileNumescLiniaSiCeSeAstepta) {
    const struct {
        std::string sursa;
        int linie;
        const char* mesaj;
    } cazuri[] = {
        {"intrebare: Q\n", 1, "se astepta 'sectiune:'"},
        {"sectiune: A\n\nvarianta 1: v\n", 3, "se astepta 'intrebare:'"},
        {"sectiune: A\nsectiunea: B\n", 2,
         "se astepta 'sectiune: TITLU', 'intrebare: TEXT' sau 'varianta PUNCTE: TEXT'"},
        {"sectiune: A\nintrebare: Q\nvarianta abc: v\n", 3, "punctajul 'abc' nu este un numar intreg"},
        {"sectiune: A\nintrebare: Q\nvarianta: v\n", 3, "se astepta punctajul"},
        {"sectiune: A\nintrebare: Q\nvarianta 32768: v\n", 3, "nu incape in -32768..32767"},
        {"sectiune: A\nintrebare: Q\nvarianta -32769: v\n", 3, "nu incape"},
        {"sectiune: Autonomie \xC8\x99i\n", 1, "caracterul '\xC8\x99' (U+0219) nu exista in Windows-1252"},
        {"sectiune: A\nintrebare: caf\xC3\xA9\n", 2,
         "caracterul '\xC3\xA9' (U+00E9) nu se poate stoca cu deplasarea -113"},
        {"sectiune: " + std::string(501, 'x') + "\n", 1, "textul are 501 de caractere, se asteptau cel mult 500"},
        {Repeta("sectiune: S\n", 12), 12, "prea multe sectiuni"},
        {"sectiune: S\n" + Repeta("intrebare: Q\n", 22), 23, "prea multe intrebari"},
        {"sectiune: S\nintrebare: Q\n" + Repeta("varianta 1: v\n", 9), 11, "prea multe variante"},
    };
    for (const auto& caz : cazuri) {
        try {
            grila::CitesteSursa(caz.sursa);
            ADD_FAILURE() << caz.sursa;
        } catch (const grila::EroareSursa& e) {
            EXPECT_EQ(e.Linie(), caz.linie) << e.what();
            EXPECT_NE(std::string(e.what()).find(caz.mesaj), std::string::npos) << e.what();
            EXPECT_EQ(std::string(e.what()).rfind("linia " + std::to_string(caz.linie) + ": ", 0), 0u) << e.what();
        }
    }
}

// The inclusive limits pass the full round trip: 11 sections, a 500-character title, 21 questions
// in the last section and 8 variants at -32768.
TEST_F(SursaTest, LimiteleInseleSuntAcceptate) {
    const std::string sursa = Repeta("sectiune: S\n", 10) + "sectiune: " + std::string(500, 'x') + "\n" +
                              Repeta("intrebare: Q\n", 20) + "intrebare: Q\n" + Repeta("varianta -32768: v\n", 8);
    EXPECT_NO_THROW(DusIntors(sursa));
    EXPECT_EQ(incarcata.NrSectiuni, 11);
}

// What encode refuses although it reads: a grid that could never give a completed sheet.
TEST(GrilaCompletabila, FaraSectiuniSauCuOSectiuneFaraIntrebariEsteRefuzata) {
    const struct {
        std::string sursa;
        int linie;
        const char* mesaj;
    } cazuri[] = {
        {"sectiune: A\nintrebare: Q\nvarianta 1: v\nsectiune: B\n# goala\n", 4, "sectiunea 2 nu are intrebari"},
        {"sectiune: A\nsectiune: B\nintrebare: Q\n", 1, "sectiunea 1 nu are intrebari"},
        {"sectiune: A\nintrebare: Q\n", -1, ""},  // a question without variants can be answered
        {"# nimic\n\n", 0, "grila nu are nicio sectiune"},
    };
    for (const auto& caz : cazuri) {
        const grila::Grila g = grila::CitesteSursa(caz.sursa);
        if (caz.linie < 0) {
            EXPECT_NO_THROW(grila::VerificaCompletabila(g)) << caz.sursa;
            continue;
        }
        try {
            grila::VerificaCompletabila(g);
            ADD_FAILURE() << caz.sursa;
        } catch (const grila::EroareSursa& e) {
            EXPECT_EQ(e.Linie(), caz.linie) << e.what();
            EXPECT_NE(std::string(e.what()).find(caz.mesaj), std::string::npos) << e.what();
        }
    }
}

// Loaded text can contain a line break that the line-based source cannot express, so ScrieSursa
// raises EroareSursa instead of writing it.
TEST_F(SursaTest, TextulIncarcatCuSfarsitDeLinieNuPoateFiScris) {
    incarcata.NrSectiuni = 1;
    incarcata.Sectiuni[0].Titlu = "doua\nrânduri";
    EXPECT_THROW(grila::ScrieSursa(incarcata), grila::EroareSursa);
}

}  // namespace
