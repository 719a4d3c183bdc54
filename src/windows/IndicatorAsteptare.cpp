/*
 * Counts requests in flight. The first Incepe sets the wait cursor and shows the label, and the
 * matching last Termina undoes both.
 */
#include "windows/IndicatorAsteptare.h"

#include <QLabel>
#include <QWidget>

IndicatorAsteptare::IndicatorAsteptare(QWidget& fereastra, QLabel& eticheta)
    : fereastra_(fereastra), eticheta_(eticheta) {
    eticheta_.setText(QStringLiteral("Se incarca..."));
    eticheta_.hide();
}

void IndicatorAsteptare::Incepe() {
    if (cereri_++ > 0) return;
    fereastra_.setCursor(Qt::WaitCursor);
    eticheta_.show();
}

void IndicatorAsteptare::Termina() {
    // A Termina with no request out is ignored, so the count never goes below zero.
    if (cereri_ == 0 || --cereri_ > 0) return;
    fereastra_.unsetCursor();
    eticheta_.hide();
}
