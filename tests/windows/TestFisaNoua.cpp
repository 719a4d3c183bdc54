// The completeness check, the new-sheet flow with its two questions, the message box and
// the end of the program; the chrome as the real windows use it.
#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "chrome/Infatisare.h"
#include "core/FisierDate.h"
#include "chrome/TragereCaption.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmSalveaza.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmTest.h"

using Ferestre::Id;

namespace {

// Like the questionnaire tests, each test starts with confirmed person data and the main window
// shown.
class FisaNoua : public FixturaFerestre {
protected:
    void SetUp() override {
        Porneste();
        ConfirmaDate();
    }

    // Checks the refusal of an incomplete sheet. This is a void helper, so a failing ASSERT
    // returns only from the helper, and the calling test carries on.
    void ExpectRefuz() {
        ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmMB));
        EXPECT_TRUE(MB().isVisible());
        EXPECT_EQ(MB().lblCaption->text(), QStringLiteral("Salvare"));
        EXPECT_EQ(MB().Mesaj(), QStringLiteral("Componentele nu sunt toate completate"));
    }
};

// Save and print each refuse in turn. The message box disables the main window until imgX closes
// it.
TEST_F(FisaNoua, SalvareaSiTiparireaRefuzaFisaIncompleta) {
    for (ButonImagine* buton : {Principala().imgSalveazaFisa, Principala().imgTipareste}) {
        Apasa(buton);
        ExpectRefuz();
        EXPECT_FALSE(Principala().isEnabled());
        Apasa(MB().imgX);
        EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmMB));
        EXPECT_TRUE(Principala().isEnabled());
    }
}

TEST_F(FisaNoua, CutiaDeMesajDezactiveazaCeleleLalteSiSeInchideCuEnter) {
    Apasa(Principala().imgTest[0]);
    // A message opened over the questionnaire disables both other windows, and the \r in its text
    // is shown as a newline.
    FunctiiGenerale::AfiseazaMesaj(Sesiunea(), QStringLiteral("Eroare"), QStringLiteral("unu\rdoi"));
    Proceseaza();
    EXPECT_FALSE(Principala().isEnabled());
    EXPECT_FALSE(Test().isEnabled());
    EXPECT_TRUE(Principala().isVisible());
    EXPECT_EQ(MB().lblMessage->text(), QStringLiteral("unu\ndoi"));
    QTest::mouseClick(Principala().imgFisaNoua, Qt::LeftButton);  // disabled: nothing
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    // Return closes the message box, and both windows are enabled again.
    QTest::keyClick(&MB(), Qt::Key_Return);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmMB));
    EXPECT_TRUE(Principala().isEnabled());
    EXPECT_TRUE(Test().isEnabled());
}

// Nu on the first question leaves the completed section and the person data untouched.
TEST_F(FisaNoua, NuLaPrimaIntrebareNuSchimbaNimic) {
    Raspunde(0, {1, 1, 0});
    Apasa(Principala().imgFisaNoua);
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_EQ(IB().lblCaption->text(), QStringLiteral("ATENTIE"));
    EXPECT_EQ(IB().Mesaj(), QStringLiteral("Sigur doriti sa incepeti o noua fisa?"));
    EXPECT_EQ(IntrebareaInAsteptare(), QStringLiteral("Sigur doriti sa incepeti o noua fisa?"));
    EXPECT_FALSE(Principala().isEnabled());
    Apasa(IB().imgNu);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_TRUE(Principala().isVisible());
    EXPECT_TRUE(Principala().isEnabled());
    EXPECT_TRUE(Sesiunea().FisaCurenta().EsteCompletata(0));
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popescu");
}

