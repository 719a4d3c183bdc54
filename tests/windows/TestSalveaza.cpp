// The save dialog: where the sheet goes, what name it gets, the remembered folder, the
// new sheet after a save, and saves that fail.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "chrome/ButonImagine.h"
#include "core/FisierDate.h"
#include "report/SalvareFisaRTF.h"
#include "AjutorSalveaza.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/ListaFoldere.h"
#include "windows/UltimulFolder.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMain.h"
#include "windows/frmSalveaza.h"

namespace {


// Builds the expected bytes of the saved sheet by generating the current sheet straight into
// folder with the same decimal separator, reading it back and deleting it, so a byte-for-byte
// match shows the dialog wrote exactly that sheet and nothing else.
QByteArray FisaDeReferinta(const QString& folder) {
    const QString cale = folder + QStringLiteral("/referinta.rtf");
    SalvareFisaRTF::GenereazaFisa(Sesiunea().FisaCurenta(), QFile::encodeName(cale).toStdString(),
                                  FunctiiGenerale::SeparatorZecimal());
    QFile fisier(cale);
    fisier.open(QIODevice::ReadOnly);
    const QByteArray octeti = fisier.readAll();
    fisier.remove();
    return octeti;
}

// Expected content of the remembered-folder file: the path in quotes, in the local file-name
// encoding, ended by CRLF; for "/tmp/t/dosare" that is "\"/tmp/t/dosare\"\r\n".
QByteArray LiniaIni(const QString& folder) { return "\"" + QFile::encodeName(folder) + "\"\r\n"; }

}  // namespace

using SalvareTest = MediuSalvare;

// The default name comes from the surname and first name ("Popescu", "Ion"), and the dialog starts
// in the home folder until another entry is opened.
TEST_F(SalvareTest, SalveazaFisaCompletaInFolderulAles) {
    const QString dosare = Folder(QStringLiteral("dosare"));
    frmSalveaza& dialog = DeschideDialogul();
    EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("FISA Popescu Ion.rtf"));
    EXPECT_EQ(dialog.CaleCurenta(), Acasa());

    DeschideIntrarea(dialog, dosare);
    ASSERT_EQ(dialog.CaleCurenta(), dosare);
    ApasaSalveaza(dialog);

    const QString cale = dosare + QStringLiteral("/FISA Popescu Ion.rtf");
    const QByteArray scris = Citeste(cale);
    ASSERT_FALSE(scris.isEmpty());
    // The reference goes to a separate folder so that it never appears in the listing of dosare
    // checked below.
    EXPECT_EQ(scris, FisaDeReferinta(Folder(QStringLiteral("ref"))));
    EXPECT_EQ(CaptionMesaj(), QStringLiteral("Salvare"));
    EXPECT_EQ(TextMesaj(), QStringLiteral("Fisierul a fost salvat ca '") + cale + QStringLiteral("'."));
    EXPECT_EQ(Citeste(FisierIni()), LiniaIni(dosare));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmSalveaza));
    // Hidden entries are listed too, so any temporary file left next to the sheet would make this
    // fail.
    EXPECT_EQ(QDir(dosare).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("FISA Popescu Ion.rtf")});
}

