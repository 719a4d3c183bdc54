// The new-folder dialog, the drive list and the error codes of folder creation.
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include <cerrno>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "chrome/ButonImagine.h"
#include "AjutorSalveaza.h"
#include "windows/Ferestre.h"
#include "windows/ListaFoldere.h"
#include "core/Erori.h"
#include "windows/Platforma.h"
#include "windows/frmNF.h"
#include "windows/frmSalveaza.h"

namespace {

// Searches every item of the dialog's folder tree at any depth, using the wildcard "*" with
// MatchRecursive, and compares the path ListaFoldere::CaleIntrare gives for each item with cale.
// Returns true on the first match and false when nothing matches, including when the tree is
// empty.
bool ListaArata(const frmSalveaza& dialog, const QString& cale) {
    const auto intrari = dialog.lstDir->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (const QTreeWidgetItem* intrare : intrari)
        if (ListaFoldere::CaleIntrare(intrare) == cale) return true;
    return false;
}

}  // namespace

class FolderNou : public MediuSalvare {
protected:
    // Clicks the new-folder button, then takes the frmNF instance from the session's window
    // registry. The check is non-fatal, so a window that never becomes active is still returned
    // and the test goes on.
    frmNF& DeschideNF(frmSalveaza& dialog) {
        QTest::mouseClick(dialog.imgNewFolder, Qt::LeftButton);
        frmNF& nf = Ferestre::Instanta<frmNF>(Sesiunea());
        EXPECT_TRUE(QTest::qWaitForWindowActive(&nf));
        return nf;
    }
};

TEST_F(FolderNou, CreatApoiListatInDialogulDeSalvare) {
    frmSalveaza& dialog = DeschideDialogul();
    frmNF& nf = DeschideNF(dialog);
    EXPECT_EQ(nf.txtDir->text(), QString());
    // The name has a space and a non-ASCII letter, so creation and listing are checked with a name
    // that is more than plain ASCII.
    const QString nou = Acasa() + QString::fromUtf8("/Dosare țară");
    nf.txtDir->setText(QString::fromUtf8("Dosare țară"));
    // Calls the OK handler directly rather than clicking, so its effects can be checked without
    // running the event loop.
    nf.imgOK_Click();
    // The list is read again before the dialog closes; the current folder stays.
    EXPECT_TRUE(QFileInfo(nou).isDir());
    EXPECT_TRUE(ListaArata(dialog, nou));
    EXPECT_EQ(dialog.CaleCurenta(), Acasa());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmNF));
    EXPECT_EQ(CaptionMesaj(), QString());
}

// Covers two failures: a name that already exists, and a name with "/" under a missing parent.
// Each must give the error box and keep frmNF open with the typed text.
TEST_F(FolderNou, EsecurileLasaDialogulDeschisCuTextulTastat) {
    Folder(QStringLiteral("exista"));
    const struct {
        const char* tastat;
        const char* mesaj;
    } cazuri[] = {
        {"exista", "Mai exista deja folder-ul"},
        {"lipsa/sub", "Va rugam nu folositi caractere precum: / \\ | : ;"},
    };
    for (const auto& caz : cazuri) {
        frmSalveaza& dialog = DeschideDialogul();
        frmNF& nf = DeschideNF(dialog);
        nf.txtDir->setText(QString::fromUtf8(caz.tastat));
        // Clicks for real and then processes events, so the error box is raised through the event
        // loop.
        QTest::mouseClick(nf.imgOK, Qt::LeftButton);
        Proceseaza();
        EXPECT_EQ(CaptionMesaj(), QStringLiteral("Eroare")) << caz.tastat;
        EXPECT_EQ(TextMesaj(), QString::fromUtf8(caz.mesaj)) << caz.tastat;
        // Fatal here so that the next line never dereferences a null window.
        ASSERT_NE(Ferestre::DacaExista<frmNF>(Sesiunea()), nullptr) << caz.tastat;
        EXPECT_EQ(Ferestre::DacaExista<frmNF>(Sesiunea())->txtDir->text(), QString::fromUtf8(caz.tastat));
        EXPECT_FALSE(QFileInfo::exists(Acasa() + QStringLiteral("/lipsa")));
        // Restarts the fixture so that the next case opens a fresh dialog and message state.
        TearDown();
        SetUp();
    }
}

TEST_F(FolderNou, NumeGolInchideFaraSaCreezeCeva) {
    frmSalveaza& dialog = DeschideDialogul();
    frmNF& nf = DeschideNF(dialog);
    QTest::mouseClick(nf.imgOK, Qt::LeftButton);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmNF));
    // Hidden entries count too, so even a hidden file left in the home folder fails the test.
    EXPECT_TRUE(QDir(Acasa()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(CoduriPlatforma, CaleCompletaSiUnitati) {
    // CaleCompleta joins folder and file with "/" without collapsing, so the root "/" plus "f.rtf"
    // gives "//f.rtf".
    EXPECT_EQ(Platforma::CaleCompleta(QStringLiteral("/"), QStringLiteral("f.rtf")), QStringLiteral("//f.rtf"));
    EXPECT_EQ(Platforma::CaleCompleta(QStringLiteral("/a/b"), QStringLiteral("f.rtf")), QStringLiteral("/a/b/f.rtf"));
    const QStringList unitati = Platforma::Unitati();
    ASSERT_FALSE(unitati.isEmpty());
    EXPECT_EQ(unitati.first(), QStringLiteral("/"));
    EXPECT_EQ(unitati.count(QStringLiteral("/")), 1);
    EXPECT_EQ(Platforma::VerificaUnitate(QStringLiteral("/")), Platforma::FaraEroare);
    // A folder that is not the root of a mounted volume is a drive that is not ready.
    QTemporaryDir gol;
    EXPECT_EQ(Platforma::VerificaUnitate(gol.path() + QStringLiteral("/nemontat")), Erori::DispozitivIndisponibil);
}
