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
