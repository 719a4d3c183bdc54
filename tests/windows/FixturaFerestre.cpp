/*
 * Sets up and tears down each window test around its own temporary folder. The constructor saves
 * the XDG and team-register environment variables, points the data and config folders into dir_,
 * writes settings with the register off, sets the Romanian locale, and begins a new session whose
 * printer source always throws. Porneste writes the grid as resa.dat, runs Main and fires the
 * splash tick by hand. The click helpers then reach the window instances that Ferestre keeps for
 * the current session. The destructor closes the program, stops the register, puts the variables
 * back and begins a fresh session, in that order.
 */
#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "core/FisierDate.h"
#include "windows/FunctiiGenerale.h"
#include "windows/Ferestre.h"
#include "windows/RegistruProgram.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "print/Imprimare.h"
#include "windows/frmPrint.h"
#include "windows/frmSplash.h"
#include "windows/frmTest.h"

FixturaFerestre::FixturaFerestre() {
    // Each test has its own settings and register in its temporary folder; the register
    // is off unless a test turns it on, and a team register only one the test names.
    dateVechi_ = qgetenv("XDG_DATA_HOME");
    // The old values are kept so that the destructor can put each one back, or remove it when it
    // was not set.
    configVeche_ = qgetenv("XDG_CONFIG_HOME");
    echipaVeche_ = qgetenv("TALVENOR_REGISTRU_ECHIPA");
    qputenv("XDG_DATA_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/date")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir_.path() + QStringLiteral("/config")));
    // With the variable removed, a team register configured on the machine cannot reach a test;
    // one only appears when a test passes it to FolosesteRegistrul.
    qunsetenv("TALVENOR_REGISTRU_ECHIPA");
    FolosesteRegistrul(false);
    QLocale::setDefault(QLocale(QLocale::Romanian, QLocale::Romania));
    // The new session must exist before the printer source is set, because the source belongs to
    // the session; set earlier, it would land on the previous session.
    SesiuneNoua();
    // A print started by these tests must never reach a real printer of the machine.
    Sesiunea().SeteazaSursaImprimanta(
        []() -> std::shared_ptr<Imprimanta> { throw EroareImprimare("Nu exista o imprimanta implicita"); });
}

FixturaFerestre::~FixturaFerestre() {
    // The program is closed first, and the closed windows are then let go by Proceseaza, while the
    // session and its register still exist; only after that is the register stopped.
    FunctiiGenerale::InchideProgram(Sesiunea());
    Proceseaza();
    Sesiunea().Registrul().Opreste();
    for (const auto& [nume, valoare] :
         {std::pair{"XDG_DATA_HOME", dateVechi_}, std::pair{"XDG_CONFIG_HOME", configVeche_},
          std::pair{"TALVENOR_REGISTRU_ECHIPA", echipaVeche_}}) {
        // A null value means the variable was absent before the test, so it is removed rather than
        // set to an empty string.
        if (valoare.isNull())
            qunsetenv(nume);
        else
            qputenv(nume, valoare);
    }
    // A fresh session keeps this test's sheet, questions and printer source from reaching the next
    // test.
    SesiuneNoua();
    QLocale::setDefault(QLocale::c());
}

