// The questionnaire window: pages forwards and backwards, the stored answers, the results
// page and the section's row in the main window, with the mouse and with the keyboard.
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "core/FisierDate.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmIB.h"
#include "windows/frmMain.h"
#include "windows/frmTest.h"

using Ferestre::Id;

namespace {

// The questionnaire window's position; a closed window starts again at the first question.
std::int16_t IntrebareCurenta() {
    // With no questionnaire window, DacaExista gives null and the helper reads 0, so a test can
    // check the position even after the window is destroyed.
    const frmTest* t = Ferestre::DacaExista<frmTest>(Sesiunea());
    return t ? t->IntrebareCurenta : 0;
}
// The section index uses the same fallback: with no window it reads 0, the index of the first
// section.
std::int16_t SectiuneCurenta() {
    const frmTest* t = Ferestre::DacaExista<frmTest>(Sesiunea());
    return t ? t->SectiuneCurenta : 0;
}

// Each test starts after Porneste and ConfirmaDate, which, as the data tests check, leave the data
// window gone and the main window shown with the person's data, so sections can be opened at once.
class Chestionar : public FixturaFerestre {
protected:
    void SetUp() override {
        Porneste();
        ConfirmaDate();
    }

    // Counts the radio buttons, out of NrMaximVariante, that were not hidden. isHidden is used
    // rather than isVisible so the count does not depend on the window itself being on screen.
    // Example: the first question gives 2, the third gives 8 and the results page gives 0.
    static int VarianteVizibile() {
        int n = 0;
        for (int i = 0; i < NrMaximVariante; ++i) n += !Test().optVariante[i]->isHidden();
        return n;
    }

    // Returns true only when none of the seven result widgets is hidden. A single hidden one
    // returns false, so a half-shown results page does not pass.
    static bool RezultateVizibile() {
        frmTest& t = Test();
        for (QWidget* w :
             std::initializer_list<QWidget*>{t.imgBackRez, t.lblPunctajFinal, t.lblPunctajMaxim, t.lblProcent,
                                             t.lblLabelPunctajFinal, t.lblLabelPunctajMaxim, t.lblLabelProcent})
            if (w->isHidden()) return false;
        return true;
    }
};

// Opening section 0 puts the section name in the caption and the title and shows two variants with
// the first already chosen. The third variant's score label and background stay hidden, and the
// window opens at 636 by 517.
TEST_F(Chestionar, DeschidereaArataPrimaIntrebareCuPrimaVariantaAleasa) {
    Apasa(Principala().imgTest[0]);
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmTest));
    frmTest& t = Test();
    EXPECT_TRUE(t.isVisible());
    EXPECT_EQ(t.lblCaption->text(), QStringLiteral("Autonomie personala"));
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Autonomie personala"));
    EXPECT_EQ(t.lblIntrebare->text(), QStringLiteral("Se spala singur?"));
    EXPECT_EQ(VarianteVizibile(), 2);
    EXPECT_TRUE(t.optVariante[0]->isChecked());
    EXPECT_EQ(t.optVariante[1]->text(), QStringLiteral("Da"));
    EXPECT_EQ(t.lblPunctaj[1]->text(), QStringLiteral("1 p"));
    EXPECT_TRUE(t.lblPunctaj[2]->isHidden());
    EXPECT_TRUE(t.imgBackVarianta[2]->isHidden());
    EXPECT_EQ(t.lblProgres->text(), QStringLiteral("Intrebarea 1 din 3"));
    EXPECT_FALSE(RezultateVizibile());
    EXPECT_EQ(t.size(), QSize(636, 517));
}

