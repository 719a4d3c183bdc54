#include "windows/frmIB.h"

#include <QKeyEvent>
#include <QLabel>

#include "chrome/ButonImagine.h"
#include "windows/Controale.h"
#include "windows/Sesiune.h"

frmIB::frmIB(Sesiune& sesiune) : CasetaModala(sesiune, Ferestre::Id::frmMB) {
    imgDa = new ButonImagine(QStringLiteral("btnda"), this, QRect(3510, 255, 885, 705));
    imgNu = new ButonImagine(QStringLiteral("btnnu"), this, QRect(3525, 945, 885, 705));
    connect(imgDa, &ButonImagine::clicked, this, &frmIB::imgDa_Click);
    connect(imgNu, &ButonImagine::clicked, this, &frmIB::imgNu_Click);
    // The buttons are pictures: their keys are written under them.
    lblTaste =
        Controale::Eticheta(this, QStringLiteral("Da: Enter, D\nNu: Esc, N"), QRect(3330, 1695, 1260, 420),
                            Infatisare::Font(QStringLiteral("Arial"), 7.5, true), QColor(0, 0, 192), Qt::AlignHCenter);
    setWindowTitle(QStringLiteral("Intrebare"));
    SeteazaTaste(
        {{QStringLiteral("Enter, D, Y"), QStringLiteral("Da")}, {QStringLiteral("Escape, N"), QStringLiteral("Nu")}});
}

// The other windows are enabled again first, then the question's own steps run. With no
// question pending, yes does nothing more and no closes the box.
void frmIB::Raspunde(bool da) {
    ActiveazaCelelalte();
    IntrebariDaNu& intrebari = sesiune_.Intrebarile();
    if (intrebari.Curenta()) return intrebari.Raspunde(da);
    if (da) return;
    Ferestre::Inchide(sesiune_, IdFereastra);
    RedaActivarea();
}

void frmIB::imgDa_Click() { Raspunde(true); }

void frmIB::imgNu_Click() { Raspunde(false); }

void frmIB::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_D:
        case Qt::Key_Y:
            e->accept();
            imgDa_Click();
            break;
        case Qt::Key_Escape:
        case Qt::Key_N:
            e->accept();
            imgNu_Click();
            break;
        default: CasetaModala::keyPressEvent(e);
    }
}
