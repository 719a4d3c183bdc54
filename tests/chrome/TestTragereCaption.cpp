// Dragging by the caption label: the window follows the pointer with the grab point kept
// under it, by any mouse button; moves without a press only record the pointer.
#include <QLabel>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include "chrome/Infatisare.h"
#include "chrome/FereastraSkin.h"
#include "chrome/TragereCaption.h"

namespace {

// A window laid out like the questionnaire window's caption: 840, 0; 7365 x 255 twips.
class FereastraCuCaption : public FereastraSkin {
public:
    FereastraCuCaption() : FereastraSkin(9540, 7755, Infatisare::ListaImagini::Data1, QStringLiteral("frmtest")) {
        caption = new QLabel(QStringLiteral("Intrebari"), this);
        caption->setGeometry(Infatisare::DinTwips(840, 0, 7365, 255));
        FaCaption(caption);
    }
    QLabel* caption = nullptr;
};

class TragereTest : public ::testing::TestWithParam<Qt::MouseButton> {
protected:
    TragereTest() {
        w_ = new FereastraCuCaption;
        w_->move(100, 80);
        w_->show();
        w_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w_));
    }
    ~TragereTest() override {
        if (w_) w_->close();
    }

    // A pointer move to screen point ecran, reported to the caption label.
    void MutaLa(QPoint ecran) {
        QTest::mouseMove(w_->caption, w_->caption->mapFromGlobal(ecran));
        QCoreApplication::processEvents();
    }

    // The cursor position the caption's drag helper recorded.
    QPoint Cursor() const { return w_->caption->findChild<TragereCaption*>()->PozitieCursor(); }

    QPointer<FereastraCuCaption> w_;
};

TEST_P(TragereTest, FereastraUrmeazaIndicatorulCuPunctulDePrindere) {
    const Qt::MouseButton buton = GetParam();
    const QPoint prindere(20, 5);  // inside the label
    QTest::mousePress(w_->caption, buton, {}, prindere);
    // The grab point sits at the label's left (56 px) plus 20 px from the window's left.
    const QPoint dinFereastra(56 + 20, 5);
    for (const QPoint ecran :
         {QPoint(300, 200), QPoint(301, 199), QPoint(640, 900), QPoint(10, 3), QPoint(-200, -50)}) {
        MutaLa(ecran);
        EXPECT_EQ(w_->pos(), ecran - dinFereastra) << ecran.x() << "," << ecran.y();
        EXPECT_EQ(Cursor(), ecran);
    }
    EXPECT_EQ(w_->size(), QSize(636, 517));

    // After the release the window stays where it is.
    const QPoint pus = w_->pos();
    QTest::mouseRelease(w_->caption, buton, {}, w_->caption->mapFromGlobal(QPoint(-124, -55)));
    MutaLa(QPoint(500, 500));
    EXPECT_EQ(w_->pos(), pus);
}

INSTANTIATE_TEST_SUITE_P(OriceButon, TragereTest, ::testing::Values(Qt::LeftButton, Qt::RightButton, Qt::MiddleButton),
                         [](const auto& info) {
                             return std::string(info.param == Qt::LeftButton    ? "Stanga"
                                                : info.param == Qt::RightButton ? "Dreapta"
                                                                                : "Mijloc");
                         });

class FaraApasare : public TragereTest {};

TEST_F(FaraApasare, MiscareaDoarInregistreazaIndicatorul) {
    const QPoint inceput = w_->pos();
    const QPoint ecran = w_->caption->mapToGlobal(QPoint(100, 8));
    MutaLa(ecran);
    EXPECT_EQ(w_->pos(), inceput);
    EXPECT_EQ(Cursor(), ecran);
}

}  // namespace
