// The texts of the foot line and where the sheet's name and date come from.
#include <gtest/gtest.h>

#include "FiseDeProba.h"
#include "print/ControlRTF.h"
#include "print/SubsolPagina.h"

namespace {

using Imprimare::SubsolPagina;

// One foot-line case: whether a sheet is known, the page number and page count, and the expected
// texts for the left and right ends.
struct CazLinie {
    bool cuFisa;
    int pagina;
    int pagini;
    const char* stanga;
    const char* dreapta;
};

class LiniaDeSubsol : public testing::TestWithParam<CazLinie> {};

TEST_P(LiniaDeSubsol, Capete) {
    const CazLinie& c = GetParam();
    std::optional<SubsolPagina> fisa;
    // The name is given with a space at each end; the expected "FISA Popescu Ion" shows that
    // SubsolFisa trims it.
    if (c.cuFisa) fisa = Imprimare::SubsolFisa(QStringLiteral(" Popescu Ion "), QStringLiteral("12.03.2024"));
    const Imprimare::LiniaSubsol linie = Imprimare::TextSubsol(fisa, c.pagina, c.pagini);
    EXPECT_EQ(linie.stanga, QString::fromUtf8(c.stanga));
    EXPECT_EQ(linie.dreapta, QString::fromUtf8(c.dreapta));
}

// In these cases the left end is empty on page 1 and whenever no sheet is given, and the right end
// reads "Pagina k din n". For example, page 2 of 16 with a sheet gives the name and date on the
// left.
INSTANTIATE_TEST_SUITE_P(
    Pagini, LiniaDeSubsol,
    testing::Values(CazLinie{true, 1, 16, "", "Pagina 1 din 16"},
                    CazLinie{true, 2, 16, "FISA Popescu Ion - Data completarii: 12.03.2024", "Pagina 2 din 16"},
                    CazLinie{true, 16, 16, "FISA Popescu Ion - Data completarii: 12.03.2024", "Pagina 16 din 16"},
                    CazLinie{true, 1, 1, "", "Pagina 1 din 1"}, CazLinie{false, 1, 3, "", "Pagina 1 din 3"},
                    CazLinie{false, 3, 3, "", "Pagina 3 din 3"}));

// One scan case: the text to read, whether a foot should be found, and the expected title and
// date.
struct CazText {
    const char* text;
    bool gasit;
    const char* titlu;
    const char* data;
};

class SubsolDinText : public testing::TestWithParam<CazText> {};

TEST_P(SubsolDinText, EticheteleFisei) {
    const CazText& c = GetParam();
    const std::optional<SubsolPagina> s = Imprimare::SubsolDinText(QString::fromUtf8(c.text));
    ASSERT_EQ(s.has_value(), c.gasit);
    // When nothing is found, there is no title or date to check.
    if (!s) return;
    EXPECT_EQ(s->titlu, QString::fromUtf8(c.titlu));
    EXPECT_EQ(s->data, QString::fromUtf8(c.data));
}

// Both labels must start a line; if either is missing or the text is empty, nothing is found. The
// second case also shows that the surrounding spaces of "  A B " are dropped.
INSTANTIATE_TEST_SUITE_P(
    Texte, SubsolDinText,
    testing::Values(CazText{"TALVENOR\nNume si prenume: Pop Ana\nVarsta: 3 ani\nData completarii: 1.2.2023\n", true,
                            "FISA Pop Ana", "1.2.2023"},
                    // The header's lines win over an answer that repeats a label further down.
                    CazText{
                        "Nume si prenume:  A B \nData completarii: D1\n     Nume si prenume: X\nData completarii: D2",
                        true, "FISA A B", "D1"},
                    CazText{"Nume si prenume: Pop Ana\n", false, "", ""},
                    CazText{"Data completarii: 1.2.2023\n", false, "", ""},
                    // A label inside a paragraph is not the label.
                    CazText{"x Nume si prenume: Pop\nData completarii: 1", false, "", ""}, CazText{"", false, "", ""}));

// The program's own sheet gives its person and date, outside Windows-1252 too.
TEST(SubsolDinFisa, NumeleSiDataDinFisaScrisaDeProgram) {
    // The program-written sheet's name holds U+0219, a letter outside Windows-1252, so reading the
    // RTF must keep it intact.
    ControlRTF rtf;
    ASSERT_TRUE(rtf.IncarcaRTF(FiseDeProba::ExempluLucrat()));
    const std::optional<SubsolPagina> s = Imprimare::SubsolDinText(rtf.Text());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->titlu, QStringLiteral("FISA Popescu\u0219 Ion"));
    EXPECT_EQ(s->data, QStringLiteral("12.03.2024"));
}

}  // namespace
