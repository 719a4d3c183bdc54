// The print button and the print status window: the sheet goes to the printer from memory
// (no file is written), in a job titled after the sheet; every failure ends in the message
// box "Eroare", and the status window closes on its timer whatever happened.
#include <gtest/gtest.h>

#include <functional>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FiseDeProba.h"
#include "ImprimantaInregistrare.h"
#include "chrome/ButonImagine.h"
#include "core/FisierDate.h"
#include "report/SalvareFisaRTF.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmPrint.h"

namespace {

class Tiparire : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(lucru_.isValid());
        folderVechi_ = QDir::currentPath();
        QDir::setCurrent(lucru_.path());
        // SesiuneNoua gives a fresh session, so no sheet or window from an earlier test carries
        // over; FisaCurenta returns a reference that the next line overwrites with the worked
        // example.
        Fisa& fisa = SesiuneNoua().FisaCurenta();
        fisa = FiseDeProba::FisaExempluLucrat();
        // Marking every section completed lets the print button get past the completeness check;
        // FisaIncompletaNuSeTipareste unmarks one section to hit that check.
        for (std::int16_t s = 0; s < fisa.NrSectiuni; ++s) fisa.MarcheazaCompletata(s, true);
        // The lambda captures this, so the printer is built when the print runs, not at SetUp. A
        // test can therefore set faraImprimanta_ or configuratie_ after SetUp and still have them
        // used when the button is pressed.
        Sesiunea().SeteazaSursaImprimanta([this] { return FabricaImprimanta(); });
    }

    void TearDown() override {
        // Windows are closed before the folder is restored; the short wait lets Qt run the
        // deferred deletions so no window outlives the session replaced below.
        FunctiiGenerale::InchideProgram(Sesiunea());
        QTest::qWait(50);  // deferred deletes
        QDir::setCurrent(folderVechi_);
        SesiuneNoua();
    }

    // Throwing here plays a machine with no default printer. Otherwise a new recording printer is
    // built from configuratie_ and kept in imprimanta_, so a test can read its calls, pages and
    // title after the print has finished.
    virtual std::shared_ptr<Imprimanta> FabricaImprimanta() {
        if (faraImprimanta_) throw EroareImprimare("Nu exista o imprimanta implicita");
        imprimanta_ = std::make_shared<ImprimantaInregistrare>(configuratie_);
        return imprimanta_;
    }

    // The sections are shown and frmMain is made visible first, because the click goes to its
    // imgTipareste widget.
    static void ApasaTipareste() {
        FunctiiGenerale::AfiseazaSectiuni(Sesiunea());
        frmMain& principala = Ferestre::Instanta<frmMain>(Sesiunea());
        principala.show();
        QTest::mouseClick(principala.imgTipareste, Qt::LeftButton);
    }

    // The message box is read as caption, colon, text, or as an empty string when no box exists,
    // so success compares equal to QString().
    static QString Mesaj() {
        const frmMB* mb = Ferestre::DacaExista<frmMB>(Sesiunea());
        return mb ? mb->lblCaption->text() + QStringLiteral(": ") + mb->Mesaj() : QString();
    }

    // Tests check that no entry appears under this name in the working folder.
    QString Temp() const { return lucru_.filePath(QStringLiteral("temp.rtf")); }

    QTemporaryDir lucru_;
    QString folderVechi_;
    ConfiguratieImprimanta configuratie_;
    bool faraImprimanta_ = false;
    std::shared_ptr<ImprimantaInregistrare> imprimanta_;
};

TEST_F(Tiparire, ButonulTiparesteFisaDinMemorie) {
    ApasaTipareste();
    ASSERT_TRUE(imprimanta_);
    EXPECT_EQ(Mesaj(), QString());
    EXPECT_EQ(imprimanta_->Apeluri().back(), "SfarsitDocument");
    EXPECT_GE(imprimanta_->Pagini().size(), 2u);
    const auto& persoana = Sesiunea().FisaCurenta().DatePersoana;
    EXPECT_EQ(imprimanta_->Titlu(), QString::fromStdString("FISA " + persoana.Nume + " " + persoana.Prenume));
    EXPECT_TRUE(QDir(lucru_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());

    frmPrint* f = Ferestre::DacaExista<frmPrint>(Sesiunea());
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    // The status window is visible but disabled, so it takes no input while it waits to close.
    EXPECT_FALSE(f->isEnabled());
    EXPECT_EQ(f->size(), QSize(164, 43));
    EXPECT_EQ(f->lblImprimanta->text(), QStringLiteral("Imprimanta de test"));
    EXPECT_EQ(f->lblCaption->text(), QStringLiteral("Se tipareste..."));
    EXPECT_TRUE(f->rtfPrint.Text().contains(QStringLiteral("TALVENOR")));

    // It closes itself at the first tick, 5 s after it was created.
    EXPECT_TRUE(f->tmrWait10secs->isActive());
    EXPECT_EQ(f->tmrWait10secs->interval(), 5000);
    // qWaitFor polls for up to 7000 ms, 2 s beyond the 5000 ms interval, before this check fails.
    EXPECT_TRUE(QTest::qWaitFor([] { return !Ferestre::Exista(Sesiunea(), Ferestre::Id::frmPrint); }, 7000));
}

// With section 2 unmarked, the message comes from "Salvare", no printer is requested so
// imprimanta_ stays null, and no status window opens.
TEST_F(Tiparire, FisaIncompletaNuSeTipareste) {
    Sesiunea().FisaCurenta().MarcheazaCompletata(2, false);
    ApasaTipareste();
    EXPECT_EQ(Mesaj(), QStringLiteral("Salvare: Componentele nu sunt toate completate"));
    EXPECT_FALSE(imprimanta_);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmPrint));
    EXPECT_FALSE(QFile::exists(Temp()));
}

