/*
 * Catches any exception that escapes an event handler in notify and turns it into a Descriere
 * through Descrie. It then reports it with the RaportEroare texts, on standard error and, when the
 * platform shows windows and a session exists, in the session's frmMB box. Finally it asks the
 * event loop to exit. The first error's status is kept in codIesire_. The session is owned here,
 * and its windows are closed and their deferred deletions delivered before it is freed or
 * replaced.
 */
#include "windows/Aplicatie.h"

#include <cstdio>

#include <QEventLoop>
#include <QFont>
#include <QIcon>
#include <QStringList>

#include "core/Erori.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Sesiune.h"
#include "windows/frmMB.h"
#include "windows/frmSplash.h"

namespace RaportEroare {

// The lines are joined with newlines: the number and name, the detail only when it is not empty,
// the stop offset only when it is not negative (Descrie gives -1 where there is none), then the
// closing line. An error with no detail and offset -1 gives two lines.
QString Text(int numar, const std::string& nume, const std::string& detalii, long long offset) {
    QStringList randuri;
    randuri << QStringLiteral("Eroare de rulare %1: %2").arg(numar).arg(QString::fromStdString(nume));
    if (!detalii.empty()) randuri << QString::fromStdString(detalii);
    if (offset >= 0) randuri << QStringLiteral("Citirea s-a oprit la octetul %1.").arg(offset);
    randuri << QStringLiteral("Programul se inchide.");
    return randuri.join(QLatin1Char('\n'));
}

QString Titlu(bool grila) {
    return grila ? QStringLiteral("Grila de evaluare (resa.dat) lipseste sau este deteriorata. Reinstalati programul.")
                 : QStringLiteral("A aparut o eroare neasteptata.");
}

// An exit status must fit 0..255, and 0 means success, so 0 (the internal errors), negatives and
// anything above 255 become 1. For example, 61 stays 61 and 300 becomes 1.
int Cod(int numar) { return numar > 0 && numar < 256 ? numar : 1; }

}  // namespace RaportEroare

namespace {

// Nobody can answer a message box on a platform that shows nothing.
bool SeVedeFerestrele() {
    const QString platforma = QGuiApplication::platformName();
    return platforma != QLatin1String("offscreen") && platforma != QLatin1String("minimal");
}

struct Descriere {
    int numar;
    std::string nume;
    std::string detalii;
    long long offset;
    bool grila = false;
};

// Rethrows to learn the type. EroareGrila is tried before EroareRulare so that it gets grila true.
// bad_alloc gets number 7, and any other exception gets number 0 and offset -1.
Descriere Descrie(std::exception_ptr eroare) {
    try {
        std::rethrow_exception(eroare);
    } catch (const EroareGrila& e) {
        return {e.Numar(), e.Nume(), e.Detalii(), static_cast<long long>(e.Offset()), true};
    } catch (const EroareRulare& e) {
        return {e.Numar(), e.Nume(), e.Detalii(), static_cast<long long>(e.Offset())};
    } catch (const std::bad_alloc&) {
        return {7, Erori::NumeEroare(7), {}, -1};
    } catch (const std::exception& e) {
        return {0, "Internal error", e.what(), -1};
    } catch (...) {
        return {0, "Internal error", {}, -1};
    }
}

// The report in the program's own message box, alone on the screen (whatever window was
// half way through its start is hidden); returns when the user has closed it.
void AfiseazaRaport(Sesiune& s, const QString& text) {
    // Every other top-level window is hidden, so the box is alone on screen.
    frmMB& caseta = Ferestre::Instanta<frmMB>(s);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != &caseta) w->hide();
    caseta.SeteazaCaption(QStringLiteral("Eroare"));
    caseta.SeteazaMesaj(text);
    caseta.CentreazaPeEcran();
    // The local loop quits when the box is destroyed, which keeps this call waiting until the user
    // closes it while events still run.
    QEventLoop bucla;
    QObject::connect(&caseta, &QObject::destroyed, &bucla, &QEventLoop::quit);
    caseta.show();
    caseta.raise();
    caseta.activateWindow();
    bucla.exec();
}

}  // namespace

Aplicatie::Aplicatie(int& argc, char** argv) : QApplication(argc, argv), sesiune_(std::make_unique<Sesiune>()) {
    setApplicationName(QStringLiteral("talvenor"));
    setApplicationDisplayName(QStringLiteral("Talvenor"));
    setWindowIcon(QIcon(QStringLiteral(":/talvenor.png")));
    // fontconfig has no metric stand-in for MS Sans Serif and falls back to a much wider
    // face; the Arial-compatible one keeps the person data labels within their places.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
}

Aplicatie::~Aplicatie() { InchideSesiunea(); }

// The windows first: each holds the session it was made with.
void Aplicatie::InchideSesiunea() {
    // Makes a second call, such as the destructor after an earlier close, do nothing.
    if (!sesiune_) return;
    FunctiiGenerale::InchideProgram(*sesiune_);
    // Delivers the deleteLater requests the closing posted, so the windows are gone before the
    // session they were made with is freed.
    sendPostedEvents(nullptr, QEvent::DeferredDelete);
    sesiune_.reset();
}

Sesiune& Aplicatie::SesiuneNoua() {
    InchideSesiunea();
    sesiune_ = std::make_unique<Sesiune>();
    return *sesiune_;
}

bool Aplicatie::notify(QObject* receptor, QEvent* e) {
    try {
        // Any exception from a handler stops here, so none unwinds through Qt's event loop, and
        // the event counts as not handled.
        return QApplication::notify(receptor, e);
    } catch (...) {
        TerminaCuEroare(std::current_exception());
        return false;
    }
}

int Aplicatie::TerminaCuEroare(std::exception_ptr eroare) {
    const Descriere d = Descrie(eroare);
    const QString titlu = RaportEroare::Titlu(d.grila);
    const QString text = RaportEroare::Text(d.numar, d.nume, d.detalii, d.offset);
    std::fprintf(stderr, "talvenor: %s %s\n", qPrintable(titlu),
                 qPrintable(QString(text).replace(QLatin1Char('\n'), QStringLiteral("; "))));
    std::fflush(stderr);
    const int cod = RaportEroare::Cod(d.numar);
    // Only the first error sets the status. A later one, for example raised while the report is on
    // screen, keeps it.
    if (codIesire_ == 0) codIesire_ = cod;
    // A second error raised inside the report box's own loop is written to standard error and ends
    // the loop, but opens no second box.
    if (!raportInCurs_ && SeVedeFerestrele() && sesiune_) {
        raportInCurs_ = true;
        AfiseazaRaport(*sesiune_, titlu + QStringLiteral("\n\n") + text);
        raportInCurs_ = false;
    }
    QCoreApplication::exit(codIesire_);
    return codIesire_;
}
