// Person data: confirmation, the empty-fields warning with both answers, the keyboard.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"

using Ferestre::Id;

namespace {

// SetUp only calls Porneste and confirms no data, so every test begins on the person data window.
class IntroducereDate : public FixturaFerestre {
protected:
    void SetUp() override { Porneste(); }
};

// Each of the eight field names is followed by \r, which the message windows use as a line break.
// The order is the one in which the warning lists empty fields.
const QString ToateNumele = QStringLiteral(
    "NUME\rPRENUME\rVARSTA\rADRESA\rTIP_HANDICAP\rNUME_PRENUME_PERSOANA_CARE_A_COMPLETAT_GRILA\r"
    "FUNCTIA_SI_LOCUL_DE_MUNCA\rDATA_COMPLETARII\r");

TEST_F(IntroducereDate, ConfirmareaCompletaArataPrincipalaCuPersoana) {
    ConfirmaDate();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmDate));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    frmMain& m = Principala();
    EXPECT_TRUE(m.isVisible());
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popescu");
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Data, "01.03.2024");
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.FuncLocMunca, "Asistent social");
    EXPECT_EQ(m.lblNume->text(), QStringLiteral("Popescu"));
    EXPECT_EQ(m.lblPrenume->text(), QStringLiteral("Ion"));
    EXPECT_EQ(m.lblVarsta->text(), QStringLiteral("45 ani"));
    EXPECT_EQ(m.lbladresa->text(), QStringLiteral("Str. Lunga 1"));
    EXPECT_EQ(m.lblTipHandicap->text(), QStringLiteral("Locomotor, grad mediu"));
}

// A name pasted with a NUL in it: said, and nothing of the record is kept.
TEST_F(IntroducereDate, CaractereleDeControlSuntRefuzateSiNimicNuSePastreaza) {
    // The explicit length of 5 keeps the NUL inside the string. Without a length,
    // QString::fromUtf8 would stop at the NUL and the name would hold no control character.
    Date().txtNume->setText(QString::fromUtf8("Ra\0du", 5));
    Date().txtPrenume->setText(QStringLiteral("Ion"));
    Apasa(Date().imgOK);
    // The refusal comes as a message box, not the empty-fields warning. Prenume stays empty even
    // though its text is acceptable, so when one field is refused nothing of the record is
    // written.
    EXPECT_EQ(MB().lblCaption->text(), QStringLiteral("Eroare"));
    EXPECT_TRUE(MB().Mesaj().contains(QStringLiteral("\"Nume\" contine caractere de control")))
        << MB().Mesaj().toStdString();
    EXPECT_TRUE(Sesiunea().FisaCurenta().DatePersoana.Prenume.empty());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
}

// With every field empty, the warning lists all eight names. While it is open, the data window
// stays visible but disabled, and no text reaches the record.
TEST_F(IntroducereDate, TotulGolAvertizeazaCuToateNumeleSiPastreazaTextele) {
    Apasa(Date().imgOK);
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_TRUE(IB().isVisible());
    EXPECT_EQ(IB().lblCaption->text(), QStringLiteral("ATENTIE"));
    EXPECT_EQ(IB().Mesaj(), QStringLiteral("Lasati necompletate casutele?: \r") + ToateNumele);
    EXPECT_EQ(IntrebareaInAsteptare(), IB().Mesaj());
    EXPECT_TRUE(Date().isVisible());
    EXPECT_FALSE(Date().isEnabled());
    EXPECT_TRUE(Sesiunea().FisaCurenta().DatePersoana.Nume.empty());
}

// Nu closes only the warning: the data window is enabled again with its text intact, and the main
// window is not shown.
TEST_F(IntroducereDate, NuLaAvertismentLasaFereastraDeEditatCuTextele) {
    Date().txtNume->setText(QStringLiteral("Popescu"));
    Apasa(Date().imgOK);
    Apasa(IB().imgNu);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_TRUE(Date().isVisible());
    EXPECT_TRUE(Date().isEnabled());
    EXPECT_EQ(Date().txtNume->text(), QStringLiteral("Popescu"));
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popescu");  // copied before the warning
    EXPECT_FALSE(Principala().isVisible());
}

// Da accepts the partly filled data: the data window is destroyed, and the main window opens
// enabled and showing the name.
TEST_F(IntroducereDate, DaLaAvertismentDeschidePrincipalaCuCampurileGoale) {
    Date().txtNume->setText(QStringLiteral("Popescu"));
    Apasa(Date().imgOK);
    Apasa(IB().imgDa);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmDate));
    EXPECT_TRUE(Principala().isVisible());
    EXPECT_TRUE(Principala().isEnabled());
    EXPECT_EQ(Principala().lblNume->text(), QStringLiteral("Popescu"));
    EXPECT_EQ(Principala().lblVarsta->text(), QString());  // an empty age shows nothing
}

// An address of three spaces counts as filled, because only DATA_COMPLETARII, the one field left
// untouched, is listed. The spaces are stored unchanged.
TEST_F(IntroducereDate, NumaiDataGoalaSiCampulDeSpatiiAcceptat) {
    for (QLineEdit* e :
         {Date().txtNume, Date().txtPrenume, Date().txtVarsta, Date().txtNumePrenumeComp, Date().txtFuncLocMunca})
        e->setText(QStringLiteral("x"));
    Date().txtAdresa->setPlainText(QStringLiteral("   "));
    Date().txtTipHandicap->setPlainText(QStringLiteral("y"));
    Apasa(Date().imgOK);
    EXPECT_EQ(IB().Mesaj(), QStringLiteral("Lasati necompletate casutele?: \rDATA_COMPLETARII\r"));
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Adresa, "   ");
}

TEST_F(IntroducereDate, EnterPeUltimulCampConfirmaSiTabUrmeazaOrdinea) {
    frmDate& d = Date();
    QWidget* ordine[] = {d.txtNume,        d.txtPrenume,         d.txtVarsta,       d.txtAdresa,
                         d.txtTipHandicap, d.txtNumePrenumeComp, d.txtFuncLocMunca, d.txtData};
    // The window must be active for focusWidget to be set and for Tab to move focus, hence the
    // wait before the loop.
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    d.txtNume->setFocus();
    // Seven Tabs cover eight widgets: after press i, focus must sit on ordine[i + 1].
    for (std::size_t i = 0; i + 1 < std::size(ordine); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), ordine[i + 1]) << i;
    }
    // QPlainTextEdit inserts a tab character by default, so the empty address shows this field
    // passes Tab on instead.
    EXPECT_TRUE(d.txtAdresa->toPlainText().isEmpty());  // Tab moved on, typed nothing

    QTest::keyClicks(d.txtNume, QStringLiteral("Popa"));
    // Return on the last field confirms the form the way imgOK does. The name typed into the first
    // field reaches the record, and the warning opens for the empty fields.
    QTest::keyClick(d.txtData, Qt::Key_Return);
    Proceseaza();
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popa");
    EXPECT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));  // the other fields are empty
    // D answers the warning with Da.
    QTest::keyClick(&IB(), Qt::Key_D);
    Proceseaza();
    EXPECT_TRUE(Principala().isVisible());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmDate));
}

// On the warning, N acts as Nu and Y acts as Da.
TEST_F(IntroducereDate, TastaNRaspundeNuSiYRaspundeDa) {
    Apasa(Date().imgOK);
    QTest::keyClick(&IB(), Qt::Key_N);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_TRUE(Date().isEnabled());
    Apasa(Date().imgOK);
    QTest::keyClick(&IB(), Qt::Key_Y);
    Proceseaza();
    EXPECT_TRUE(Principala().isVisible());
}

}  // namespace
