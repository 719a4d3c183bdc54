// The page loop of TiparesteRTF against a recording printer.
#include <gtest/gtest.h>

#include <QImage>

#include "ControlSpion.h"
#include "FiseDeProba.h"
#include "ImprimantaInregistrare.h"
#include "print/Imprimare.h"

namespace {

using Imprimare::MargineDreapta;
using Imprimare::MargineJos;
using Imprimare::MargineStanga;
using Imprimare::MargineSus;

void Tipareste(Imprimanta& imprimanta, ControlRTF& rtf) {
    Imprimare::TiparesteRTF(imprimanta, rtf, MargineStanga, MargineSus, MargineDreapta, MargineJos);
}

// The page calls that draw (Randari) or only measure (Masuratori).
std::vector<ControlSpion::Apel> Apeluri(const ControlSpion& rtf, bool randeaza) {
    std::vector<ControlSpion::Apel> r;
    for (const auto& a : rtf.apeluri) {
        if (!a.eliberare && a.randeaza == randeaza) r.push_back(a);
    }
    return r;
}

std::vector<ControlSpion::Apel> Randari(const ControlSpion& rtf) { return Apeluri(rtf, true); }

// The smallest rectangle holding the ink of the page inside zona.
QRect Cerneala(const QImage& pagina, const QRect& zona) {
    QRect r;
    const QRect z = zona.intersected(pagina.rect());
    for (int y = z.top(); y <= z.bottom(); ++y) {
        const auto* linie = reinterpret_cast<const QRgb*>(pagina.constScanLine(y));
        for (int x = z.left(); x <= z.right(); ++x) {
            if (qGray(linie[x]) < 200) r |= QRect(x, y, 1, 1);
        }
    }
    return r;
}
std::vector<ControlSpion::Apel> Masuratori(const ControlSpion& rtf) { return Apeluri(rtf, false); }

struct CazDecalaj {
    int decalajPx;  // at 96 dpi
    DreptunghiTwips asteptat;
    friend void PrintTo(const CazDecalaj& c, std::ostream* os) { *os << "Decalaj" << c.decalajPx << "Px"; }
};

class DreptunghiulDeDesen : public testing::TestWithParam<CazDecalaj> {};

TEST_P(DreptunghiulDeDesen, DinMarginiSiDecalaje) {
    ConfiguratieImprimanta c;
    c.decalajX = c.decalajY = GetParam().decalajPx;
    ImprimantaInregistrare imprimanta(c);
    ControlSpion rtf;
    rtf.Scenariu(10, {10});
    Tipareste(imprimanta, rtf);
    const auto r = Randari(rtf);
    ASSERT_EQ(r.size(), 1u);
    const DreptunghiTwips& rc = r[0].fr.rc;
    const DreptunghiTwips& e = GetParam().asteptat;
    EXPECT_EQ(rc.stanga, e.stanga);
    EXPECT_EQ(rc.sus, e.sus);
    EXPECT_EQ(rc.dreapta, e.dreapta);
    EXPECT_EQ(rc.jos, e.jos);
    // The page rectangle is the printable area: the paper less an offset on each side.
    EXPECT_EQ(r[0].fr.rcPage.stanga, 0);
    EXPECT_NEAR(r[0].fr.rcPage.dreapta, imprimanta.Latime() - 2 * 15 * GetParam().decalajPx, 15);
}

INSTANTIATE_TEST_SUITE_P(Decalaje, DreptunghiulDeDesen,
                         testing::Values(CazDecalaj{0, {1000, 500, 11906 - 500, 16838 - 500}},
                                         CazDecalaj{24, {640, 140, 11906 - 860, 16838 - 860}}),  // 0.25 in = 360 twips
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(TiparesteRTF, OPagina) {
    ImprimantaInregistrare imprimanta;
    ControlSpion rtf;
    rtf.Scenariu(100, {100});
    Tipareste(imprimanta, rtf);
    EXPECT_EQ(imprimanta.Apeluri(), (std::vector<std::string>{"Tipareste ' '", "ScalaInTwips", "SfarsitDocument"}));
    ASSERT_EQ(rtf.apeluri.size(), 3u);
    EXPECT_FALSE(rtf.apeluri[0].randeaza);  // the layout, before anything is drawn
    EXPECT_TRUE(rtf.apeluri[1].randeaza);
    EXPECT_EQ(rtf.apeluri[1].fr.chrg.cpMin, 0);
    EXPECT_EQ(rtf.apeluri[1].fr.chrg.cpMax, -1);
    EXPECT_EQ(rtf.apeluri[1].fr.hdc, rtf.apeluri[1].fr.hdcTarget);
    EXPECT_TRUE(rtf.apeluri[2].eliberare);  // after SfarsitDocument
    EXPECT_EQ(imprimanta.Pagini().size(), 1u);
}

TEST(TiparesteRTF, NPaginiFiecareDeLaRezultatulDinainte) {
    ImprimantaInregistrare imprimanta;
    ControlSpion rtf;
    rtf.Scenariu(1000, {300, 650, 990, 1000});
    Tipareste(imprimanta, rtf);
    const auto r = Randari(rtf);
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(imprimanta.Numara("PaginaNoua"), 3);
    EXPECT_EQ(imprimanta.Numara("Tipareste ' '"), 4);
    EXPECT_EQ(r[0].fr.chrg.cpMin, 0);
    for (std::size_t i = 1; i < r.size(); ++i) {
        EXPECT_EQ(r[i].fr.chrg.cpMin, r[i - 1].rezultat);
        EXPECT_EQ(r[i - 1].fr.chrg.cpMax, r[i].fr.chrg.cpMin);  // each page ends where the layout ended it
        EXPECT_EQ(r[i].fr.rc.jos, r[0].fr.rc.jos);              // the rectangles are set once
    }
    EXPECT_EQ(imprimanta.Apeluri().back(), "SfarsitDocument");
    EXPECT_TRUE(rtf.apeluri.back().eliberare);
}

// The number of pages is known before the first page is drawn: every page is measured
// first, from where the one before ended, on the device of the first page.
TEST(TiparesteRTF, PaginileSuntAsezateInainteDePrimaRandare) {
    ImprimantaInregistrare imprimanta;
    ControlSpion rtf;
    rtf.Scenariu(1000, {300, 650, 990, 1000});
    Tipareste(imprimanta, rtf);
    const auto m = Masuratori(rtf);
    ASSERT_EQ(m.size(), 4u);
    for (std::size_t i = 0; i < m.size(); ++i) {
        EXPECT_FALSE(rtf.apeluri[i].randeaza) << "call " << i;
        EXPECT_EQ(m[i].fr.chrg.cpMin, i == 0 ? 0 : m[i - 1].rezultat);
        EXPECT_EQ(m[i].fr.chrg.cpMax, -1);
        EXPECT_EQ(m[i].fr.hdc, rtf.apeluri[m.size()].fr.hdc);
    }
    EXPECT_EQ(Randari(rtf).size(), m.size());
}

TEST(TiparesteRTF, RezultatPesteLungimeIncheieBucla) {
    ImprimantaInregistrare imprimanta;
    ControlSpion rtf;
    rtf.Scenariu(50, {40, 70});
    Tipareste(imprimanta, rtf);
    EXPECT_EQ(Randari(rtf).size(), 2u);
    EXPECT_EQ(imprimanta.Numara("PaginaNoua"), 1);
}

TEST(TiparesteRTF, PaginaPeCareNuIncapeNimicOpresteBucla) {
    for (const auto& rezultate :
         {std::vector<std::int32_t>{0}, std::vector<std::int32_t>{40, 40}, std::vector<std::int32_t>{40, 12}}) {
        ImprimantaInregistrare imprimanta;
        ControlSpion rtf;
        rtf.Scenariu(100, rezultate);
        EXPECT_THROW(Tipareste(imprimanta, rtf), EroareImprimare);
        EXPECT_EQ(Randari(rtf).size(), rezultate.size());
        EXPECT_EQ(imprimanta.Numara("PaginaNoua"), static_cast<int>(rezultate.size()) - 1);
        EXPECT_EQ(imprimanta.Apeluri().back(), "SfarsitDocument");  // the pages done are sent
        EXPECT_TRUE(rtf.apeluri.back().eliberare);
    }
}

TEST(TiparesteRTF, EroareaImprimanteiAbandoneazaLucrarea) {
    ConfiguratieImprimanta c;
    c.esecLaPaginaNoua = 2;
    ImprimantaInregistrare imprimanta(c);
    ControlSpion rtf;
    rtf.Scenariu(100, {30, 60, 100});
    EXPECT_THROW(Tipareste(imprimanta, rtf), EroareImprimare);
    EXPECT_EQ(imprimanta.Numara("SfarsitDocument"), 0);
    EXPECT_EQ(imprimanta.Apeluri().back(), "Abandoneaza");
    EXPECT_TRUE(rtf.apeluri.back().eliberare);
}

// The real control on the largest sheet: many pages, each starting where the one before
// stopped, all ink inside the margins, and the last page reaching the end of the text.
TEST(TiparesteRTF, FisaMaximaPeMultePagini) {
    ConfiguratieImprimanta c;
    c.decalajX = c.decalajY = 24;
    c.dpi = 72;
    ImprimantaInregistrare imprimanta(c);
    ControlSpion rtf;
    ASSERT_TRUE(rtf.IncarcaRTF(FiseDeProba::FisaMaxima(120)));
    Tipareste(imprimanta, rtf);
    const auto r = Randari(rtf);
    ASSERT_GT(r.size(), 20u);
    EXPECT_EQ(imprimanta.Pagini().size(), r.size());
    EXPECT_EQ(imprimanta.Numara("PaginaNoua"), static_cast<int>(r.size()) - 1);
    for (std::size_t i = 1; i < r.size(); ++i) {
        EXPECT_EQ(r[i].fr.chrg.cpMin, r[i - 1].rezultat);
        EXPECT_GT(r[i].rezultat, r[i].fr.chrg.cpMin);
    }
    EXPECT_EQ(r.back().rezultat, rtf.LungimeText());

    // The text inside the drawing rectangle, the foot line below it in the bottom margin
    // (here mostly outside the printable area).
    const DreptunghiTwips rc = r[0].fr.rc;
    const QRect permis(QPoint(rc.stanga * c.dpi / 1440, rc.sus * c.dpi / 1440),
                       QPoint(rc.dreapta * c.dpi / 1440 + 1, rc.jos * c.dpi / 1440 + 1));
    const QRect subsol(QPoint(permis.left(), permis.bottom() + 1), QPoint(permis.right(), 1 << 20));
    for (const QImage& pagina : imprimanta.Pagini()) {
        for (int y = 0; y < pagina.height(); ++y) {
            const auto* linie = reinterpret_cast<const QRgb*>(pagina.constScanLine(y));
            for (int x = 0; x < pagina.width(); ++x) {
                if (qGray(linie[x]) < 200) {
                    ASSERT_TRUE(permis.contains(x, y) || subsol.contains(x, y)) << x << "," << y;
                }
            }
        }
    }
}

// The foot of each page: the page number at the right on every page, the sheet's name at
// the left from the second page on, and only when the sheet is known.
struct CazSubsol {
    bool cuFisa;
    bool stangaPePrima;
    bool stangaPeUrmatoare;
};

class SubsolulPaginilor : public testing::TestWithParam<CazSubsol> {};

TEST_P(SubsolulPaginilor, CapeteleLiniei) {
    ConfiguratieImprimanta c;
    ImprimantaInregistrare imprimanta(c);
    ControlRTF rtf;
    ASSERT_TRUE(rtf.IncarcaRTF(FiseDeProba::FisaMaxima(40)));
    std::optional<Imprimare::SubsolPagina> fisa;
    if (GetParam().cuFisa) fisa = Imprimare::SubsolFisa(QStringLiteral("Popescu Ion"), QStringLiteral("12.03.2024"));
    Imprimare::TiparesteRTF(imprimanta, rtf, MargineStanga, MargineSus, MargineDreapta, MargineJos, fisa);
    ASSERT_GT(imprimanta.Pagini().size(), 2u);
    const int jos = (c.inaltimeTwips - MargineJos) * c.dpi / 1440 + 1;
    const int mijloc = c.latimeTwips / 2 * c.dpi / 1440;
    const QRect stanga(QPoint(0, jos), QPoint(mijloc, 1 << 20));
    const QRect dreapta(QPoint(mijloc + 1, jos), QPoint(1 << 20, 1 << 20));
    for (std::size_t k = 0; k < imprimanta.Pagini().size(); ++k) {
        const QImage& pagina = imprimanta.Pagini()[k];
        const bool stangaAsteptata = k == 0 ? GetParam().stangaPePrima : GetParam().stangaPeUrmatoare;
        EXPECT_EQ(!Cerneala(pagina, stanga).isEmpty(), stangaAsteptata) << "page " << k + 1;
        EXPECT_FALSE(Cerneala(pagina, dreapta).isEmpty()) << "page " << k + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Fisa, SubsolulPaginilor,
                         testing::Values(CazSubsol{true, false, true}, CazSubsol{false, false, false}));

}  // namespace