TEST_F(SalvareTest, ActivareaColoreazaIntrarileSiUnSingurClicAlegeDestinatia) {
    const QString dosare = Folder(QStringLiteral("dosare"));
    Folder(QStringLiteral("dosare/vechi"));
    frmSalveaza& dialog = DeschideDialogul();
    // The colour every entry field is expected to take once the dialog is active.
    const QColor culoare(254, 223, 158);
    EXPECT_EQ(dialog.txtFileName->palette().color(QPalette::Base), culoare);
    EXPECT_EQ(dialog.lstDir->palette().color(QPalette::Base), culoare);
    EXPECT_EQ(dialog.lstDrive->palette().color(QPalette::Button), culoare);
    EXPECT_EQ(dialog.lstDrive->itemText(0), QStringLiteral("/"));

    // The folder the user sees selected is where the sheet goes; its subfolders are not
    // listed until a double click.
    const auto gasite = dialog.lstDir->findItems(QStringLiteral("dosare"), Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(gasite.size(), 1);
    // A single click at the centre of the item's rectangle; the next checks show it both selects
    // the folder as the destination and does not expand it (no children listed).
    QTest::mouseClick(dialog.lstDir->viewport(), Qt::LeftButton, {}, dialog.lstDir->visualItemRect(gasite[0]).center());
    EXPECT_EQ(dialog.lstDir->currentItem(), gasite[0]);
    EXPECT_EQ(dialog.CaleCurenta(), dosare);
    EXPECT_EQ(gasite[0]->childCount(), 0);
    ApasaSalveaza(dialog);
    EXPECT_TRUE(QFileInfo::exists(dosare + QStringLiteral("/FISA Popescu Ion.rtf")));
    EXPECT_FALSE(QFileInfo::exists(Acasa() + QStringLiteral("/FISA Popescu Ion.rtf")));
    EXPECT_EQ(Citeste(FisierIni()), LiniaIni(dosare));
}

// Only the part after the last dot is replaced, and a name without a dot gets ".rtf" appended:
// "raport.final.doc" keeps ".final"; ".ascuns" has its dot at the start, so everything after it
// goes; "raport.RTF" comes out lower-case.
TEST(RegulaExtensiei, InlocuiesteTotCeUrmeazaDupaUltimulPunct) {
    const struct {
        const char* tastat;
        const char* salvat;
    } cazuri[] = {
        {"raport", "raport.rtf"},
        {"raport.doc", "raport.rtf"},
        {"raport.final.doc", "raport.final.rtf"},
        {"FISA Popescu I. Ion.rtf", "FISA Popescu I. Ion.rtf"},
        {"raport.", "raport.rtf"},
        {"raport.rtf", "raport.rtf"},
        {"raport.RTF", "raport.rtf"},
        {"", ".rtf"},
        {".ascuns", ".rtf"},
        {"FISA  .rtf", "FISA  .rtf"},
        {"fișă țară", "fișă țară.rtf"},
    };
    for (const auto& caz : cazuri)
        EXPECT_EQ(frmSalveaza::AplicaExtensia(QString::fromUtf8(caz.tastat)), QString::fromUtf8(caz.salvat))
            << caz.tastat;
}

// With the names cleared, the default name keeps both separating spaces: "FISA" + " " + "" + " " +
// "" + ".rtf" gives "FISA  .rtf".
TEST_F(SalvareTest, NumeleImplicitSiExtensiaAplicataLaSalvare) {
    Sesiunea().FisaCurenta().DatePersoana.Nume.clear();
    Sesiunea().FisaCurenta().DatePersoana.Prenume.clear();
    frmSalveaza& dialog = DeschideDialogul();
    EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("FISA  .rtf"));

    dialog.txtFileName->setText(QStringLiteral("raport.final.doc"));
    ApasaSalveaza(dialog);
    EXPECT_TRUE(QFileInfo::exists(Acasa() + QStringLiteral("/raport.final.rtf")));
    EXPECT_EQ(TextMesaj(),
              QStringLiteral("Fisierul a fost salvat ca '") + Acasa() + QStringLiteral("/raport.final.rtf'."));
}

