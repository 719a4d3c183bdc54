// Start-up: the splash, its first tick, the section rows, and the report of a data file
// that cannot be used.
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "core/Erori.h"
#include "core/FisierDate.h"
#include "windows/Aplicatie.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmDate.h"
#include "windows/frmMain.h"
#include "windows/frmSplash.h"
#include "windows/frmTest.h"

using Ferestre::Id;

namespace {

// Adds nothing to FixturaFerestre; the tests below use it only to name their suite.
class Pornire : public FixturaFerestre {};

// Only the start routine runs here, with no tick, so start-up is still waiting: the splash is
// shown with its 2000 ms timer active, and the data window does not exist yet.
TEST_F(Pornire, SplashulAsteaptaDouaSecundeCuVersiuneaSiFolderulProgramului) {
    GrilaDeTest::Scrie(Folder() + "resa.dat", GrilaDeTest::Standard());
    FunctiiGenerale::Main(Sesiunea());
    EXPECT_TRUE(Sesiunea().PornireInAsteptare());
    // The application path keeps its trailing slash, so a file name can be appended directly, as
    // the tests below do with "bin/" and "resa.dat".
    EXPECT_EQ(Sesiunea().CaleAplicatie(), QCoreApplication::applicationDirPath().toStdString() + "/");
    frmSplash& splash = Ferestre::Instanta<frmSplash>(Sesiunea());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(splash.lblVersion->text(), QStringLiteral("Versiunea 1.1.1"));
    EXPECT_EQ(splash.lblProductName0->text(), QStringLiteral("TALVENOR"));
    EXPECT_EQ(splash.tmrWait->interval(), 2000);
    EXPECT_TRUE(splash.tmrWait->isActive());
    EXPECT_EQ(splash.size(), QSize(492, 288));
    EXPECT_FALSE(splash.mask().isEmpty());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmDate));
}

// After Porneste the first tick has run: the splash is gone, the standard grid gives three
// sections, focus is on the name field, and the main window exists but stays hidden.
TEST_F(Pornire, PrimulTickArataDateleCitesteGrilaSiUmpleRandurile) {
    Porneste();
    EXPECT_FALSE(Sesiunea().PornireInAsteptare());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmSplash));
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmDate));
    EXPECT_TRUE(Date().isVisible());
    EXPECT_EQ(Date().focusWidget(), static_cast<QWidget*>(Date().txtNume));
    EXPECT_EQ(Sesiunea().FisaCurenta().NrSectiuni, 3);

    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmMain));
    frmMain& m = Principala();
    EXPECT_FALSE(m.isVisible());
    // Rows 0 to 2 show the three loaded sections and every later row is hidden. Percentage labels
    // and bars stay hidden in all rows because nothing has been answered yet.
    for (int i = 0; i < NrRanduriSectiuni; ++i) {
        SCOPED_TRACE(i);
        const bool incarcat = i < 3;
        EXPECT_EQ(!m.lblSectiune[i]->isHidden(), incarcat);
        EXPECT_EQ(!m.imgTest[i]->isHidden(), incarcat);
        EXPECT_EQ(!m.imgBackSectiune[i]->isHidden(), incarcat);
        EXPECT_TRUE(m.lblProc[i]->isHidden());
        EXPECT_TRUE(m.shpProcent[i]->isHidden());
    }
    EXPECT_EQ(m.lblSectiune[1]->text(), QStringLiteral("Locuinta"));
}

// The tick fires again on a new, hidden splash after start-up has finished. It must not reread the
// grid or reset the data window, so the text typed before it survives.
TEST_F(Pornire, UnTickUlteriorNuMaiFaceNimic) {
    Porneste();
    frmSplash& ascuns = Ferestre::Instanta<frmSplash>(Sesiunea());  // a later hidden copy
    EXPECT_FALSE(ascuns.isVisible());
    Date().txtNume->setText(QStringLiteral("deja scris"));
    ascuns.tmrWait_Timer();
    Proceseaza();
    EXPECT_EQ(Date().txtNume->text(), QStringLiteral("deja scris"));
    EXPECT_EQ(Sesiunea().FisaCurenta().NrSectiuni, 3);
}

