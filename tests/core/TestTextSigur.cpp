/*
 * Tests for TextSigur. Curata swaps a U+FFFD in for control characters, for the listed direction
 * marks and for each byte of malformed UTF-8, and keeps every other character. EsteSigur must be
 * true exactly when Curata would change nothing. Adauga must append that same cleaned text after
 * what the output already holds. Randuri::Pastrate keeps CR and LF but still replaces the other
 * controls.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/TextSigur.h"

namespace {

// The expected strings splice this replacement character in once per replaced character or byte.
const std::string R = "\xEF\xBF\xBD";  // U+FFFD

TEST(TextSigur, InlocuiesteCeEsteDeInlocuitSiPastreazaRestul) {
    const struct {
        std::string text, curat;
    } cazuri[] = {
        {"Pop Ion", "Pop Ion"},
        {"Ștefan Țară, «citat» €", "Ștefan Țară, «citat» €"},
        {"", ""},
        {"a\x1b[2Jb", "a" + R + "[2Jb"},
        {"unu\r\ndoi\tx", "unu" + R + R + "doi" + R + "x"},
        {std::string("a\0b", 3), "a" + R + "b"},
        {"x\x7fy", "x" + R + "y"},
        {"x\xC2\x9B" "31my", "x" + R + "31my"},                      // C1 CSI, well formed
        {"x\x9B" "31my", "x" + R + "31my"},                          // a stray byte
        {"abc\xE2\x80\xAE" "fdp.exe", "abc" + R + "fdp.exe"},        // U+202E
        {"\xE2\x80\xAA\xE2\x80\xAD\xE2\x81\xA6\xE2\x81\xA9", R + R + R + R},
        {"\xE2\x80\x8E\xE2\x80\x8F\xD8\x9C", R + R + R},             // LRM, RLM, ALM
        {"\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5", "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5"},  // neighbours kept
        {"\xC0\x80", R + R},                                          // an overlong NUL
        {"\xED\xA0\x80", R + R + R},                                  // a surrogate
        {"a\xE2\x80", "a" + R + R},                                   // cut short
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const auto& c : cazuri) {
        EXPECT_EQ(TextSigur::Curata(c.text), c.curat) << c.text;
        // The expected EsteSigur comes from whether the case is listed unchanged, so every
        // unchanged case also asserts that the text is safe.
        EXPECT_EQ(TextSigur::EsteSigur(c.text), c.text == c.curat) << c.text;
        // The "<" prefix shows that Adauga appends instead of overwriting.
        std::string out = "<";
        TextSigur::Adauga(out, c.text);
        EXPECT_EQ(out, "<" + c.curat) << c.text;
    }
}

TEST(TextSigur, RandurilePastrateLasaDoarCrSiLf) {
    using TextSigur::Randuri;
    EXPECT_EQ(TextSigur::Curata("Str. Mare\r\nnr. 1", Randuri::Pastrate), "Str. Mare\r\nnr. 1");
    EXPECT_TRUE(TextSigur::EsteSigur("a\nb", Randuri::Pastrate));
    // Tab, ESC and vertical tab each still become one replacement even when lines are kept.
    EXPECT_EQ(TextSigur::Curata("a\tb\x1b\x0b", Randuri::Pastrate), "a" + R + "b" + R + R);
}

}  // namespace
