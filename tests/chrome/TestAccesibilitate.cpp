// The picture button for a screen reader and for the keyboard: a push button with a name and
// a press action; Tab reaches it, a click does not move the focus to it; Space and Enter press
// it, the window's other keys pass on to the window; the focus frame is drawn only once the
// keyboard is in use. And the pictures for a screen at 200 %.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "chrome/Infatisare.h"

namespace {

// A window that records the keys that reach it.
class FereastraTaste : public QWidget {
public:
    QList<int> taste;

protected:
    void keyPressEvent(QKeyEvent* e) override { taste << e->key(); }
};

class ButonAccesibil : public ::testing::Test {
protected:
    ButonAccesibil() {
        fereastra_.resize(300, 200);
        casuta_ = new QLineEdit(&fereastra_);
        casuta_->setGeometry(10, 100, 100, 20);
        buton_ = new ButonImagine(QStringLiteral("btnok"), &fereastra_);
        buton_->move(10, 10);
        fereastra_.show();
        fereastra_.activateWindow();
        [[maybe_unused]] const bool activa = QTest::qWaitForWindowActive(&fereastra_);
    }

    QAccessibleInterface* Interfata() { return QAccessible::queryAccessibleInterface(buton_); }

    FereastraTaste fereastra_;
    QLineEdit* casuta_ = nullptr;
    ButonImagine* buton_ = nullptr;
};

TEST_F(ButonAccesibil, EsteUnButonCuNumeSiActiuneDeApasare) {
    QAccessibleInterface* i = Interfata();
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->role(), QAccessible::Button);
    EXPECT_EQ(i->text(QAccessible::Name), QStringLiteral("OK"));
    EXPECT_TRUE(i->state().focusable);
    QAccessibleActionInterface* actiuni = i->actionInterface();
    ASSERT_NE(actiuni, nullptr);
    ASSERT_TRUE(actiuni->actionNames().contains(QAccessibleActionInterface::pressAction()));

    QSignalSpy clickuri(buton_, &ButonImagine::clicked);
    actiuni->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clickuri.count(), 1);

    // A disabled button offers no press and does nothing when asked.
    buton_->setEnabled(false);
    EXPECT_FALSE(actiuni->actionNames().contains(QAccessibleActionInterface::pressAction()));
    actiuni->doAction(QAccessibleActionInterface::pressAction());
    QCoreApplication::processEvents();
    EXPECT_EQ(clickuri.count(), 1);
}

TEST_F(ButonAccesibil, NumeleDatDeFereastraInlocuiesteCuvantulCheii) {
    auto* b = new ButonImagine(QStringLiteral("btnsalveazafisa"), &fereastra_, QRect(0, 0, 1485, 405),
                               QStringLiteral("Salveaza fisa"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(b)->text(QAccessible::Name), QStringLiteral("Salveaza fisa"));
}

struct Tasta {
    Qt::Key tasta;
    Qt::KeyboardModifiers modificatori;
    bool apasa;  // else the key goes on to the window
};

class TasteButon : public ButonAccesibil, public ::testing::WithParamInterface<Tasta> {};

TEST_P(TasteButon, SpatiuSiEnterApasaCelelalteMergLaFereastra) {
    const Tasta& t = GetParam();
    buton_->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(buton_->hasFocus());
    QSignalSpy clickuri(buton_, &ButonImagine::clicked);
    QTest::keyClick(buton_, t.tasta, t.modificatori);
    EXPECT_EQ(clickuri.count(), t.apasa ? 1 : 0);
    EXPECT_EQ(fereastra_.taste.contains(t.tasta), !t.apasa);
}

INSTANTIATE_TEST_SUITE_P(
    Taste, TasteButon,
    ::testing::Values(Tasta{Qt::Key_Space, Qt::NoModifier, true}, Tasta{Qt::Key_Return, Qt::NoModifier, true},
                      Tasta{Qt::Key_Enter, Qt::KeypadModifier, true}, Tasta{Qt::Key_Return, Qt::ControlModifier, false},
                      Tasta{Qt::Key_Escape, Qt::NoModifier, false}, Tasta{Qt::Key_S, Qt::NoModifier, false},
                      Tasta{Qt::Key_1, Qt::NoModifier, false}));

TEST_F(ButonAccesibil, TabIlAtingeUnClicNuIiDaFocusul) {
    casuta_->setFocus();
    QTest::mouseClick(buton_, Qt::LeftButton);
    EXPECT_TRUE(casuta_->hasFocus());
    QTest::keyClick(casuta_, Qt::Key_Tab);
    EXPECT_TRUE(buton_->hasFocus());
}

// The pixel at the top of the button's focus frame: the picture's own colour while the mouse
// was used last, the frame's once a key was pressed.
TEST_F(ButonAccesibil, CadrulFocusuluiDoarDupaTastatura) {
    QTest::mouseClick(&fereastra_, Qt::LeftButton, {}, QPoint(250, 150));  // the mouse was used last
    const QImage fara = buton_->grab().toImage();
    buton_->setFocus(Qt::OtherFocusReason);
    EXPECT_EQ(buton_->grab().toImage(), fara);  // the mouse user's picture, unchanged
    casuta_->setFocus();
    QTest::keyClick(casuta_, Qt::Key_Tab);
    ASSERT_TRUE(buton_->hasFocus());
    const QImage cu = buton_->grab().toImage();
    EXPECT_NE(cu, fara);
    const QPoint latura(buton_->width() / 2, 1);
    EXPECT_NE(cu.pixelColor(latura), fara.pixelColor(latura));
    QTest::mouseClick(&fereastra_, Qt::LeftButton, {}, QPoint(250, 150));  // back to the mouse
    EXPECT_TRUE(buton_->hasFocus());
    EXPECT_EQ(buton_->grab().toImage(), fara);
}

TEST(EtichetaAccesibila, NumesteCasutaFaraDouaPuncte) {
    QWidget fereastra;
    auto* eticheta = new QLabel(QStringLiteral("Tip si grad\nde handicap:"), &fereastra);
    auto* casuta = new QLineEdit(&fereastra);
    Accesibilitate::LeagaEticheta(eticheta, casuta);
    EXPECT_EQ(eticheta->buddy(), casuta);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(casuta)->text(QAccessible::Name),
              QStringLiteral("Tip si grad de handicap"));
}