// Writes config/talvenor/talvenor.conf under the XDG_CONFIG_HOME set by the constructor,
// truncating it so that each call replaces the previous settings; it returns silently when the
// file cannot be opened. For example, (true, "x") writes [registru], activ=true and echipa="x".
void FixturaFerestre::FolosesteRegistrul(bool da, const std::string& echipa) {
    const QString folder = dir_.path() + QStringLiteral("/config/talvenor");
    QDir().mkpath(folder);
    QFile setari(folder + QStringLiteral("/talvenor.conf"));
    if (!setari.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    setari.write(da ? "[registru]\nactiv=true\n" : "[registru]\nactiv=false\n");
    if (!echipa.empty()) setari.write(("echipa=\"" + echipa + "\"\n").c_str());
}

// The loop runs over 'A' to 'H', eight letters because 'I' is excluded. For 'H', the offset 7
// gives a percentage of 70 and a profile of 35. All eight percentages go into one point, which is
// pushed once after the loop.
DateEvolutie FixturaFerestre::EvolutieOptSectiuni(const QString& titlu) {
    DateEvolutie date;
    date.persoana = QStringLiteral("Pop Ion");
    PunctEvolutie punct{QDateTime(QDate(2026, 1, 5), QTime()), {}};
    for (char litera = 'A'; litera < 'I'; ++litera) {
        const QString l(QChar::fromLatin1(litera));
        date.titluri[l] = l + QStringLiteral(". ") + titlu + QLatin1Char(' ') + l;
        punct.procente[l] = 10.0 * (litera - 'A');
        date.profil[l] = 5.0 * (litera - 'A');
    }
    date.puncte.push_back(punct);
    return date;
}

// The trailing slash lets callers append a file name directly, as Porneste does with resa.dat.
std::string FixturaFerestre::Folder() const { return dir_.path().toStdString() + "/"; }

void FixturaFerestre::PornesteFaraTick() {
    FunctiiGenerale::Main(Sesiunea());
    // The application path is set after Main, so it points at the temporary folder from then on.
    Sesiunea().SeteazaCaleAplicatie(Folder());
    Proceseaza();
}

void FixturaFerestre::Porneste(const std::vector<GrilaDeTest::Sectiune>& grila) {
    GrilaDeTest::Scrie(Folder() + "resa.dat", grila);
    PornesteFaraTick();
    // The splash timer is fired directly instead of waiting for it, which keeps the start-up
    // synchronous.
    Ferestre::Instanta<frmSplash>(Sesiunea()).tmrWait_Timer();
    Proceseaza();
}

void FixturaFerestre::Proceseaza() {
    QCoreApplication::processEvents();
    // processEvents does not run deferred deletions, so they are sent explicitly; the second pass
    // then delivers whatever those deletions posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QWidget* FixturaFerestre::Focus() {
    Proceseaza();
    return QApplication::focusWidget();
}

void FixturaFerestre::Apasa(ButonImagine* buton) {
    QTest::mouseClick(buton, Qt::LeftButton);
    Proceseaza();
}

void FixturaFerestre::ConfirmaDate() {
    frmDate& d = Date();
    d.txtNume->setText(QStringLiteral("Popescu"));
    d.txtPrenume->setText(QStringLiteral("Ion"));
    d.txtVarsta->setText(QStringLiteral("45"));
    d.txtAdresa->setPlainText(QStringLiteral("Str. Lunga 1"));
    d.txtTipHandicap->setPlainText(QStringLiteral("Locomotor, grad mediu"));
    d.txtNumePrenumeComp->setText(QStringLiteral("Ionescu Maria"));
    d.txtFuncLocMunca->setText(QStringLiteral("Asistent social"));
    d.txtData->setText(QStringLiteral("01.03.2024"));
    Apasa(d.imgOK);
}

// Test() is fetched again on each step, so the current instance is used; the Next after the last
// answer leads to the results page.
void FixturaFerestre::Raspunde(int s, const std::vector<int>& variante) {
    Apasa(Principala().imgTest[s]);
    for (int v : variante) {
        QTest::mouseClick(Test().optVariante[v], Qt::LeftButton);
        Apasa(Test().imgNext);
    }
}

void FixturaFerestre::CompleteazaToate() {
    for (int s = 0; s < Sesiunea().FisaCurenta().NrSectiuni; ++s) {
        // One zero per question picks the first variant everywhere; with the standard grid,
        // section 0 gets {0, 0, 0}. The extra Next then closes the results page.
        Raspunde(s, std::vector<int>(Sesiunea().FisaCurenta().Sectiuni[s].NrIntrebari, 0));
        Apasa(Test().imgNext);
    }
}

frmDate& FixturaFerestre::Date() { return Ferestre::Instanta<frmDate>(Sesiunea()); }
frmMain& FixturaFerestre::Principala() { return Ferestre::Instanta<frmMain>(Sesiunea()); }
frmTest& FixturaFerestre::Test() { return Ferestre::Instanta<frmTest>(Sesiunea()); }
frmIB& FixturaFerestre::IB() { return Ferestre::Instanta<frmIB>(Sesiunea()); }
frmMB& FixturaFerestre::MB() { return Ferestre::Instanta<frmMB>(Sesiunea()); }
