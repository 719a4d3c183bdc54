// The office's figures from the register window: the button opens them on the register shown,
// the charts and lists are filled and follow the period, the due list exports as CSV, the
// figures go to a PDF when there is no printer; the charts over a long period stay readable.
#include <gtest/gtest.h>

#include <QBoxPlotSeries>
#include <QBoxSet>
#include <QCategoryAxis>
#include <QChart>
#include <QFontMetricsF>
#include <QLabel>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QValueAxis>
#include <QChartView>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QTableWidget>
#include <QTest>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "chrome/ButonImagine.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Ferestre.h"
#include "windows/RegistruProgram.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmRegistru.h"
#include "windows/frmSituatie.h"
#include "registru/birou/SituatieBirou.h"

namespace {

class SituatieFerestre : public FixturaFerestre {
protected:
    void SetUp() override {
        FolosesteRegistrul(true);
        Porneste();
        ConfirmaDate();
    }
};

ButonImagine* ButonulSituatiei(frmRegistru& r) {
    for (ButonImagine* b : r.findChildren<ButonImagine*>())
        if (b->Cheie() == QStringLiteral("btnsituatie")) return b;
    return nullptr;
}

TEST_F(SituatieFerestre, DinRegistruCuGraficeSiListe) {
    CompleteazaToate();
    Sesiunea().Jurnalul().FisaTiparita(QStringLiteral("PDF"));  // a print makes the sheet complete
    QTest::keyClick(&Principala(), Qt::Key_R);
    Proceseaza();
    frmRegistru& r = Ferestre::Instanta<frmRegistru>(Sesiunea());
    ButonImagine* buton = ButonulSituatiei(r);
    ASSERT_NE(buton, nullptr);
    Apasa(buton);
    frmSituatie* s = Ferestre::DacaExista<frmSituatie>(Sesiunea());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->lblRegistru->text(), QStringLiteral("Registrul meu"));
    // The current year at first; the sheet is of 01.03.2024.
    EXPECT_EQ(s->Situatia().Complete, 0);
    EXPECT_EQ(s->Situatia().Scadente.size(), 1u);
    // The figures follow the period as soon as it changes, without Enter.
    s->dtDe->setDate(QDate(2024, 1, 1));
    EXPECT_EQ(s->Situatia().Complete, 1);
    EXPECT_TRUE(s->lblTotaluri->text().startsWith(QStringLiteral("Perioada 01.01.2024 - ")))
        << s->lblTotaluri->text().toStdString();
    // An end before the start is named, and the figures stay as they were.
    s->dtPana->setDate(QDate(2023, 12, 31));
    EXPECT_EQ(s->lblTotaluri->text(), QStringLiteral("Data de inceput este dupa data de sfarsit."));
    EXPECT_EQ(s->Situatia().Complete, 1);
    s->dtPana->setDate(QDate(QDate::currentDate().year(), 12, 31));
    EXPECT_EQ(s->Situatia().Complete, 1);
    const auto serii = s->graficSectiuni->chart()->series();
    ASSERT_EQ(serii.size(), 2);  // the boxes and their outliers
    EXPECT_EQ(static_cast<QBoxPlotSeries*>(serii[0])->count(), Sesiunea().FisaCurenta().NrSectiuni);
    EXPECT_EQ(s->tabele[0]->rowCount(), 1);  // one evaluator
    EXPECT_EQ(s->tabele[2]->rowCount(), Sesiunea().FisaCurenta().NrSectiuni);

    qputenv("HOME", QFile::encodeName(dir_.path()));
    Apasa(s->imgExport);
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Persoanele de reevaluat au fost scrise in '")))
        << MB().Mesaj().toStdString();
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("DE REEVALUAT *.csv")}).size(), 1);

    // No printer: the figures are offered as a PDF.
    if (!QPrinterInfo::defaultPrinter().isNull()) GTEST_SKIP() << "this computer has a default printer";
    Apasa(s->imgTipareste);
    ASSERT_TRUE(IB().isVisible());
    EXPECT_TRUE(IB().Mesaj().contains(QStringLiteral("PDF"))) << IB().Mesaj().toStdString();
    Apasa(IB().imgDa);
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Situatia a fost salvata in '"))) << MB().Mesaj().toStdString();
    const QStringList pdf = QDir(dir_.path()).entryList({QStringLiteral("SITUATIA BIROULUI *.pdf")});
    ASSERT_EQ(pdf.size(), 1);
    QFile fisier(QDir(dir_.path()).filePath(pdf[0]));
    ASSERT_TRUE(fisier.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fisier.read(5) == "%PDF-");
}

