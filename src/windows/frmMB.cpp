/*
 * Shows a message box whose only control is a close picture button; a click, or Enter, Return or
 * Escape, closes it through Ferestre.
 */
#include "windows/frmMB.h"

#include <QKeyEvent>

#include "chrome/ButonImagine.h"

frmMB::frmMB(Sesiune& sesiune) : CasetaModala(sesiune, Ferestre::Id::frmIB) {
    imgX = new ButonImagine(QStringLiteral("btnx"), this, QRect(3615, 285, 735, 720));
    connect(imgX, &ButonImagine::clicked, this, &frmMB::imgX_Click);
    setWindowTitle(QStringLiteral("Mesaj"));
    SeteazaTaste({{QStringLiteral("Enter, Escape"), QStringLiteral("inchide mesajul")}});
}

void frmMB::imgX_Click() {
    // Other windows are enabled again before this box closes; activation is handed back after it
    // closes.
    ActiveazaCelelalte();
    Ferestre::Inchide(sesiune_, IdFereastra);
    RedaActivarea();
}

void frmMB::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            e->accept();
            imgX_Click();
            break;
        default: CasetaModala::keyPressEvent(e);
    }
}
