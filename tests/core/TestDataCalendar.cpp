/*
 * Tests the calendar date helpers by turning each parse result into its ISO text, or "-" when no
 * date comes back. That way one string column holds both accepted and refused inputs. The tables
 * fix which sheet dates and timestamps are accepted, how leap years are judged and how the digit
 * reader moves its cursor.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/DataCalendar.h"

namespace {

using DataCalendar::Data;

// An empty optional becomes "-", so every table row compares a single string whether the input was
// accepted or refused.
std::string Text(const std::optional<Data>& d) { return d ? DataCalendar::Iso(*d) : "-"; }

// Only the form is checked here: day and month take one or two digits and the year exactly four.
// Outer spaces are allowed but a leading tab is not, which is why 31.02.2026 is still returned.
TEST(DataCalendar, DataFiseiCitesteDoarFormaFisei) {
    const struct {
        const char* text;
        const char* zi;
    } cazuri[] = {
        {"13.12.2026", "2026-12-13"},
        {"1.2.2026", "2026-02-01"},
        {"  01.02.2026 ", "2026-02-01"},
        {"31.02.2026", "2026-02-31"},
        {"\t1.2.2026", "-"},
        {"1.2.26", "-"},
        {"123.4.2026", "-"},
        {"1..2026", "-"},
        {"1.2.2026x", "-"},
        {"2026-12-13", "-"},
        {"", "-"},
        {"1.2.20266", "-"},
    };
    for (const auto& c : cazuri) EXPECT_EQ(Text(DataCalendar::DataFisei(c.text)), c.zi) << c.text;
}

// A moment must be a complete timestamp ending in Z, with either no fraction or exactly three
// fraction digits. Its date must also exist: 29 February passes in 2024 but not in 2026.
TEST(DataCalendar, ZiuaMomentuluiCereUnMomentIntreg) {
    const struct {
        const char* text;
        const char* zi;
    } cazuri[] = {
        {"2026-12-13T14:05:00.000Z", "2026-12-13"},
        {"2026-12-13T14:05:00Z", "2026-12-13"},
        {"2024-02-29T00:00:00Z", "2024-02-29"},
        {"2026-02-29T00:00:00Z", "-"},
        {"2026-12-13T24:00:00Z", "-"},
        {"2026-12-13T14:60:00Z", "-"},
        {"2026-12-13T14:05:00.00Z", "-"},
        {"2026-12-13T14:05:00", "-"},
        {"2026-12-13 14:05:00Z", "-"},
        {"0000-01-01T00:00:00Z", "-"},
    };
    for (const auto& c : cazuri) EXPECT_EQ(Text(DataCalendar::ZiuaMomentului(c.text)), c.zi) << c.text;
}

TEST(DataCalendar, InceputIsoSiNumarul) {
    EXPECT_EQ(Text(DataCalendar::InceputIso("2026-12-13T14:05:00Z")), "2026-12-13");
    EXPECT_EQ(Text(DataCalendar::InceputIso("2026-1-13")), "-");
    EXPECT_EQ(Text(DataCalendar::InceputIso("2026-12-1")), "-");
    // Numar packs the date as decimal digits: 2026*10000 + 12*100 + 13 = 20261213. DinNumar splits
    // such a number back, so 20260105 becomes 2026-01-05.
    EXPECT_EQ(DataCalendar::Numar({2026, 12, 13}), 20261213);
    EXPECT_EQ(DataCalendar::Iso(DataCalendar::DinNumar(20260105)), "2026-01-05");
}

// 1900 is divisible by 100 and not by 400, so its 29 February is refused, while 2000 passes. The 0
// and 10000 rows show that years must lie in 1..9999.
TEST(DataCalendar, ValidaStieAniiBisecti) {
    const struct {
        Data d;
        bool valida;
    } cazuri[] = {
        {{2024, 2, 29}, true},  {{2023, 2, 29}, false}, {{1900, 2, 29}, false}, {{2000, 2, 29}, true},
        {{2026, 4, 31}, false}, {{2026, 12, 31}, true}, {{0, 1, 1}, false},     {{10000, 1, 1}, false},
        {{2026, 0, 1}, false},  {{2026, 13, 1}, false}, {{2026, 1, 0}, false},
    };
    for (const auto& c : cazuri) EXPECT_EQ(DataCalendar::Valida(c.d), c.valida) << DataCalendar::Iso(c.d);
}

// Cifre reads exactly the requested number of digits starting at i and moves i past them. Too few
// characters or any non-digit gives -1.
TEST(DataCalendar, CifreSeOpresteLaPrimaCareLipseste) {
    std::size_t i = 1;
    EXPECT_EQ(DataCalendar::Cifre("x123", i, 3), 123);
    EXPECT_EQ(i, 4u);
    i = 0;
    EXPECT_EQ(DataCalendar::Cifre("12", i, 3), -1);
    i = 0;
    EXPECT_EQ(DataCalendar::Cifre("1a3", i, 3), -1);
}

}  // namespace