// Every picture of both stores exists drawn at 2x: twice the pixels of the 1x one.
TEST(Imagini2x, FiecareImagineAreVariantaDubla) {
    for (const char* prefix : {":/ilsData1/", ":/ilsData2/"}) {
        const QStringList fisiere = QDir(QString::fromLatin1(prefix)).entryList({QStringLiteral("*.jpg")});
        int perechi = 0;
        for (const QString& f : fisiere) {
            if (f.contains(QLatin1Char('@'))) continue;
            const QImage simpla(QString::fromLatin1(prefix) + f);
            QString dubla = f;
            dubla.replace(QStringLiteral(".jpg"), QStringLiteral("@2x.jpg"));
            const QImage mare(QString::fromLatin1(prefix) + dubla);
            EXPECT_EQ(mare.size(), simpla.size() * 2) << f.toStdString();
            ++perechi;
        }
        EXPECT_GT(perechi, 0) << prefix;
        EXPECT_EQ(fisiere.size(), 2 * perechi) << prefix;
    }
}

}  // namespace

namespace {

// On a screen at 200 % (the test run with QT_SCALE_FACTOR=2) the pictures are the 2x ones,
// at device pixel ratio 2, and the controls keep the size they are laid out with.
TEST(Imagini2x, LaScara2SeDeseneazaDinImaginileDuble) {
    if (qGuiApp->devicePixelRatio() <= 1.0) GTEST_SKIP() << "doar cu QT_SCALE_FACTOR=2";
    const QPixmap imagine = Infatisare::Imagine(Infatisare::ListaImagini::Data1, QStringLiteral("btnok1"));
    EXPECT_EQ(imagine.devicePixelRatio(), 2.0);
    EXPECT_EQ(imagine.size(), QSize(98, 96));
    EXPECT_EQ(imagine.deviceIndependentSize(), QSizeF(49, 48));

    QWidget fereastra;
    fereastra.resize(200, 100);
    auto* buton = new ButonImagine(QStringLiteral("btnok"), &fereastra);
    EXPECT_EQ(buton->size(), QSize(49, 48));
    const QPixmap fundal = Infatisare::Fundal(fereastra.size(), fereastra.devicePixelRatioF(),
                                              Infatisare::ListaImagini::Data1, QStringLiteral("frmmb"));
    EXPECT_EQ(fundal.devicePixelRatio(), 2.0);
    EXPECT_EQ(fundal.size(), QSize(400, 200));
}

}  // namespace
