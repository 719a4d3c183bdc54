// fisa_intrerupta MOD: the program's windows driven as a user would, for the test that
// kills the program in the middle of a sheet (TestFisaIntrerupta.cpp). The register and
// the settings live where XDG_DATA_HOME and XDG_CONFIG_HOME point; the grid is the one
// beside the executable.
//   completeaza  fills in the person data, completes the first section, answers two
//                questions of the second, prints "GATA" and waits to be killed
//   continua     starts again, prints the yes/no box's question, answers Da and prints the
//                sheet it got back: person, answers of the first two sections, completion
#include <iostream>
#include <string>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "windows/Aplicatie.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/RegistruProgram.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMain.h"
#include "windows/frmSplash.h"
#include "windows/frmTest.h"
#include "windows/CasetaModala.h"
#include "chrome/ButonImagine.h"

namespace {

void Proceseaza() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void Apasa(ButonImagine* buton) {
    QTest::mouseClick(buton, Qt::LeftButton);
    Proceseaza();
}

// Both runs find the same key in the test's keyring.
void Porneste() {
    Sesiunea().SeteazaSursaChei(std::make_unique<CheiDeTest>());
    FunctiiGenerale::Main(Sesiunea());
    Proceseaza();
    Ferestre::Instanta<frmSplash>(Sesiunea()).tmrWait_Timer();
    Proceseaza();
}

void AlegeSiInainte(int varianta) {
    frmTest& t = Ferestre::Instanta<frmTest>(Sesiunea());
    QTest::mouseClick(t.optVariante[varianta], Qt::LeftButton);
    Apasa(t.imgNext);
}

int Completeaza() {
    Porneste();
    frmDate& d = Ferestre::Instanta<frmDate>(Sesiunea());
    d.txtNume->setText(QStringLiteral("Popescu"));
    d.txtPrenume->setText(QStringLiteral("Ion"));
    d.txtVarsta->setText(QStringLiteral("45"));
    d.txtAdresa->setPlainText(QStringLiteral("Str. Lunga 1"));
    d.txtTipHandicap->setPlainText(QStringLiteral("locomotor"));
    d.txtNumePrenumeComp->setText(QStringLiteral("Ionescu Maria"));
    d.txtFuncLocMunca->setText(QStringLiteral("asistent social"));
    d.txtData->setText(QStringLiteral("13.12.2026"));
    Apasa(d.imgOK);
    frmMain& m = Ferestre::Instanta<frmMain>(Sesiunea());
    Apasa(m.imgTest[0]);
    const int n = Sesiunea().FisaCurenta().Sectiuni[0].NrIntrebari;
    for (int i = 0; i < n; ++i) AlegeSiInainte(1);
    Apasa(Ferestre::Instanta<frmTest>(Sesiunea()).imgNext);  // past the results: back to the main window
    Apasa(m.imgTest[1]);
    AlegeSiInainte(2);
    AlegeSiInainte(1);
    std::cout << "GATA" << std::endl;
    for (;;) QTest::qWait(1000);
}

int Continua() {
    Porneste();
    const frmIB* ib = Ferestre::DacaExista<frmIB>(Sesiunea());
    if (!ib || !ib->isVisible()) {
        std::cout << "fara intrebare\n";
        return 1;
    }
    std::cout << "intrebare: " << ib->Mesaj().toStdString() << "\n";
    Apasa(ib->imgDa);
    const Fisa& fisa = Sesiunea().FisaCurenta();
    std::cout << "persoana: " << fisa.DatePersoana.Nume << " " << fisa.DatePersoana.Prenume << " "
              << fisa.DatePersoana.Varsta << "\n";
    for (int s = 0; s < 2; ++s) {
        std::cout << "sectiunea " << s << ":";
        for (int i = 0; i < fisa.Sectiuni[s].NrIntrebari; ++i)
            std::cout << " " << fisa.Sectiuni[s].Intrebari[i].VariantaAleasa;
        std::cout << (fisa.EsteCompletata(static_cast<std::int16_t>(s)) ? " completata" : " necompletata") << "\n";
    }
    const frmMain* m = Ferestre::DacaExista<frmMain>(Sesiunea());
    std::cout << "fereastra principala: " << (m && m->isVisible() ? "vizibila" : "ascunsa") << "\n";
    if (m) std::cout << "procent A: " << m->lblProc[0]->text().toStdString() << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Aplicatie app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const std::string mod = argc > 1 ? argv[1] : "";
    if (mod == "completeaza") return Completeaza();
    if (mod == "continua") {
        const int cod = Continua();
        Sesiunea().Registrul().Opreste();  // while the application still exists
        return cod;
    }
    std::cerr << "Utilizare: fisa_intrerupta completeaza|continua\n";
    return 2;
}
