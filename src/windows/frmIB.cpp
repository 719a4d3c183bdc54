#include "windows/frmIB.h"

#include <QKeyEvent>
#include <QLabel>

#include "chrome/ButonImagine.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Controale.h"
#include "windows/frmMain.h"
#include "windows/frmSalveaza.h"
#include "windows/frmSituatie.h"

frmIB::frmIB() : CasetaModala(Ferestre::Id::frmMB) {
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

bool frmIB::RaspundeIntreruperii(bool da) {
    const Comanda comanda = ComandaConfirmare;
    if (comanda != Comanda::InchideProgramul && comanda != Comanda::InlocuiesteFisierul) return false;
    ActiveazaCelelalte();
    ComandaConfirmare = ComandaIntrerupta;
    ComandaIntrerupta = Comanda::Niciuna;
    Ferestre::Inchide(IdFereastra);
    if (comanda == Comanda::InchideProgramul) {
        if (da)
            FunctiiGenerale::InchideProgram();
        else
            RedaActivarea();
    }
    if (comanda == Comanda::InlocuiesteFisierul) {
        if (frmSalveaza* salveaza = Ferestre::DacaExista<frmSalveaza>()) salveaza->RaspunsInlocuire(da);
    }
    return true;
}

void frmIB::imgDa_Click() {
    using namespace FunctiiGenerale;
    if (RaspundeIntreruperii(true)) return;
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
    if (ComandaConfirmare == Comanda::SituatiaCaPdf) {
        ComandaConfirmare = Comanda::Niciuna;
        Ferestre::Inchide(IdFereastra);
        RedaActivarea();
        if (frmSituatie* situatie = Ferestre::DacaExista<frmSituatie>()) situatie->SalveazaPdf();
    }
}

void frmIB::imgNu_Click() {
    using namespace FunctiiGenerale;
    if (RaspundeIntreruperii(false)) return;
    ActiveazaCelelalte();
    if (ComandaConfirmare == Comanda::Salvare) IncepeFisaNoua();
    Ferestre::Inchide(IdFereastra);
    RedaActivarea();
    // The unfinished sheet stays in the register as it is; a new sheet starts as usual.
    if (ComandaConfirmare == Comanda::ContinuaFisa) {
        ComandaConfirmare = Comanda::Niciuna;
        ArataDatePersoana();
    }
    if (ComandaConfirmare == Comanda::SituatiaCaPdf) ComandaConfirmare = Comanda::Niciuna;
}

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