// Assessments of one person a month over the months given, the first section's percentage
// given by the month's place, with one far from the rest.
std::vector<RezumatEvaluare> Lunar(int luni) {
    std::vector<RezumatEvaluare> lista;
    for (int i = 0; i < luni; ++i) {
        RezumatEvaluare r;
        r.Id = std::to_string(i);
        r.Stare = StareEvaluare::Completa;
        const QDate zi = QDate(2025, 1, 15).addMonths(i);
        r.Persoana = {"Pop" + std::to_string(i),
                      "Ion",
                      "40",
                      "",
                      "",
                      zi.toString(QStringLiteral("dd.MM.yyyy")).toStdString(),
                      "Ana Pop",
                      "asistent"};
        const float procent = i == 0 ? 0.0f : 50.0f + static_cast<float>(i % 5);
        r.Rezultate = {{0, "A", 1, 2, procent, true}};
        lista.push_back(r);
    }
    return lista;
}

// Over any period the months under the bars are "mm.yyyy", upright and wide apart enough to
// be read, the count axis steps by whole numbers, and the boxes' whiskers leave outliers out.
TEST_F(SituatieFerestre, GraficeCititePeOricePerioada) {
    frmSituatie& s = Ferestre::Instanta<frmSituatie>(Sesiunea());
    s.show();
    for (int luni : {6, 12, 24, 60}) {
        std::vector<RezumatEvaluare> evaluari = Lunar(luni);
        RezumatEvaluare neterminata = Lunar(2)[1];
        neterminata.Stare = StareEvaluare::InLucru;
        for (int k = 0; k < 18; ++k) evaluari.push_back(neterminata);  // 19 in February 2025
        SituatieBirou::Parametri p;
        p.Intervalul = {
            20250101,
            SituatieBirou::ZiDinText(
                QDate(2025, 1, 1).addMonths(luni).addDays(-1).toString(QStringLiteral("dd.MM.yyyy")).toStdString())};
        p.Azi = 20991231;
        p.Titluri[{0, "A"}] = "A. Autonomie";
        s.AfiseazaSituatia(SituatieBirou::Calculeaza(evaluari, p));
        Proceseaza();
        ASSERT_EQ(static_cast<int>(s.Situatia().PeLuni.size()), luni);

        QChart* grafic = s.graficLuni->chart();
        const auto orizontale = grafic->axes(Qt::Horizontal);
        ASSERT_EQ(orizontale.size(), 1);
        auto* luniAxa = qobject_cast<QCategoryAxis*>(orizontale[0]);
        ASSERT_NE(luniAxa, nullptr);
        EXPECT_EQ(luniAxa->labelsAngle(), 0);
        const QStringList etichete = luniAxa->categoriesLabels();
        ASSERT_GE(etichete.size(), 2) << luni;
        const QFontMetricsF metrica(luniAxa->labelsFont());
        const double pePozitie = grafic->plotArea().width() / luni;
        for (int i = 0; i < etichete.size(); ++i) {
            EXPECT_TRUE(
                QRegularExpression(QStringLiteral("^(0[1-9]|1[0-2])\\.20[0-9]{2}$")).match(etichete[i]).hasMatch())
                << etichete[i].toStdString();
            if (i) {
                EXPECT_GE((luniAxa->endValue(etichete[i]) - luniAxa->endValue(etichete[i - 1])) * pePozitie,
                          metrica.horizontalAdvance(etichete[i]))
                    << luni << " " << etichete[i].toStdString();
            }
        }
        auto* numarAxa = qobject_cast<QValueAxis*>(grafic->axes(Qt::Vertical).value(0));
        ASSERT_NE(numarAxa, nullptr);
        EXPECT_EQ(numarAxa->tickType(), QValueAxis::TicksDynamic);
        EXPECT_EQ(numarAxa->tickAnchor(), 0);
        EXPECT_EQ(numarAxa->tickInterval(), std::round(numarAxa->tickInterval())) << luni;
        EXPECT_GE(numarAxa->max(), 19);
        EXPECT_EQ(std::fmod(numarAxa->max(), numarAxa->tickInterval()), 0) << numarAxa->max();

        // 0 is far from the other percentages (50 .. 54): a point, not the whisker's end.
        const auto serii = s.graficSectiuni->chart()->series();
        ASSERT_EQ(serii.size(), 2);
        auto* cutii = qobject_cast<QBoxPlotSeries*>(serii[0]);
        auto* puncte = qobject_cast<QScatterSeries*>(serii[1]);
        ASSERT_TRUE(cutii && puncte);
        EXPECT_GE(cutii->boxSets()[0]->at(QBoxSet::LowerExtreme), 50);
        ASSERT_EQ(puncte->count(), 1);
        EXPECT_EQ(puncte->at(0), QPointF(0, 0));
        EXPECT_EQ(s.lblCheie->text().replace(QChar::Nbsp, QLatin1Char(' ')), QStringLiteral("A. Autonomie"));
    }
}

}  // namespace
