// tipareste_din_program RESA.DAT [CAPTURA.png]
//
// The program's own print path end to end: loads the grid, answers every section and
// computes its results, opens the main window and clicks its print button. The sheet then
// goes, through temp.rtf in the current folder, to the system's default printer. Waits for
// the status window to close itself and fails if a message box came up. With a second
// argument, saves a picture of the screen while the status window is up.
#include <iostream>

#include <QApplication>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "chrome/ButonImagine.h"
#include "core/Erori.h"
#include "core/FisierDate.h"
#include "windows/Aplicatie.h"
#include "core/ScorSectiune.h"
#include "report/SalvareFisaRTF.h"
#include "report/ScriereAtomica.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmPrint.h"

namespace {

void CompleteazaFisa() {
    Fisa& fisa = Sesiunea().FisaCurenta();
    fisa.DatePersoana = {
        "Popescu", "Ion", "42", "Str. Lunga 5", "locomotor, grav", "12.03.2024", "Ionescu Maria", "asistent social"};
    frmMain& principala = Ferestre::Instanta<frmMain>(Sesiunea());
    for (std::int16_t s = 0; s < fisa.NrSectiuni; ++s) {
        TipulSectiune& sectiune = fisa.Sectiuni[s];
        for (std::int16_t i = 0; i < sectiune.NrIntrebari; ++i) {
            TipulIntrebare& q = sectiune.Intrebari[i];
            q.VariantaAleasa = static_cast<std::int16_t>((s + i) % std::max<std::int16_t>(q.NrVariante, 1));
        }
        fisa.CalculeazaRezultate(s);
        principala.SeteazaProcent(s, FunctiiGenerale::TextProcentAfisat(sectiune.Procent), sectiune.Procent);
        fisa.MarcheazaCompletata(s, true);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Aplicatie app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2 || argc > 3) {
        std::cerr << "Utilizare: tipareste_din_program RESA.DAT [CAPTURA.png]\n";
        return 2;
    }
    try {
        Sesiunea().FisaCurenta().IncarcaGrila(FisierDate::CitesteIntrebari(argv[1]));
    } catch (const EroareRulare& e) {
        std::cerr << argv[1] << ": " << e.what() << "\n";
        return 1;
    }
    FunctiiGenerale::AfiseazaSectiuni(Sesiunea());
    CompleteazaFisa();
    frmMain& principala = Ferestre::Instanta<frmMain>(Sesiunea());
    principala.show();
    if (!QTest::qWaitForWindowExposed(&principala, 5000)) std::cerr << "the main window was not exposed\n";

    QTest::mouseClick(principala.imgTipareste, Qt::LeftButton);
    if (const frmMB* mb = Ferestre::DacaExista<frmMB>(Sesiunea())) {
        std::cerr << mb->lblCaption->text().toStdString() << ": " << mb->Mesaj().toStdString() << "\n";
        return 1;
    }
    const frmPrint* stare = Ferestre::DacaExista<frmPrint>(Sesiunea());
    if (!stare || !stare->isVisible()) {
        std::cerr << "the status window is not shown\n";
        return 1;
    }
    const QString imprimanta = stare->lblImprimanta->text();
    if (argc == 3) {
        QTest::qWait(300);
        QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromLocal8Bit(argv[2]));
    }
    if (!QTest::qWaitFor([] { return !Ferestre::Exista(Sesiunea(), Ferestre::Id::frmPrint); }, 10000)) {
        std::cerr << "the status window did not close\n";
        return 1;
    }
    std::cout << imprimanta.toStdString() << "\n";
    // The sheet it printed, for printing again outside the program (the program itself
    // writes no file to print).
    ScriereAtomica::ScrieFisier("fisa.rtf", SalvareFisaRTF::OctetiFisa(Sesiunea().FisaCurenta(),
                                                                      FunctiiGenerale::SeparatorZecimal()));
    FunctiiGenerale::InchideProgram(Sesiunea());
    return 0;
}
