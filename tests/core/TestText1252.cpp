// Windows-1252 <-> UTF-8.
#include <string>

#include <gtest/gtest.h>

#include "core/Text1252.h"

namespace {

// Appends to an empty string, so the result is only the UTF-8 form of the given 1252 bytes.
std::string InUtf8(const std::string& octeti1252) {
    std::string utf8;
    Text1252::AdaugaUtf8(utf8, octeti1252);
    return utf8;
}

// All 256 byte values go to UTF-8 and back, and DinUtf8 must return exactly the same bytes. That
// includes a byte such as 0x81, which the next test shows mapped to its own code point.
TEST(Text1252, FiecareOctetSupravietuiesteDrumuluiDusIntors) {
    std::string toti;
    for (int b = 0; b < 256; ++b) toti.push_back(static_cast<char>(b));
    const std::string utf8 = InUtf8(toti);
    const auto inapoi = Text1252::DinUtf8(utf8);
    ASSERT_TRUE(inapoi);
    EXPECT_EQ(*inapoi, toti);
}

// Each row is checked three ways: byte to code point, code point back to byte, and the UTF-8 of a
// one-byte string.
TEST(Text1252, CaractereCunoscute) {
    const struct {
        unsigned char octet;
        char32_t cod;
        const char* utf8;
    } cazuri[] = {
        {'A', U'A', "A"},           {0x80, 0x20AC, "\xE2\x82\xAC"}, {0x8A, 0x0160, "\xC5\xA0"},
        {0x81, 0x0081, "\xC2\x81"}, {0x9F, 0x0178, "\xC5\xB8"},     {0xE9, 0x00E9, "\xC3\xA9"},
        {0xFF, 0x00FF, "\xC3\xBF"}, {0x96, 0x2013, "\xE2\x80\x93"},
    };
    for (const auto& caz : cazuri) {
        EXPECT_EQ(Text1252::CodUnicode(caz.octet), caz.cod);
        EXPECT_EQ(Text1252::Octet(caz.cod), caz.octet);
        EXPECT_EQ(InUtf8(std::string(1, static_cast<char>(caz.octet))), caz.utf8);
    }
}

// The position is counted in characters, not bytes. In the third case "x" and the euro sign come
// first, so it is 2 even though the refused sequence starts at byte 4.
TEST(Text1252, CaractereleDinAfaraPaginiiDeCodSuntRefuzateCuPozitiaLor) {
    const struct {
        const char* utf8;
        std::size_t pozitie;
    } cazuri[] = {
        {"ab\xC8\x99", 2},  // s with comma below
        {"\xC4\x83", 0},    // a with breve
        {"x\xE2\x82\xAC\xF0\x9F\x98\x80", 2},
        {"ok\xFF", 2},        // invalid UTF-8
        {"\xC0\x80", 0},      // overlong
        {"\xED\xA0\x80", 0},  // surrogate
        {"\xEF\xBF\xBD", 0},  // U+FFFD itself
    };
    for (const auto& caz : cazuri) {
        // Starts at 99 so the test can tell the position was actually written.
        std::size_t pozitie = 99;
        EXPECT_FALSE(Text1252::DinUtf8(caz.utf8, &pozitie)) << caz.utf8;
        EXPECT_EQ(pozitie, caz.pozitie) << caz.utf8;
    }
}

// A truncated sequence yields U+FFFD and advances one byte only. At 0 the lead byte gives FFFD and
// pos becomes 1, the stray continuation gives FFFD and pos becomes 2, then 'A' gives pos 3.
TEST(Text1252, Utf8InvalidSareUnOctet) {
    const std::string text =
        "\xE2\x82"
        "A";
    std::size_t pos = 0;
    EXPECT_EQ(Text1252::UrmatorulCod(text, pos), 0xFFFDu);
    EXPECT_EQ(pos, 1u);
    EXPECT_EQ(Text1252::UrmatorulCod(text, pos), 0xFFFDu);
    EXPECT_EQ(Text1252::UrmatorulCod(text, pos), U'A');
    EXPECT_EQ(pos, 3u);
}

}  // namespace
