#include "windows/frmSalveaza.h"
#include "windows/Sesiune.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "chrome/Infatisare.h"
#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "core/Erori.h"
#include "core/ScorSectiune.h"
#include "report/SalvareFisaRTF.h"
#include "windows/Controale.h"
#include "windows/FunctiiGenerale.h"
#include "windows/ListaFoldere.h"
#include "windows/Platforma.h"
#include "windows/RegistruProgram.h"
#include "windows/UltimulFolder.h"
#include "windows/frmIB.h"
#include "windows/frmMain.h"
#include "windows/frmNF.h"

namespace {

const QColor CuloareProiect(255, 224, 192);
const QColor CuloareIntrari(254, 223, 158);
constexpr int MargineSubCaseta = 6;  // px between the file-name box and a new-folder dialog below it

// The background of an input control (text box, list, drop-down list).
void ColoreazaIntrare(QWidget* control, const QColor& culoare) {
    QPalette paleta = control->palette();
    paleta.setColor(QPalette::Base, culoare);
    paleta.setColor(QPalette::Button, culoare);
    paleta.setColor(QPalette::Window, culoare);
    control->setPalette(paleta);
    control->setAutoFillBackground(true);
}

// The failures of writing a file that the dialog reports itself; any other error is a
// fault of the program and goes on to the report that ends the run.
bool EsteEroareDeScriere(int numar) {
    switch (numar) {
        case Erori::EroareAccesCale:
        case Erori::CaleNegasita:
        case Erori::DiscPlin:
        case Erori::EroareDispozitiv:
        case Erori::EroareInterna: return true;
        default: return false;
    }
}

QString MesajEroareScriere(const EroareRulare& eroare) {
    if (!eroare.Detalii().empty()) return QString::fromStdString(eroare.Detalii());
    return QStringLiteral("Fisierul nu a putut fi salvat.");
}

}  // namespace

frmSalveaza::frmSalveaza(Sesiune& sesiune)
    : FereastraSkin(6135, 3225, Infatisare::ListaImagini::Data1, QStringLiteral("frmsalveaza")),
      sesiune_(sesiune),
      registru_(sesiune.Registrul()) {
    setWindowTitle(QStringLiteral("Salveaza fisa"));
    CreeazaControale();

    // Until the first activation the list shows the home folder.
    DeschideFolderulImplicit();

    connect(imgSalveazaFisa, &ButonImagine::clicked, this, &frmSalveaza::imgSalveazaFisa_Click);
    connect(imgNewFolder, &ButonImagine::clicked, this, &frmSalveaza::imgNewFolder_Click);
    connect(imgX, &ButonImagine::clicked, this, &frmSalveaza::imgX_Click);
    connect(lstDrive, QOverload<int>::of(&QComboBox::activated), this, &frmSalveaza::lstDrive_Change);
    connect(txtFileName, &QLineEdit::returnPressed, this, &frmSalveaza::imgSalveazaFisa_Click);
    SeteazaTaste({{QStringLiteral("Enter"), QStringLiteral("salveaza fisa")},
                  {QStringLiteral("Escape"), QStringLiteral("inchide fara a salva")},
                  {QStringLiteral("Clic pe un folder"), QStringLiteral("fisa se salveaza in el")},
                  {QStringLiteral("Dublu clic"), QStringLiteral("arata subfolderele lui")},
                  {QStringLiteral("Sageti in lista"), QStringLiteral("alege folderul")},
                  {QStringLiteral("Enter in lista"), QStringLiteral("arata subfolderele lui")}});
}