// Only a save writes the remembered folder: the first dialog steps into a, then a/b and saves; the
// second opens at a/b, and moving home then closing with the X leaves the file holding a/b.
TEST_F(SalvareTest, FolderulRetinutLaODouaDeschidere) {
    const QString ales = Folder(QStringLiteral("a/b"));
    frmSalveaza& prima = DeschideDialogul();
    DeschideIntrarea(prima, Acasa() + QStringLiteral("/a"));
    DeschideIntrarea(prima, ales);
    ApasaSalveaza(prima);
    // Lets the queued close finish before checking that the dialog is gone.
    Proceseaza();
    ASSERT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmSalveaza));

    frmSalveaza& aDoua = DeschideDialogul();
    EXPECT_EQ(aDoua.CaleCurenta(), ales);

    // Moving elsewhere and closing writes nothing.
    DeschideIntrarea(aDoua, Acasa());
    QTest::mouseClick(aDoua.imgX, Qt::LeftButton);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmSalveaza));
    EXPECT_EQ(Citeste(FisierIni()), LiniaIni(ales));
}

// Every unusable remembered value falls back to the home folder: a deleted folder, an empty file,
// an empty quoted path and a relative path. Each pass recreates the configuration folder and
// rewrites the file before opening the dialog.
TEST_F(SalvareTest, FolderRetinutInutilizabilDuceAcasa) {
    const QString sters = Folder(QStringLiteral("sters"));
    QDir().rmdir(sters);
    const QByteArray cazuri[] = {
        LiniaIni(sters),  // a folder deleted since
        "",               // an empty file
        "\"\"\r\n",       // an empty folder
        "\"relativ/cale\"\r\n",
    };
    for (const QByteArray& continut : cazuri) {
        QDir().mkpath(Configurare());
        Scrie(FisierIni(), continut);
        frmSalveaza& dialog = DeschideDialogul();
        EXPECT_EQ(dialog.CaleCurenta(), Acasa()) << continut.toStdString();
        ApasaSalveaza(dialog);
        Proceseaza();
        // A save made afterwards rewrites the file.
        EXPECT_EQ(Citeste(FisierIni()), LiniaIni(Acasa()));
        QFile::remove(Acasa() + QStringLiteral("/FISA Popescu Ion.rtf"));  // the next save asks nothing
    }
    // No file at all.
    QFile::remove(FisierIni());
    EXPECT_EQ(DeschideDialogul().CaleCurenta(), Acasa());
}

// Commas, quotes and diacritics in the folder name go into the file as UTF-8 between the outer
// quotes with no escaping, and the next dialog reads the same folder back.
TEST_F(SalvareTest, UnFolderCuDiacriticeSiGhilimeleSupravietuiesteDrumuluiDusIntors) {
    const QString nume = QString::fromUtf8("Fișe, \"țară\" ăîâ ȘȚ");
    const QString folder = Folder(nume);
    frmSalveaza& prima = DeschideDialogul();
    DeschideIntrarea(prima, folder);
    ASSERT_EQ(prima.CaleCurenta(), folder);
    ApasaSalveaza(prima);
    Proceseaza();

    EXPECT_EQ(Citeste(FisierIni()), "\"" + folder.toUtf8() + "\"\r\n");
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/FISA Popescu Ion.rtf")));
    EXPECT_EQ(DeschideDialogul().CaleCurenta(), folder);
}

// Remembering the folder fails here, yet the sheet is still written and the success caption shown;
// failing to write the configuration never blocks the save.
TEST_F(SalvareTest, ScrierePrimaDatAFolderuluiEsuataNuOpresteSalvarea) {
    // The configuration folder cannot be created: a file stands in its way.
    Scrie(Configurare(), "nu este un folder");
    frmSalveaza& dialog = DeschideDialogul();
    ApasaSalveaza(dialog);
    EXPECT_TRUE(QFileInfo::exists(Acasa() + QStringLiteral("/FISA Popescu Ion.rtf")));
    EXPECT_EQ(CaptionMesaj(), QStringLiteral("Salvare"));
}

