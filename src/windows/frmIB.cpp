#include "windows/frmIB.h"

#include <QKeyEvent>

#include "chrome/ButonImagine.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmMain.h"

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
    if (ComandaConfirmare == Comanda::PentruAModifica) {
        Ferestre::Inchide(Ferestre::Id::frmDate);
        frmMain& principala = Ferestre::Instanta<frmMain>();
        principala.show();
        principala.activateWindow();
        Ferestre::Inchide(IdFereastra);
    }
    if (ComandaConfirmare == Comanda::Salvare) {
        if (!VerificaCompletare()) return;
        DeschideSalvarea();
        ComandaConfirmare = Comanda::NouaFisaDupaSalvare;
        Ferestre::Inchide(IdFereastra);
    }
    if (ComandaConfirmare == Comanda::SigurNouaFisa) {
        SeteazaMesaj(QStringLiteral("Doriti sa salvati fisa curenta?"));
        ComandaConfirmare = Comanda::Salvare;
        DezactiveazaCelelalte();
    }
    if (ComandaConfirmare == Comanda::ContinuaFisa || ComandaConfirmare == Comanda::StergeEvaluarea) {
        const Comanda comanda = ComandaConfirmare;
        ComandaConfirmare = Comanda::Niciuna;
        Ferestre::Inchide(IdFereastra);
        if (comanda == Comanda::ContinuaFisa)
            ContinuaFisaNeterminata(EvaluareAleasa);
        else
            StergeEvaluareaAleasa(EvaluareAleasa);
    }
}

void frmIB::imgNu_Click() {
    using namespace FunctiiGenerale;
    ActiveazaCelelalte();
    if (ComandaConfirmare == Comanda::Salvare) IncepeFisaNoua();
    Ferestre::Inchide(IdFereastra);
    // The unfinished sheet stays in the register as it is; a new sheet starts as usual.
    if (ComandaConfirmare == Comanda::ContinuaFisa) {
        ComandaConfirmare = Comanda::Niciuna;
        ArataDatePersoana();
    }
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