// Walks the new-sheet flow on an incomplete sheet. Da is given to the first question, then Da to
// saving is refused, and then Nu starts a new sheet anyway.
TEST_F(FisaNoua, DaApoiRefuzPentruFisaIncompletaApoiNuIncepeFisaNoua) {
    Raspunde(0, {1, 1, 0});
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmTest));
    Apasa(Principala().imgFisaNoua);
    Apasa(IB().imgDa);
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_EQ(IB().lblCaption->text(), QStringLiteral("ATENTIE"));
    EXPECT_EQ(IB().Mesaj(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    EXPECT_EQ(IntrebareaInAsteptare(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    EXPECT_FALSE(Principala().isEnabled());

    Apasa(IB().imgDa);  // the sheet is incomplete
    // The refusal opens over the save question. That question stays open with the same text but
    // disabled until the box is closed.
    ExpectRefuz();
    EXPECT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_EQ(IB().Mesaj(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    EXPECT_EQ(IntrebareaInAsteptare(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    EXPECT_FALSE(IB().isEnabled());
    Apasa(MB().imgX);
    EXPECT_TRUE(IB().isEnabled());

    // Nu to saving resets everything. The questionnaire closes, the main window hides and an empty
    // data window shows. Section 0 is no longer completed, and its percentage label and bar are
    // hidden, though its row stays. The age reads "0" and the first answer is back at index 0.
    Apasa(IB().imgNu);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmTest));  // a new sheet closes the questionnaire
    EXPECT_FALSE(Principala().isVisible());
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmDate));
    EXPECT_TRUE(Date().isVisible());
    EXPECT_TRUE(Date().isEnabled());
    EXPECT_TRUE(Date().txtNume->text().isEmpty());
    EXPECT_FALSE(Sesiunea().FisaCurenta().EsteCompletata(0));
    EXPECT_TRUE(Principala().lblProc[0]->isHidden());
    EXPECT_TRUE(Principala().shpProcent[0]->isHidden());
    EXPECT_FALSE(Principala().lblSectiune[0]->isHidden());
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "");
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Varsta, "0");
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Data, "01.03.2024");
    EXPECT_EQ(Sesiunea().FisaCurenta().Sectiuni[0].Intrebari[0].VariantaAleasa, 0);
}

// A complete sheet passes the save question with no refusal. The saving window opens with a new
// sheet waiting, and the main window stays enabled.
TEST_F(FisaNoua, DaLaSalvarePentruFisaCompletaTreceLaSalvare) {
    CompleteazaToate();
    Apasa(Principala().imgFisaNoua);
    Apasa(IB().imgDa);
    Apasa(IB().imgDa);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmMB));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    ASSERT_NE(Ferestre::DacaExista<frmSalveaza>(Sesiunea()), nullptr);
    EXPECT_TRUE(Ferestre::DacaExista<frmSalveaza>(Sesiunea())->FisaNouaInAsteptare());
    EXPECT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmSalveaza));
    EXPECT_TRUE(Principala().isEnabled());
}

TEST_F(FisaNoua, FisaCompletaTreceDeVerificare) {
    CompleteazaToate();
    EXPECT_TRUE(FunctiiGenerale::VerificaCompletare(Sesiunea()));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmMB));
    // Printing is not refused; any message that does appear must be a different one.
    Apasa(Principala().imgTipareste);  // goes on to printing
    if (Ferestre::Exista(Sesiunea(), Id::frmMB)) {
        EXPECT_NE(MB().Mesaj(), QStringLiteral("Componentele nu sunt toate completate"));
    }
}

// A second person entered through the new-sheet flow with only a name also gets an empty age
// label.
TEST_F(FisaNoua, AlDoileaPersoanaFaraVarstaAreEtichetaGoala) {
    Apasa(Principala().imgFisaNoua);
    Apasa(IB().imgDa);
    Apasa(IB().imgNu);
    Date().txtNume->setText(QStringLiteral("Ionescu"));
    Apasa(Date().imgOK);
    Apasa(IB().imgDa);
    EXPECT_EQ(Principala().lblNume->text(), QStringLiteral("Ionescu"));
    EXPECT_EQ(Principala().lblVarsta->text(), QString());
}

