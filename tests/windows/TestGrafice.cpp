// The register's windows on the skin: placed over the main window without a sliver of its
// caption showing above their own, the charts drawn over the window's picture (no copy of the
// picture's corner behind them), the legend's full titles, and a chart picture that cannot be
// written.
#include <QChart>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QFontMetrics>
#include <QLegend>
#include <QLineSeries>
#include <QTableView>
#include <QToolTip>

#include <unistd.h>

#include <cmath>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "chrome/Infatisare.h"
#include "windows/ModelEvaluari.h"
#include "windows/RegistruProgram.h"
#include "windows/frmEvolutie.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmRegistru.h"
#include "windows/frmSituatie.h"

namespace {

class GraficeFerestre : public FixturaFerestre {
protected:
    void SetUp() override {
        FolosesteRegistrul(true);
        Porneste();
        ConfirmaDate();
    }

    static bool Activeaza(QWidget* w) {
        w->show();
        w->raise();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    // Eight sections whose titles are longer than the legend shows, one assessment.
    static DateEvolutie OptSectiuni() {
        return EvolutieOptSectiuni(QStringLiteral("Abilitati de viata independenta si de integrare, partea"));
    }

    static frmEvolutie& Evolutia() {
        frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
        e.Afiseaza(OptSectiuni());
        return e;
    }
};

// Opened over the main window (a few pixels taller), neither the register nor the chart window
// leaves a strip of the main window's caption showing above its own caption.
TEST_F(GraficeFerestre, FerestreleRegistruluiAcoperaCaptionulPrincipalei) {
    QTest::keyClick(&Principala(), Qt::Key_R);
    Proceseaza();
    frmRegistru& r = Ferestre::Instanta<frmRegistru>(Sesiunea());
    ASSERT_TRUE(Principala().isVisible());
    ASSERT_GT(Principala().height(), r.height());
    EXPECT_EQ(r.y(), Principala().y());
    r.tblEvaluari->setCurrentIndex(r.model->index(0, 0));
    Apasa(r.imgEvolutie);
    EXPECT_EQ(Ferestre::Instanta<frmEvolutie>(Sesiunea()).y(), Principala().y());
}

// Around each chart's white ground the window shows its own picture, not the picture's top-left
// corner (frame and caption strip) drawn again from the chart's corner.
TEST_F(GraficeFerestre, InJurulGraficelorEstePoza) {
    frmEvolutie& e = Evolutia();
    ASSERT_TRUE(Activeaza(&e));
    frmSituatie::Arata(Sesiunea(), RegistruProgram::Vedere::Locala);
    frmSituatie& s = Ferestre::Instanta<frmSituatie>(Sesiunea());
    ASSERT_TRUE(Activeaza(&s));
    const struct {
        FereastraSkin* fereastra;
        const char* cheie;
        QList<QChartView*> grafice;
    } cazuri[] = {{&e, "frmevolutie", {e.graficEvolutie, e.graficProfil}},
                  {&s, "frmsituatie", {s.graficSectiuni, s.graficLuni}}};
    for (const auto& c : cazuri) {
        const QImage ecran = c.fereastra->grab().toImage();
        const QImage poza = Infatisare::Fundal(c.fereastra->size(), c.fereastra->devicePixelRatioF(),
                                               Infatisare::ListaImagini::Data1, QString::fromLatin1(c.cheie))
                                .toImage();
        for (QChartView* grafic : c.grafice) {
            const int w = grafic->width(), h = grafic->height();
            for (const QPoint local : {QPoint(2, 2), QPoint(w / 2, 3), QPoint(2, h / 2), QPoint(w - 3, h - 3)}) {
                const QPoint p = grafic->pos() + local;
                EXPECT_EQ(ecran.pixelColor(p), poza.pixelColor(p))
                    << c.cheie << " " << grafic->accessibleName().toStdString() << " at " << p.x() << "," << p.y();
            }
        }
    }
}

// The legend cuts long titles short: with the pointer over an entry, its section's letter and
// whole title show as a tooltip, which goes when the pointer leaves the legend.
TEST_F(GraficeFerestre, LegendaArataTitlulIntreg) {
    frmEvolutie& e = Evolutia();
    ASSERT_TRUE(Activeaza(&e));
    QChartView* vedere = e.graficEvolutie;
    const QRect legenda = vedere->mapFromScene(vedere->chart()->legend()->sceneBoundingRect()).boundingRect();
    auto muta = [&](const QPoint& local) {
        QTest::mouseMove(e.windowHandle(), vedere->viewport()->mapTo(&e, local));
        QTest::qWait(5);
    };
    QStringList vazute;
    // Along the legend: a row at the bottom, a column beside the plot.
    const bool coloana = legenda.height() > legenda.width();
    for (int i = 0; i < (coloana ? legenda.height() : legenda.width()); i += 3) {
        muta(coloana ? QPoint(legenda.left() + legenda.width() / 3, legenda.top() + i)
                     : QPoint(legenda.left() + i, legenda.center().y()));
        if (QToolTip::isVisible() && !vazute.contains(QToolTip::text())) vazute << QToolTip::text();
    }
    QStringList asteptate;
    for (const auto& [litera, titlu] : OptSectiuni().titluri) asteptate << litera + QStringLiteral(": ") + titlu;
    EXPECT_EQ(vazute, asteptate);
    muta(vedere->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 3000));
}

// The titles of the grid's sections read whole: the legend stands beside the plot, as wide
// as the longest title and its mark.
TEST_F(GraficeFerestre, LegendaLaDreaptaCuTitlurileIntregi) {
    const DateEvolutie date = EvolutieOptSectiuni(QStringLiteral("Acces la servicii si participare"));
    frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    e.Afiseaza(date);
    ASSERT_TRUE(Activeaza(&e));
    QChart* grafic = e.graficEvolutie->chart();
    const QRectF legenda = grafic->legend()->geometry();
    EXPECT_GE(legenda.left(), grafic->plotArea().right());
    const QFontMetrics litere(grafic->legend()->font());
    for (const auto& [litera, titlu] : date.titluri) EXPECT_GE(legenda.width(), litere.horizontalAdvance(titlu) + 20) << titlu.toStdString();
}

// Each line stands out on the chart's white: a contrast ratio of 3:1 at least (WCAG's
// relative luminance of sRGB).
TEST(CuloriGrafic, ContrastPeAlbCelPutinTreiLaUnu) {
    const auto liniar = [](int c) {
        const double v = c / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    for (int k = 0; k < 8; ++k) {
        const QColor c = frmEvolutie::CreionSerie(k).color();
        const double luminanta = 0.2126 * liniar(c.red()) + 0.7152 * liniar(c.green()) + 0.0722 * liniar(c.blue());
        EXPECT_GE(1.05 / (luminanta + 0.05), 3.0) << k << " " << c.name().toStdString();
    }
}

// A chart picture that cannot be written says so and leaves nothing behind: never "salvat".
TEST_F(GraficeFerestre, ImagineaCeNuSePoateScrieSpuneAsta) {
    const QString fisier = dir_.path() + QStringLiteral("/un fisier");
    QFile(fisier).open(QIODevice::WriteOnly);
    const QString doarCitire = dir_.path() + QStringLiteral("/doar citire");
    QDir().mkpath(doarCitire);
    QFile::setPermissions(doarCitire, QFile::ReadOwner | QFile::ExeOwner);
    const struct {
        const char* caz;
        QString acasa;
        bool doarNeprivilegiat;  // the owner of every right writes anywhere
    } cazuri[] = {{"folder inexistent", dir_.path() + QStringLiteral("/nu exista"), false},
                  {"un fisier in locul folderului", fisier, false},
                  {"folder fara drept de scriere", doarCitire, true}};
    frmEvolutie& e = Evolutia();
    for (const auto& c : cazuri) {
        if (c.doarNeprivilegiat && geteuid() == 0) continue;
        qputenv("HOME", QFile::encodeName(c.acasa));
        for (ButonImagine* buton : {e.imgSalveazaEvolutia, e.imgSalveazaProfilul}) {
            Apasa(buton);
            ASSERT_TRUE(MB().isVisible()) << c.caz;
            EXPECT_EQ(MB().lblCaption->text(), QStringLiteral("Eroare")) << c.caz;
            EXPECT_FALSE(MB().Mesaj().contains(QStringLiteral("salvat")))
                << c.caz << ": " << MB().Mesaj().toStdString();
            Apasa(MB().imgX);
        }
        EXPECT_TRUE(QDir(c.acasa).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty()) << c.caz;
    }
    QFile::setPermissions(doarCitire, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

}  // namespace