TEST_F(Chestionar, InainteSiInapoiPanaLaRezultateCu66Virgula67) {
    Apasa(Principala().imgTest[0]);
    frmTest& t = Test();
    // A click on the second variant stores index 1 in the sheet at once, before any page turn.
    QTest::mouseClick(t.optVariante[1], Qt::LeftButton);
    EXPECT_EQ(Sesiunea().FisaCurenta().Sectiuni[0].Intrebari[0].VariantaAleasa, 1);
    Apasa(t.imgNext);
    EXPECT_EQ(IntrebareCurenta(), 1);
    EXPECT_EQ(VarianteVizibile(), 3);
    EXPECT_EQ(t.lblProgres->text(), QStringLiteral("Intrebarea 2 din 3"));
    Apasa(t.imgPrev);
    EXPECT_TRUE(t.optVariante[1]->isChecked());  // the stored answer comes back
    Apasa(t.imgNext);
    // The second question gets variant index 2, and the next page, the third question, shows all
    // eight variants.
    QTest::mouseClick(t.optVariante[2], Qt::LeftButton);
    Apasa(t.imgNext);
    EXPECT_EQ(VarianteVizibile(), 8);
    QTest::mouseClick(t.optVariante[5], Qt::LeftButton);
    // The main window's percentage for section 0 is still not shown before the last Next.
    // isVisibleTo is measured against the main window, so the check holds whether or not that
    // window is on screen.
    EXPECT_FALSE(Principala().lblProc[0]->isVisibleTo(&Principala()));
    Apasa(t.imgNext);

    // Next on the last of the three questions moves to index 3, one past the questions, which is
    // the results page.
    EXPECT_EQ(IntrebareCurenta(), 3);
    EXPECT_EQ(t.lblIntrebare->text(), QStringLiteral("Rezultate"));
    EXPECT_EQ(VarianteVizibile(), 0);
    EXPECT_TRUE(t.lblProgres->isHidden());
    EXPECT_TRUE(RezultateVizibile());
    // The chosen answers give 2 points out of a maximum of 3, and 2 / 3 = 66.666…% is shown with
    // two decimals in the default locale's format as 66,67%.
    EXPECT_EQ(t.lblPunctajFinal->text(), QStringLiteral("2"));
    EXPECT_EQ(t.lblPunctajMaxim->text(), QStringLiteral("3"));
    EXPECT_EQ(t.lblProcent->text(), QStringLiteral("66,67%"));
    EXPECT_EQ(t.lblCaption->text(), QStringLiteral("Autonomie personala"));

    frmMain& m = Principala();
    // Reaching the results page marks the section completed and fills the section's row in the
    // main window: the percentage label and the bar.
    EXPECT_TRUE(Sesiunea().FisaCurenta().EsteCompletata(0));
    EXPECT_TRUE(m.lblProc[0]->isVisibleTo(&m));
    EXPECT_TRUE(m.shpProcent[0]->isVisibleTo(&m));
    EXPECT_EQ(m.lblProc[0]->text(), QStringLiteral("66,67%"));
    // 66.666664 % of 1700 twips = 1133.3 twips = 75.6 px
    EXPECT_EQ(m.shpProcent[0]->width(), 76);
    EXPECT_EQ(m.shpProcent[0]->height(), 26);

    Apasa(t.imgPrev);  // back to the last question, the section stays completed
    EXPECT_EQ(IntrebareCurenta(), 2);
    EXPECT_FALSE(RezultateVizibile());
    EXPECT_TRUE(t.optVariante[5]->isChecked());
    EXPECT_TRUE(Sesiunea().FisaCurenta().EsteCompletata(0));
    Apasa(t.imgNext);
    Apasa(t.imgNext);  // from the results page: closed
    // The window is destroyed rather than hidden, and the position helper falls back to 0.
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmTest));
    EXPECT_EQ(IntrebareCurenta(), 0);
}

// Section 1 answered with its first variant scores full marks. Section 2 answered with its second
// variant scores nothing, which gives 0% in both windows and a bar 0 wide, yet the section still
// counts as completed.
TEST_F(Chestionar, SutaLaSutaDaBaraIntreagaSiZeroMaximDaZero) {
    Raspunde(1, {0});
    EXPECT_EQ(Principala().lblProc[1]->text(), QStringLiteral("100%"));
    // A full bar is 1700 twips / 15 = 113.3 px, kept as 113.
    EXPECT_EQ(Principala().shpProcent[1]->width(), 113);  // 1700 twips
    // Next from section 1's results page closes the window before section 2 is answered.
    Apasa(Test().imgNext);
    Raspunde(2, {1});
    EXPECT_EQ(Test().lblProcent->text(), QStringLiteral("0%"));
    EXPECT_EQ(Principala().lblProc[2]->text(), QStringLiteral("0%"));
    EXPECT_EQ(Principala().shpProcent[2]->width(), 0);
    EXPECT_TRUE(Sesiunea().FisaCurenta().EsteCompletata(2));
}

// A digit key picks a variant by its one-based number, so Key_2 chooses index 1, and a digit past
// the shown variants changes nothing. Return and Enter both turn forward, and Backspace turns
// back.
TEST_F(Chestionar, TastaturaAlegeVariantaSiIntoarcePagina) {
    Apasa(Principala().imgTest[0]);
    frmTest& t = Test();
    QTest::keyClick(&t, Qt::Key_2);
    EXPECT_EQ(Sesiunea().FisaCurenta().Sectiuni[0].Intrebari[0].VariantaAleasa, 1);
    QTest::keyClick(&t, Qt::Key_5);  // no fifth variant here
    EXPECT_EQ(Sesiunea().FisaCurenta().Sectiuni[0].Intrebari[0].VariantaAleasa, 1);
    QTest::keyClick(&t, Qt::Key_Return);
    EXPECT_EQ(IntrebareCurenta(), 1);
    QTest::keyClick(&t, Qt::Key_Backspace);
    EXPECT_EQ(IntrebareCurenta(), 0);
    QTest::keyClick(&t, Qt::Key_Enter);
    // Key_3 on question 2 and Key_8 on question 3 choose indices 2 and 7. The last answer differs
    // from the mouse test, yet the result is the same 66,67%.
    QTest::keyClick(&t, Qt::Key_3);
    QTest::keyClick(&t, Qt::Key_Return);
    QTest::keyClick(&t, Qt::Key_8);
    EXPECT_TRUE(t.optVariante[7]->isChecked());
    QTest::keyClick(&t, Qt::Key_Return);
    EXPECT_EQ(t.lblProcent->text(), QStringLiteral("66,67%"));
    // Escape on the results page closes the window. The existence check follows Proceseaza so that
    // pending events run first, and the main row keeps the result.
    QTest::keyClick(&t, Qt::Key_Escape);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmTest));
    EXPECT_EQ(IntrebareCurenta(), 0);
    EXPECT_EQ(Principala().lblProc[0]->text(), QStringLiteral("66,67%"));
}

