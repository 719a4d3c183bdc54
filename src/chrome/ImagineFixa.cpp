/*
 * A QLabel that paints its own pixmap, so the picture is drawn the same whether enabled or not.
 * Without a pixmap it falls back to QLabel's painting.
 */
#include "chrome/ImagineFixa.h"

#include <QPainter>

ImagineFixa::ImagineFixa(QWidget* parinte) : QLabel(parinte) { setAlignment(Qt::AlignLeft | Qt::AlignTop); }

ImagineFixa::ImagineFixa(const QPixmap& imagine, QWidget* parinte) : ImagineFixa(parinte) {
    setPixmap(imagine);
    resize(imagine.size());
}

void ImagineFixa::paintEvent(QPaintEvent* e) {
    const QPixmap imagine = pixmap();
    if (imagine.isNull()) {
        QLabel::paintEvent(e);
        return;
    }
    QPainter p(this);
    if (hasScaledContents()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), imagine);
    } else {
        // Drawn at its own size from the top-left corner.
        p.drawPixmap(0, 0, imagine);
    }
}
