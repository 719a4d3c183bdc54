// The data file reader: field syntax, unscrambling, limits and every load failure.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AjutorFisiere.h"
#include "core/Erori.h"
#include "core/FisierDate.h"

using namespace FisierDate;
using test::FisierTemporar;
using test::Intrebare;
using test::Titlu;
using test::Varianta;

namespace {

// Windows line ends are used by the default layouts. LF-only and CR-only files are checked in the
// layout table.
const std::string CRLF = "\r\n";

// One section "A" with one question "Q" of two variants worth 1 and 2.
std::string SectiuneMica(const std::string& titlu = "A") {
    // Each scrambled field is followed on its line by a count or score. The 1 after the title
    // makes the reader expect one question block, and the 2 after "Q" makes it expect two variant
    // blocks.
    return Titlu(titlu) + ",1" + CRLF + Intrebare("Q") + ",2" + CRLF + Varianta("da") + ",1" + CRLF + Varianta("nu") +
           ",2" + CRLF;
}

std::string Repeta(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// One grid is reused by every load within a test, so a test can check that a later load replaces
// what an earlier one left.
class CititorTest : public ::testing::Test {
protected:
    // The file lives in a fresh temporary folder that is removed when f goes out of scope, after
    // CitesteIntrebari has returned or thrown.
    void Incarca(const std::string& continut) {
        FisierTemporar f(continut);
        CitesteIntrebari(f.Cale(), grila);
    }

    TipulGrila grila;
    // These references into grila let assertions name the loaded fields directly.
    decltype(grila.Sectiuni)& Sectiuni = grila.Sectiuni;
    std::int16_t& NrSectiuni = grila.NrSectiuni;
};

// ---- Files that load -------------------------------------------------------------------

TEST_F(CititorTest, FisierulGolNuIncarcaNiciOSectiune) {
    // An empty file is accepted as zero sections, not as an end-of-file error.
    Incarca("");
    EXPECT_EQ(NrSectiuni, 0);
}

TEST_F(CititorTest, IncarcaTexteleNumereleSiPunctajeleInLocurileLor) {
    // The second section's count is 0, so no question lines follow its title and the file may end
    // right after it.
    Incarca(SectiuneMica("A. Autonomie") + Titlu("B. Locuinta") + ",0" + CRLF);
    ASSERT_EQ(NrSectiuni, 2);
    EXPECT_EQ(Sectiuni[0].Titlu, "A. Autonomie");
    EXPECT_EQ(Sectiuni[0].NrIntrebari, 1);
    EXPECT_EQ(Sectiuni[0].Intrebari[0].Text, "Q");
    EXPECT_EQ(Sectiuni[0].Intrebari[0].NrVariante, 2);
    EXPECT_EQ(Sectiuni[0].Intrebari[0].Variante[1].Text, "nu");
    EXPECT_EQ(Sectiuni[0].Intrebari[0].Variante[1].Punctaj, 2);
    EXPECT_EQ(Sectiuni[1].Titlu, "B. Locuinta");
    EXPECT_EQ(Sectiuni[1].NrIntrebari, 0);
    // Slots beyond the counts stay empty.
    EXPECT_EQ(Sectiuni[0].Intrebari[1].Text, "");
    // Slots past the counts exist because the grid has fixed slots (eleven sections, as the tests
    // below show). Only the first NrSectiuni are filled.
    EXPECT_EQ(Sectiuni[2].Titlu, "");
}

// Layouts of the same content that the field syntax makes equivalent.
struct Aranjare {
    const char* nume;
    std::string continut;
    // gtest prints only the layout's name for a failing case, not its long scrambled content.
    friend void PrintTo(const Aranjare& a, std::ostream* os) { *os << a.nume; }
};

class AranjareTest : public CititorTest, public ::testing::WithParamInterface<Aranjare> {};

// Every layout must load exactly the single section that SectiuneMica describes.
TEST_P(AranjareTest, IncarcaAceeasiSectiune) {
    Incarca(GetParam().continut);
    ASSERT_EQ(NrSectiuni, 1);
    const TipulSectiune& s = Sectiuni[0];
    EXPECT_EQ(s.Titlu, "A");
    ASSERT_EQ(s.NrIntrebari, 1);
    EXPECT_EQ(s.Intrebari[0].Text, "Q");
    ASSERT_EQ(s.Intrebari[0].NrVariante, 2);
    EXPECT_EQ(s.Intrebari[0].Variante[0].Text, "da");
    EXPECT_EQ(s.Intrebari[0].Variante[0].Punctaj, 1);
    EXPECT_EQ(s.Intrebari[0].Variante[1].Text, "nu");
    EXPECT_EQ(s.Intrebari[0].Variante[1].Punctaj, 2);
}

// Drops the first and last characters, which are the quotes Camp puts around the stored text.
std::string FaraGhilimele(const std::string& camp) { return camp.substr(1, camp.size() - 2); }

// The layouts vary in several ways. Fields may all sit on one line or one per line. Lines may end
// in LF only, CR only, or nothing at the end of the file. There may be spaces before fields, or
// junk between a closing quote and the comma. Texts may also have no quotes at all.
INSTANTIATE_TEST_SUITE_P(
    Sintaxa, AranjareTest,
    ::testing::Values(
        Aranjare{"OLiniePeBloc", SectiuneMica()},
        Aranjare{"TotulPeOLinie",
                 Titlu("A") + ",1," + Intrebare("Q") + ",2," + Varianta("da") + ",1," + Varianta("nu") + ",2" + CRLF},
        Aranjare{"UnCampPeLinie", Titlu("A") + CRLF + "1" + CRLF + Intrebare("Q") + CRLF + "2" + CRLF + Varianta("da") +
                                      CRLF + "1" + CRLF + Varianta("nu") + CRLF + "2" + CRLF},
        Aranjare{"UltimulCampLaSfarsitulFisierului",
                 Titlu("A") + ",1," + Intrebare("Q") + ",2," + Varianta("da") + ",1," + Varianta("nu") + ",2"},
        Aranjare{"DoarLineFeed",
                 Titlu("A") + ",1\n" + Intrebare("Q") + ",2\n" + Varianta("da") + ",1\n" + Varianta("nu") + ",2\n"},
        Aranjare{"DoarCarriageReturn",
                 Titlu("A") + ",1\r" + Intrebare("Q") + ",2\r" + Varianta("da") + ",1\r" + Varianta("nu") + ",2\r"},
        Aranjare{"SpatiiInainteaCampurilor", "  " + Titlu("A") + ",  1\r\n " + Intrebare("Q") + ", 2\r\n" +
                                                 Varianta("da") + ",   1\r\n" + Varianta("nu") + ",2  \r\n"},
        Aranjare{"CeUrmeazaDupaGhilimeleEsteSarit", Titlu("A") + "xyz,1" + CRLF + Intrebare("Q") + " ,2" + CRLF +
                                                        Varianta("da") + ",1" + CRLF + Varianta("nu") + ",2" + CRLF},
        Aranjare{"TexteFaraGhilimele", FaraGhilimele(Titlu("A")) + ",1" + CRLF + FaraGhilimele(Intrebare("Q")) + ",2" +
                                           CRLF + FaraGhilimele(Varianta("da")) + "  ,1" + CRLF +
                                           FaraGhilimele(Varianta("nu")) + ",2" + CRLF}),
    [](const auto& info) { return std::string(info.param.nume); });

TEST_F(CititorTest, NumereleZeroSiNegativeNuCitescBlocuriSiRamanCaCitite) {
    // A declares two questions. "fara variante" has 0 variants and "negativ" has -3, so neither
    // reads variant lines and the next line is already section B. B's -1 also reads nothing, and
    // C's empty count field reads as 0.
    Incarca(Titlu("A") + ",2" + CRLF + Intrebare("fara variante") + ",0" + CRLF + Intrebare("negativ") + ",-3" + CRLF +
            Titlu("B") + ",-1" + CRLF + Titlu("C") + "," + CRLF);
    ASSERT_EQ(NrSectiuni, 3);
    EXPECT_EQ(Sectiuni[0].Intrebari[0].NrVariante, 0);
    EXPECT_EQ(Sectiuni[0].Intrebari[1].NrVariante, -3);
    EXPECT_EQ(Sectiuni[1].NrIntrebari, -1);
    EXPECT_EQ(Sectiuni[2].NrIntrebari, 0);  // an empty field reads as 0
}

TEST_F(CititorTest, LimiteleIntregilorSeIncarca) {
    // The two scores are the std::int16_t bounds. One past either bound fails with Overflow in the
    // failure table.
    Incarca(Titlu("A") + ",1" + CRLF + Intrebare("Q") + ",2" + CRLF + Varianta("min") + ",-32768" + CRLF +
            Varianta("max") + ",32767" + CRLF);
    EXPECT_EQ(Sectiuni[0].Intrebari[0].Variante[0].Punctaj, -32768);
    EXPECT_EQ(Sectiuni[0].Intrebari[0].Variante[1].Punctaj, 32767);
}

TEST_F(CititorTest, TextulDeExact500DeCaractereSeIncarca) {
    // 500 bytes is the longest text the reader takes. 501 fails with IndiceInAfaraLimitelor in the
    // failure table.
    const std::string lung(500, 'x');
    Incarca(Titlu(lung) + ",0" + CRLF);
    EXPECT_EQ(Sectiuni[0].Titlu, lung);
}

// Eleven sections fill every slot, and a twelfth fails in the failure table.
TEST_F(CititorTest, UnsprezeceSectiuniUmplToateLocurile) {
    std::string continut;
    for (int i = 0; i < 11; ++i) continut += Titlu("S" + std::to_string(i)) + ",0" + CRLF;
    Incarca(continut);
    EXPECT_EQ(NrSectiuni, 11);
    EXPECT_EQ(Sectiuni[10].Titlu, "S10");
}

TEST_F(CititorTest, FiecareFelDeTextAreDeplasareaSa) {
    // A title stored with the question shift comes out shifted by the difference.
    Incarca(Intrebare("A") + ",0" + CRLF);
    // The first field of a file is always decoded as a title. Storing with the question shift and
    // decoding with the title shift gives 'A' minus the question shift plus the title shift, since
    // DecodificaText adds its shift to each byte.
    EXPECT_EQ(Sectiuni[0].Titlu, std::string(1, static_cast<char>('A' - DeplasareIntrebare + DeplasareTitlu)));
}

TEST_F(CititorTest, TexteleWindows1252SuntConvertiteInUtf8) {
    // 0x80 is the euro sign and 0x8A the S with caron in Windows-1252.
    const std::string octeti = "\x80 \x8A";
    const auto stocat = CodificaText(octeti, DeplasareTitlu);
    ASSERT_TRUE(stocat);
    Incarca("\"" + *stocat + "\",0" + CRLF);
    // The expected value is the UTF-8 form of the two characters: three bytes for the euro sign
    // and two for the S with caron.
    EXPECT_EQ(Sectiuni[0].Titlu, "\xE2\x82\xAC \xC5\xA0");
}

TEST_F(CititorTest, CampurilePesteMargineaBlocurilorSeIncarcaIntregi) {
    // Maximal file (about 1 MB): every text crosses or touches many read block boundaries.
    std::string continut;
    // Each text is exactly 500 bytes: a unique "i/j/v " prefix (-1 marks a title or question)
    // padded with a letter that changes from block to block. A field that is cut short or swapped
    // with a neighbour would therefore not match.
    auto text = [](int i, int j, int v) {
        std::string t = std::to_string(i) + "/" + std::to_string(j) + "/" + std::to_string(v) + " ";
        return t + std::string(500 - t.size(), static_cast<char>('a' + (i + j + v) % 26));
    };
    for (int i = 0; i < 11; ++i) {
        // Every count is at its maximum: 11 sections of 21 questions of 8 variants each. Scores
        // i*j - v run from -7 (i or j zero, v = 7) to 200 (i = 10, j = 20, v = 0).
        continut += Titlu(text(i, -1, -1)) + ",21" + CRLF;
        for (int j = 0; j < 21; ++j) {
            continut += Intrebare(text(i, j, -1)) + ",8" + CRLF;
            for (int v = 0; v < 8; ++v) continut += Varianta(text(i, j, v)) + "," + std::to_string(i * j - v) + CRLF;
        }
    }
    Incarca(continut);
    ASSERT_EQ(NrSectiuni, 11);
    for (int i = 0; i < 11; ++i) {
        ASSERT_EQ(Sectiuni[i].Titlu, text(i, -1, -1));
        for (int j = 0; j < 21; ++j) {
            ASSERT_EQ(Sectiuni[i].Intrebari[j].Text, text(i, j, -1));
            for (int v = 0; v < 8; ++v) {
                ASSERT_EQ(Sectiuni[i].Intrebari[j].Variante[v].Text, text(i, j, v));
                ASSERT_EQ(Sectiuni[i].Intrebari[j].Variante[v].Punctaj, i * j - v);
            }
        }
    }
}

// Section B's slot and A's question text must really be emptied, not merely hidden behind the new
// counts.
TEST_F(CititorTest, ADouaIncarcareGolesteLocurilePrimei) {
    Incarca(SectiuneMica("A") + SectiuneMica("B"));
    Incarca(Titlu("C") + ",0" + CRLF);
    ASSERT_EQ(NrSectiuni, 1);
    EXPECT_EQ(Sectiuni[0].NrIntrebari, 0);
    EXPECT_EQ(Sectiuni[0].Intrebari[0].Text, "");
    EXPECT_EQ(Sectiuni[1].Titlu, "");
}

// ---- Files that stop the load ------------------------------------------------------------

struct Esec {
    // Used as the case's test name and, through PrintTo, as its printed form.
    const char* nume;
    std::string continut;
    int eroare;
    std::int64_t offset;  // -1: the end of the file
    friend void PrintTo(const Esec& e, std::ostream* os) { *os << e.nume; }
};

class EsecTest : public CititorTest, public ::testing::WithParamInterface<Esec> {};

// Each failing file must raise its error number at the byte where reading stopped and leave no
// section, even right after a good load.
TEST_P(EsecTest, RidicaEroareaUndeSeOpresteCitireaSiNuLasaNiciOSectiune) {
    const Esec& caz = GetParam();
    Incarca(SectiuneMica());  // a previous good load must not survive a failed one
    ASSERT_EQ(NrSectiuni, 1);
    FisierTemporar f(caz.continut);
    try {
        CitesteIntrebari(f.Cale(), grila);
        FAIL() << "no error";
    } catch (const EroareRulare& e) {
        EXPECT_EQ(e.Numar(), caz.eroare) << e.what();
        const std::int64_t offset = caz.offset < 0 ? static_cast<std::int64_t>(caz.continut.size()) : caz.offset;
        EXPECT_EQ(e.Offset(), offset) << e.what();
    }
    EXPECT_EQ(NrSectiuni, 0);
}

// Writes one more section than there are slots.
std::string Sectiuni12() {
    std::string s;
    for (int i = 0; i < 12; ++i) s += Titlu("S") + ",0" + CRLF;
    return s;
}

// Opens a section with one question that declares one variant, so the next block read is a
// variant.
const std::string kInceput = Titlu("A") + ",1" + CRLF + Intrebare("Q") + ",1" + CRLF;

// Offsets point where the offending field starts. For a number, that is its first non-space
// character after the comma, so Titlu("A").size() + 2 skips a comma and a space. For a block
// beyond its limit, it is the count field just after that block's text and comma. For a text, it
// is the bad byte: index 3 for a comma taken as text inside quotes, or 501 for the first character
// past 500. A blank line after the last block starts a new section and meets the end.
INSTANTIATE_TEST_SUITE_P(
    TabelEsecuri, EsecTest,
    ::testing::Values(
        Esec{"SfarsitInBloculSectiunii", Titlu("A") + CRLF, Erori::SfarsitDeFisier, -1},
        Esec{"SfarsitInBloculIntrebarii", Titlu("A") + ",2" + CRLF + Intrebare("Q") + ",0" + CRLF,
             Erori::SfarsitDeFisier, -1},
        Esec{"SfarsitInBloculVariantei", kInceput + Varianta("v") + CRLF, Erori::SfarsitDeFisier, -1},
        Esec{"SfarsitInTextulDintreGhilimele", "\"" + FaraGhilimele(Titlu("AB")), Erori::SfarsitDeFisier, -1},
        Esec{"LinieGoalaDupaUltimulBloc", SectiuneMica() + CRLF, Erori::SfarsitDeFisier, -1},
        Esec{"IntregPesteDomeniu", kInceput + Varianta("v") + ",32768" + CRLF, Erori::Overflow,
             static_cast<std::int64_t>(kInceput.size() + Varianta("v").size() + 1)},
        Esec{"IntregSubDomeniu", Titlu("A") + ", -32769" + CRLF, Erori::Overflow,
             static_cast<std::int64_t>(Titlu("A").size() + 2)},
        Esec{"IntregFoarteLung", Titlu("A") + ",123456789012345678901234567890" + CRLF, Erori::Overflow,
             static_cast<std::int64_t>(Titlu("A").size() + 1)},
        Esec{"IntregCareNuEsteNumar", Titlu("A") + ",12a" + CRLF, Erori::TipIncompatibil,
             static_cast<std::int64_t>(Titlu("A").size() + 1)},
        Esec{"DoarSemnulMinus", Titlu("A") + ",-" + CRLF, Erori::TipIncompatibil,
             static_cast<std::int64_t>(Titlu("A").size() + 1)},
        Esec{"ADouasprezeceaSectiuneDupaTitlu", Sectiuni12(), Erori::IndiceInAfaraLimitelor,
             static_cast<std::int64_t>(11 * (Titlu("S").size() + 4) + Titlu("S").size() + 1)},
        Esec{"ADouazecisiDouaIntrebare",
             Titlu("A") + ",22" + CRLF + Repeta(Intrebare("Q") + ",0" + CRLF, 21) + Intrebare("Q") + ",0" + CRLF,
             Erori::IndiceInAfaraLimitelor,
             static_cast<std::int64_t>(Titlu("A").size() + 5 + 21 * (Intrebare("Q").size() + 4) +
                                       Intrebare("Q").size() + 1)},
        Esec{"ANouaVarianta",
             Titlu("A") + ",1" + CRLF + Intrebare("Q") + ",9" + CRLF + Repeta(Varianta("v") + ",1" + CRLF, 9),
             Erori::IndiceInAfaraLimitelor,
             static_cast<std::int64_t>(kInceput.size() + 8 * (Varianta("v").size() + 4) + Varianta("v").size() + 1)},
        Esec{"CaracterSubDeplasare", "\"A\",0" + CRLF, Erori::Overflow, 1},
        Esec{"VirgulaIntreGhilimeleFaceParteDinText", "\"" + FaraGhilimele(Titlu("AB")) + ",x\",0" + CRLF,
             Erori::Overflow, 3},
        Esec{"TextDe501Caractere", "\"" + std::string(501, static_cast<char>('x' - DeplasareTitlu)) + "\",0" + CRLF,
             Erori::IndiceInAfaraLimitelor, 501}),
    [](const auto& info) { return std::string(info.param.nume); });

// A missing file, a missing folder, a path through a regular file and an empty path all raise
// FisierNegasit and leave the grid empty.
TEST_F(CititorTest, FisierulLipsaEsteFisierNegasit) {
    FisierTemporar f("");
    for (const auto& cale : {(f.Dosar() / "lipsa.dat").string(), (f.Dosar() / "lipsa" / "resa.dat").string(),
                             f.Cale() + "/resa.dat", std::string()}) {
        try {
            CitesteIntrebari(cale, grila);
            FAIL() << cale;
        } catch (const EroareRulare& e) {
            EXPECT_EQ(e.Numar(), Erori::FisierNegasit) << cale;
        }
    }
    EXPECT_EQ(NrSectiuni, 0);
}

// A path that exists but is a folder fails at opening with a different error number, whose printed
// name is checked too.
TEST_F(CititorTest, FolderInLocDeFisierEsteEroareaDeDeschidere) {
    FisierTemporar f("");
    try {
        CitesteIntrebari(f.Dosar().string(), grila);
        FAIL();
    } catch (const EroareRulare& e) {
        EXPECT_EQ(e.Numar(), Erori::EroareAccesCale);
        EXPECT_STREQ(e.Nume(), "Path/File access error");
    }
}

// ---- DecodificaText / CodificaText ----------------------------------------------------------

TEST(DecodificaText, DeplaseazaFiecareOctetSiVerificaDomeniulSiLungimea) {
    // DecodificaText adds the shift to each byte: 0xA6 is 166, and 166 - 101 = 65, which is 'A'.
    // Results may reach 0 and 255 exactly, and 500 bytes are allowed.
    EXPECT_EQ(DecodificaText("", -101), "");
    EXPECT_EQ(DecodificaText("\xA6\xC6", -101), "Aa");
    EXPECT_EQ(DecodificaText("\x05", -5), std::string(1, '\0'));
    EXPECT_EQ(DecodificaText("\xFA", 5), "\xFF");
    EXPECT_EQ(DecodificaText(std::string(500, '\xC6'), -101), std::string(500, 'a'));

    // Each case is one step past an edge. 4 - 5 is below 0, 0xFB + 5 is above 255, and 501 bytes
    // exceed the length limit.
    const struct {
        std::string text;
        std::int16_t shift;
        int eroare;
    } esecuri[] = {
        {"\x04", -5, Erori::Overflow},
        {"\xFB", 5, Erori::Overflow},
        {std::string(501, '\xC6'), -101, Erori::IndiceInAfaraLimitelor},
    };
    for (const auto& caz : esecuri) {
        try {
            DecodificaText(caz.text, caz.shift);
            ADD_FAILURE() << caz.text.size();
        } catch (const EroareRulare& e) {
            EXPECT_EQ(e.Numar(), caz.eroare);
        }
    }
}

// Every printable ASCII character is stored as a byte of at least 128 under each shift and decodes
// back to itself.
TEST(CodificaText, FiecareCaracterAsciiTiparibilSeStocheazaPeste127CuFiecareDeplasare) {
    for (const std::int16_t shift : {DeplasareTitlu, DeplasareIntrebare, DeplasareVarianta}) {
        for (int c = 32; c <= 126; ++c) {
            const auto stocat = CodificaText(std::string(1, static_cast<char>(c)), shift);
            ASSERT_TRUE(stocat) << c;
            const int octet = static_cast<unsigned char>((*stocat)[0]);
            EXPECT_GE(octet, 128) << c << " " << shift;
            EXPECT_EQ(DecodificaText(*stocat, shift), std::string(1, static_cast<char>(c)));
        }
    }
    // The three shifts differ, so a field decoded as the wrong kind comes out changed, as
    // FiecareFelDeTextAreDeplasareaSa relies on.
    EXPECT_NE(DeplasareTitlu, DeplasareIntrebare);
    EXPECT_NE(DeplasareIntrebare, DeplasareVarianta);
    EXPECT_NE(DeplasareTitlu, DeplasareVarianta);
}

TEST(CodificaText, RefuzaCeNuPoateFiStocat) {
    // pozitie receives the index of the first byte that cannot be stored. That is 2 for the 0xE9
    // here, and 500 for a 501-byte text, the first byte over the limit.
    std::size_t pozitie = 0;
    EXPECT_FALSE(CodificaText("ab\xE9", DeplasareTitlu, &pozitie));  // 0xE9 + 101 > 255
    EXPECT_EQ(pozitie, 2u);
    EXPECT_FALSE(CodificaText(std::string(501, 'a'), DeplasareTitlu, &pozitie));
    EXPECT_EQ(pozitie, 500u);
    EXPECT_TRUE(CodificaText(std::string(500, 'a'), DeplasareTitlu));
}

}  // namespace