// Section 0 is first completed at 100%. Reopening it, changing the first answer and closing with
// imgX partway through leaves both the 100% and the completed flag as they were.
TEST_F(Chestionar, InchidereaLaMijlocPastreazaRezultateleVechi) {
    Raspunde(0, {1, 1, 0});
    Apasa(Test().imgNext);
    ASSERT_EQ(Principala().lblProc[0]->text(), QStringLiteral("100%"));
    Apasa(Principala().imgTest[0]);
    QTest::mouseClick(Test().optVariante[0], Qt::LeftButton);
    Apasa(Test().imgX);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmTest));
    EXPECT_EQ(Principala().lblProc[0]->text(), QStringLiteral("100%"));
    EXPECT_TRUE(Sesiunea().FisaCurenta().EsteCompletata(0));
}

// The questionnaire window moves to another section. Opening section 1 while section 0 sits on its
// third question switches to section 1 at question 0, with its own caption and first question.
TEST_F(Chestionar, AltaSectiuneDeschisaPesteCeaCurentaIncepeCuPrimaIntrebare) {
    Apasa(Principala().imgTest[0]);
    Apasa(Test().imgNext);
    Apasa(Test().imgNext);
    ASSERT_EQ(IntrebareCurenta(), 2);
    Apasa(Principala().imgTest[1]);
    EXPECT_EQ(SectiuneCurenta(), 1);
    EXPECT_EQ(IntrebareCurenta(), 0);
    EXPECT_EQ(Test().lblIntrebare->text(), QStringLiteral("Unde locuieste?"));
    EXPECT_EQ(Test().lblCaption->text(), QStringLiteral("Locuinta"));
}

// Prev on question 0 closes the window, and a section left this way is not marked completed.
TEST_F(Chestionar, InapoiDePePrimaIntrebareInchide) {
    Apasa(Principala().imgTest[0]);
    Apasa(Test().imgPrev);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmTest));
    EXPECT_FALSE(Sesiunea().FisaCurenta().EsteCompletata(0));
}

TEST_F(Chestionar, SeparatorulZecimalEsteAlUtilizatorului) {
    // With the default locale switched to US English, the percentage shows a decimal point, so the
    // separator comes from QLocale's default rather than a fixed comma.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    Raspunde(0, {1, 1, 1});
    EXPECT_EQ(Test().lblProcent->text(), QStringLiteral("66.67%"));
}

}  // namespace

namespace {

// The whole sheet with the keyboard alone, from the main window.
TEST_F(Chestionar, FisaIntreagaDoarCuTastatura) {
    frmMain& m = Principala();
    // Keys 1 to 3 on the main window open sections 0 to 2.
    for (int s = 0; s < 3; ++s) {
        QTest::keyClick(&m, static_cast<Qt::Key>(Qt::Key_1 + s));
        ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmTest));
        EXPECT_EQ(SectiuneCurenta(), s);
        // q runs from 0 up to NrIntrebari inclusive, which gives NrIntrebari + 1 Returns.
        // NrIntrebari of them walk through every question, keeping the preselected first variants,
        // to the results page, and one more closes the window from there.
        for (int q = 0; q <= Sesiunea().FisaCurenta().Sectiuni[s].NrIntrebari; ++q)
            QTest::keyClick(&Test(), Qt::Key_Return);
        Proceseaza();
        EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmTest));
    }
    QTest::keyClick(&m, Qt::Key_4);  // no fourth section
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmTest));
    // With only the first variants chosen, section 0 scores 1 of its 3 points, which is 33,33%,
    // while section 1 scores full marks.
    EXPECT_EQ(m.lblProc[0]->text(), QStringLiteral("33,33%"));
    EXPECT_EQ(m.lblProc[1]->text(), QStringLiteral("100%"));
    // N on the main window asks the same new-sheet question as the mouse path.
    QTest::keyClick(&m, Qt::Key_N);
    Proceseaza();
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_EQ(IntrebareaInAsteptare(), QStringLiteral("Sigur doriti sa incepeti o noua fisa?"));
}

}  // namespace