// The close button of the main window and of the person data window end everything.
TEST_F(FisaNoua, InchidereaDinPrincipalaInchideToateFerestrele) {
    Apasa(Principala().imgTest[0]);
    FunctiiGenerale::AfiseazaMesaj(Sesiunea(), QStringLiteral("Eroare"), QStringLiteral("x"));
    Proceseaza();
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmMB));
    // imgX_Click is called directly because the open message box leaves the main window disabled,
    // and, as shown above, a mouse click on a disabled window does nothing.
    Principala().imgX_Click();
    Proceseaza();
    Apasa(IB().imgDa);  // the confirmed person data were never saved
    // Afterwards none of these windows exists, the splash included, and no top-level widget is
    // left.
    for (Id id : {Id::frmTest, Id::frmMain, Id::frmDate, Id::frmMB, Id::frmIB, Id::frmSplash})
        EXPECT_FALSE(Ferestre::Exista(Sesiunea(), id));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(FisaNoua, InchidereaDinDateInchideToateFerestrele) {
    Apasa(Principala().imgFisaNoua);
    Apasa(IB().imgDa);
    Apasa(IB().imgNu);
    // Closing the data window ends the program the same way.
    Apasa(Date().imgX);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(FisaNoua, ButonulApasatArataImagineaApasata) {
    ButonImagine* b = Principala().imgTest[1];
    const QImage eliberat =
        Infatisare::Imagine(Infatisare::ListaImagini::Data1, QStringLiteral("btncompleteaza1")).toImage();
    const QImage apasat =
        Infatisare::Imagine(Infatisare::ListaImagini::Data1, QStringLiteral("btncompleteaza2")).toImage();
    // The released and pressed images must differ, or the comparisons below would prove nothing.
    ASSERT_NE(eliberat, apasat);
    EXPECT_EQ(b->pixmap().toImage(), eliberat);
    // Pressing swaps in the pressed image on this button only. Releasing restores the released
    // image and opens section 1.
    QTest::mousePress(b, Qt::LeftButton);
    EXPECT_EQ(b->pixmap().toImage(), apasat);
    EXPECT_EQ(Principala().imgTest[0]->pixmap().toImage(), eliberat);  // only the pressed row
    QTest::mouseRelease(b, Qt::LeftButton);
    Proceseaza();
    EXPECT_EQ(b->pixmap().toImage(), eliberat);
    EXPECT_EQ(Ferestre::Instanta<frmTest>(Sesiunea()).SectiuneCurenta, 1);
}

TEST_F(FisaNoua, TragereaDeCaptionMutaFereastraDupaFormula) {
    frmMain& m = Principala();
    m.move(50, 40);
    const QPoint prindere(30, 10);  // inside lblCaption, which starts at 960 twips = 64 px
    // A right-button press at (30, 10) inside the caption starts the drag.
    QTest::mousePress(m.lblCaption, Qt::RightButton, {}, prindere);
    const QPoint ecran(400, 300);
    // The move event is built by hand so that it carries the right button as held and the global
    // point (400, 300).
    QMouseEvent mutare(QEvent::MouseMove, m.lblCaption->mapFromGlobal(QPointF(ecran)), QPointF(ecran), Qt::NoButton,
                       Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(m.lblCaption, &mutare);
    // Worked through: 400 − 64 − 30 = 306 and 300 − 10 = 290. The window's corner follows the
    // cursor minus the grab point and the caption's left offset.
    QTest::mouseRelease(m.lblCaption, Qt::RightButton, {}, prindere);
    // left = (400 * 15 - 960 - 30 * 15) / 15, top = (300 * 15 - 10 * 15) / 15
    EXPECT_EQ(m.pos(), QPoint(400 - 64 - 30, 300 - 10));
    // The dragger keeps the last global cursor position, whose x is 400.
    EXPECT_EQ(m.lblCaption->findChild<TragereCaption*>()->PozitieCursor().x(), 400);
}

}  // namespace
