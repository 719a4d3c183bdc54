// The sheet document: the header block, a section's detail block, the summary table and
// its percentage cells, call by call as they stand in the RTF.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "FisaDeTest.h"
#include "report/SalvareFisaRTF.h"

using namespace SalvareFisaRTF;
using namespace FisaDeTest;

namespace {

// Zero or a negative count gives an empty string.
std::string Repeta(const std::string& text, int ori) {
    std::string rezultat;
    for (int i = 0; i < ori; ++i) rezultat += text;
    return rezultat;
}

// Expectations are assembled from these fragments as the builder writes them.
const std::string Par = R"(\par\pard)";
const std::string Vertical = R"(\u9474?)";
const std::string Orizontal = R"(\u9472?)";

// The wrappers forward to SalvareFisaRTF. ConstruiesteFisa writes into DocumentRTF directly, while
// the Scrie calls go through the builder d.
class FisaRTF : public ::testing::Test {
protected:
    // The sheet under test and the builder's calls on it, writing into DocumentRTF.
    void Incarca(const std::vector<TipulSectiune>& sectiuni) { fisa = FisaDeTest::Incarca(sectiuni); }
    void ConstruiesteFisa(const std::string& separator) {
        SalvareFisaRTF::ConstruiesteFisa(fisa, separator, DocumentRTF);
    }
    void GenereazaFisa(const std::string& cale, const std::string& separator) {
        SalvareFisaRTF::GenereazaFisa(fisa, cale, separator);
    }
    void ScrieSectiune(const TipulSectiune& s, const std::string& separator) {
        SalvareFisaRTF::ScrieSectiune(d, s, separator);
    }
    void ScrieIntrebare(const TipulIntrebare& q) { SalvareFisaRTF::ScrieIntrebare(d, q); }
    void ScrieCelulaProcent(const TipulSectiune& s, const std::string& separator) {
        SalvareFisaRTF::ScrieCelulaProcent(d, s, separator);
    }
    void ScrieSituatiaCentralizata(const std::string& separator) {
        SalvareFisaRTF::ScrieSituatiaCentralizata(d, fisa, separator);
    }

    // The four sections of the summary example: 200/3, 100, 0 and 50.5 percent.
    void IncarcaPatruSectiuni() {
        Incarca({Sectiune("A. Exemplu unu", {}, 200.0f / 3.0f), Sectiune("B. Exemplu doi", {}, 100.0f),
                 Sectiune("C. Exemplu trei", {}, 0.0f), Sectiune("D. Exemplu patru", {}, 50.5f)});
    }

