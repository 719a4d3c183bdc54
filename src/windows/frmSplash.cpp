#include "windows/frmSplash.h"
#include "windows/Sesiune.h"

#include <string>
#include <vector>

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>

#include "core/DateProgram.h"
#include "core/Erori.h"
#include "core/FisierDate.h"
#include "windows/Controale.h"
#include "windows/FunctiiGenerale.h"
#include "windows/RegistruProgram.h"
#include "windows/frmDate.h"
#include "windows/frmMain.h"

namespace {

constexpr const char* NumeFisierGrila = "resa.dat";

QFont Titlu() { return Infatisare::Font(QStringLiteral("Arial"), 15.75, true); }

}  // namespace

frmSplash::frmSplash(Sesiune& sesiune)
    : FereastraSkin(7380, 4320, Infatisare::ListaImagini::Data2, QStringLiteral("frmsplash")),
      sesiune_(sesiune),
      registru_(sesiune.Registrul()) {
    setWindowTitle(QStringLiteral("Talvenor"));
    setFocusPolicy(Qt::StrongFocus);
    CreeazaControale();
    CentreazaPeEcran();

    // Load steps: the version, then the outline and the background.
    lblVersion->setText(QStringLiteral("Versiunea ") + QString::fromLatin1(DateProgram::Versiune()));
    Controale::CresteDupaText(lblVersion, QRect(5790, 2865, 1275, 285));
    AplicaChrome();

    tmrWait = new QTimer(this);
    tmrWait->setInterval(IntervalMs);
    connect(tmrWait, &QTimer::timeout, this, &frmSplash::tmrWait_Timer);
    tmrWait->start();
}

void frmSplash::CreeazaControale() {
    const QColor negru(0, 0, 0);
    const Qt::Alignment centru = Qt::AlignHCenter;
    lblProductName0 =
        Controale::Eticheta(this, QStringLiteral("TALVENOR"), QRect(465, 540, 6330, 375), Titlu(), negru, centru);
    Label1 = Controale::Eticheta(this, QStringLiteral("Grila de evaluare a integrarii"), QRect(480, 870, 6330, 375),
                                 Titlu(), negru, centru);
    lblProductName1 = Controale::Eticheta(this, QStringLiteral("sociale a persoanelor adulte"),
                                          QRect(510, 1200, 6330, 435), Titlu(), negru, centru);
    lblProductName2 =
        Controale::Eticheta(this, QStringLiteral("cu handicap"), QRect(2565, 1980, 2025, 435), Titlu(), negru, centru);
    lblVersion = Controale::Eticheta(this, QString(), QRect(5790, 2865, 1275, 285),
                                     Infatisare::Font(QStringLiteral("Arial"), 12, true), negru, Qt::AlignRight);
    lblCredit = Controale::Eticheta(this,
                                    QStringLiteral("Instrument de lucru pentru evaluatorii "
                                                   "din serviciile sociale"),
                                    QRect(735, 3375, 6405, 405), Infatisare::Font(QStringLiteral("Arial"), 8.25, false),
                                    negru, Qt::AlignRight);
    imgLogo = Controale::Imagine(this, QRect(210, 3030, 915, 795),
                                 Infatisare::Imagine(Infatisare::ListaImagini::Data2, QStringLiteral("logo")));
}

void frmSplash::tmrWait_Timer() {
    if (!sesiune_.PornireInAsteptare()) return;
    sesiune_.SeteazaPornireInAsteptare(false);

    // The grid first: a program that cannot use it ends before the register asks anything.
    // The register may ask for its password or for sealing: the start goes on when the
    // opening is over.
    CitesteGrila();
    QPointer<frmSplash> eu(this);
    registru_.Porneste(sesiune_.Cheile(), sesiune_.Interlocutorul(), [eu] {
        if (eu) eu->DupaRegistru();
    });
}

// With an unfinished sheet in the register the offer to continue it comes first; otherwise the
// person data window opens as soon as the grid is read, as always.
void frmSplash::DupaRegistru() {
    using namespace FunctiiGenerale;
    sesiune_.Jurnalul().SeteazaGrila(grila_, caleGrila_);
    sesiune_.FisaCurenta().IncarcaGrila(std::move(grila_));
    const bool neterminata = sesiune_.Jurnalul().CautaFisaNeterminata().has_value();
    if (!neterminata) ArataDatePersoana(sesiune_);
    AfiseazaSectiuni(sesiune_);
    Ferestre::Inchide(sesiune_, IdFereastra);
    if (neterminata) IncepePrimaFisa(sesiune_);
}

// Reads the grid (beside the program, else where the installed program keeps it) and refuses one the main window
// cannot list or that has nothing to fill in. A failure carries the file's path, so the report names the file, the
// error and where reading stopped; a missing file names every place it was looked for.
void frmSplash::CitesteGrila() {
    const std::vector<std::string> locuri = DateProgram::Locuri(sesiune_.CaleAplicatie(), NumeFisierGrila);
    const std::string cale = DateProgram::Cauta(locuri);
    TipulGrila grila;
    try {
        FisierDate::CitesteIntrebari(cale, grila);
    } catch (const EroareRulare& e) {
        std::string detalii = "Fisierul " + cale;
        if (!e.Detalii().empty() && e.Detalii() != cale) detalii += ": " + e.Detalii();
        if (e.Numar() == Erori::FisierNegasit)
            for (const std::string& loc : locuri)
                if (loc != cale) detalii += " (cautat si la " + loc + ")";
        throw EroareGrila(e.Numar(), detalii, e.Offset());
    }
    // A grid without sections would open an empty main window and save an empty sheet.
    if (grila.NrSectiuni <= 0)
        throw EroareGrila(Erori::SfarsitDeFisier, "Fisierul " + cale + " nu contine nicio sectiune");
    if (grila.NrSectiuni > NrRanduriSectiuni) {
        throw EroareGrila(Erori::IndiceInAfaraLimitelor,
                          "Fisierul " + cale + " are " + std::to_string(grila.NrSectiuni) +
                              " sectiuni; fereastra principala are cel mult " + std::to_string(NrRanduriSectiuni) +
                              " randuri de sectiuni");
    }
    grila_ = std::move(grila);
    caleGrila_ = cale;
}

void frmSplash::keyPressEvent(QKeyEvent* e) {
    // A key before the first tick does the start-up work at once instead of waiting.
    e->accept();
    if (sesiune_.PornireInAsteptare())
        tmrWait_Timer();
    else
        Ferestre::Inchide(sesiune_, IdFereastra);
}
