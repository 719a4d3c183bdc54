// The builder's primitives: what each call appends, the escaping of texts, and the bytes
// a UTF-8 text becomes in the written document.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/Erori.h"
#include "report/SalvareFisaRTF.h"

using namespace SalvareFisaRTF;

namespace {

const std::string Antet =
    R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fnil\fcharset0 Arial;}{\f1\fnil\fcharset0 Courier New;}})"
    R"({\*\generator Brandolef;}\margl1000\margr500\margt500\margb500\viewkind4\uc1\f0\pard)";

// One builder call and the exact text it must append.
struct CazApel {
    const char* nume;
    std::function<void(ConstructorRTF&)> apel;
    std::string adaugat;
};

// Text calls and font selection start with a space that ends any preceding control word, and an
// empty text still gives that space. Alignment codes other than 0 and 1 all mean right. The size
// is doubled into RTF half-points. Box indexes outside 0 to 10 append nothing.
TEST(ConstructorRTF, FiecareApelAdaugaSintaxaSa) {
    const CazApel cazuri[] = {
        {"empty text is one space", [](ConstructorRTF& d) { d.AdaugaText(""); }, " "},
        {"plain text", [](ConstructorRTF& d) { d.AdaugaText("Ana are mere"); }, " Ana are mere"},
        {"backslash and braces escaped", [](ConstructorRTF& d) { d.AdaugaText(R"(a\b{c}d)"); }, R"( a\\b\{c\}d)"},
        {"line breaks kept", [](ConstructorRTF& d) { d.AdaugaText("unu\r\ndoi"); }, " unu\r\ndoi"},
        {"UTF-8 kept as it is",
         [](ConstructorRTF& d) {
             d.AdaugaText(
                 "\xC8\x99"
                 "a");
         },
         " \xC8\x99"
         "a"},
        {"font", [](ConstructorRTF& d) { d.SelecteazaFont(1); }, R"( \f1)"},
        {"paragraph", [](ConstructorRTF& d) { d.ParagrafNou(); }, R"(\par\pard)"},
        {"bold on", [](ConstructorRTF& d) { d.SeteazaAldin(true); }, R"(\b)"},
        {"bold off", [](ConstructorRTF& d) { d.SeteazaAldin(false); }, R"(\b0)"},
        {"italic on", [](ConstructorRTF& d) { d.SeteazaCursiv(true); }, R"(\i)"},
        {"italic off", [](ConstructorRTF& d) { d.SeteazaCursiv(false); }, R"(\i0)"},
        {"left", [](ConstructorRTF& d) { d.SeteazaAliniere(0); }, R"(\ql)"},
        {"centre", [](ConstructorRTF& d) { d.SeteazaAliniere(1); }, R"(\qc)"},
        {"right", [](ConstructorRTF& d) { d.SeteazaAliniere(2); }, R"(\qr)"},
        {"any other code is right", [](ConstructorRTF& d) { d.SeteazaAliniere(5); }, R"(\qr)"},
        {"negative code is right", [](ConstructorRTF& d) { d.SeteazaAliniere(-1); }, R"(\qr)"},
        {"size 9", [](ConstructorRTF& d) { d.SeteazaMarimeFont(9); }, R"(\fs18)"},
        {"size 12", [](ConstructorRTF& d) { d.SeteazaMarimeFont(12); }, R"(\fs24)"},
        {"size 20", [](ConstructorRTF& d) { d.SeteazaMarimeFont(20); }, R"(\fs40)"},
        {"first box character", [](ConstructorRTF& d) { d.AdaugaChenar(0); }, R"(\u9472?)"},
        {"vertical", [](ConstructorRTF& d) { d.AdaugaChenar(1); }, R"(\u9474?)"},
        {"cross", [](ConstructorRTF& d) { d.AdaugaChenar(10); }, R"(\u9532?)"},
        {"box index 11", [](ConstructorRTF& d) { d.AdaugaChenar(11); }, ""},
        {"box index -1", [](ConstructorRTF& d) { d.AdaugaChenar(-1); }, ""},
        {"close", [](ConstructorRTF& d) { d.InchideDocument(); }, R"(\par})"},
    };
    // Each case starts from a document holding X, which proves the call appends and leaves earlier
    // text alone.
    for (const auto& caz : cazuri) {
        std::string document = "X";
        ConstructorRTF d(document);
        caz.apel(d);
        EXPECT_EQ(document, "X" + caz.adaugat) << caz.nume;
    }
}

