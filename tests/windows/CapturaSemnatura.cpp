// Screenshots of signing in the windows, for looking at them under a real X server: the
// signing key's passphrase window (making the key, then opening it), the register window with
// the marks of signed, corrected and forged assessments and a mark's tooltip, and the reason
// of a correction:
//   XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
//     xvfb-run -a -s "-screen 0 1024x768x24" talvenor_captura_semnatura <folder>
// (one command line). Uses the resa.dat beside the executable. Not a test.
#include <QDir>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QToolTip>

#include <cstdio>
#include <string>
#include <vector>

#include "SesiuneaTestului.h"
#include "registru/local/CheieEvaluator.h"
#include "registru/local/Registru.h"
#include "windows/Aplicatie.h"
#include "windows/FinalizareEvaluare.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/ModelEvaluari.h"
#include "windows/Sesiune.h"
#include "windows/frmMotiv.h"
#include "windows/frmParola.h"
#include "windows/frmRegistru.h"

namespace {

const std::string Parola = "parola de captura";

void Captura(const QString& folder, const QString& nume) {
    QTest::qWait(400);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + nume + QStringLiteral(".png"));
}

// Six complete assessments of as many persons.
std::vector<std::string> Umple(Registru& registru, const Fisa& model) {
    const char* const nume[] = {"Popescu", "Ionescu", "Stan", "Rusu", "Vasilescu", "Dumitrescu"};
    std::vector<std::string> iduri;
    for (const char* n : nume) {
        Fisa fisa = model;
        fisa.DatePersoana.Nume = n;
        fisa.DatePersoana.Prenume = "Ana";
        fisa.DatePersoana.Varsta = "40";
        fisa.DatePersoana.NumePrenumeComp = "Ionescu Maria";
        fisa.DatePersoana.Data = "01.03.2026";
        for (std::int16_t s = 0; s < fisa.NrSectiuni; ++s) {
            fisa.CalculeazaRezultate(s);
            fisa.MarcheazaCompletata(s, true);
        }
        iduri.push_back(registru.InregistreazaFisaCompleta(fisa, "").value_or(""));
    }
    return iduri;
}

// Signed: the first two; corrected: the third; the second's signer forged in the file.
void Semneaza(Registru& registru, const std::vector<std::string>& iduri) {
    auto cheie = CheieEvaluator::Deblocheaza(CheieEvaluator::Cale(registru.Cale()), Parola);
    if (!cheie) return;
    for (int i = 0; i < 3; ++i) registru.Finalizeaza(iduri[i], **cheie);
    registru.DeschideCorectura(iduri[2], "varsta scrisa gresit");
    registru.MarcheazaCompleta(iduri[2]);
    registru.Finalizeaza(iduri[2], **cheie);
    FalsificaSemnatarul(registru.Cale(), iduri[1]);
}

}  // namespace

int main(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    Registru* registru = PornesteCuRegistrul();
    if (!registru) return 1;
    const std::vector<std::string> iduri = Umple(*registru, Sesiunea().FisaCurenta());

    // The first signature: the key is made with the passphrase typed twice.
    FinalizareEvaluare::Porneste(Sesiunea(), iduri[3], false, [](bool) {});
    frmParola& creare = Ferestre::Instanta<frmParola>(Sesiunea());
    QTest::keyClicks(creare.txtParola, QString::fromStdString(Parola));
    Captura(folder, QStringLiteral("parola-cheii-creare"));
    creare.imgRenunta_Click();
    CheieEvaluator::Creeaza(CheieEvaluator::Cale(registru->Cale()), Parola, {1, 8192});
    Semneaza(*registru, iduri);

    FinalizareEvaluare::Porneste(Sesiunea(), iduri[3], false, [](bool) {});
    frmParola& deschidere = Ferestre::Instanta<frmParola>(Sesiunea());
    deschidere.ParolaGresita(QStringLiteral("Parola cheii de semnare nu este buna: nimic nu a fost semnat."));
    QTest::keyClicks(deschidere.txtParola, QStringLiteral("alta"));
    Captura(folder, QStringLiteral("parola-cheii-gresita"));
    deschidere.imgRenunta_Click();

    FunctiiGenerale::DeschideRegistrul(Sesiunea());
    frmRegistru& r = Ferestre::Instanta<frmRegistru>(Sesiunea());
    r.tblEvaluari->selectRow(3);
    Captura(folder, QStringLiteral("registru-marcaje"));
    for (int rand = 0; rand < r.model->rowCount(); ++rand) {
        if (r.model->index(rand, ModelEvaluari::Progres).data().toString() != QStringLiteral("corectata")) continue;
        const QRect celula = r.tblEvaluari->visualRect(r.model->index(rand, ModelEvaluari::Progres));
        const QPoint loc = r.tblEvaluari->viewport()->mapToGlobal(celula.center());
        QToolTip::showText(loc, r.model->index(rand, ModelEvaluari::Progres).data(Qt::ToolTipRole).toString(),
                           r.tblEvaluari->viewport(), celula, 60000);
    }
    Captura(folder, QStringLiteral("registru-marcaj-sfat"));
    QToolTip::hideText();
    for (int rand = 0; rand < r.model->rowCount(); ++rand) {
        if (r.model->index(rand, ModelEvaluari::Progres).data().toString() != QStringLiteral("RUPTA")) continue;
        const QRect celula = r.tblEvaluari->visualRect(r.model->index(rand, ModelEvaluari::Progres));
        QToolTip::showText(r.tblEvaluari->viewport()->mapToGlobal(celula.center()),
                           r.model->index(rand, ModelEvaluari::Progres).data(Qt::ToolTipRole).toString(),
                           r.tblEvaluari->viewport(), celula, 60000);
    }
    Captura(folder, QStringLiteral("registru-marcaj-rupt"));
    QToolTip::hideText();

    frmMotiv::CereCorectura(Sesiunea(), [](std::optional<std::string>) {});
    QTest::keyClicks(Ferestre::Instanta<frmMotiv>(Sesiunea()).txtMotiv, QStringLiteral("varsta scrisa gresit"));
    Captura(folder, QStringLiteral("motiv-corectura"));
    Ferestre::Instanta<frmMotiv>(Sesiunea()).imgRenunta_Click();
    FunctiiGenerale::InchideProgram(Sesiunea());
    Sesiunea().Registrul().Opreste();
    return 0;
}