// Space on the splash skips the two-second wait and ends in the same state as the timer's tick.
TEST_F(Pornire, OTastaPeSplashFacePornireaImediat) {
    GrilaDeTest::Scrie(Folder() + "resa.dat", GrilaDeTest::Standard());
    PornesteFaraTick();
    QTest::keyClick(&Ferestre::Instanta<frmSplash>(Sesiunea()), Qt::Key_Space);
    Proceseaza();
    EXPECT_FALSE(Sesiunea().PornireInAsteptare());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmSplash));
    EXPECT_TRUE(Date().isVisible());
    EXPECT_EQ(Sesiunea().FisaCurenta().NrSectiuni, 3);
}

// With eight sections, each of the NrRanduriSectiuni rows shows its test image, and no percentage
// is shown yet.
TEST_F(Pornire, OptSectiuniUmplToateRandurileFaraProcente) {
    Porneste(GrilaDeTest::Sectiuni(8));
    for (int i = 0; i < NrRanduriSectiuni; ++i) {
        EXPECT_FALSE(Principala().imgTest[i]->isHidden());
        EXPECT_TRUE(Principala().lblProc[i]->isHidden());
    }
}

// The grid beside the program comes first; the installed program (bin/) reads the one in
// share/talvenor/ beside its folder.
struct LocGrila {
    // Case name, printed by PrintTo and used as the test-name suffix.
    const char* nume;
    int alaturi;   // sections of the grid beside the program, 0 for none
    int instalat;  // sections of the grid in ../share/talvenor/, 0 for none
    // Sections expected after the tick. In "amandoua" the grid beside the program (2) wins over
    // the installed one (5).
    int incarcate;
    friend void PrintTo(const LocGrila& l, std::ostream* os) { *os << l.nume; }
};

class GrilaGasita : public FixturaFerestre, public ::testing::WithParamInterface<LocGrila> {};

TEST_P(GrilaGasita, AlaturiApoiInFolderulInstalat) {
    const LocGrila& caz = GetParam();
    QDir().mkpath(QString::fromStdString(Folder() + "bin"));
    QDir().mkpath(QString::fromStdString(Folder() + "share/talvenor"));
    if (caz.alaturi) GrilaDeTest::Scrie(Folder() + "bin/resa.dat", GrilaDeTest::Sectiuni(caz.alaturi));
    if (caz.instalat) GrilaDeTest::Scrie(Folder() + "share/talvenor/resa.dat", GrilaDeTest::Sectiuni(caz.instalat));
    PornesteFaraTick();
    // The path is moved into bin/ after start but before the tick. The lookup therefore reads
    // bin/resa.dat first, then share/talvenor/resa.dat beside bin/.
    Sesiunea().SeteazaCaleAplicatie(Folder() + "bin/");
    Ferestre::Instanta<frmSplash>(Sesiunea()).tmrWait_Timer();
    Proceseaza();
    EXPECT_EQ(Sesiunea().FisaCurenta().NrSectiuni, caz.incarcate);
}

INSTANTIATE_TEST_SUITE_P(Locuri, GrilaGasita,
                         ::testing::Values(LocGrila{"doarAlaturi", 2, 0, 2}, LocGrila{"doarInstalata", 0, 5, 5},
                                           LocGrila{"amandoua", 2, 5, 2}),
                         [](const auto& info) { return std::string(info.param.nume); });

// No grid is written anywhere, so the tick raises FisierNegasit, and its details name both places
// that were searched.
TEST_F(Pornire, OGrilaNegasitaNumesteAmbeleLocuri) {
    PornesteFaraTick();
    Sesiunea().SeteazaCaleAplicatie(Folder() + "bin/");
    try {
        Ferestre::Instanta<frmSplash>(Sesiunea()).tmrWait_Timer();
        // Reached only if the tick returns without throwing.
        FAIL() << "no error";
    } catch (const EroareGrila& e) {
        EXPECT_EQ(e.Numar(), Erori::FisierNegasit);
        EXPECT_EQ(e.Detalii(),
                  "Fisierul " + Folder() + "bin/resa.dat (cautat si la " + Folder() + "share/talvenor/resa.dat)");
    }
}

