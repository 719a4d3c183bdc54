#include "windows/frmIB.h"

#include <QKeyEvent>

#include "chrome/ButonImagine.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmMain.h"

namespace {

constexpr const char* PentruAModifica = "afiseaza frmDate pentru a modifica";
constexpr const char* Salvare = "afiseaza frmSave";
constexpr const char* SigurNouaFisa = "afiseaza Sigur o noua fisa?";
constexpr const char* NouaFisaDupaSalvare = "afiseaza frmDate pentru o noua fisa";

}  // namespace

frmIB::frmIB() : CasetaModala(Ferestre::Id::frmMB) {
    imgDa = new ButonImagine(QStringLiteral("btnda"), this, QRect(3510, 255, 885, 705));
    imgNu = new ButonImagine(QStringLiteral("btnnu"), this, QRect(3525, 945, 885, 705));
    connect(imgDa, &ButonImagine::clicked, this, &frmIB::imgDa_Click);
    connect(imgNu, &ButonImagine::clicked, this, &frmIB::imgNu_Click);
}

void frmIB::imgDa_Click() {
    using namespace FunctiiGenerale;
    ActiveazaCelelalte();
    // Three tests in a row, each seeing the pending action as the one before left it.
    if (ComandaConfirmare == PentruAModifica) {
        Ferestre::Inchide(Ferestre::Id::frmDate);
        frmMain& principala = Ferestre::Instanta<frmMain>();
        principala.show();
        principala.activateWindow();
        Ferestre::Inchide(IdFereastra);
    }
    if (ComandaConfirmare == Salvare) {
        if (!VerificaCompletare()) return;
        DeschideSalvarea();
        ComandaConfirmare = NouaFisaDupaSalvare;
        Ferestre::Inchide(IdFereastra);
    }
    if (ComandaConfirmare == SigurNouaFisa) {
        SeteazaMesaj(QStringLiteral("Doriti sa salvati fisa curenta?"));
        ComandaConfirmare = Salvare;
        DezactiveazaCelelalte();
    }
}

void frmIB::imgNu_Click() {
    using namespace FunctiiGenerale;
    ActiveazaCelelalte();
    if (ComandaConfirmare == Salvare) IncepeFisaNoua();
    Ferestre::Inchide(IdFereastra);
}

void frmIB::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_D:
        case Qt::Key_Y:
            e->accept();
            imgDa_Click();
            break;
        case Qt::Key_N:
            e->accept();
            imgNu_Click();
            break;
        default: CasetaModala::keyPressEvent(e);
    }
}