// Saving after "Yes" to the question asked before a new sheet: the dialog opens with a new sheet
// pending, and after the save the sheet is cleared (no name, section 0 not completed), the data
// window is shown, the main window is hidden and the question is no longer pending.
TEST_F(SalvareTest, FisaNouaDupaSalvareaDinIntrebare) {
    frmMain& principala = Ferestre::Instanta<frmMain>(Sesiunea());
    principala.show();
    FunctiiGenerale::IntreabaSalvareaInainte(Sesiunea());
    Proceseaza();
    EXPECT_EQ(Ferestre::Instanta<frmIB>(Sesiunea()).Mesaj(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    Ferestre::Instanta<frmIB>(Sesiunea()).imgDa_Click();

    frmSalveaza& dialog = Ferestre::Instanta<frmSalveaza>(Sesiunea());
    EXPECT_TRUE(dialog.FisaNouaInAsteptare());
    // Waits until the dialog is the active window before pressing Save.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ApasaSalveaza(dialog);

    EXPECT_TRUE(QFileInfo::exists(Acasa() + QStringLiteral("/FISA Popescu Ion.rtf")));
    EXPECT_EQ(CaptionMesaj(), QStringLiteral("Salvare"));
    EXPECT_EQ(IntrebareaInAsteptare(), QString());
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "");
    EXPECT_FALSE(Sesiunea().FisaCurenta().EsteCompletata(0));
    ASSERT_NE(Ferestre::DacaExista<frmDate>(Sesiunea()), nullptr);
    EXPECT_TRUE(Ferestre::DacaExista<frmDate>(Sesiunea())->isVisible());
    EXPECT_FALSE(principala.isVisible());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmSalveaza));
}

// Closing the dialog with the X drops the pending new sheet, so a later save started from the main
// window's button keeps the current sheet and opens no data window.
TEST_F(SalvareTest, InchidereaDialoguluiIncheieFisaNouaInAsteptare) {
    frmSalveaza& dialog = DeschideDialogul();
    dialog.IncepeFisaNouaDupaSalvare();
    QTest::mouseClick(dialog.imgX, Qt::LeftButton);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmSalveaza));

    // A later save from the main window's button starts no new sheet.
    frmMain& principala = Ferestre::Instanta<frmMain>(Sesiunea());
    principala.show();
    principala.imgSalveazaFisa_Click();
    frmSalveaza& aDoua = Ferestre::Instanta<frmSalveaza>(Sesiunea());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&aDoua));
    ApasaSalveaza(aDoua);
    EXPECT_EQ(CaptionMesaj(), QStringLiteral("Salvare"));
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popescu");
    EXPECT_TRUE(Sesiunea().FisaCurenta().EsteCompletata(0));
    EXPECT_EQ(Ferestre::DacaExista<frmDate>(Sesiunea()), nullptr);
}

// A save that fails writes nothing, announces nothing, keeps the dialog and the sheet.
class SalvareEsuata : public MediuSalvare {
protected:
    // Checks every effect of a failed save: an error caption naming cause, no success text, the
    // dialog still shown with its new sheet pending, the sheet untouched, and the target holding
    // vechi. A null vechi means no file existed before, so the folder must then list no files at
    // all.
    void VerificaEsecul(const QString& folder, const char* cauza, const QByteArray& vechi) {
        EXPECT_EQ(CaptionMesaj(), QStringLiteral("Eroare"));
        EXPECT_TRUE(TextMesaj().contains(QString::fromUtf8(cauza))) << TextMesaj().toStdString();
        EXPECT_FALSE(TextMesaj().contains(QStringLiteral("salvat ca")));
        frmSalveaza* dialog = Ferestre::DacaExista<frmSalveaza>(Sesiunea());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(dialog->FisaNouaInAsteptare());
        EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popescu");
        EXPECT_EQ(Ferestre::DacaExista<frmDate>(Sesiunea()), nullptr);
        const QString tinta = folder + QStringLiteral("/FISA Popescu Ion.rtf");
        EXPECT_EQ(Citeste(tinta), vechi);
        if (QFileInfo::exists(folder)) {
            const QStringList ramase = QDir(folder).entryList(QDir::Files | QDir::Hidden);
            // Hidden files count as well, so a temporary file left by the failed write is caught.
            EXPECT_EQ(ramase, vechi.isNull() ? QStringList{} : QStringList{QStringLiteral("FISA Popescu Ion.rtf")});
        }
    }

