// The picture button: pressed picture while any mouse button is held on it, released
// picture on release wherever the pointer is, a click only for a left release over it.
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "chrome/Infatisare.h"
#include "chrome/ButonImagine.h"
#include "chrome/ImagineFixa.h"

namespace {

// Fixture with two buttons of the same key in one shown window, so a test can check that pressing
// one leaves the other's picture alone; the window is their parent and deletes both when the
// fixture ends.
class ButonImagineTest : public ::testing::Test {
protected:
    ButonImagineTest() {
        fereastra_.resize(300, 200);
        buton_ = new ButonImagine(QStringLiteral("btncompleteaza"), &fereastra_);
        buton_->move(10, 10);
        alt_ = new ButonImagine(QStringLiteral("btncompleteaza"), &fereastra_);
        // At y 60, below the first button (y 10 to 37 at 27 px high), so the two never overlap and
        // a press at the first one's points cannot reach this one.
        alt_->move(10, 60);
        fereastra_.show();
    }

    QWidget fereastra_;
    ButonImagine* buton_ = nullptr;
    ButonImagine* alt_ = nullptr;
};

TEST_F(ButonImagineTest, IncepeCuImagineaEliberataLaMarimeaEi) {
    // The shown key is the button's key plus "1" while released ("2" while pressed), and the
    // control takes that picture's size, 99 x 27.
    EXPECT_EQ(buton_->CheieAfisata(), "btncompleteaza1");
    EXPECT_EQ(buton_->size(), QSize(99, 27));
    EXPECT_FALSE(buton_->EsteApasat());
}

// One case: which mouse button is pressed at (20, 10), where it is released and whether a click
// must follow.
struct Apasare {
    Qt::MouseButton buton;
    QPoint eliberareLa;  // relative to the button
    bool click;
    // Lets gtest name each case in its output by the button and release point.
    friend void PrintTo(const Apasare& a, std::ostream* os) {
        *os << "butonul " << static_cast<int>(a.buton) << " eliberat la (" << a.eliberareLa.x() << ", "
            << a.eliberareLa.y() << ")";
    }
};

class ApasareSiEliberare : public ButonImagineTest, public ::testing::WithParamInterface<Apasare> {};

TEST_P(ApasareSiEliberare, ImagineaApasataDoarCatTimpEsteTinut) {
    const Apasare& a = GetParam();
    QSignalSpy clickuri(buton_, &ButonImagine::clicked);
    QTest::mousePress(buton_, a.buton, {}, QPoint(20, 10));
    EXPECT_EQ(buton_->CheieAfisata(), "btncompleteaza2");
    EXPECT_TRUE(buton_->EsteApasat());
    // Only the pressed button changes.
    EXPECT_EQ(alt_->CheieAfisata(), "btncompleteaza1");
    EXPECT_EQ(clickuri.count(), 0);

    // The release goes to the button even when the point lies outside it, as the held button keeps
    // the mouse; the released picture must return in every case.
    QTest::mouseRelease(buton_, a.buton, {}, a.eliberareLa);
    EXPECT_EQ(buton_->CheieAfisata(), "btncompleteaza1");
    EXPECT_FALSE(buton_->EsteApasat());
    EXPECT_EQ(clickuri.count(), a.click ? 1 : 0);
}

// The button covers (0, 0) to (98, 26): (98, 26) is its last pixel and still clicks, (99, 12) and
// (30, -1) are one pixel outside and do not; right and middle releases never click, even inside.
INSTANTIATE_TEST_SUITE_P(Cazuri, ApasareSiEliberare,
                         ::testing::Values(Apasare{Qt::LeftButton, QPoint(30, 12), true},
                                           Apasare{Qt::LeftButton, QPoint(98, 26), true},
                                           Apasare{Qt::LeftButton, QPoint(99, 12), false},    // just off the right
                                           Apasare{Qt::LeftButton, QPoint(30, -1), false},    // just above
                                           Apasare{Qt::LeftButton, QPoint(200, 150), false},  // far away
                                           Apasare{Qt::RightButton, QPoint(30, 12), false},
                                           Apasare{Qt::RightButton, QPoint(200, 150), false},
                                           Apasare{Qt::MiddleButton, QPoint(30, 12), false}));

TEST_F(ButonImagineTest, ClickulVineDupaCeImagineaEliberataRevine) {
    QString vazutLaClick;
    // The handler records the key shown at the moment of the click, so the released picture must
    // be set before clicked is emitted.
    QObject::connect(buton_, &ButonImagine::clicked, [&] { vazutLaClick = buton_->CheieAfisata(); });
    QTest::mouseClick(buton_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(vazutLaClick, "btncompleteaza1");
}

TEST_F(ButonImagineTest, EliberareFaraApasareNuDaClick) {
    QSignalSpy clickuri(buton_, &ButonImagine::clicked);
    // A release with no press before it on this button must give no click.
    QTest::mouseRelease(buton_, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clickuri.count(), 0);
}

TEST_F(ButonImagineTest, AscunsCatTimpEsteTinutRevineEliberat) {
    // Hiding while the mouse is still held must drop the pressed state, or the button would show
    // its pressed picture again once shown.
    QTest::mousePress(buton_, Qt::LeftButton, {}, QPoint(5, 5));
    buton_->hide();
    buton_->show();
    EXPECT_EQ(buton_->CheieAfisata(), "btncompleteaza1");
    EXPECT_FALSE(buton_->EsteApasat());
}

TEST_F(ButonImagineTest, InFereastraDezactivataImagineaRamaneNeschimbata) {
    // The modal boxes disable the other windows; their buttons must not turn grey.
    const QImage poza = Infatisare::Imagine(Infatisare::ListaImagini::Data1, "btncompleteaza1").toImage();
    fereastra_.setEnabled(false);
    const QImage vazut = buton_->grab().toImage();
    // Three points inside the 99 x 27 picture; each must match the stored picture exactly while
    // the window is disabled.
    for (const QPoint p : {QPoint(50, 13), QPoint(20, 20), QPoint(80, 6)})
        EXPECT_EQ(vazut.pixelColor(p), poza.pixelColor(p)) << p.x() << "," << p.y();
}

// The logo is 122 x 108 px, so (61, 54) is its centre; the parent is disabled to check the picture
// is still drawn unchanged, as in a window behind a modal box.
TEST(ImagineFixa, DesenataLaMarimeaEiSauIntinsa) {
    const QPixmap logo = Infatisare::Imagine(Infatisare::ListaImagini::Data2, "logo");
    QWidget parinte;
    parinte.setEnabled(false);
    ImagineFixa laMarime(logo, &parinte);
    EXPECT_EQ(laMarime.size(), logo.size());
    EXPECT_EQ(laMarime.grab().toImage().pixelColor(61, 54), logo.toImage().pixelColor(61, 54));
    ImagineFixa intinsa(logo, &parinte);
    intinsa.setScaledContents(true);
    // Half the logo's 122 x 108, so the control's centre (30, 27) shows the picture's centre; the
    // tolerance of 12 per channel allows for the smoothing of the scaled picture.
    intinsa.resize(61, 54);
    // Stretched to half its size: the picture's centre is at the control's centre.
    const QColor vazut = intinsa.grab().toImage().pixelColor(30, 27);
    const QColor centru = logo.toImage().pixelColor(61, 54);
    EXPECT_NEAR(vazut.red(), centru.red(), 12);
    EXPECT_NEAR(vazut.green(), centru.green(), 12);
    EXPECT_NEAR(vazut.blue(), centru.blue(), 12);
}

}  // namespace
