// Saving loses nothing: an existing file is replaced only after a yes, the default name
// keeps the person's initials and takes any name, the keys of the two dialogs, and the
// message of a save that started a new sheet stays in front of the new person window.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "chrome/ButonImagine.h"
#include "AjutorSalveaza.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmNF.h"
#include "windows/frmSalveaza.h"

namespace {

const QByteArray FisaVeche = "{\\rtf1 fisa altei persoane}";

// How the user answers the question about replacing a file.
struct Inlocuire {
    const char* nume;
    bool da;
    bool cuTastatura;  // Enter / Escape instead of the buttons
};

class InlocuireFisier : public MediuSalvare, public ::testing::WithParamInterface<Inlocuire> {};

TEST_P(InlocuireFisier, FisierulExistentSeInlocuiesteDoarDupaDa) {
    const Inlocuire& caz = GetParam();
    const QString tinta = Acasa() + QStringLiteral("/FISA Popescu Ion.rtf");
    Scrie(tinta, FisaVeche);
    frmSalveaza& dialog = DeschideDialogul();
    dialog.IncepeFisaNouaDupaSalvare();  // a new sheet waits for this save
    dialog.txtFileName->setText(QStringLiteral("FISA Popescu Ion.doc"));
    ApasaSalveaza(dialog);
    Proceseaza();

    frmIB* intrebare = Ferestre::DacaExista<frmIB>(Sesiunea());
    ASSERT_NE(intrebare, nullptr);
    EXPECT_EQ(intrebare->Mesaj(), QStringLiteral("Fisierul 'FISA Popescu Ion.rtf' exista deja. Il inlocuiti?"));
    EXPECT_EQ(Citeste(tinta), FisaVeche);
    EXPECT_FALSE(dialog.isEnabled());
    if (caz.cuTastatura) {
        QTest::keyClick(intrebare, caz.da ? Qt::Key_Return : Qt::Key_Escape);
        Proceseaza();
    } else {
        RaspundeLaInlocuire(caz.da);
    }
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmIB));

    if (caz.da) {
        EXPECT_NE(Citeste(tinta), FisaVeche);
        EXPECT_TRUE(Citeste(tinta).startsWith("{\\rtf1"));
        EXPECT_EQ(CaptionMesaj(), QStringLiteral("Salvare"));
        EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmSalveaza));
        EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "");  // the new sheet began
        EXPECT_NE(Ferestre::DacaExista<frmDate>(Sesiunea()), nullptr);
        return;
    }
    EXPECT_EQ(Citeste(tinta), FisaVeche);
    EXPECT_EQ(CaptionMesaj(), QString());
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmSalveaza));
    EXPECT_TRUE(dialog.isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &dialog; }, 2000));
    Proceseaza();
    EXPECT_EQ(dialog.txtFileName->text(), QStringLiteral("FISA Popescu Ion.rtf"));
    EXPECT_EQ(dialog.txtFileName->selectedText(), dialog.txtFileName->text());
    EXPECT_TRUE(dialog.txtFileName->hasFocus());
    EXPECT_TRUE(dialog.FisaNouaInAsteptare());
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popescu");
}

INSTANTIATE_TEST_SUITE_P(Raspunsuri, InlocuireFisier,
                         ::testing::Values(Inlocuire{"Da", true, false}, Inlocuire{"Nu", false, false},
                                           Inlocuire{"Enter", true, true}, Inlocuire{"Escape", false, true}),
                         [](const auto& info) { return std::string(info.param.nume); });

// The default name comes from the person's name as typed, and each person gets their own file.
TEST_F(MediuSalvare, NumeleImplicitPastreazaInitialeleSiPrimesteOriceNume) {
    const struct {
        const char* nume;
        const char* prenume;
        const char* fisier;
    } cazuri[] = {
        {"Popescu I.", "Ion", "FISA Popescu I. Ion.rtf"},
        {"Popescu I.", "Ioana", "FISA Popescu I. Ioana.rtf"},
        {"Popescu/Ionescu", "Ana", "FISA Popescu-Ionescu Ana.rtf"},
        {"Pop", "A/B/C", "FISA Pop A-B-C.rtf"},
    };
    for (const auto& caz : cazuri) {
        auto& persoana = Sesiunea().FisaCurenta().DatePersoana;
        persoana.Nume = caz.nume;
        persoana.Prenume = caz.prenume;
        frmSalveaza& dialog = DeschideDialogul();
        EXPECT_EQ(dialog.txtFileName->text(), QString::fromUtf8(caz.fisier));
        ApasaSalveaza(dialog);
        Proceseaza();
        EXPECT_EQ(CaptionMesaj(), QStringLiteral("Salvare")) << caz.nume << " " << TextMesaj().toStdString();
        EXPECT_TRUE(QFileInfo::exists(Acasa() + QLatin1Char('/') + QString::fromUtf8(caz.fisier))) << caz.fisier;
        QTest::keyClick(Ferestre::DacaExista<frmMB>(Sesiunea()), Qt::Key_Escape);
        Proceseaza();
    }
    EXPECT_EQ(QDir(Acasa()).entryList(QDir::Files).size(), std::size(cazuri));

    Sesiunea().FisaCurenta().DatePersoana.Nume = std::string("Nul\0Nul", 7);
    Sesiunea().FisaCurenta().DatePersoana.Prenume = "Ion";
    EXPECT_EQ(Ferestre::Instanta<frmSalveaza>(Sesiunea()).NumeImplicit(), QStringLiteral("FISA Nul-Nul Ion.rtf"));
}

