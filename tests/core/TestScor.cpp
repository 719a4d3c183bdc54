// Section results, the highest points of a question, rounding and the text forms.
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Erori.h"
#include "core/ScorSectiune.h"

using namespace ScorSectiune;

namespace {

// One question: the points of its variants and the chosen index.
struct Q {
    std::vector<std::int16_t> puncte;
    std::int16_t aleasa = 0;
};

// NrVariante follows the vector's size, and each listed value goes into the slot with the same
// index.
TipulIntrebare FaIntrebare(const Q& q) {
    TipulIntrebare intrebare;
    intrebare.NrVariante = static_cast<std::int16_t>(q.puncte.size());
    for (std::size_t v = 0; v < q.puncte.size(); ++v)
        intrebare.Variante[static_cast<long long>(v)].Punctaj = q.puncte[v];
    intrebare.VariantaAleasa = q.aleasa;
    return intrebare;
}

// One row of the scoring table. A nonzero eroare is the EroareRulare number expected, and then the
// figures are not compared.
struct CazScor {
    const char* nume;
    std::vector<Q> intrebari;
    std::int16_t punctaj;
    std::int16_t maxim;
    float procent;
    int eroare;  // 0: none
    // gtest uses PrintTo to show just the case name when a row fails, instead of dumping the
    // vectors.
    friend void PrintTo(const CazScor& c, std::ostream* os) { *os << c.nume; }
};

class ScorTest : public ::testing::TestWithParam<CazScor> {};

// Each row is checked twice: the three fields stored by CalculeazaRezultate, and each helper
// called on its own.
TEST_P(ScorTest, CalculeazaRezultateleSectiuniiCurente) {
    const CazScor& caz = GetParam();
    TipulSectiune s;
    s.NrIntrebari = static_cast<std::int16_t>(caz.intrebari.size());
    for (std::size_t i = 0; i < caz.intrebari.size(); ++i)
        s.Intrebari[static_cast<long long>(i)] = FaIntrebare(caz.intrebari[i]);
    s.Procent = 55.0f;  // stale results are replaced
    if (caz.eroare != 0) {
        try {
            CalculeazaRezultate(s);
            FAIL() << "no error";
        } catch (const EroareRulare& e) {
            EXPECT_EQ(e.Numar(), caz.eroare);
        }
        return;
    }
    CalculeazaRezultate(s);
    EXPECT_EQ(s.Punctaj, caz.punctaj);
    EXPECT_EQ(s.PunctajMaxim, caz.maxim);
    EXPECT_EQ(s.Procent, caz.procent);
    // The parts give the same figures on their own.
    EXPECT_EQ(PunctajSectiune(s), caz.punctaj);
    EXPECT_EQ(PunctajMaximSectiune(s), caz.maxim);
    EXPECT_EQ(ProcentSectiune(caz.punctaj, caz.maxim), caz.procent);
}

// The score sums the chosen variants and the maximum sums each question's best; DouaDinTrei gives
// 1+1+0 = 2 of 3, so 200/3 percent. An unanswered question counts variant 0, and a zero maximum
// gives 0 percent even with a negative score. MaximNegativ gives -2*100/-1 = 200. 327 is the
// largest score whose times-100 product fits 16 bits.
INSTANTIATE_TEST_SUITE_P(
    Tabel, ScorTest,
    ::testing::Values(
        CazScor{"FiecareRaspunsLaMaxim", {{{1, 3}, 1}, {{4, 0}, 0}}, 7, 7, 100.0f, 0},
        CazScor{"DouaDinTrei", {{{0, 1}, 1}, {{0, 1}, 1}, {{0, 1}, 0}}, 2, 3, 200.0f / 3.0f, 0},
        CazScor{"FaraRaspunsConteazaPrimaVarianta", {{{2, 0, 1}}, {{0, 4}}}, 2, 6, static_cast<float>(200.0 / 6.0), 0},
        CazScor{"MaximulPoateSaNuFiePrimul", {{{0, 2, 5}, 1}}, 2, 5, 40.0f, 0},
        CazScor{"IntrebareaFaraVarianteConteazaLoculGol", {{{}}, {{0, 4}, 1}}, 4, 4, 100.0f, 0},
        CazScor{"PunctajNegativ", {{{-3, 2}, 0}}, -3, 2, -150.0f, 0},
        CazScor{"MaximNegativ", {{{-2, -1}, 0}}, -2, -1, 200.0f, 0}, CazScor{"FaraIntrebari", {}, 0, 0, 0.0f, 0},
        CazScor{"MaximZeroDaZero", {{{0, 0}, 1}, {{0}}}, 0, 0, 0.0f, 0},
        CazScor{"MaximZeroCuAlegereNegativa", {{{-500, 0}, 0}}, -500, 0, 0.0f, 0},
        CazScor{"Punctaj327", {{{327}}}, 327, 327, 100.0f, 0},
        CazScor{"PunctajOri100Depaseste", {{{328}}}, 0, 0, 0.0f, Erori::Overflow},
        CazScor{"SumaDepaseste", {{{20000}}, {{20000}}}, 0, 0, 0.0f, Erori::Overflow},
        CazScor{"SumaMaximelorDepaseste", {{{0, 20000}}, {{0, 20000}}}, 0, 0, 0.0f, Erori::Overflow},
        CazScor{"IndiceAlesInAfaraLocurilor", {{{1, 2}, 8}}, 0, 0, 0.0f, Erori::IndiceInAfaraLimitelor}),
    [](const auto& info) { return std::string(info.param.nume); });

// Only the first NrVariante slots compete, so the 9 in slot 1 is ignored when the count is 1.
// All-negative variants give the least negative. With no variants, slot 0 is returned as it
// stands.
TEST(PunctajMaximIntrebare, CelMaiMareDintreVarianteleFolosite) {
    const struct {
        std::vector<std::int16_t> puncte;
        std::int16_t nrVariante;
        std::int16_t maxim;
    } cazuri[] = {
        {{0, 2, 5}, 3, 5},
        {{5}, 1, 5},
        {{}, 0, 0},
        {{-3, -1, -2}, 3, -1},
        {{1, 9}, 1, 1},  // slot 1 is not in use
        {{7}, 0, 7},     // no variants: slot 0 as it stands
        {{2, 2, 2, 2, 2, 2, 2, 8}, 8, 8},
    };
    for (const auto& caz : cazuri) {
        TipulIntrebare q = FaIntrebare({caz.puncte});
        q.NrVariante = caz.nrVariante;
        EXPECT_EQ(PunctajMaximIntrebare(q), caz.maxim) << caz.puncte.size() << "/" << caz.nrVariante;
    }
}

// Rounds to two decimals, with exact halves going to the even last digit: 12.125 becomes 12.12,
// 12.375 becomes 12.38, and -0 comes out as plain 0.
TEST(Rotunjeste2, DouaZecimaleCuJumatatileLaPar) {
    const struct {
        float x;
        float rezultat;
    } cazuri[] = {
        {200.0f / 3.0f, 66.67f}, {12.125f, 12.12f},  {12.375f, 12.38f},    {-12.125f, -12.12f},
        {100.0f, 100.0f},        {0.0f, 0.0f},       {-0.0f, 0.0f},        {0.125f, 0.12f},
        {0.375f, 0.38f},         {327.67f, 327.67f}, {-327.68f, -327.68f},
    };
    for (const auto& caz : cazuri) EXPECT_EQ(Rotunjeste2(caz.x), caz.rezultat) << caz.x;
}

// The rounded value must fit 16 bits once multiplied by 100, so 327.67 and -327.68 are the bounds.
// Anything beyond them, infinity and NaN all raise Overflow.
TEST(Rotunjeste2, PesteDomeniulIntregilorEsteDepasire) {
    for (const float x : {327.68f, -327.69f, 1000.0f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()}) {
        try {
            Rotunjeste2(x);
            ADD_FAILURE() << x;
        } catch (const EroareRulare& e) {
            EXPECT_EQ(e.Numar(), Erori::Overflow);
        }
    }
}

// The percent is rounded to two places and trailing zeros are dropped, so 12.5 gives "12,5", 40
// gives "40" and 99.999 rounds up to "100". The separator string is used exactly as passed.
TEST(TextProcent, RotunjitCuSeparatorulDat) {
    const struct {
        float procent;
        const char* separator;
        const char* text;
    } cazuri[] = {
        {200.0f / 3.0f, ",", "66,67"},
        {200.0f / 3.0f, ".", "66.67"},
        {12.5f, ",", "12,5"},
        {100.0f, ",", "100"},
        {0.5f, ",", "0,5"},
        {0.0f, ",", "0"},
        {12.125f, ",", "12,12"},
        {12.375f, ",", "12,38"},
        {-150.0f, ",", "-150"},
        {-3.333f, ",", "-3,33"},
        {0.01f, ",", "0,01"},
        {327.67f, ",", "327,67"},
        {40.0f, ",", "40"},
        {99.999f, ",", "100"},
    };
    for (const auto& caz : cazuri) EXPECT_EQ(TextProcent(caz.procent, caz.separator), caz.text) << caz.procent;
}

// Plain decimal across the whole 16-bit range, including its lowest value -32768.
TEST(TextPunctaj, NumarZecimalSimplu) {
    EXPECT_EQ(TextPunctaj(12), "12");
    EXPECT_EQ(TextPunctaj(0), "0");
    EXPECT_EQ(TextPunctaj(-3), "-3");
    EXPECT_EQ(TextPunctaj(-32768), "-32768");
    EXPECT_EQ(TextPunctaj(32767), "32767");
}

// The letter is what the sheet's summary table heads the section with: the first character as
// it stands, never half of one (a letter outside the 16-bit range once lost its second half in
// the windows' copies and no longer matched the register's).
TEST(LiteraSectiune, PrimulCaracterIntregAlTitlului) {
    const struct {
        const char* titlu;
        const char* litera;
    } cazuri[] = {
        {"", ""},
        {"A. Autonomie", "A"},
        {" B. Cu spatiu", " "},
        {"\xC8\x98tiinta", "\xC8\x98"},                      // a two-byte letter
        {"\xF0\x9D\x90\x80 Matematic", "\xF0\x9D\x90\x80"},  // beyond 16 bits: the whole sequence
        {"\xFF rest", "\xFF"},                               // an invalid byte stands alone
        {"\xC8", "\xC8"},                                    // a sequence cut short
    };
    // Bytes group by their lead byte: a valid sequence stays whole, an invalid byte comes back
    // alone, and a sequence cut short returns what is there.
    for (const auto& caz : cazuri) EXPECT_EQ(LiteraSectiune(caz.titlu), caz.litera) << caz.titlu;
}

}  // namespace
