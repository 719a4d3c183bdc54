// Both picture stores hold every key at the pixel size its windows are laid out for, and
// lookup is by exact key only.
#include <QPixmap>
#include <QSize>
#include <QString>

#include <gtest/gtest.h>

#include "chrome/Infatisare.h"

namespace {

using Infatisare::ListaImagini;

// One row of the table: the store, the key, and the exact pixel size expected for that picture.
struct Intrare {
    ListaImagini lista;
    const char* cheie;
    int latime;
    int inaltime;
};

// Prints only the key, so a failing case names its picture.
void PrintTo(const Intrare& i, std::ostream* os) { *os << i.cheie; }

// Each key must be found in its own store at exactly this size; frmtest is 635 x 516, one pixel
// short of the 636 x 517 window, which is why that window's last column keeps the window's colour.
const Intrare Tabel[] = {
    {ListaImagini::Data1, "backvarianta", 588, 46},
    {ListaImagini::Data1, "btncompleteaza1", 99, 27},
    {ListaImagini::Data1, "btncompleteaza2", 99, 27},
    {ListaImagini::Data1, "btnda1", 59, 47},
    {ListaImagini::Data1, "btnda2", 59, 47},
    {ListaImagini::Data1, "btnfisanoua1", 97, 25},
    {ListaImagini::Data1, "btnfisanoua2", 97, 25},
    {ListaImagini::Data1, "btnnf1", 35, 34},
    {ListaImagini::Data1, "btnnf2", 35, 34},
    {ListaImagini::Data1, "btnnext1", 93, 39},
    {ListaImagini::Data1, "btnnext2", 93, 39},
    {ListaImagini::Data1, "btnnu1", 59, 47},
    {ListaImagini::Data1, "btnnu2", 59, 47},
    {ListaImagini::Data1, "btnok1", 49, 48},
    {ListaImagini::Data1, "btnok2", 49, 48},
    {ListaImagini::Data1, "btnprev1", 94, 39},
    {ListaImagini::Data1, "btnprev2", 94, 39},
    {ListaImagini::Data1, "btnsalveazafisa1", 99, 27},
    {ListaImagini::Data1, "btnsalveazafisa2", 99, 27},
    {ListaImagini::Data1, "btntipareste1", 97, 26},
    {ListaImagini::Data1, "btntipareste2", 97, 26},
    {ListaImagini::Data1, "btnx1", 49, 48},
    {ListaImagini::Data1, "btnx2", 49, 48},
    {ListaImagini::Data1, "frmdate", 562, 411},
    {ListaImagini::Data1, "frmmain", 772, 571},
    {ListaImagini::Data1, "frmmb", 311, 205},
    {ListaImagini::Data1, "frmsalveaza", 408, 214},
    {ListaImagini::Data1, "frmtest", 635, 516},
    {ListaImagini::Data1, "frmregistru", 820, 560},
    {ListaImagini::Data1, "frmevolutie", 900, 560},
    {ListaImagini::Data1, "btnevaluari1", 97, 26},
    {ListaImagini::Data1, "btnevaluari2", 97, 26},
    {ListaImagini::Data1, "btndeschide1", 120, 27},
    {ListaImagini::Data1, "btnevaluarenoua2", 120, 27},
    {ListaImagini::Data1, "btnsterge1", 120, 27},
    {ListaImagini::Data1, "btnexport2", 120, 27},
    {ListaImagini::Data1, "btnevolutie1", 120, 27},
    {ListaImagini::Data1, "btnsalveazapng2", 120, 27},
    {ListaImagini::Data1, "frmregistruechipa", 820, 560},
    {ListaImagini::Data1, "btntrimite1", 90, 27},
    {ListaImagini::Data1, "btntrimite2", 90, 27},
    {ListaImagini::Data1, "btnechipa1", 136, 27},
    {ListaImagini::Data1, "btnechipa2", 136, 27},
    {ListaImagini::Data1, "btnalemele1", 136, 27},
    {ListaImagini::Data1, "btnalemele2", 136, 27},
    {ListaImagini::Data1, "frmsituatie", 1000, 720},
    {ListaImagini::Data1, "btnsituatie1", 136, 27},
    {ListaImagini::Data1, "btncalculeaza2", 120, 27},
    {ListaImagini::Data1, "btnstatistica1", 136, 27},
    {ListaImagini::Data1, "btnfinalizeaza1", 120, 27},
    {ListaImagini::Data1, "btnfinalizeaza2", 120, 27},
    {ListaImagini::Data2, "frmsplash", 491, 287},
    {ListaImagini::Data2, "frmnf", 347, 91},
    {ListaImagini::Data2, "backsectiune", 745, 40},
    // Extra pictures: the results panel and the logo.
    {ListaImagini::Data1, "backrez", 310, 168},
    {ListaImagini::Data2, "logo", 122, 108},
};

class ImagineDupaCheie : public ::testing::TestWithParam<Intrare> {};

TEST_P(ImagineDupaCheie, ExistaLaMarimeaExacta) {
    const Intrare& i = GetParam();
    // The keys are plain char literals, read as Latin-1.
    const QPixmap imagine = Infatisare::Imagine(i.lista, QString::fromLatin1(i.cheie));
    // Stops the case on a missing picture, so it fails once with its key instead of again on the
    // size.
    ASSERT_FALSE(imagine.isNull()) << i.cheie;
    EXPECT_EQ(imagine.size(), QSize(i.latime, i.inaltime)) << i.cheie;
}

// The key becomes the test name, so every key must be unique and use only letters and digits, or
// gtest rejects the instantiation.
INSTANTIATE_TEST_SUITE_P(AmbeleListe, ImagineDupaCheie, ::testing::ValuesIn(Tabel),
                         [](const auto& info) { return std::string(info.param.cheie); });

// Looking up a key in the other store gives a null picture, not a fallback to the store that holds
// it.
TEST(ImagineDupaCheie, FiecareListaIsiAreCheileEi) {
    // A key of one list is not found in the other.
    EXPECT_TRUE(Infatisare::Imagine(ListaImagini::Data2, "frmmain").isNull());
    EXPECT_TRUE(Infatisare::Imagine(ListaImagini::Data1, "frmsplash").isNull());
    EXPECT_TRUE(Infatisare::Imagine(ListaImagini::Data1, "backsectiune").isNull());
}

TEST(ImagineDupaCheie, DoarCheiaExacta) {
    // Each is a near miss of a real key (empty, upper case, no suffix, with extension, trailing
    // space, a path into the other store or up from a key, a suffix that does not exist); all must
    // give a null picture.
    for (const char* cheie : {"", "BTNX1", "btnx", "btnx1.jpg", "btnx1 ", "../ilsData2/frmnf", "frmmain/..", "btnx3"}) {
        EXPECT_TRUE(Infatisare::Imagine(ListaImagini::Data1, QString::fromLatin1(cheie)).isNull())
            << '"' << cheie << '"';
    }
}

}  // namespace
