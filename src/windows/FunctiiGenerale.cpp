#include "windows/FunctiiGenerale.h"

#include <cmath>

#include <QCoreApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

#include "chrome/Accesibilitate.h"
#include "chrome/ButonImagine.h"
#include "windows/Ferestre.h"
#include "windows/Platforma.h"
#include "windows/RegistruProgram.h"
#include "windows/UltimulFolder.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmRegistru.h"
#include "windows/frmSalveaza.h"
#include "windows/frmSplash.h"
#include "windows/frmTest.h"

namespace FunctiiGenerale {

namespace {

template <class Caseta>
void AfiseazaCaseta(const QString& caption, const QString& mesaj) {
    Caseta& caseta = Ferestre::Instanta<Caseta>();
    caseta.SeteazaCaption(caption);
    caseta.SeteazaMesaj(mesaj);
    caseta.show();
    caseta.raise();
    caseta.activateWindow();
}

}  // namespace

std::string CaleAplicatie;

Fisa& FisaCurenta() {
    static Fisa fisa;
    return fisa;
}

void Main() {
    CaleAplicatie = QCoreApplication::applicationDirPath().toStdString() + "/";
    frmSplash::PrimaAfisare = 1;
    Ferestre::Instanta<frmSplash>().show();
}

void AfiseazaSectiuni() {
    frmMain& principala = Ferestre::Instanta<frmMain>();
    for (int i = 0; i < NrRanduriSectiuni; ++i) {
        principala.lblSectiune[i]->hide();
        principala.imgTest[i]->hide();
        principala.imgBackSectiune[i]->hide();
        principala.lblProc[i]->hide();
        principala.shpProcent[i]->hide();
    }
    const Fisa& fisa = FisaCurenta();
    for (int i = 0; i < fisa.NrSectiuni; ++i) {
        principala.imgBackSectiune[i]->show();
        const QString titlu = QString::fromStdString(fisa.Sectiuni[i].Titlu);
        principala.lblSectiune[i]->setText(titlu);
        principala.lblSectiune[i]->setToolTip(titlu);  // a title too long for its row
        principala.lblSectiune[i]->show();
        principala.imgTest[i]->show();
        principala.NumesteRand(static_cast<std::int16_t>(i));
    }
}

void AscundeVariante() {
    frmTest& test = Ferestre::Instanta<frmTest>();
    for (int i = 0; i < NrMaximVariante; ++i) {
        test.optVariante[i]->hide();
        test.lblPunctaj[i]->hide();
        test.imgBackVarianta[i]->hide();
    }
    for (QWidget* l :
         std::initializer_list<QWidget*>{test.imgBackRez, test.lblPunctajMaxim, test.lblPunctajFinal, test.lblProcent,
                                         test.lblLabelPunctajFinal, test.lblLabelPunctajMaxim, test.lblLabelProcent})
        l->hide();
    test.lblProgres->hide();
    test.grupVariante->hide();
}

void AfiseazaIntrebare(const TipulIntrebare& q) {
    frmTest& test = Ferestre::Instanta<frmTest>();
    AscundeVariante();
    const TipulSectiune& sectiune = FisaCurenta().Sectiuni[test.SectiuneCurenta];
    test.setWindowTitle(QString::fromStdString(sectiune.Titlu));
    test.lblIntrebare->setText(QString::fromStdString(q.Text));
    for (int i = 0; i < q.NrVariante; ++i) {
        const TipulVarianta& varianta = q.Variante[i];
        test.optVariante[i]->setText(QString::fromStdString(varianta.Text));
        test.optVariante[i]->show();
        test.SeteazaPunctaj(i,
                            QString::fromStdString(ScorSectiune::TextPunctaj(varianta.Punctaj)) + QStringLiteral(" p"));
        test.lblPunctaj[i]->show();
        test.imgBackVarianta[i]->show();
    }
    QRadioButton* aleasa = test.optVariante[sectiune.Intrebari[test.IntrebareCurenta].VariantaAleasa];
    aleasa->setChecked(true);
    Accesibilitate::Numeste(test.grupVariante, QString::fromStdString(q.Text));
    test.grupVariante->show();
    // The keyboard starts on the chosen variant: the arrow keys choose another, Enter goes on.
    aleasa->setFocus();
    if (sectiune.NrIntrebari > 0) {
        test.lblProgres->setText(
            QStringLiteral("Intrebarea %1 din %2").arg(test.IntrebareCurenta + 1).arg(sectiune.NrIntrebari));
        test.lblProgres->show();
    }
}

void AfiseazaMesaj(const QString& caption, const QString& mesaj) { AfiseazaCaseta<frmMB>(caption, mesaj); }

void IntreabaDaNu(const QString& caption, const QString& mesaj) { AfiseazaCaseta<frmIB>(caption, mesaj); }

bool VerificaCompletare() {
    if (FisaCurenta().ToateCompletate()) return true;
    AfiseazaMesaj(QStringLiteral("Salvare"), QStringLiteral("Componentele nu sunt toate completate"));
    return false;
}

void InchideProgram() {
    using Ferestre::Id;
    for (Id id : {Id::frmTest, Id::frmMain, Id::frmSalveaza, Id::frmNF, Id::frmDate, Id::frmMB, Id::frmIB,
                  Id::frmSplash, Id::frmPrint, Id::frmEvolutie, Id::frmSituatie, Id::frmRegistru})
        Ferestre::Inchide(id);
}

void CereInchiderea(bool dateTastate) {
    if (!dateTastate && !FisaCurenta().AreModificariNesalvate()) {
        InchideProgram();
        return;
    }
    if (frmIB::ComandaConfirmare != frmIB::Comanda::InchideProgramul)
        frmIB::ComandaIntrerupta = frmIB::ComandaConfirmare;
    frmIB::ComandaConfirmare = frmIB::Comanda::InchideProgramul;
    IntreabaDaNu(QStringLiteral("ATENTIE"), QStringLiteral("Fisa nu a fost salvata. Inchideti programul?"));
}

QString TitluFisa() {
    const TipulDatePersoana& persoana = FisaCurenta().DatePersoana;
    QString titlu = QStringLiteral("FISA ") + QString::fromStdString(persoana.Nume) + QLatin1Char(' ') +
                    QString::fromStdString(persoana.Prenume);
    titlu.replace(QLatin1Char('/'), QLatin1Char('-'));
    titlu.replace(QChar(u'\0'), QLatin1Char('-'));
    return titlu;
}

void IncepeFisaNoua() {
    Ferestre::Registrul().FisaNoua();
    FisaCurenta().ReseteazaFisa();
    Ferestre::Inchide(Ferestre::Id::frmTest);
    AfiseazaSectiuni();
    ArataDatePersoana();
    if (frmMain* principala = Ferestre::DacaExista<frmMain>()) principala->hide();
}

void IncepeFisaNouaPentru(const TipulDatePersoana& persoana) {
    Ferestre::Inchide(Ferestre::Id::frmTest);
    AfiseazaSectiuni();
    frmDate& date = Ferestre::Instanta<frmDate>();
    date.Completeaza(persoana);
    date.show();
    date.activateWindow();
    if (frmMain* principala = Ferestre::DacaExista<frmMain>()) principala->hide();
}

void ArataDatePersoana() {
    frmDate& date = Ferestre::Instanta<frmDate>();
    if (Ferestre::Registrul().Activ()) date.Completeaza(Ferestre::Registrul().ValoriPropuse());
    date.show();
    date.activateWindow();
}

void AfiseazaFisaCurenta() {
    Ferestre::Inchide(Ferestre::Id::frmTest);
    Ferestre::Inchide(Ferestre::Id::frmDate);
    AfiseazaSectiuni();
    Fisa& fisa = FisaCurenta();
    frmMain& principala = Ferestre::Instanta<frmMain>();
    for (std::int16_t s = 0; s < fisa.NrSectiuni; ++s) {
        const TipulSectiune& sectiune = fisa.Sectiuni[s];
        if (fisa.EsteCompletata(s)) principala.SeteazaProcent(s, TextProcentAfisat(sectiune.Procent), sectiune.Procent);
        fisa.MarcheazaCompletata(s, fisa.EsteCompletata(s));  // the rows follow the loaded sheet
    }
    principala.show();
    principala.raise();
    principala.activateWindow();
}

void IncepePrimaFisa() {
    const std::optional<RegistruProgram::FisaNeterminata> neterminata = Ferestre::Registrul().CautaFisaNeterminata();
    if (!neterminata) return ArataDatePersoana();
    frmIB::ComandaConfirmare = frmIB::Comanda::ContinuaFisa;
    frmIB::EvaluareAleasa = neterminata->Id;
    IntreabaDaNu(QStringLiteral("ATENTIE"), QStringLiteral("Exista o fisa neterminata pentru ") +
                                                neterminata->Persoana + QStringLiteral(", inceputa la ") +
                                                neterminata->Inceputa + QStringLiteral(". Continuati completarea?"));
}

void ContinuaFisaNeterminata(const std::string& id) {
    if (Ferestre::Registrul().ContinuaFisa(id))
        AfiseazaFisaCurenta();
    else
        ArataDatePersoana();
}

void StergeEvaluareaAleasa(const std::string& id) {
    Ferestre::Registrul().Sterge(QString::fromStdString(id));
    if (frmRegistru* registru = Ferestre::DacaExista<frmRegistru>()) registru->Reincarca();
}

void DeschideRegistrul() {
    if (!Ferestre::Registrul().Activ()) {
        AfiseazaMesaj(QStringLiteral("Evaluari"),
                      QStringLiteral("Registrul evaluarilor nu este folosit (vezi setarile programului)."));
        return;
    }
    frmRegistru& registru = Ferestre::Instanta<frmRegistru>();
    registru.show();
    registru.raise();
    registru.activateWindow();
}

QString CaleInFolderulFiselor(const QString& nume) {
    const std::optional<QString> folder = UltimulFolder::Citeste();
    const bool exista = folder && QFileInfo(*folder).isDir();
    return Platforma::CaleCompleta(exista ? *folder : Platforma::FolderAcasa(), nume);
}

void DeschideSalvarea() {
    frmSalveaza& salveaza = Ferestre::Instanta<frmSalveaza>();
    if (!salveaza.isVisible()) salveaza.CentreazaPeste(Ferestre::DacaExista<frmMain>());
    salveaza.show();
    salveaza.raise();
    salveaza.activateWindow();
}

std::string SeparatorZecimal() { return QLocale().decimalPoint().toStdString(); }

QString TextProcentAfisat(float procent) {
    return QString::fromStdString(ScorSectiune::TextProcent(procent, SeparatorZecimal())) + QLatin1Char('%');
}

QString TextProcentScurt(float procent) {
    const double zecimi = std::round(static_cast<double>(ScorSectiune::Rotunjeste2(procent)) * 10.0) / 10.0;
    QString text = QString::number(zecimi, 'f', 1);
    text.replace(QLatin1Char('.'), QString::fromStdString(SeparatorZecimal()));
    return text + QLatin1Char('%');
}

}  // namespace FunctiiGenerale