void frmSalveaza::CreeazaControale() {
    lblCaption = Controale::Eticheta(this, QStringLiteral("Salveaza fisa"), QRect(570, 0, 4275, 255),
                                     Infatisare::Font(QStringLiteral("Arial"), 11.25, true), QColor(255, 255, 192),
                                     Qt::AlignHCenter);
    FaCaption(lblCaption);

    txtFileName = new QLineEdit(QStringLiteral("aaaaaaaaaa"), this);
    txtFileName->setGeometry(Infatisare::DinTwips(255, 750, 4050, 285));
    txtFileName->setFont(Infatisare::Font(QStringLiteral("Arial"), 9.75, true));
    Controale::CuloareText(txtFileName, QColor(0, 0, 128));

    lstDir = new ListaFoldere(this);
    lstDir->setGeometry(Infatisare::DinTwips(255, 1155, 4050, 1440));
    lstDir->setFont(Infatisare::Font(QStringLiteral("MS Sans Serif"), 8.25, false));

    lstDrive = new QComboBox(this);
    lstDrive->setGeometry(Infatisare::DinTwips(960, 2655, 1350, 315));
    lstDrive->setFont(Infatisare::Font(QStringLiteral("MS Sans Serif"), 8.25, false));
    lstDrive->addItems(Platforma::Unitati());

    imgNewFolder =
        new ButonImagine(QStringLiteral("btnnf"), this, QRect(4335, 1200, 525, 510), QStringLiteral("Folder nou"));
    imgSalveazaFisa = new ButonImagine(QStringLiteral("btnsalveazafisa"), this, QRect(4335, 1710, 1485, 405),
                                       QStringLiteral("Salveaza fisa"));
    imgX = new ButonImagine(QStringLiteral("btnx"), this, QRect(5040, 330, 735, 720));
    Accesibilitate::Numeste(txtFileName, QStringLiteral("Numele fisierului"));
    Accesibilitate::Numeste(lstDir, QStringLiteral("Folderul in care se salveaza"),
                            QStringLiteral("Sagetile aleg folderul, Enter arata subfolderele lui"));
    // On Linux a drop-down list is read by its value: what it is goes into the description.
    Accesibilitate::Numeste(lstDrive, QStringLiteral("Unitatea"),
                            QStringLiteral("Unitatea din care se alege folderul"));
    txtFileName->setFocus();

    for (QWidget* intrare :
         {static_cast<QWidget*>(lstDrive), static_cast<QWidget*>(lstDir), static_cast<QWidget*>(txtFileName)})
        ColoreazaIntrare(intrare, CuloareProiect);
}

QString frmSalveaza::CaleCurenta() const { return lstDir->Cale(); }

void frmSalveaza::RecitesteFoldere() { lstDir->Reciteste(); }

QString frmSalveaza::NumeImplicit() const { return FunctiiGenerale::TitluFisa(sesiune_.FisaCurenta()) + QStringLiteral(".rtf"); }

// The last dot: names carry initials ("FISA Popescu I. Ion"), which must stay.
QString frmSalveaza::AplicaExtensia(const QString& nume) {
    const qsizetype punct = nume.lastIndexOf(QLatin1Char('.'));
    if (punct < 0) return nume + QStringLiteral(".rtf");
    return nume.left(punct + 1) + QStringLiteral("rtf");
}

void frmSalveaza::LaActivare() {
    AplicaChrome();
    ColoreazaIntrare(lstDrive, CuloareIntrari);
    ColoreazaIntrare(lstDir, CuloareIntrari);
    ColoreazaIntrare(txtFileName, CuloareIntrari);
    Initializeaza();
}

// Every activation puts back the default name and the remembered folder (except the name
// the user declined to save over); the drive list is left as it is.
void frmSalveaza::Initializeaza() {
    if (numeDePastrat_.isEmpty()) {
        txtFileName->setText(NumeImplicit());
    } else {
        txtFileName->setText(numeDePastrat_);
        numeDePastrat_.clear();
        SelecteazaNumele();
    }
    const std::optional<QString> folder = UltimulFolder::Citeste();
    if (!folder || !lstDir->SeteazaCale(*folder)) DeschideFolderulImplicit();
}

void frmSalveaza::DeschideFolderulImplicit() {
    if (!lstDir->SeteazaCale(Platforma::FolderAcasa())) lstDir->SeteazaCale(QStringLiteral("/"));
}