    ::Fisa fisa;
    std::string DocumentRTF;
    // Declared after DocumentRTF because members are initialised in declaration order, so the
    // string exists when the builder is built on it.
    ConstructorRTF d{DocumentRTF};
};

TEST_F(FisaRTF, BloculDeDetaliiAlSectiunii) {
    Incarca({Sectiune("A. Exemplu unu", {Intrebare("Intrebare de proba", {"prima", "a doua", "a treia"}, 1)},
                      200.0f / 3.0f, 8, 12)});
    DocumentRTF.clear();
    ScrieSectiune(fisa.Sectiuni[0], ",");
    // The title is upper-cased at size 16 and the question indented at size 12. Each variant gets
    // a bold size-20 mark: x for the chosen index 1, a period otherwise. The scores follow, then a
    // rule of 108 dashes, then 200/3 printed as 66,67 with the letter taken from the title.
    const std::string asteptat =
        R"(\i\fs32\b A. EXEMPLU UNU)" + Par + Par + R"(\i0\fs24\b      Intrebare de proba)" + Par + Par +
        R"(\i0\fs40\b         . \b0\fs24 prima)" + Par + R"(\i0\fs40\b         x \b0\fs24 a doua)" + Par +
        R"(\i0\fs40\b         . \b0\fs24 a treia)" + Par + Repeta(Par, 4) +
        R"(\qc\fs26\b Punctaj maxim: \b0 12 punct(e)   \b Punctaj realizat: \b0 8 punct(e)   )" + Par +
        R"(\qc\b0\fs20 )" + std::string(108, '-') + Par + R"(\qc\fs28\b Grad de integrare A: \b0 66,67%)" +
        Repeta(Par, 4) + Repeta(Par, 3);
    EXPECT_EQ(DocumentRTF, asteptat);
}

TEST_F(FisaRTF, SectiuneaFaraIntrebariTreceDirectLaTotaluri) {
    Incarca({Sectiune("b. gol", {}, 0.0f, 0, 0)});
    DocumentRTF.clear();
    ScrieSectiune(fisa.Sectiuni[0], ".");
    // rfind from position 0 checks a prefix: a section without questions goes from its title
    // straight to the totals. The heading is upper-cased, but the letter in Grad de integrare
    // keeps the title's lower case, and 0 prints as 0% with no decimals.
    EXPECT_EQ(
        DocumentRTF.rfind(R"(\i\fs32\b B. GOL)" + Par + Par + R"(\qc\fs26\b Punctaj maxim: \b0 0 punct(e)   )", 0), 0u)
        << DocumentRTF;
    EXPECT_NE(DocumentRTF.find(R"(\qc\fs28\b Grad de integrare b: \b0 0%)"), std::string::npos);
}

TEST_F(FisaRTF, VariantaAleasaEsteMarcata) {
    const struct {
        std::int16_t aleasa;
        std::string semne;  // one mark per variant
    } cazuri[] = {{0, "x.."}, {2, "..x"}, {3, "..."}, {-1, "..."}, {7, "..."}};
    for (const auto& caz : cazuri) {
        DocumentRTF.clear();
        ScrieIntrebare(Intrebare("Q", {"v0", "v1", "v2"}, caz.aleasa));
        std::string semne;
        // The mark sits 11 characters after each match (backslash, b and nine spaces), giving one
        // mark per variant in order. Chosen indexes 3, -1 and 7 lie outside the three variants and
        // mark none.
        for (std::size_t pos = 0; (pos = DocumentRTF.find("\\b         ", pos)) != std::string::npos; ++pos)
            semne += DocumentRTF[pos + 11];
        EXPECT_EQ(semne, caz.semne) << "chosen " << caz.aleasa;
    }
}

// Each cell is 8 characters wide, counted in characters rather than bytes, and the value keeps at
// most two decimals with no trailing zeros. A two-byte separator makes the cell 9 bytes, and
// -327,67% fills it with no padding.
TEST_F(FisaRTF, CelulaProcentuluiUmpleColoana) {
    const struct {
        float procent;
        const char* separator;
        std::string celula;
    } cazuri[] = {
        {0.0f, ",", "   0%   "},
        {50.0f, ",", "  50%   "},
        {100.0f, ",", "  100%  "},
        {50.5f, ",", "  50,5% "},
        {200.0f / 3.0f, ",", " 66,67% "},
        {200.0f / 3.0f, ".", " 66.67% "},
        {-12.25f, ",", " -12,25%"},
        {-327.67f, ",", "-327,67%"},
        {12.5f, "\xD9\xAB",
         "  12\xD9\xAB"
         "5% "},  // a separator of two bytes is one character
    };
    // A one-section sheet is reloaded per case, so only Procent varies.
    for (const auto& caz : cazuri) {
        Incarca({Sectiune("A", {}, caz.procent)});
        DocumentRTF.clear();
        ScrieCelulaProcent(fisa.Sectiuni[0], caz.separator);
        EXPECT_EQ(DocumentRTF, caz.celula) << caz.procent;
    }
}

// Each heading cell is the section's title up to its period, for example A. from A. Exemplu unu.
// The four percentages sit in 8-character cells between vertical bars.
TEST_F(FisaRTF, RandulValorilorDinSintezaRamaneNeschimbat) {
    IncarcaPatruSectiuni();
    DocumentRTF.clear();
    ScrieSituatiaCentralizata(",");
    const std::string rand =
        R"(\qc\b0\i0\u9474? INTEGRARE \u9474? 66,67% \u9474?  100%  \u9474?   0%   \u9474?  50,5% \u9474?\par\pard)";
    EXPECT_NE(DocumentRTF.find(rand), std::string::npos) << DocumentRTF;
    const std::string titluri = R"(\qc\b0\i0\u9474?   ARIA    \u9474?   A.   \u9474?   B.   \u9474?   C.   )"
                                R"(\u9474?   D.   \u9474?\par\pard)";
    EXPECT_NE(DocumentRTF.find(titluri), std::string::npos) << DocumentRTF;
}

TEST_F(FisaRTF, TabelulSintezeiEsteAliniatInProcesorulDeText) {
    IncarcaPatruSectiuni();
    FolderTemporar folder;
    GenereazaFisa(folder / "fisa.rtf", ",");
    const std::vector<std::string> tabel = {
        "┌───────────┬────────┬────────┬────────┬────────┐", "│   ARIA    │   A.   │   B.   │   C.   │   D.   │",
        "├───────────┼────────┼────────┼────────┼────────┤", "│  GRAD DE  │        │        │        │        │",
        "│ INTEGRARE │ 66,67% │  100%  │   0%   │  50,5% │", "│    (%)    │        │        │        │        │",
        "└───────────┴────────┴────────┴────────┴────────┘",
    };
    // AbiWord reads the written file, and the seven table lines must follow one another exactly,
    // so the Courier New cells line up in a word processor.
    auto linii = Linii(TextCititDeAbiword(folder / "fisa.rtf"));
    auto inceput = std::find(linii.begin(), linii.end(), tabel.front());
    ASSERT_NE(inceput, linii.end());
    // This keeps the slice below inside linii before it is compared whole.
    ASSERT_GE(linii.end() - inceput, static_cast<long>(tabel.size()));
    EXPECT_EQ(std::vector<std::string>(inceput, inceput + static_cast<long>(tabel.size())), tabel);
}

// Eight sections make a table of 85 characters: it must fit the page's width, every row
// on one line, in a word processor that lays the document out on its pages.
TEST_F(FisaRTF, TabelulCuOptSectiuniIncapePePagina) {
    std::vector<TipulSectiune> sectiuni;
    for (char litera = 'A'; litera < 'I'; ++litera)
        sectiuni.push_back(Sectiune(std::string(1, litera) + ". Zona", {}, -27.25f));
    Incarca(sectiuni);
    FolderTemporar folder;
    GenereazaFisa(folder / "fisa.rtf", ",");
    // Counts occurrences of a multi-byte box character; restarting at pos + 1 cannot split a UTF-8
    // sequence into a false match.
    auto numara = [](const std::string& linie, const std::string& caracter) {
        std::size_t n = 0;
        for (auto pos = linie.find(caracter); pos != std::string::npos; pos = linie.find(caracter, pos + 1)) ++n;
        return n;
    };
    const struct {
        const char* marca;
        const char* caracter;
        std::size_t numar;  // of that character on the mark's line
    } randuri[] = {{"┌", "┬", 8},          {"ARIA", "│", 10}, {"├", "┼", 8}, {"GRAD DE", "│", 10},
                   {"INTEGRARE", "│", 10}, {"(%)", "│", 10},  {"└", "┴", 8}};
    auto linii = Linii(TextPaginatDeAbiword(folder / "fisa.rtf"));
    for (const auto& rand : randuri) {
        auto linie = std::find_if(linii.begin(), linii.end(),
                                  [&](const std::string& l) { return l.find(rand.marca) != std::string::npos; });
        ASSERT_NE(linie, linii.end()) << rand.marca;
        EXPECT_EQ(numara(*linie, rand.caracter), rand.numar) << *linie;
    }
}

TEST_F(FisaRTF, DocumentFaraSectiuni) {
    Incarca({});
    auto& p = fisa.DatePersoana;
    // The inputs test escaping in names, CR LF inside the address kept as written, and an empty
    // age, which leaves the ani suffix after a double space. Nume and Prenume are joined with one
    // space.
    p = {"Popa\\", "{Ion}", "", "Str. Mare\r\nnr. 1", "locomotor", "01.02.2024", "Ana Ionescu", "asistent social"};
    ConstruiesteFisa(",");
    auto rand = [](const std::string& stanga, const std::string& mijloc, const std::string& dreapta) {
        return R"(\qc\b0\i0)" + stanga + mijloc + dreapta + Par;
    };
    // With no sections, the summary table holds only the label column, its borders 11 box
    // characters wide.
    const std::string asteptat =
        std::string(
            R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fnil\fcharset0 Arial;})"
            R"({\f1\fnil\fcharset0 Courier New;}}{\*\generator Brandolef;}\margl1000\margr500\margt500\margb500\viewkind4\uc1\f0\pard)") +
        R"(\qc\fs16 )" + LiniaCredit + Par + Par + R"(\qc\fs40\b TALVENOR)" + Par + Par +
        R"(\ql\fs24 Nume si prenume: \b0 Popa\\ \{Ion\})" + Par + R"(\b Varsta: \b0  ani)" + Par +
        "\\b Adresa: \\b0 Str. Mare\r\nnr. 1" + Par + R"(\b Tip si grad de handicap: \b0 locomotor)" + Par + Par +
        R"(\b\i Data completarii: \b0\i0 01.02.2024)" + Par +
        R"(\b\i Numele, prenumele persoanei care a completat grila: \b0\i0 Ana Ionescu)" + Par +
        R"(\b\i Functia si locul de munca: \b0\i0 asistent social)" + Repeta(Par, 3) + R"(\qr\b\i Semnatura,)" +
        Repeta(Par, 8) + R"(\ql\i0)" + Repeta(Par, 4) + R"(\qc\fs40\b Situatia Centralizata:)" + Par +
        R"( \f1\qc\b0\i0\fs18)" + rand(R"(\u9484?)", Repeta(Orizontal, 11), R"(\u9488?)") +
        rand(Vertical, "   ARIA    ", Vertical) + rand(R"(\u9500?)", Repeta(Orizontal, 11), R"(\u9508?)") +
        rand(Vertical, "  GRAD DE  ", Vertical) + rand(Vertical, " INTEGRARE ", Vertical) +
        rand(Vertical, "    (%)    ", Vertical) + rand(R"(\u9492?)", Repeta(Orizontal, 11), R"(\u9496?)") + R"(\par})";
    EXPECT_EQ(DocumentRTF, asteptat);
}