TEST(ConstructorRTF, ToateCaractereleDeChenarInOrdine) {
    std::string document;
    ConstructorRTF d(document);
    for (std::int16_t k = 0; k <= 10; ++k) d.AdaugaChenar(k);
    EXPECT_EQ(document, R"(\u9472?\u9474?\u9484?\u9488?\u9492?\u9496?\u9500?\u9508?\u9516?\u9524?\u9532?)");
}

// IncepeDocument replaces whatever the string held rather than appending. The header ends in
// \pard, so an alignment follows it directly.
TEST(ConstructorRTF, InceputulInlocuiesteDocumentulCuAntetul) {
    std::string document = "rest of an earlier document";
    ConstructorRTF d(document);
    d.IncepeDocument();
    EXPECT_EQ(document, Antet);
    d.SeteazaAliniere(1);
    EXPECT_EQ(document.substr(document.size() - 8), R"(\pard\qc)");
}

// 16383 doubles to 32766, still within int16_t. 16384 would give 32768, so it raises EroareRulare
// with Erori::Overflow.
TEST(ConstructorRTF, MarimeaFontuluiPeste16BitiEsteDepasire) {
    std::string document;
    ConstructorRTF d(document);
    EXPECT_NO_THROW(d.SeteazaMarimeFont(16383));
    EXPECT_EQ(document, R"(\fs32766)");
    try {
        d.SeteazaMarimeFont(16384);
        FAIL() << "no overflow";
    } catch (const EroareRulare& e) {
        EXPECT_EQ(e.Numar(), Erori::Overflow);
    }
}

TEST(ConstructorRTF, OctetiWindows1252SiSecventeUnicode) {
    const struct {
        const char* nume;
        std::string utf8;
        std::string octeti;
    } cazuri[] = {
        {"ASCII", "Ana {x}\\", "Ana {x}\\"},
        {"e acute is a 1252 byte", "\xC3\xA9", "\xE9"},
        {"a and i with circumflex", "\xC3\xA2\xC3\xAE\xC3\x82\xC3\x8E", "\xE2\xEE\xC2\xCE"},
        {"euro sign", "\xE2\x82\xAC", "\x80"},
        {"s comma below", "\xC8\x99", R"(\u537?)"},
        {"S comma below", "\xC8\x98", R"(\u536?)"},
        {"t and T comma below", "\xC8\x9B\xC8\x9A", R"(\u539?\u538?)"},
        {"a and A breve", "\xC4\x83\xC4\x82", R"(\u259?\u258?)"},
        {"escape inside a word", "\xC8\x98tefan", R"(\u536?tefan)"},
        {"box drawing", "\xE2\x94\x80", R"(\u9472?)"},
        {"above 32767 is negative", "\xEF\xBF\xBF", R"(\u-1?)"},
        {"private use", "\xEE\x80\x80", R"(\u-8192?)"},
        {"above U+FFFF as a surrogate pair", "\xF0\x9F\x98\x80", R"(\u-10179?\u-8704?)"},
        {"invalid UTF-8 is U+FFFD",
         "a\xFF"
         "b",
         R"(a\u-3?b)"},
    };
    for (const auto& caz : cazuri) EXPECT_EQ(InOcteti1252(caz.utf8), caz.octeti) << caz.nume;
}

TEST(ConstructorRTF, MajusculeleTitluluiUrmeazaPerechileWindows1252) {
    const struct {
        std::string titlu, majuscule;
    } cazuri[] = {
        {"a. exemplu unu", "A. EXEMPLU UNU"},
        {"", ""},
        {"x{y}\\z 12", "X{Y}\\Z 12"},
        {"\xC3\xA9t\xC3\xA9 \xC3\xA2\xC3\xAE", "\xC3\x89T\xC3\x89 \xC3\x82\xC3\x8E"},  // ete ai
        {"\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF", "\xC5\xA0\xC5\x92\xC5\xBD\xC5\xB8"},      // s oe z y
        {"\xC3\x9F\xC2\xB5\xC3\xB7", "\xC3\x9F\xC2\xB5\xC3\xB7"},                      // no capital in 1252
        {"\xC8\x99\xC8\x9B\xC4\x83", "\xC8\x99\xC8\x9B\xC4\x83"},                      // outside 1252: kept
    };
    // Only letters with a capital partner in Windows-1252 change. Letters without one, characters
    // outside the code page, digits and ASCII punctuation are kept.
    for (const auto& caz : cazuri) EXPECT_EQ(TitluMajuscule(caz.titlu), caz.majuscule) << caz.titlu;
}

}  // namespace
