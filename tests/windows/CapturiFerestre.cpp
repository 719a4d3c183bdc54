// Screenshots of every window of the program in its typical states, for looking at the
// skin under a real X server:
//   xvfb-run -a -s "-screen 0 1280x1024x24" talvenor_capturi <folder>
// Uses the resa.dat beside the executable.
#include <QDate>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>
#include <QTableView>
#include <QTreeWidgetItemIterator>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "core/FisierDate.h"
#include "core/ScorSectiune.h"
#include "registru/local/Registru.h"
#include "windows/Aplicatie.h"
#include "windows/IndicatorAsteptare.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Ferestre.h"
#include "windows/RegistruProgram.h"
#include "windows/TrimitereFundal.h"
#include "windows/frmDate.h"
#include "windows/frmEvolutie.h"
#include "windows/frmRegistru.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/ListaFoldere.h"
#include "windows/frmMain.h"
#include "windows/frmSalveaza.h"
#include "windows/frmSplash.h"
#include "windows/frmTest.h"

namespace {

// Target folder for the pictures, set once in main and read by Captura.
QString folder;

// Waits 400 ms for painting, then saves the whole screen as folder/nume.png.
void Captura(const QString& nume) {
    QTest::qWait(400);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + nume + QStringLiteral(".png"));
}

// Fills every field of the person window with long values, so the screenshot shows how the layout
// handles long text.
void Completeaza(frmDate& d) {
    d.txtNume->setText(QStringLiteral("Popescu-Ionescu"));
    d.txtPrenume->setText(QStringLiteral("Maria Magdalena"));
    d.txtVarsta->setText(QStringLiteral("47"));
    d.txtAdresa->setPlainText(QStringLiteral("Str. Lunga nr. 12, bl. A3, sc. 2, ap. 45, Brasov, jud. Brasov"));
    d.txtTipHandicap->setPlainText(QStringLiteral("Locomotor, grad accentuat"));
    d.txtNumePrenumeComp->setText(QStringLiteral("Ionescu Elena"));
    d.txtFuncLocMunca->setText(QStringLiteral("Asistent social, DGASPC Brasov"));
    d.txtData->setText(QStringLiteral("13.12.2026"));
}

// Answers a whole section: for each question it clicks variant number varianta modulo that
// question's NrVariante (3 with four variants gives 3, 5 gives 1), then goes on. The last step
// leaves the section's results on screen.
void Raspunde(int sectiune, int varianta) {
    frmTest::DeschideSectiunea(Sesiunea(), static_cast<std::int16_t>(sectiune));
    frmTest& t = Ferestre::Instanta<frmTest>(Sesiunea());
    const int n = Sesiunea().FisaCurenta().Sectiuni[sectiune].NrIntrebari;
    for (int q = 0; q < n; ++q) {
        QRadioButton* o =
            t.optVariante[varianta % Sesiunea().FisaCurenta().Sectiuni[sectiune].Intrebari[q].NrVariante];
        o->click();
        t.imgNext_Click();
    }
}

