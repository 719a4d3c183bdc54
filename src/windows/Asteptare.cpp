/*
 * Counts outstanding requests. Incepe shows the wait cursor and label only for the first one,
 * Termina hides them only when the count returns to zero, and Termina at zero is ignored.
 */
#include "windows/Asteptare.h"

#include <QLabel>
#include <QWidget>

Asteptare::Asteptare(QWidget* fereastra, QLabel* eticheta)
    : QObject(fereastra), fereastra_(fereastra), eticheta_(eticheta) {
    eticheta_->setText(QStringLiteral("Se incarca..."));
    eticheta_->hide();
}

void Asteptare::Incepe() {
    if (cereri_++ > 0) return;
    fereastra_->setCursor(Qt::WaitCursor);
    eticheta_->show();
}

void Asteptare::Termina() {
    if (cereri_ == 0 || --cereri_ > 0) return;
    fereastra_->unsetCursor();
    eticheta_->hide();
}
