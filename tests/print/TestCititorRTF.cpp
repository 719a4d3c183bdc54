// The RTF reader: text, escapes, Unicode fallbacks, code pages, destinations, formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Text1252.h"
#include "print/CititorRTF.h"

using CititorRTF::Aliniere;

namespace {

// The header as the program's writer makes it: code page 1252, font 0 Arial, font 1 Courier New,
// uc1. It ends in \pard with no delimiter, so a body that starts with a space has that space eaten
// as the delimiter.
const std::string Antet =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
    "{\\f1\\fnil\\fcharset0 Courier New;}}{\\*\\generator Brandolef;}\\viewkind4\\uc1\\f0\\pard";

// Each UTF-16 unit goes to AdaugaCod on its own, so this helper pairs no surrogates.
std::string Utf8(const std::u16string& s) {
    std::string out;
    for (char16_t c : s) Text1252::AdaugaCod(out, c);
    return out;
}

// Joins the fragments' texts and ignores their formats.
std::string TextParagraf(const CititorRTF::Paragraf& p) {
    std::string t;
    for (const auto& f : p.fragmente) t += Utf8(f.text);
    return t;
}

// The paragraphs' texts joined with "|".
std::string Texte(const std::string& rtf) {
    const auto doc = CititorRTF::Citeste(rtf);
    // A refused document becomes a marker text, so a failing case prints it instead of
    // dereferencing an empty result.
    if (!doc) return "<refuzat>";
    std::string t;
    for (std::size_t i = 0; i < doc->paragrafe.size(); ++i) {
        // The separator goes before every paragraph but the first, so empty paragraphs show up as
        // empty fields: "a||" is three paragraphs.
        if (i) t += "|";
        t += TextParagraf(doc->paragrafe[i]);
    }
    return t;
}

struct CazText {
    const char* nume;
    std::string corp;  // after the header
    std::string asteptat;
};

// Gives gtest the case's name for failure messages instead of a dump of the struct.
void PrintTo(const CazText& c, std::ostream* os) { *os << c.nume; }

class TextCitit : public testing::TestWithParam<CazText> {};

TEST_P(TextCitit, DupaAntetulFisei) { EXPECT_EQ(Texte(Antet + GetParam().corp), GetParam().asteptat); }

INSTANTIATE_TEST_SUITE_P(
    Cazuri, TextCitit,
    testing::Values(CazText{"SpatiulDupaCuvantDeControlSeConsuma", "\\b0 Nume\\par}", "Nume"},
                    CazText{"SpatiulDupaChenarRamane", "\\u9474? A\\u9474?\\par}", "\xE2\x94\x82 A\xE2\x94\x82"},
                    CazText{"EscapeuriLiterale", " a\\\\b\\{c\\}\\par}", "a\\b{c}"},
                    CazText{"FallbackSaritDupaUc1", "\\u9472?\\u9472?x\\par}", "\xE2\x94\x80\xE2\x94\x80x"},
                    CazText{"FallbackCuHexSarit", "\\u351\\'ba!\\par}", "\xC5\x9F!"},
                    CazText{"Uc0NuSareNimic", "\\uc0\\u351 x\\par}", "\xC5\x9Fx"},
                    CazText{"Uc2SareDouaCaractere", "\\uc2\\u351 ??x\\par}", "\xC5\x9Fx"},
                    CazText{"UcRevineLaIesireaDinGrup", "{\\uc2\\u351 ??}\\u351?x\\par}", "\xC5\x9F\xC5\x9Fx"},
                    CazText{"UnicodeNegativ", "\\u-4064?\\par}", "\xEF\x80\xA0"},
                    CazText{"HexInPagina1252", "\\'e9t\\'e9\\par}", "\xC3\xA9t\xC3\xA9"},
                    CazText{"LiniiNoiBruteIgnorate", " doua\r\nlinii\\par}", "doualinii"},
                    CazText{"DestinatieCuSteaSarita", "{\\*\\ceva necunoscut {\\b imbricat}}text\\par}", "text"},
                    CazText{"DestinatiiCunoscuteSarite",
                            "{\\colortbl;\\red0\\green0\\blue0;}{\\info{\\title T}}{\\header antet}x\\par}", "x"},
                    CazText{"CuvinteNecunoscuteIgnorate", "\\foo\\bar12 \\baz-3 x\\par}", "x"},
                    CazText{"DouaParagrafeGoaleDupaText", " a\\par\\pard\\par\\pard\\par}", "a||"},
                    CazText{"TextFaraParDeFinal", " a\\par b}", "a|b"},
                    CazText{"AcoladaInchisaInPlusOpresteDocumentul", " a}\\par b", "a"},
                    CazText{"FisierTaiatLaJumatate", " a\\par b\\'", "a|b"},
                    CazText{"TextAscunsIgnorat", " a{\\v ascuns}b\\par}", "ab"},
                    CazText{"BinarSaritCaOctetiBruti", " a{\\pict\\bin4 }{\\}}b\\par}", "ab"},
                    CazText{"SimboluriSpeciale", " a\\~b\\tab c\\line d\\emdash\\par}",
                            "a\xC2\xA0"
                            "b\tc\xE2\x80\xA8"
                            "d\xE2\x80\x94"}),
    [](const auto& info) { return std::string(info.param.nume); });

// The input must begin exactly with "{\rtf": a leading space is refused, while "{\rtf" alone is
// accepted.
TEST(CititorRTF, RefuzaCeNuEsteRTF) {
    for (const std::string in : {"", "rtf", "{\\rt", "text simplu", " {\\rtf1 x}"}) {
        EXPECT_FALSE(CititorRTF::Citeste(in)) << in;
    }
    EXPECT_TRUE(CititorRTF::Citeste("{\\rtf"));
}

TEST(CititorRTF, RefuzaGrupuriPreaAdanci) {
    // Counting the document's own group, the depth here reaches AdancimeMaxima + 2, and in the
    // accepted case AdancimeMaxima - 1. Neither case closes its groups.
    const std::string adanc = "{\\rtf1 " + std::string(CititorRTF::AdancimeMaxima + 1, '{') + "x";
    EXPECT_FALSE(CititorRTF::Citeste(adanc));
    const std::string acceptat = "{\\rtf1 " + std::string(CititorRTF::AdancimeMaxima - 2, '{') + "x";
    EXPECT_TRUE(CititorRTF::Citeste(acceptat));
}

TEST(CititorRTF, TabelulDeFonturi) {
    const auto doc = CititorRTF::Citeste(Antet + "\\par}");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->fonturi.size(), 2u);
    EXPECT_EQ(doc->fonturi[0].nume, "Arial");
    EXPECT_EQ(doc->fonturi[1].nume, "Courier New");
    EXPECT_EQ(doc->fonturi[1].numar, 1);
    // The code page comes from \ansicpg1252 in the header.
    EXPECT_EQ(doc->paginaCod, 1252);
    // A table without inner groups, as older writers make it.
    const auto vechi = CititorRTF::Citeste("{\\rtf1{\\fonttbl\\f0\\fswiss Helvetica;\\f3\\fmodern Courier;}x}");
    ASSERT_TRUE(vechi);
    ASSERT_EQ(vechi->fonturi.size(), 2u);
    EXPECT_EQ(vechi->fonturi[1].nume, "Courier");
    // \fmodern maps to the monospace family even without inner groups around each font.
    EXPECT_EQ(vechi->fonturi[1].familie, CititorRTF::FamilieFont::Monospatiu);
}