// An error inside an event handler ends the run through the one catch of the application
// object: Qt never sees the exception.
TEST_F(Pornire, OEroareInTimpulRulariiEstePrinsaSiTerminaRularea) {
    // One section holding one question whose first option scores 400 points.
    Porneste({{"Prea multe puncte", {{"Intrebare", {{"Mult", 400}, {"Putin", 0}}}}}});
    // The exit code starts at 0, so a later non-zero value can only come from the caught error.
    ASSERT_EQ(static_cast<Aplicatie*>(qApp)->CodIesire(), 0);
    Apasa(Principala().imgTest[0]);
    Apasa(Test().imgNext);  // 400 points x 100 overflows
    EXPECT_EQ(static_cast<Aplicatie*>(qApp)->CodIesire(), Erori::Overflow);
}

// A data file that cannot be used (an empty one too: nothing to fill in) stops the start-up
// before any window shows, with an error that names the file, the error and where reading
// stopped.
struct FisierStricat {
    const char* nume;
    // When false, no file is written, which covers the missing-file case.
    bool exista;
    std::string continut;
    // Expected error number from Erori.
    int numar;
    // Whether the error reports where reading stopped; Offset() below 0 means no position.
    bool cuOffset;
    // Fragment the details must contain, besides the file's path.
    const char* inDetalii;
    friend void PrintTo(const FisierStricat& f, std::ostream* os) { *os << f.nume; }
};

class GrilaStricata : public FixturaFerestre, public ::testing::WithParamInterface<FisierStricat> {};

// Each unusable file raises EroareGrila straight from the tick, before the data window is created.
TEST_P(GrilaStricata, TickulRidicaEroareaCuFisierulSiLocul) {
    const FisierStricat& caz = GetParam();
    if (caz.exista) GrilaDeTest::ScrieOcteti(Folder() + "resa.dat", caz.continut);
    PornesteFaraTick();
    try {
        Ferestre::Instanta<frmSplash>(Sesiunea()).tmrWait_Timer();
        FAIL() << "no error";
    } catch (const EroareGrila& e) {
        EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmDate));
        EXPECT_EQ(e.Numar(), caz.numar);
        // The streamed details appear in the failure message, so a mismatch shows the whole text.
        EXPECT_NE(e.Detalii().find(Folder() + "resa.dat"), std::string::npos) << e.Detalii();
        EXPECT_NE(e.Detalii().find(caz.inDetalii), std::string::npos) << e.Detalii();
        EXPECT_EQ(e.Offset() >= 0, caz.cuOffset);
    }
}

// A serialized two-section grid. Cutting its last five bytes below makes reading stop inside the
// file.
const std::string DouaSectiuni = GrilaDeTest::Continut(GrilaDeTest::Sectiuni(2));

// The cases are: a missing file; a file truncated by five bytes, which fails with an offset; an
// empty file, which has no section to fill and no offset; and nine sections, one past the limit of
// eight.
INSTANTIATE_TEST_SUITE_P(
    Cazuri, GrilaStricata,
    ::testing::Values(FisierStricat{"lipsa", false, "", Erori::FisierNegasit, false, "resa.dat"},
                      FisierStricat{"trunchiat", true, DouaSectiuni.substr(0, DouaSectiuni.size() - 5),
                                    Erori::SfarsitDeFisier, true, "resa.dat"},
                      FisierStricat{"gol", true, "", Erori::SfarsitDeFisier, false, "nu contine nicio sectiune"},
                      FisierStricat{"nouaSectiuni", true, GrilaDeTest::Continut(GrilaDeTest::Sectiuni(9)),
                                    Erori::IndiceInAfaraLimitelor, false, "cel mult 8"}),
    [](const auto& info) { return std::string(info.param.nume); });

}  // namespace
