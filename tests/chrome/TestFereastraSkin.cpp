// The skinned window: size from twips, the rounded outline and the background applied at
// every activation, the activation rule, and the end of the program with the last window.
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QRegion>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <cmath>

#include <gtest/gtest.h>

#include "chrome/Infatisare.h"
#include "chrome/FereastraSkin.h"
#include "chrome/UltimaFereastraActiva.h"

namespace {

using Infatisare::ListaImagini;

// Whether pixel (x, y) lies inside the w x h rectangle with 100 x 100 px corner ellipses
// (cut down to the rectangle), judged at the pixel centre; 0 when it is too close to the
// edge to say.
int InContur(int x, int y, int w, int h) {
    const double rx = std::min(100, w) / 2.0;
    const double ry = std::min(100, h) / 2.0;
    const double px = x + 0.5;
    const double py = y + 0.5;
    const double cx = std::clamp(px, rx, w - rx);
    const double cy = std::clamp(py, ry, h - ry);
    const double dx = (px - cx) / rx;
    const double dy = (py - cy) / ry;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double marja = 1.5 / std::min(rx, ry);
    if (d < 1.0 - marja) return 1;
    if (d > 1.0 + marja) return -1;
    return 0;
}

struct Marime {
    int w;
    int h;
    friend void PrintTo(const Marime& m, std::ostream* os) { *os << m.w << 'x' << m.h; }
};

class RegiuneRotunjita : public ::testing::TestWithParam<Marime> {};

TEST_P(RegiuneRotunjita, UrmeazaDreptunghiulCuColturiEliptice) {
    const Marime m = GetParam();
    const QRegion regiune = Infatisare::RegiuneRotunjita(m.w, m.h);
    EXPECT_EQ(regiune.boundingRect(), QRect(0, 0, m.w, m.h));
    EXPECT_FALSE(regiune.contains(QPoint(0, 0)));
    EXPECT_FALSE(regiune.contains(QPoint(m.w - 1, m.h - 1)));
    EXPECT_TRUE(regiune.contains(QPoint(m.w / 2, m.h / 2)));
    EXPECT_TRUE(regiune.contains(QPoint(0, m.h / 2)));
    EXPECT_TRUE(regiune.contains(QPoint(m.w / 2, 0)));
    int gresite = 0;
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) {
            const int asteptat = InContur(x, y, m.w, m.h);
            if (asteptat != 0 && regiune.contains(QPoint(x, y)) != (asteptat > 0)) ++gresite;
        }
    EXPECT_EQ(gresite, 0);
}

// The outlines of the windows: test, main, save, person data, boxes, new folder, splash.
INSTANTIATE_TEST_SUITE_P(Ferestre, RegiuneRotunjita,
                         ::testing::Values(Marime{636, 517}, Marime{772, 571}, Marime{409, 215}, Marime{563, 412},
                                           Marime{312, 206}, Marime{348, 92}, Marime{492, 288}, Marime{60, 40}),
                         [](const auto& info) { return ::testing::PrintToString(info.param); });

TEST(Twips, PixeliRotunjitiLaParCandSuntLaJumatate) {
    EXPECT_EQ(Infatisare::Px(9540), 636);
    EXPECT_EQ(Infatisare::Px(7), 0);
    EXPECT_EQ(Infatisare::Px(8), 1);
    EXPECT_EQ(Infatisare::Px(22), 1);  // 1.47
    EXPECT_EQ(Infatisare::Px(23), 2);  // 1.53
    EXPECT_EQ(Infatisare::Px(1995), 133);
    EXPECT_EQ(Infatisare::DinTwips(840, 0, 7365, 255), QRect(56, 0, 491, 17));
}

class Fereastra : public FereastraSkin {
public:
    Fereastra() : FereastraSkin(9540, 7755, ListaImagini::Data1, QStringLiteral("frmtest")) {}
    using FereastraSkin::FaCaption;
};

// Windows made by a test are closed (and so destroyed) when it ends.
class FereastraSkinTest : public ::testing::Test {
protected:
    ~FereastraSkinTest() override {
        // Closing deletes only the windows that ask for it (later); the others would leak.
        for (const QPointer<QWidget>& w : ferestre_)
            if (w) {
                w->close();
                delete w;
            }
    }

    template <typename T = Fereastra>
    T* Noua() {
        T* w = new T;
        ferestre_.append(w);
        return w;
    }

