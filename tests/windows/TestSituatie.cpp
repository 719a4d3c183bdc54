// The office's figures from the register window: the button opens them on the register shown,
// the charts and lists are filled, the due list exports as CSV.
#include <gtest/gtest.h>

#include <QBoxPlotSeries>
#include <QChart>
#include <QChartView>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QTableWidget>
#include <QTest>

#include "FixturaFerestre.h"
#include "chrome/ButonImagine.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Ferestre.h"
#include "windows/RegistruProgram.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmRegistru.h"
#include "windows/frmSituatie.h"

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
    Ferestre::Registrul().FisaTiparita(QStringLiteral("PDF"));  // a print makes the sheet complete
    QTest::keyClick(&Principala(), Qt::Key_R);
    Proceseaza();
    frmRegistru& r = Ferestre::Instanta<frmRegistru>();
    ButonImagine* buton = ButonulSituatiei(r);
    ASSERT_NE(buton, nullptr);
    Apasa(buton);
    frmSituatie* s = Ferestre::DacaExista<frmSituatie>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(s->lblRegistru->text(), QStringLiteral("Registrul meu"));
    // The current year at first; the sheet is of 01.03.2024.
    EXPECT_EQ(s->Situatia().Complete, 0);
    EXPECT_EQ(s->Situatia().Scadente.size(), 1u);
    s->dtDe->setDate(QDate(2024, 1, 1));
    Apasa(s->imgCalculeaza);
    EXPECT_EQ(s->Situatia().Complete, 1);
    const auto serii = s->graficSectiuni->chart()->series();
    ASSERT_EQ(serii.size(), 1);
    EXPECT_EQ(static_cast<QBoxPlotSeries*>(serii[0])->count(), FunctiiGenerale::FisaCurenta().NrSectiuni);
    EXPECT_EQ(s->tabele[0]->rowCount(), 1);  // one evaluator
    EXPECT_EQ(s->tabele[2]->rowCount(), FunctiiGenerale::FisaCurenta().NrSectiuni);

    qputenv("HOME", QFile::encodeName(dir_.path()));
    Apasa(s->imgExport);
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Persoanele de reevaluat au fost scrise in '")))
        << MB().Mesaj().toStdString();
    EXPECT_EQ(QDir(dir_.path()).entryList({QStringLiteral("DE REEVALUAT *.csv")}).size(), 1);
}

}  // namespace
