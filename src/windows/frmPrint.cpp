#include "windows/frmPrint.h"
#include "windows/Sesiune.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QTimer>

#include "chrome/Infatisare.h"
#include "core/Erori.h"
#include "print/ImprimantaQt.h"
#include "print/Imprimare.h"
#include "report/SalvareFisaRTF.h"
#include "windows/Controale.h"
#include "windows/FunctiiGenerale.h"
#include "windows/RegistruProgram.h"

namespace {

const QColor Fundal(128, 64, 0);
const QColor Text(255, 255, 192);

std::shared_ptr<Imprimanta> ImprimantaDeLucru(const Sesiune& s) {
    if (s.Imprimantele()) return s.Imprimantele()();
    return ImprimantaQt::Implicita();
}

QLabel* EtichetaStare(QWidget* parinte, const QString& text, const QRect& twips, double puncte) {
    QLabel* l = Controale::Eticheta(parinte, text, twips, Infatisare::Font(QStringLiteral("Arial"), puncte, true), Text,
                                    Qt::AlignHCenter | Qt::AlignTop);
    Controale::FaOpaca(l, Fundal);
    return l;
}

void Centreaza(QWidget* w) {
    const QScreen* ecran = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    QRect cadru(QPoint(0, 0), w->size());
    cadru.moveCenter(ecran->availableGeometry().center());
    w->move(cadru.topLeft());
}

// The sheet's bytes (those a save would write) go straight into the rich-text control, then
// every page to the printer; throws EroareImprimare with the cause of a failure. No file is
// written: a file would leave the person's data on disk and follow whatever link is there.
void IncarcaTipareste(const Fisa& fisa, frmPrint& f, Imprimanta& imprimanta) {
    QString motiv;
    if (!f.rtfPrint.IncarcaRTF(SalvareFisaRTF::OctetiFisa(fisa, FunctiiGenerale::SeparatorZecimal()), &motiv))
        throw EroareImprimare(motiv.toStdString());
    imprimanta.TitluLucrare(FunctiiGenerale::TitluFisa(fisa));
    Imprimare::TiparesteRTF(imprimanta, f.rtfPrint, Imprimare::MargineStanga, Imprimare::MargineSus,
                            Imprimare::MargineDreapta, Imprimare::MargineJos,
                            Imprimare::SubsolDinText(f.rtfPrint.Text()));
}

}  // namespace

frmPrint::frmPrint(Sesiune& sesiune) : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), sesiune_(sesiune) {
    setAttribute(Qt::WA_DeleteOnClose, true);
    setAttribute(Qt::WA_QuitOnClose, true);
    // A status window takes no input: the keyboard stays where the print was started.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    setWindowTitle(QStringLiteral("Se tipareste fisa"));
    setFixedSize(Infatisare::Px(2460), Infatisare::Px(645));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Fundal);
    setPalette(paleta);
    setAutoFillBackground(true);
    setEnabled(false);

    lblImprimanta = EtichetaStare(this, QStringLiteral("Se tipareste..."), QRect(15, 405, 2445, 240), 8.25);
    lblCaption = EtichetaStare(this, QStringLiteral("Se tipareste..."), QRect(45, 45, 2445, 375), 15.75);

    tmrWait10secs = new QTimer(this);
    tmrWait10secs->setInterval(IntervalTimer);
    connect(tmrWait10secs, &QTimer::timeout, this, &frmPrint::tmrWait10secs_Timer);
    tmrWait10secs->start();
    Centreaza(this);
}

void frmPrint::Form_Activate() {
    // Enabling a timer that already runs leaves it running as it was.
    if (!tmrWait10secs->isActive()) tmrWait10secs->start();
}

void frmPrint::tmrWait10secs_Timer() {
    tmrWait10secs->stop();
    const bool activa = isActiveWindow();
    Ferestre::Inchide(sesiune_, IdFereastra);
    // Where the window system made the status window the active one, the main window
    // takes the keyboard back (without a window manager nothing else would).
    QWidget* principala = Ferestre::Deschisa(sesiune_, Ferestre::Id::frmMain);
    if (activa && principala && principala->isVisible()) principala->activateWindow();
}

bool frmPrint::event(QEvent* e) {
    const bool rezultat = QWidget::event(e);
    if (e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) Form_Activate();
    return rezultat;
}

void TiparesteFisa(Sesiune& s) {
    frmPrint& f = Ferestre::Instanta<frmPrint>(s);
    std::shared_ptr<Imprimanta> imprimanta;
    QString eroare;
    try {
        imprimanta = ImprimantaDeLucru(s);
    } catch (const EroareImprimare& e) {
        eroare = QString::fromStdString(e.what());
    }
    f.lblImprimanta->setText(imprimanta ? imprimanta->NumeDispozitiv() : QString());
    f.show();
    f.repaint();
    if (imprimanta) {
        try {
            IncarcaTipareste(s.FisaCurenta(), f, *imprimanta);
            s.Jurnalul().FisaTiparita(imprimanta->NumeDispozitiv());
            return;
        } catch (const EroareImprimare& e) {
            eroare = QString::fromStdString(e.what());
        }
    }
    FunctiiGenerale::AfiseazaMesaj(s, QStringLiteral("Eroare"), eroare);
}