    static bool ArataActiva(QWidget* w) {
        w->show();
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    static bool Activeaza(QWidget* w) {
        w->activateWindow();
        return QTest::qWaitForWindowActive(w);
    }

    QList<QPointer<QWidget>> ferestre_;
};

TEST_F(FereastraSkinTest, MarimeFixaDinTwipsSiCuloareaFerestrei) {
    Fereastra* w = Noua();
    EXPECT_EQ(w->size(), QSize(636, 517));
    EXPECT_EQ(w->minimumSize(), w->maximumSize());
    EXPECT_EQ(w->palette().color(QPalette::Window), QColor(255, 192, 128));
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(FereastraSkinTest, LaActivareConturRotunjitSiFundal) {
    Fereastra* w = Noua();
    EXPECT_TRUE(w->mask().isEmpty());
    ASSERT_TRUE(ArataActiva(w));
    EXPECT_EQ(w->NumarActivari(), 1);
    EXPECT_EQ(w->mask(), Infatisare::RegiuneRotunjita(636, 517));
    EXPECT_FALSE(w->mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(w->mask().contains(QPoint(318, 258)));

    // The picture from the top-left corner; the column it does not cover keeps the
    // window's colour.
    const QImage fundal = w->grab().toImage();
    const QImage poza = Infatisare::Imagine(ListaImagini::Data1, "frmtest").toImage();
    for (const QPoint p : {QPoint(318, 258), QPoint(300, 8), QPoint(30, 480)})
        EXPECT_EQ(fundal.pixelColor(p), poza.pixelColor(p)) << p.x() << "," << p.y();
    EXPECT_EQ(fundal.pixelColor(635, 258), QColor(255, 192, 128));
}

TEST_F(FereastraSkinTest, OActivareNouaDaUnConturNou) {
    Fereastra* a = Noua();
    Fereastra* b = Noua();
    ASSERT_TRUE(ArataActiva(a));
    ASSERT_TRUE(ArataActiva(b));
    a->clearMask();
    a->setPalette(QPalette(Qt::blue));
    ASSERT_TRUE(Activeaza(a));
    EXPECT_EQ(a->NumarActivari(), 2);
    EXPECT_EQ(a->mask(), Infatisare::RegiuneRotunjita(636, 517));
    EXPECT_EQ(a->grab().toImage().pixelColor(635, 258), QColor(255, 192, 128));
}

// A child that fills its own background fills it with the window's colour: the picture is the
// window's alone, never drawn again from the child's corner (the frame and caption strip of
// the picture's top-left corner repeated inside the window).
TEST_F(FereastraSkinTest, CopiiiNuRepetaColtulImaginii) {
    Fereastra* w = Noua();
    auto* copil = new QWidget(w);
    copil->setGeometry(100, 300, 300, 100);
    copil->setAutoFillBackground(true);
    ASSERT_TRUE(ArataActiva(w));
    const QImage fereastra = w->grab().toImage();
    const QImage poza = Infatisare::Imagine(ListaImagini::Data1, "frmtest").toImage();
    const QPoint inCaption(150, 5);  // on the caption strip of the picture
    ASSERT_NE(poza.pixelColor(inCaption), QColor(255, 192, 128));
    EXPECT_EQ(fereastra.pixelColor(copil->pos() + inCaption), QColor(255, 192, 128));
    // The window itself still shows its picture, under the child's edges as elsewhere.
    for (const QPoint p : {QPoint(300, 8), QPoint(99, 350), QPoint(30, 480)})
        EXPECT_EQ(fereastra.pixelColor(p), poza.pixelColor(p)) << p.x() << "," << p.y();
}

// A window of the given size (pixels) with a caption label along its top, as the program's
// windows have.
class FereastraCuCaption : public FereastraSkin {
public:
    FereastraCuCaption(int latime, int inaltime)
        : FereastraSkin(latime * 15, inaltime * 15, ListaImagini::Data1, QStringLiteral("frmtest")) {
        FaCaption(new QLabel(QStringLiteral("Titlu"), this));
        findChild<QLabel*>()->setGeometry(56, 0, latime - 112, 25);
    }
};

// A window centred over a taller skinned window never leaves a sliver of the other's caption
// strip (label and plate, 31 px here) above its own top: inside the strip the tops are made one,
// below it the window stays centred.
TEST_F(FereastraSkinTest, FereastraCentrataNuLasaOFasieDinCaptionulAlteia) {
    const struct {
        int inaltime;   // of the window placed over a 460 px one
        bool peste;     // placed by CentreazaPeste (else CentreazaPeEcran)
        int fataDeSus;  // its top below the other's, after placement
    } cazuri[] = {
        {449, false, 0},    // 5 px lower when centred: inside the strip
        {449, true, 0},     //
        {400, false, 0},    // 30 px lower: the strip's last row
        {398, true, 31},    // 31 px: below the strip, centred
        {200, false, 130},  // far below
        {460, false, 0},    // the same height: the tops are one already
    };
    for (const auto& c : cazuri) {
        auto* dedesubt = new FereastraCuCaption(560, 460);
        auto* deasupra = new FereastraCuCaption(600, c.inaltime);
        ferestre_ << dedesubt << deasupra;
        dedesubt->CentreazaPeEcran();
        dedesubt->show();
        if (c.peste)
            deasupra->CentreazaPeste(dedesubt);
        else
            deasupra->CentreazaPeEcran();
        EXPECT_EQ(deasupra->y() - dedesubt->y(), c.fataDeSus) << c.inaltime << (c.peste ? " peste" : " pe ecran");
        dedesubt->close();
        deasupra->close();
    }
}

TEST_F(FereastraSkinTest, ActivareaUrmeazaRegula) {
    Fereastra* a = Noua();
    Fereastra* b = Noua();
    QSignalSpy activariA(a, &FereastraSkin::activata);
    ASSERT_TRUE(ArataActiva(a));
    EXPECT_EQ(activariA.count(), 1);

    // Another program's window (here: a window that is no skinned window) takes over and
    // gives the focus back: no activation.
    QWidget* alta = Noua<QWidget>();
    ASSERT_TRUE(ArataActiva(alta));
    ASSERT_TRUE(Activeaza(a));
    EXPECT_EQ(a->NumarActivari(), 1);

    // Another window of the program was active just before: an activation.
    ASSERT_TRUE(ArataActiva(b));
    EXPECT_EQ(b->NumarActivari(), 1);
    ASSERT_TRUE(Activeaza(a));
    EXPECT_EQ(a->NumarActivari(), 2);
    ASSERT_TRUE(Activeaza(b));
    EXPECT_EQ(b->NumarActivari(), 2);

    // Shown again after being hidden: an activation even though it was active last.
    b->hide();
    ASSERT_TRUE(ArataActiva(b));
    EXPECT_EQ(b->NumarActivari(), 3);

    // The last active window closed: the next one to become active is activated.
    b->close();
    ASSERT_TRUE(Activeaza(a));
    EXPECT_EQ(a->NumarActivari(), 3);
    EXPECT_EQ(activariA.count(), 3);
}

// The window active last is the application's to keep: one object, its child, that follows
// the activations and forgets a window once it is destroyed.
TEST_F(FereastraSkinTest, UltimaActivaEsteAAplicatieiSiUitaFereastraDistrusa) {
    UltimaFereastraActiva& ultima = UltimaFereastraActiva::A(*qApp);
    EXPECT_EQ(&UltimaFereastraActiva::A(*qApp), &ultima);
    EXPECT_EQ(ultima.parent(), qApp);

    Fereastra* a = Noua();
    ASSERT_TRUE(ArataActiva(a));
    EXPECT_EQ(ultima.Fereastra(), a);
    QWidget* alta = Noua<QWidget>();
    ASSERT_TRUE(ArataActiva(alta));
    EXPECT_EQ(ultima.Fereastra(), a);  // only skinned windows are remembered

    delete a;
    EXPECT_EQ(ultima.Fereastra(), nullptr);
}

TEST_F(FereastraSkinTest, UltimaFereastraInchisaIncheieProgramul) {
    for (QWidget* alta : QApplication::topLevelWidgets())
        ASSERT_FALSE(alta->isVisible()) << "another window is still open";
    // A tool window (no task-bar entry) still ends the event loop when it is the last one.
    Fereastra* w = Noua();
    w->show();
    QSignalSpy ultima(qApp, &QGuiApplication::lastWindowClosed);
    QTimer::singleShot(0, w, &QWidget::close);
    QTimer garda;
    garda.setSingleShot(true);
    QObject::connect(&garda, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    garda.start(5000);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(ultima.count(), 1);
}

}  // namespace