TEST_F(MediuSalvare, TasteleDialogurilorDeSalvareSiFolderNou) {
    // Escape closes the save dialog without writing.
    frmSalveaza& dialog = DeschideDialogul();
    QTest::keyClick(dialog.txtFileName, Qt::Key_Escape);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmSalveaza));
    EXPECT_TRUE(QDir(Acasa()).entryList(QDir::Files).isEmpty());

    // Enter in the new-folder box creates the folder, Escape closes the box.
    frmSalveaza& aDoua = DeschideDialogul();
    QTest::mouseClick(aDoua.imgNewFolder, Qt::LeftButton);
    Proceseaza();
    frmNF& nf = Ferestre::Instanta<frmNF>(Sesiunea());
    QTest::keyClicks(nf.txtDir, QStringLiteral("dosare"));
    QTest::keyClick(nf.txtDir, Qt::Key_Return);
    Proceseaza();
    EXPECT_TRUE(QFileInfo(Acasa() + QStringLiteral("/dosare")).isDir());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmNF));
    QTest::mouseClick(aDoua.imgNewFolder, Qt::LeftButton);
    Proceseaza();
    QTest::keyClicks(Ferestre::Instanta<frmNF>(Sesiunea()).txtDir, QStringLiteral("altul"));
    QTest::keyClick(Ferestre::Instanta<frmNF>(Sesiunea()).txtDir, Qt::Key_Escape);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmNF));
    EXPECT_FALSE(QFileInfo::exists(Acasa() + QStringLiteral("/altul")));

    // Enter in the file-name box saves.
    QTest::keyClick(aDoua.txtFileName, Qt::Key_Return);
    Proceseaza();
    EXPECT_TRUE(QFileInfo::exists(Acasa() + QStringLiteral("/FISA Popescu Ion.rtf")));
    EXPECT_EQ(CaptionMesaj(), QStringLiteral("Salvare"));
}

// The new-folder dialog, centred over the main window, leaves the file-name box in sight.
TEST_F(MediuSalvare, DialoguriCentratePestePrincipalaFaraAAcoperiNumele) {
    frmMain& principala = Ferestre::Instanta<frmMain>(Sesiunea());
    principala.show();
    principala.move(40, 30);
    frmSalveaza& dialog = DeschideDialogul();
    EXPECT_LE((dialog.frameGeometry().center() - principala.frameGeometry().center()).manhattanLength(), 2);
    QTest::mouseClick(dialog.imgNewFolder, Qt::LeftButton);
    Proceseaza();
    const frmNF& nf = Ferestre::Instanta<frmNF>(Sesiunea());
    const QRect nume(dialog.txtFileName->mapToGlobal(QPoint(0, 0)), dialog.txtFileName->size());
    EXPECT_FALSE(nf.frameGeometry().intersects(nume));
    EXPECT_LE(std::abs(nf.frameGeometry().center().x() - principala.frameGeometry().center().x()), 2);
}

// After a save that began a new sheet, the message stays in front and the person window
// it covers is usable once it is closed.
TEST_F(MediuSalvare, MesajulSalvariiRamaneDeasupraFiseiNoi) {
    frmMain& principala = Ferestre::Instanta<frmMain>(Sesiunea());
    principala.show();
    frmSalveaza& dialog = DeschideDialogul();
    dialog.IncepeFisaNouaDupaSalvare();
    ApasaSalveaza(dialog);
    frmMB* mesaj = Ferestre::DacaExista<frmMB>(Sesiunea());
    ASSERT_NE(mesaj, nullptr);
    frmDate* date = Ferestre::DacaExista<frmDate>(Sesiunea());
    ASSERT_NE(date, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == mesaj; }, 2000));
    Proceseaza();
    EXPECT_TRUE(mesaj->isVisible());
    EXPECT_FALSE(date->isEnabled());

    QTest::keyClick(mesaj, Qt::Key_Return);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB));
    EXPECT_TRUE(date->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == date; }, 2000));
    QTest::keyClicks(date->txtNume, QStringLiteral("Ionescu"));
    EXPECT_EQ(date->txtNume->text(), QStringLiteral("Ionescu"));

    // The saved sheet is gone and nothing is typed into the new one yet: X ends without asking.
    date->txtNume->clear();
    QTest::mouseClick(date->imgX, Qt::LeftButton);
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmIB));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmDate));
}

}  // namespace