TEST_F(FisaRTF, LiniaDeCrediteEsteOSinguraLinieAscii) {
    std::string credit = LiniaCredit;
    EXPECT_FALSE(credit.empty());
    // The line must be non-empty printable ASCII with no backslash or braces, the characters RTF
    // would read as syntax.
    EXPECT_TRUE(std::all_of(credit.begin(), credit.end(), [](char c) { return c >= 32 && c < 127; }));
    EXPECT_EQ(credit.find_first_of("\\{}"), std::string::npos);
}

TEST_F(FisaRTF, FiecareSectiuneInOrdineInainteaSintezei) {
    Incarca({Sectiune("a. unu", {Intrebare("Q1", {"v"})}), Sectiune("b. doi", {Intrebare("Q2", {"w"})})});
    ConstruiesteFisa(",");
    auto unu = DocumentRTF.find(" A. UNU");
    auto doi = DocumentRTF.find(" B. DOI");
    auto sumar = DocumentRTF.find("Situatia Centralizata:");
    // npos is the largest size_t, so a missing title fails an ordering check. The check on sumar
    // catches the case where every search fails.
    EXPECT_LT(unu, doi);
    EXPECT_LT(doi, sumar);
    EXPECT_NE(sumar, std::string::npos);
    EXPECT_EQ(DocumentRTF.substr(DocumentRTF.size() - 5), R"(\par})");
}

}  // namespace
