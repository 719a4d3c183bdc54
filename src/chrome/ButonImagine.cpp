#include "chrome/ButonImagine.h"

#include <QHideEvent>
#include <QMouseEvent>

#include "chrome/Infatisare.h"

namespace {
constexpr int Eliberat = 1;
constexpr int Apasat = 2;
}  // namespace

ButonImagine::ButonImagine(const QString& cheie, QWidget* parinte) : ImagineFixa(parinte), cheie_(cheie) {
    ArataImaginea(Eliberat);
    resize(pixmap().size());
}

ButonImagine::ButonImagine(const QString& cheie, QWidget* parinte, const QRect& twips) : ButonImagine(cheie, parinte) {
    setGeometry(Infatisare::DinTwips(twips.x(), twips.y(), twips.width(), twips.height()));
}

void ButonImagine::ArataImaginea(int stare) {
    cheieAfisata_ = cheie_ + QString::number(stare);
    setPixmap(Infatisare::Imagine(Infatisare::ListaImagini::Data1, cheieAfisata_));
}

void ButonImagine::mousePressEvent(QMouseEvent* e) {
    apasat_ = true;
    ArataImaginea(Apasat);
    e->accept();
}

void ButonImagine::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (!apasat_) return;
    apasat_ = false;
    ArataImaginea(Eliberat);
    // Only the left button clicks, and only when it is let go over the button.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void ButonImagine::hideEvent(QHideEvent* e) {
    // A button hidden while held would otherwise come back pressed.
    if (apasat_) {
        apasat_ = false;
        ArataImaginea(Eliberat);
    }
    ImagineFixa::hideEvent(e);
}