    // Opens the dialog in folder (remembered) with a pending new sheet.
    frmSalveaza& DeschideIn(const QString& folder) {
        // Writes folder as the remembered one so the dialog opens there, then marks a new sheet
        // pending so the checks can show that the failure kept it.
        QDir().mkpath(Configurare());
        Scrie(FisierIni(), "\"" + QFile::encodeName(folder) + "\"\r\n");
        frmSalveaza& dialog = DeschideDialogul();
        dialog.IncepeFisaNouaDupaSalvare();
        EXPECT_EQ(dialog.CaleCurenta(), folder);
        return dialog;
    }
};

// The folder is removed after the dialog has entered it and before Save is pressed, so the dialog
// still points at it.
TEST_F(SalvareEsuata, FolderDisparut) {
    const QString folder = Folder(QStringLiteral("disparut"));
    frmSalveaza& dialog = DeschideIn(Acasa());
    DeschideIntrarea(dialog, folder);
    QDir().rmdir(folder);
    ApasaSalveaza(dialog);
    VerificaEsecul(folder, "folderul nu exista", QByteArray());
    // The folder was remembered before the sheet was written.
    EXPECT_EQ(Citeste(FisierIni()), LiniaIni(folder));
}

// Overwriting a file whose folder has no write right: the user agrees to replace it, the save
// fails with the no-write-right message, and the old bytes stay.
TEST_F(SalvareEsuata, FolderFaraDreptDeScrierePesteUnFisierExistent) {
    const QString folder = Folder(QStringLiteral("protejat"));
    const QByteArray vechi = "{\\rtf1 fisa veche}";
    const QString tinta = folder + QStringLiteral("/FISA Popescu Ion.rtf");
    Scrie(tinta, vechi);
    // The file itself is made writable by everyone, so only the folder's missing write right can
    // make the save fail.
    QFile::setPermissions(tinta, QFile::permissions(tinta) | QFile::WriteGroup | QFile::WriteOther);
    frmSalveaza& dialog = DeschideIn(folder);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::ExeOther);
    // The superuser writes anywhere: the save then runs as an ordinary user.
    const bool superutilizator = geteuid() == 0;
    // Each ancestor folder under the temporary path is opened for reading and traversal by others,
    // so that after seteuid to uid 65534 the folder can still be reached; the effective user is
    // set back to 0 before the checks.
    if (superutilizator) {
        for (QString cale = folder; cale != QStringLiteral("/"); cale = QFileInfo(cale).path())
            if (cale.startsWith(QDir::tempPath() + QLatin1Char('/')))
                QFile::setPermissions(cale, QFile::permissions(cale) | QFile::ExeOther | QFile::ReadOther);
        ASSERT_EQ(seteuid(65534), 0);
    }
    ApasaSalveaza(dialog);
    RaspundeLaInlocuire(true);
    if (superutilizator) {
        ASSERT_EQ(seteuid(0), 0);
    }
    VerificaEsecul(folder, "nu aveti drept de scriere", vechi);
    // Gives the owner write access to the folder again once the checks are done.
    QFile::setPermissions(folder, QFile::permissions(folder) | QFile::WriteOwner);
}

// A full disk is simulated with a 64-byte file size limit. SIGXFSZ is ignored so that an oversized
// write returns an error instead of killing the process. The 13-byte old file fits under the
// limit, and the limit is restored before the checks.
TEST_F(SalvareEsuata, DiscPlinPesteUnFisierExistent) {
    const QString folder = Folder(QStringLiteral("plin"));
    const QByteArray vechi = "{\\rtf1 veche}";
    Scrie(folder + QStringLiteral("/FISA Popescu Ion.rtf"), vechi);
    frmSalveaza& dialog = DeschideIn(folder);
    // A file size limit makes every larger write fail as a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit vechea{};
    getrlimit(RLIMIT_FSIZE, &vechea);
    rlimit mica = vechea;
    mica.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &mica), 0);
    ApasaSalveaza(dialog);
    RaspundeLaInlocuire(true);
    setrlimit(RLIMIT_FSIZE, &vechea);
    VerificaEsecul(folder, "discul este plin", vechi);
}