// FabricaImprimanta throws, and the message box shows the exception's text under "Eroare".
TEST_F(Tiparire, FaraImprimantaImplicita) {
    faraImprimanta_ = true;
    ApasaTipareste();
    EXPECT_EQ(Mesaj(), QStringLiteral("Eroare: Nu exista o imprimanta implicita"));
    EXPECT_FALSE(QFile::exists(Temp()));
    const frmPrint* f = Ferestre::DacaExista<frmPrint>(Sesiunea());
    ASSERT_NE(f, nullptr);  // shown, and closing on its timer
    EXPECT_TRUE(f->tmrWait10secs->isActive());
}

// Whatever lies in the current folder under the name a print once used is left as it is,
// and the print goes on.
TEST_F(Tiparire, CeEsteInFolderulCurentRamaneNeatins) {
    const QString tinta = lucru_.filePath(QStringLiteral("altundeva.rtf"));
    const struct {
        const char* nume;
        std::function<void()> planteaza;
    } cazuri[] = {
        {"legatura", [&] { ASSERT_TRUE(QFile::link(tinta, Temp())); }},
        {"folder", [&] { ASSERT_TRUE(QDir(lucru_.path()).mkdir(QStringLiteral("temp.rtf"))); }},
    };
    // Each pass starts clean: temp.rtf is removed whether it is a file, a link or a folder, and
    // the previous pass's windows are closed so a fresh status window and printer are made.
    for (const auto& caz : cazuri) {
        QFile::remove(Temp());
        QDir(lucru_.path()).rmdir(QStringLiteral("temp.rtf"));
        FunctiiGenerale::InchideProgram(Sesiunea());
        QTest::qWait(50);
        caz.planteaza();
        // The entry is read before printing so its symlink and folder flags can be compared
        // afterwards, showing it kept its kind.
        const QFileInfo inainte(Temp());
        ApasaTipareste();
        EXPECT_EQ(Mesaj(), QString()) << caz.nume;
        ASSERT_TRUE(imprimanta_);
        EXPECT_EQ(imprimanta_->Apeluri().back(), "SfarsitDocument") << caz.nume;
        const QFileInfo dupa(Temp());
        EXPECT_EQ(dupa.isSymLink(), inainte.isSymLink()) << caz.nume;
        EXPECT_EQ(dupa.isDir(), inainte.isDir()) << caz.nume;
        EXPECT_FALSE(QFileInfo::exists(tinta)) << caz.nume;  // nothing written through the link
    }
}

TEST_F(Tiparire, EroareaImprimanteiInMesaj) {
    // The printer refuses its first new page, so the job ends with Abandoneaza instead of
    // SfarsitDocument, yet the status window still runs its closing timer.
    configuratie_.esecLaPaginaNoua = 1;
    ApasaTipareste();
    EXPECT_EQ(Mesaj(), QStringLiteral("Eroare: Imprimanta de test a refuzat pagina"));
    ASSERT_TRUE(imprimanta_);
    EXPECT_EQ(imprimanta_->Apeluri().back(), "Abandoneaza");
    ASSERT_NE(Ferestre::DacaExista<frmPrint>(Sesiunea()), nullptr);
    EXPECT_TRUE(Ferestre::DacaExista<frmPrint>(Sesiunea())->tmrWait10secs->isActive());
}

// After 500 ms the timer has about 4500 ms left. A second print must reuse the same window and
// leave its timer running, so the remaining time can only have dropped.
TEST_F(Tiparire, ADouaTiparireFolosesteFereastraDeschisaSiTimerulEi) {
    TiparesteFisa(Sesiunea());
    frmPrint* f = Ferestre::DacaExista<frmPrint>(Sesiunea());
    ASSERT_NE(f, nullptr);
    QTest::qWait(500);
    const int ramas = f->tmrWait10secs->remainingTime();
    TiparesteFisa(Sesiunea());
    EXPECT_EQ(Ferestre::DacaExista<frmPrint>(Sesiunea()), f);
    EXPECT_LE(f->tmrWait10secs->remainingTime(), ramas);  // not started again
}

}  // namespace
