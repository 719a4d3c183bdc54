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

std::vector<ControlSpion::Apel> Randari(const ControlSpion& rtf) {
    std::vector<ControlSpion::Apel> r;
    for (const auto& a : rtf.apeluri) {
        if (!a.eliberare) r.push_back(a);
    }
    return r;
}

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
    ASSERT_EQ(rtf.apeluri.size(), 2u);
    EXPECT_TRUE(rtf.apeluri[0].randeaza);
    EXPECT_EQ(rtf.apeluri[0].fr.chrg.cpMin, 0);
    EXPECT_EQ(rtf.apeluri[0].fr.chrg.cpMax, -1);
    EXPECT_EQ(rtf.apeluri[0].fr.hdc, rtf.apeluri[0].fr.hdcTarget);
    EXPECT_TRUE(rtf.apeluri[1].eliberare);  // after SfarsitDocument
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
        EXPECT_EQ(r[i].fr.rc.jos, r[0].fr.rc.jos);  // the rectangles are set once
    }
    EXPECT_EQ(imprimanta.Apeluri().back(), "SfarsitDocument");
    EXPECT_TRUE(rtf.apeluri.back().eliberare);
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

    const DreptunghiTwips rc = r[0].fr.rc;
    const QRect permis(QPoint(rc.stanga * c.dpi / 1440, rc.sus * c.dpi / 1440),
                       QPoint(rc.dreapta * c.dpi / 1440 + 1, rc.jos * c.dpi / 1440 + 1));
    for (const QImage& pagina : imprimanta.Pagini()) {
        for (int y = 0; y < pagina.height(); ++y) {
            const auto* linie = reinterpret_cast<const QRgb*>(pagina.constScanLine(y));
            for (int x = 0; x < pagina.width(); ++x) {
                if (qGray(linie[x]) < 200) {
                    ASSERT_TRUE(permis.contains(x, y)) << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