TEST(CititorRTF, HexInSetulDeCaractereAlFontului) {
    // \fcharset238 is Central European: byte BA is s with cedilla there, not the 1252 ordinal.
    const std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset238 Arial CE;}}\\f1 \\'ba\\f0 \\'ba\\par}";
    // The expected text holds the byte's character under f1 first, then under f0, so hex bytes are
    // read in the current font's character set.
    EXPECT_EQ(Texte(rtf), "\xC5\x9F\xC2\xBA");
}

TEST(CititorRTF, FormateleFragmentelor) {
    // \b0 after \pard turns off the title's bold. The second paragraph splits at each format
    // change into four fragments: x italic, y bold in its group, z, and w in font 1 at 9 pt.
    const auto doc = CititorRTF::Citeste(Antet + "\\qc\\fs40\\b TITLU\\par\\pard\\b0\\i x{\\b y}z\\f1\\fs18 w\\par}");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->paragrafe.size(), 2u);
    const auto& titlu = doc->paragrafe[0];
    EXPECT_EQ(titlu.aliniere, Aliniere::Centru);
    ASSERT_EQ(titlu.fragmente.size(), 1u);
    EXPECT_TRUE(titlu.fragmente[0].format.aldin);
    EXPECT_EQ(titlu.fragmente[0].format.jumatatiPuncte, 40);

    const auto& p = doc->paragrafe[1];
    EXPECT_EQ(p.aliniere, Aliniere::Stanga);  // \pard
    ASSERT_EQ(p.fragmente.size(), 4u);
    EXPECT_EQ(Utf8(p.fragmente[0].text), "x");
    EXPECT_TRUE(p.fragmente[0].format.cursiv);
    EXPECT_FALSE(p.fragmente[0].format.aldin);
    EXPECT_TRUE(p.fragmente[1].format.aldin);   // y, bold inside its group
    EXPECT_FALSE(p.fragmente[2].format.aldin);  // z, restored after the group
    EXPECT_EQ(p.fragmente[3].format.font, 1);
    EXPECT_EQ(p.fragmente[3].format.jumatatiPuncte, 18);
    EXPECT_EQ(p.formatMarcaj.jumatatiPuncte, 18);  // an empty paragraph after it is 9 pt high
}

TEST(CititorRTF, AliniereaEsteCeaDeLaMarcajulParagrafului) {
    // \qr comes after "b" but before its \par, and still applies, because alignment is taken when
    // the paragraph ends.
    const auto doc = CititorRTF::Citeste(Antet + "\\qc a\\par b\\qr\\par\\pard c\\par}");
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->paragrafe.size(), 3u);
    EXPECT_EQ(doc->paragrafe[0].aliniere, Aliniere::Centru);
    EXPECT_EQ(doc->paragrafe[1].aliniere, Aliniere::Dreapta);  // alignment is kept until \pard
    EXPECT_EQ(doc->paragrafe[2].aliniere, Aliniere::Stanga);
}

TEST(CititorRTF, MarimiExtremeLimitate) {
    // \fs is clamped: the huge value becomes 3276 half-points, the bound the fuzz target also
    // checks. 0 and -4 fall back to MarimeImplicita, so b and c share one format and merge into
    // one fragment, giving two in all.
    const auto doc = CititorRTF::Citeste("{\\rtf1 \\fs999999999999 a\\fs0 b\\fs-4 c}");
    ASSERT_TRUE(doc);
    const auto& f = doc->paragrafe.at(0).fragmente;
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].format.jumatatiPuncte, 3276);
    EXPECT_EQ(f[1].format.jumatatiPuncte, CititorRTF::MarimeImplicita);
}

}  // namespace
