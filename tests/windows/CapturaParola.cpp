// Screenshots of the register's password window in both modes, for looking at it under a
// real X server:
//   xvfb-run -a -s "-screen 0 1024x768x24" talvenor_captura_parola <folder>
// Not a test.
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "SesiuneaTestului.h"
#include "windows/Aplicatie.h"
#include "windows/Ferestre.h"
#include "windows/frmParola.h"

namespace {

// Reason text handed to the window on both requests, so both the creation and the opening
// screenshots show it.
const QString Motiv =
    QStringLiteral("Nu s-a gasit un portofel de chei al desktopului; registrul este protejat cu o parola.");

// Waits 400 ms so the window has time to paint, then grabs the whole screen (window id 0) and
// saves it as folder/nume.png.
void Captura(const QString& folder, const QString& nume) {
    QTest::qWait(400);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + nume + QStringLiteral(".png"));
}

// Closes any password window still open and waits 100 ms before asking again, so each mode is
// asked on a window taken anew from Ferestre; the answer defaults to an empty callback.
frmParola& Cere(frmParola::Mod mod, frmParola::Raspuns raspuns = {}) {
    Ferestre::Inchide(Sesiunea(), frmParola::IdFereastra);
    QTest::qWait(100);
    frmParola& f = Ferestre::Instanta<frmParola>(Sesiunea());
    f.Cere(mod, Motiv, std::move(raspuns));
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    // Keeps the application from quitting when Cere closes what may be its only window.
    aplicatie.setQuitOnLastWindowClosed(false);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();

    frmParola& creare = Cere(frmParola::Mod::Creare);
    QTest::keyClicks(creare.txtParola, QStringLiteral("parola-noua"));
    Captura(folder, QStringLiteral("parola-creare"));
    // The repeat differs from the first entry by its last letter, so pressing Return shows the
    // mismatch.
    QTest::keyClicks(creare.txtRepeta, QStringLiteral("parola-nou"));
    QTest::keyClick(creare.txtRepeta, Qt::Key_Return);
    Captura(folder, QStringLiteral("parola-creare-nepotrivita"));

    // Any password typed is answered as wrong, so the window stays open with its wrong-password
    // state for the capture.
    frmParola& deschidere = Cere(frmParola::Mod::Deschidere, [](std::optional<QString> parola) {
        if (parola) Ferestre::Instanta<frmParola>(Sesiunea()).ParolaGresita();
    });
    Captura(folder, QStringLiteral("parola-deschidere"));
    QTest::keyClicks(deschidere.txtParola, QStringLiteral("gresita"));
    QTest::keyClick(deschidere.txtParola, Qt::Key_Return);
    Captura(folder, QStringLiteral("parola-deschidere-gresita"));
    return 0;
}