// A 300-character name plus ".rtf" is longer than the 255-byte file-name limit of common Linux
// filesystems, so creating the file fails and the too-long-name message is expected.
TEST_F(SalvareEsuata, NumeNepermis) {
    const QString folder = Acasa();
    frmSalveaza& dialog = DeschideIn(folder);
    dialog.txtFileName->setText(QString(300, QLatin1Char('x')));
    ApasaSalveaza(dialog);
    VerificaEsecul(folder, "numele este prea lung", QByteArray());
}

// Fixes how the first field of the remembered-folder file is read: quoted or unquoted, cut at a
// comma, trimmed, unclosed quotes read to the line end, and empty values give nothing. The last
// cases show that a line the writer produced, inner quotes included, comes back whole.
TEST(FisierUltimFolder, PrimulCampCaLaCitireaClasica) {
    const struct {
        QByteArray continut;
        const char* folder;  // nullptr: nothing remembered
    } cazuri[] = {
        {"\"/home/ana/fise\"\r\n", "/home/ana/fise"},
        {"\"/home/ana/fise\"", "/home/ana/fise"},
        {"\"/a\",\"/b\"\r\nalt rand\r\n", "/a"},
        {"\"/a\" ,x\r\n", "/a"},
        {"/fara/ghilimele,rest\r\n", "/fara/ghilimele"},
        {"  /cu spatii  \r\n", "/cu spatii"},
        {"\"/neinchis\r\n", "/neinchis"},
        {"", nullptr},
        {"\r\n", nullptr},
        {"\"\"\r\n", nullptr},
        // What the writer stores comes back whole, whatever the folder holds.
        {"\"/x/\"a\", b\"\r\n", "/x/\"a\", b"},
        {"\"/x/ăîâșț\"\r\n", "/x/ăîâșț"},
    };
    for (const auto& caz : cazuri) {
        const std::optional<QString> citit = UltimulFolder::Interpreteaza(caz.continut);
        if (caz.folder == nullptr) {
            EXPECT_FALSE(citit.has_value()) << caz.continut.toStdString();
        } else {
            ASSERT_TRUE(citit.has_value()) << caz.continut.toStdString();
            EXPECT_EQ(*citit, QString::fromUtf8(caz.folder)) << caz.continut.toStdString();
        }
    }
}

// A drive entry added by hand is rejected with the drive-not-ready message; the current path stays
// home while the list keeps the new entry selected. Choosing entry 0, "/", then opens at the root.
TEST_F(SalvareTest, UnitateaCareNuEsteGataLasaFolderulNeschimbat) {
    frmSalveaza& dialog = DeschideDialogul();
    const QString nemontat = Folder(QStringLiteral("nemontat"));
    dialog.lstDrive->addItem(nemontat);
    const int index = dialog.lstDrive->count() - 1;
    dialog.lstDrive->setCurrentIndex(index);
    dialog.lstDrive_Change(index);
    EXPECT_EQ(CaptionMesaj(), QStringLiteral("Eroare"));
    EXPECT_EQ(TextMesaj(), QStringLiteral("Drive-ul nu este gata. Introduceti CD-ul, discheta, etc"));
    EXPECT_EQ(dialog.CaleCurenta(), Acasa());
    EXPECT_EQ(dialog.lstDrive->currentIndex(), index);

    // The root volume opens at its root.
    dialog.lstDrive_Change(0);
    EXPECT_EQ(dialog.CaleCurenta(), QStringLiteral("/"));
}