void frmSalveaza::imgSalveazaFisa_Click() {
    const QString folder = CaleCurenta();
    // The folder is remembered first, even if the sheet cannot be written; a configuration
    // folder that cannot be written does not stop the save.
    UltimulFolder::Scrie(folder);

    txtFileName->setText(AplicaExtensia(txtFileName->text()));
    const QString cale = Platforma::CaleCompleta(folder, txtFileName->text());
    const QFileInfo existent(cale);
    if (!existent.exists() && !existent.isSymLink()) {
        Scrie(cale);
        return;
    }
    caleDeInlocuit_ = cale;
    FunctiiGenerale::IntreabaIntrerupand(sesiune_, QStringLiteral("ATENTIE"), QStringLiteral("Fisierul '") + txtFileName->text() +
                                                                 QStringLiteral("' exista deja. Il inlocuiti?"),
                                         [&s = sesiune_](bool da) {
                                             FunctiiGenerale::InchideIntrebarea(s, false);
                                             if (frmSalveaza* salveaza = Ferestre::DacaExista<frmSalveaza>(s))
                                                 salveaza->RaspunsInlocuire(da);
                                         });
}

void frmSalveaza::RaspunsInlocuire(bool da) {
    if (da) {
        Scrie(caleDeInlocuit_);
        return;
    }
    // The activation that follows the box puts the default name back: this one is kept.
    numeDePastrat_ = txtFileName->text();
    SelecteazaNumele();
    activateWindow();
}

void frmSalveaza::SelecteazaNumele() {
    txtFileName->setFocus();
    txtFileName->selectAll();
}

void frmSalveaza::Scrie(const QString& cale) {
    using namespace FunctiiGenerale;
    std::string octeti;
    try {
        octeti =
            SalvareFisaRTF::GenereazaFisa(sesiune_.FisaCurenta(), QFile::encodeName(cale).toStdString(), SeparatorZecimal());
    } catch (const EroareRulare& eroare) {
        if (!EsteEroareDeScriere(eroare.Numar())) throw;
        // Nothing was written: the dialog stays open and the sheet goes on.
        AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"), MesajEroareScriere(eroare));
        return;
    }
    sesiune_.Jurnalul().FisaSalvata(QFile::encodeName(cale).toStdString(), octeti);
    sesiune_.FisaCurenta().MarcheazaSalvata();
    if (fisaNouaDupaSalvare_) {
        fisaNouaDupaSalvare_ = false;
        IncepeFisaNoua(sesiune_);
    }
    Ferestre::Inchide(sesiune_, IdFereastra);
    // Shown last, so that it stays above the window the save leaves on screen (the new
    // person data window after a new sheet) until the user closes it.
    AfiseazaMesaj(sesiune_, QStringLiteral("Salvare"),
                  QStringLiteral("Fisierul a fost salvat ca '") + cale + QStringLiteral("'."));
}

void frmSalveaza::imgNewFolder_Click() {
    frmNF& nf = Ferestre::Instanta<frmNF>(sesiune_);
    // Over the main window like this dialog, but never over the file-name box.
    nf.CentreazaPeste(Ferestre::DacaExista<frmMain>(sesiune_));
    const QRect caseta(txtFileName->mapToGlobal(QPoint(0, 0)), txtFileName->size());
    if (nf.frameGeometry().intersects(caseta)) nf.move(nf.x(), caseta.bottom() + 1 + MargineSubCaseta);
    nf.show();
    nf.raise();
    nf.activateWindow();
}

// Nothing is written; the last-folder file keeps what it held.
void frmSalveaza::imgX_Click() { Ferestre::Inchide(sesiune_, IdFereastra); }

void frmSalveaza::lstDrive_Change(int index) {
    const QString radacina = lstDrive->itemText(index);
    const int cod = Platforma::VerificaUnitate(radacina);
    if (cod == Erori::DispozitivIndisponibil) {
        FunctiiGenerale::AfiseazaMesaj(sesiune_, QStringLiteral("Eroare"),
                                       QStringLiteral("Drive-ul nu este gata. Introduceti CD-ul, discheta, etc"));
        return;
    }
    if (cod == Platforma::FaraEroare) lstDir->SeteazaCale(radacina);
}

void frmSalveaza::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_Escape) {
        FereastraSkin::keyPressEvent(e);
        return;
    }
    e->accept();
    imgX_Click();
}

// Closing the dialog ends a pending new sheet: it begins only after a save that the user
// saw through.
void frmSalveaza::closeEvent(QCloseEvent* e) {
    fisaNouaDupaSalvare_ = false;
    FereastraSkin::closeEvent(e);
}