// The person's earlier complete assessments, answered differently, so that the change over
// time draws lines: the sheet k years before, its answers moved on by k variants.
void InregistreazaEvaluariAnterioare(const Fisa& completa) {
    // Without a register nothing is recorded.
    Registru* registru = Sesiunea().Registrul().Registrul();
    if (!registru) return;
    for (int k = 1; k <= 2; ++k) {
        Fisa fisa = completa;
        // Dated k years before today, one and two years back.
        fisa.DatePersoana.Data = QDate::currentDate().addYears(-k).toString(QStringLiteral("dd.MM.yyyy")).toStdString();
        for (int s = 0; s < fisa.NrSectiuni; ++s) {
            TipulSectiune& sectiune = fisa.Sectiuni[s];
            for (int q = 0; q < sectiune.NrIntrebari; ++q) {
                TipulIntrebare& intrebare = sectiune.Intrebari[q];
                // E.g. k = 2, s = 0, chosen variant 1 of 4: (1 + 2 * 1) % 4 = 3.
                if (intrebare.NrVariante > 0)
                    intrebare.VariantaAleasa =
                        static_cast<std::int16_t>((intrebare.VariantaAleasa + k * (s + 1)) % intrebare.NrVariante);
            }
            // Results are computed again from the changed answers before the sheet is recorded.
            ScorSectiune::CalculeazaRezultate(sectiune);
        }
        registru->InregistreazaFisaCompleta(fisa, "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);

    // Main shows the splash; calling its timer slot directly skips the wait and opens the person
    // window.
    FunctiiGenerale::Main(Sesiunea());
    Captura(QStringLiteral("1-splash"));
    Ferestre::Instanta<frmSplash>(Sesiunea()).tmrWait_Timer();
    frmDate& date = Ferestre::Instanta<frmDate>(Sesiunea());
    Captura(QStringLiteral("2-date-gol"));
    Completeaza(date);
    Captura(QStringLiteral("3-date-completat"));
    // OK on the filled window raises the data warning, captured and then accepted with Da.
    date.imgOK_Click();
    Captura(QStringLiteral("4-avertisment-date"));
    Ferestre::Instanta<frmIB>(Sesiunea()).imgDa_Click();
    Captura(QStringLiteral("5-principala"));

    // Section 0 is opened and a variant chosen only for the screenshots; the window is then closed
    // with X and the section answered in full by Raspunde.
    frmTest::DeschideSectiunea(Sesiunea(), 0);
    Captura(QStringLiteral("6-intrebare"));
    frmTest& test = Ferestre::Instanta<frmTest>(Sesiunea());
    test.optVariante[2]->click();
    Captura(QStringLiteral("7-intrebare-aleasa"));
    test.imgX_Click();
    Raspunde(0, 1);
    Captura(QStringLiteral("8-rezultate"));
    Ferestre::Instanta<frmTest>(Sesiunea()).imgNext_Click();  // the window of Raspunde, not the one closed before
    // Sections 1 and 2 are answered in turn, each followed by a click past its results.
    Raspunde(1, 0);
    Ferestre::Instanta<frmTest>(Sesiunea()).imgNext_Click();
    Raspunde(2, 3);
    Ferestre::Instanta<frmTest>(Sesiunea()).imgNext_Click();
    Captura(QStringLiteral("9-principala-rezultate"));

    // Saving from the main window with only three sections answered gives the message box captured
    // as 10-mesaj, closed afterwards.
    Ferestre::Instanta<frmMain>(Sesiunea()).imgSalveazaFisa_Click();
    Captura(QStringLiteral("10-mesaj"));
    Ferestre::Instanta<frmMB>(Sesiunea()).imgX_Click();
    // The remaining sections, from 3 on, are answered with variant s.
    for (int s = 3; s < Sesiunea().FisaCurenta().NrSectiuni; ++s) {
        Raspunde(s, s);
        Ferestre::Instanta<frmTest>(Sesiunea()).imgNext_Click();
    }
    Captura(QStringLiteral("10a-principala-toate-rezultatele"));
    // A copy of the fully answered sheet, taken before the new sheet below replaces it, later used
    // for the earlier assessments.
    const Fisa completa = Sesiunea().FisaCurenta();
    // Printing on the default printer (none: its message), the status window closing itself.
    Ferestre::Instanta<frmMain>(Sesiunea()).imgTipareste_Click();
    Captura(QStringLiteral("10a1-tiparire"));
    // Waits at most 60 s for the print status window to go; only a warning is written if it stays.
    if (!QTest::qWaitFor([] { return !Ferestre::Exista(Sesiunea(), Ferestre::Id::frmPrint); }, 60000))
        qWarning("the print status window did not close");
    // A message box may be left by printing; it is closed only if it is shown.
    if (frmMB* mesaj = Ferestre::DacaExista<frmMB>(Sesiunea()); mesaj && mesaj->isVisible()) mesaj->imgX_Click();
    // F1 is sent straight to the main window as a key press event.
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(&Ferestre::Instanta<frmMain>(Sesiunea()), &f1);
    Captura(QStringLiteral("10b-ajutor-f1"));
    Ferestre::Instanta<frmMain>(Sesiunea()).imgX_Click();
    // X with an unsaved sheet asks a yes/no question, answered Nu; the run goes on to the save
    // dialog.
    Captura(QStringLiteral("10c-inchidere-nesalvata"));
    Ferestre::Instanta<frmIB>(Sesiunea()).imgNu_Click();

    // The save dialog in a home folder of its own beside the pictures (kept, so that the files
    // the run wrote can be looked at), a folder chosen with one click.
    QDir acasa(folder + QStringLiteral("/acasa"));
    // Removing the folder left by an earlier run makes the dialog list only the three folders made
    // here.
    acasa.removeRecursively();
    for (const char* f : {"Dosare 2026", "Arhiva", "Personal"}) acasa.mkpath(QString::fromLatin1(f));
    // HOME and XDG_CONFIG_HOME are changed before the save dialog opens, so it starts in the
    // folder made here.
    qputenv("HOME", QFile::encodeName(acasa.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(acasa.path() + QStringLiteral("/.config")));
    FunctiiGenerale::DeschideSalvarea(Sesiunea());
    QTest::qWait(300);
    frmSalveaza& salveaza = Ferestre::Instanta<frmSalveaza>(Sesiunea());
    // Walks every item of the folder tree and selects the one named Dosare 2026.
    for (QTreeWidgetItemIterator it(salveaza.lstDir); *it; ++it)
        if ((*it)->text(0) == QStringLiteral("Dosare 2026")) salveaza.lstDir->setCurrentItem(*it);
    Captura(QStringLiteral("10d-salveaza-folder-ales"));
    salveaza.imgNewFolder_Click();
    Captura(QStringLiteral("10e-folder-nou"));
    // The new-folder window is closed without making a folder.
    Ferestre::Inchide(Sesiunea(), Ferestre::Id::frmNF);
    salveaza.imgSalveazaFisa_Click();
    Captura(QStringLiteral("10f-salvat"));
    Ferestre::Instanta<frmMB>(Sesiunea()).imgX_Click();
    // Saving the same sheet a second time asks whether to replace the file; the answer is Nu.
    FunctiiGenerale::DeschideSalvarea(Sesiunea());
    QTest::qWait(300);
    Ferestre::Instanta<frmSalveaza>(Sesiunea()).imgSalveazaFisa_Click();
    Captura(QStringLiteral("10g-inlocuiti"));
    Ferestre::Instanta<frmIB>(Sesiunea()).imgNu_Click();
    Captura(QStringLiteral("10h-inlocuire-refuzata"));
    Ferestre::Inchide(Sesiunea(), Ferestre::Id::frmSalveaza);
    // A new sheet asks first for confirmation (Da), then whether to save (Nu); OK on the empty
    // person window then warns that all fields are empty (Da).
    Ferestre::Instanta<frmMain>(Sesiunea()).imgFisaNoua_Click();
    Captura(QStringLiteral("11-fisa-noua"));
    Ferestre::Instanta<frmIB>(Sesiunea()).imgDa_Click();
    Captura(QStringLiteral("12-salvati"));
    Ferestre::Instanta<frmIB>(Sesiunea()).imgNu_Click();
    Captura(QStringLiteral("13-date-noua-fisa"));
    Ferestre::Instanta<frmDate>(Sesiunea()).imgOK_Click();
    Captura(QStringLiteral("14-avertisment-toate-goale"));
    Ferestre::Instanta<frmIB>(Sesiunea()).imgDa_Click();

    // The register (when the settings keep one): its window and a person's change over time;
    // with a team register, once the sends are over, the team's assessments too.
    if (Sesiunea().Registrul().Activ()) {
        // With a background send, waits up to 30 s for it to finish; a timeout is ignored.
        if (TrimitereFundal* trimitere = Sesiunea().Registrul().Trimiterea())
            (void)QTest::qWaitFor([trimitere] { return !trimitere->InCurs(); }, 30000);
        // Records the two earlier assessments before the register window opens, so its list and
        // the change over time include them.
        InregistreazaEvaluariAnterioare(completa);
        FunctiiGenerale::DeschideRegistrul(Sesiunea());
        frmRegistru& registru = Ferestre::Instanta<frmRegistru>(Sesiunea());
        registru.tblEvaluari->selectRow(1);
        Captura(QStringLiteral("15-registru"));
        if (Sesiunea().Registrul().AreEchipa()) {
            registru.imgEchipa_Click();
            (void)QTest::qWaitFor([&registru] { return !registru.asteptare->Activ(); }, 30000);
            Captura(QStringLiteral("15a-registru-echipei"));
            registru.imgMele_Click();
        }
        registru.imgExport_Click();
        Captura(QStringLiteral("15b-export"));
        Ferestre::Instanta<frmMB>(Sesiunea()).imgX_Click();
        registru.imgEvolutie_Click();
        Captura(QStringLiteral("16-evolutie"));
        frmEvolutie& evolutie = Ferestre::Instanta<frmEvolutie>(Sesiunea());
        // Saves the change over time and then the profile; each save's message box is closed.
        evolutie.imgSalveazaEvolutia_Click();
        Ferestre::Instanta<frmMB>(Sesiunea()).imgX_Click();
        evolutie.imgSalveazaProfilul_Click();
        Captura(QStringLiteral("16a-imagine-salvata"));
        Ferestre::Instanta<frmMB>(Sesiunea()).imgX_Click();
        Ferestre::Inchide(Sesiunea(), Ferestre::Id::frmEvolutie);
        // The deletion names the sheets saved from the assessment; answered no.
        registru.tblEvaluari->selectRow(1);
        registru.imgSterge_Click();
        Captura(QStringLiteral("17-stergere"));
        Ferestre::Instanta<frmIB>(Sesiunea()).imgNu_Click();
    }
    FunctiiGenerale::InchideProgram(Sesiunea());
    // The register closes while the application still exists.
    Sesiunea().Registrul().Opreste();
    return 0;
}
