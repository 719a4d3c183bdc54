#include "chrome/TragereCaption.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <cmath>

#include "chrome/Infatisare.h"

namespace {

constexpr double Twips = Infatisare::TwipsPePixel;

std::int16_t Int16Rotunjit(double valoare) { return static_cast<std::int16_t>(std::lrint(valoare)); }

int PixeliDinTwips(double twips) { return static_cast<int>(std::lrint(twips / Twips)); }

}  // namespace

TragereCaption::TragereCaption(QLabel* eticheta, QWidget* fereastra)
    : QObject(eticheta), eticheta_(eticheta), fereastra_(fereastra) {
    // Moves are reported while the pointer is over the label, not only while dragging.
    eticheta_->setMouseTracking(true);
    eticheta_->installEventFilter(this);
}

bool TragereCaption::eventFilter(QObject* obiect, QEvent* e) {
    if (obiect != eticheta_) return false;
    switch (e->type()) {
        case QEvent::MouseButtonPress: {
            const QPointF punct = static_cast<QMouseEvent*>(e)->position();
            tragere_ = -1;
            tragereX_ = Int16Rotunjit(punct.x() * Twips);
            tragereY_ = Int16Rotunjit(punct.y() * Twips);
            return true;
        }
        case QEvent::MouseMove: {
            // The pointer's screen position at this move.
            const QPointF ecran = static_cast<QMouseEvent*>(e)->globalPosition();
            pozitieCursor_ = QPoint(static_cast<int>(std::lrint(ecran.x())), static_cast<int>(std::lrint(ecran.y())));
            if (tragere_ != -1) return false;
            MutaFereastra();
            return true;
        }
        case QEvent::MouseButtonRelease: tragere_ = 0; return true;
        default: return false;
    }
}

void TragereCaption::MutaFereastra() {
    const QPoint& cursor = pozitieCursor_;
    // The caption label always lies at the top edge of its window, so only its left is
    // taken off.
    const double stangaEticheta = eticheta_->mapTo(fereastra_, QPoint(0, 0)).x() * Twips;
    const double stanga = cursor.x() * Twips - stangaEticheta - tragereX_;
    const std::int32_t sus = cursor.y() * static_cast<std::int32_t>(Twips) - tragereY_;
    fereastra_->move(PixeliDinTwips(stanga), PixeliDinTwips(sus));
}
