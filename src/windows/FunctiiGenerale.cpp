#include "windows/FunctiiGenerale.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLocale>
#include <QRadioButton>

#include "chrome/ButonImagine.h"
#include "windows/Ferestre.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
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
        test.SeteazaPunctaj(i, QString::fromStdString(TextPunctaj(varianta.Punctaj)) + QStringLiteral(" p"));
        test.lblPunctaj[i]->show();
        test.imgBackVarianta[i]->show();
    }
    test.optVariante[sectiune.Intrebari[test.IntrebareCurenta].VariantaAleasa]->setChecked(true);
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
                  Id::frmSplash, Id::frmPrint, Id::frmEvolutie, Id::frmRegistru})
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
    FisaCurenta().ReseteazaFisa();
    Ferestre::Inchide(Ferestre::Id::frmTest);
    frmDate& date = Ferestre::Instanta<frmDate>();
    date.show();
    date.activateWindow();
    if (frmMain* principala = Ferestre::DacaExista<frmMain>()) principala->hide();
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
    return QString::fromStdString(TextProcent(procent, SeparatorZecimal())) + QLatin1Char('%');
}

}  // namespace FunctiiGenerale
