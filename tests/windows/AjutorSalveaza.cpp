#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "AjutorSalveaza.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QTest>

#include "chrome/ButonImagine.h"
#include "core/FisierDate.h"
#include "core/ScorSectiune.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmIB.h"
#include "windows/ListaFoldere.h"
#include "windows/RegistruProgram.h"
#include "windows/frmMB.h"
#include "windows/frmSalveaza.h"

namespace {

// One section of one question, answered and completed, and a person with a name.
void PregatesteFisaCompleta() {
    Fisa& fisa = Sesiunea().FisaCurenta();
    fisa = Fisa();
    fisa.NrSectiuni = 1;
    TipulSectiune& sectiune = fisa.Sectiuni[0];
    sectiune.Titlu = "Viata sociala";
    sectiune.NrIntrebari = 1;
    TipulIntrebare& intrebare = sectiune.Intrebari[0];
    intrebare.Text = "Participa la activitati?";
    intrebare.NrVariante = 2;
    intrebare.Variante[0] = {"Da", 2};
    intrebare.Variante[1] = {"Nu", 0};
    fisa.CalculeazaRezultate(0);
    fisa.MarcheazaCompletata(0, true);
    auto& persoana = Sesiunea().FisaCurenta().DatePersoana;
    persoana.Nume = "Popescu";
    persoana.Prenume = "Ion";
    persoana.Varsta = "40";
    persoana.Data = "01.02.2024";
}

}  // namespace

void MediuSalvare::SetUp() {
    SesiuneNoua();
    ASSERT_TRUE(radacina_.isValid());
    homeVechi_ = qgetenv("HOME");
    configVechi_ = qgetenv("XDG_CONFIG_HOME");
    QDir().mkpath(Acasa());
    qputenv("HOME", QFile::encodeName(Acasa()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Configurare()));
    PregatesteFisaCompleta();
}

void MediuSalvare::TearDown() {
    FunctiiGenerale::InchideProgram(Sesiunea());
    Proceseaza();
    Sesiunea().Registrul().Opreste();
    SesiuneNoua();
    qputenv("HOME", homeVechi_);
    qputenv("XDG_CONFIG_HOME", configVechi_);
}

QString MediuSalvare::Acasa() const { return radacina_.path() + QStringLiteral("/acasa"); }
QString MediuSalvare::Configurare() const { return radacina_.path() + QStringLiteral("/config"); }
QString MediuSalvare::FisierIni() const { return Configurare() + QStringLiteral("/talvenor.ini"); }

QString MediuSalvare::Folder(const QString& relativ) const {
    const QString cale = Acasa() + QLatin1Char('/') + relativ;
    EXPECT_TRUE(QDir().mkpath(cale));
    return cale;
}

frmSalveaza& MediuSalvare::DeschideDialogul() {
    FunctiiGenerale::DeschideSalvarea(Sesiunea());
    frmSalveaza& dialog = Ferestre::Instanta<frmSalveaza>(Sesiunea());
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Proceseaza();
    return dialog;
}

void MediuSalvare::DeschideIntrarea(frmSalveaza& dialog, const QString& cale) {
    const auto gasite = dialog.lstDir->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive);
    for (QTreeWidgetItem* intrare : gasite) {
        if (ListaFoldere::CaleIntrare(intrare) != cale) continue;
        // As a user does it: the entry scrolled into view (a machine with more folders above it
        // lists it lower), then as a real mouse reports it: press, release, double click,
        // release.
        dialog.lstDir->scrollToItem(intrare);
        QWidget* suprafata = dialog.lstDir->viewport();
        const QPoint punct = dialog.lstDir->visualItemRect(intrare).center();
        QTest::mouseClick(suprafata, Qt::LeftButton, {}, punct);
        QMouseEvent dublu(QEvent::MouseButtonDblClick, punct, suprafata->mapToGlobal(punct), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(suprafata, &dublu);
        QTest::mouseRelease(suprafata, Qt::LeftButton, {}, punct);
        return;
    }
    ADD_FAILURE() << "no entry for " << cale.toStdString();
}

void MediuSalvare::ApasaSalveaza(frmSalveaza& dialog) { QTest::mouseClick(dialog.imgSalveazaFisa, Qt::LeftButton); }

void MediuSalvare::RaspundeLaInlocuire(bool da) {
    frmIB* intrebare = Ferestre::DacaExista<frmIB>(Sesiunea());
    ASSERT_NE(intrebare, nullptr) << "no question about replacing the file";
    ASSERT_TRUE(IntrebareaInAsteptare().endsWith(QStringLiteral(" exista deja. Il inlocuiti?")));
    QTest::mouseClick(da ? intrebare->imgDa : intrebare->imgNu, Qt::LeftButton);
    Proceseaza();
}

QString MediuSalvare::CaptionMesaj() {
    frmMB* caseta = Ferestre::DacaExista<frmMB>(Sesiunea());
    return caseta ? caseta->lblCaption->text() : QString();
}

QString MediuSalvare::TextMesaj() {
    frmMB* caseta = Ferestre::DacaExista<frmMB>(Sesiunea());
    return caseta ? caseta->Mesaj() : QString();
}

QByteArray MediuSalvare::Citeste(const QString& cale) {
    QFile fisier(cale);
    if (!fisier.open(QIODevice::ReadOnly)) return {};
    return fisier.readAll();
}

void MediuSalvare::Scrie(const QString& cale, const QByteArray& continut) {
    QFile fisier(cale);
    ASSERT_TRUE(fisier.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(fisier.write(continut), continut.size());
}

void MediuSalvare::Proceseaza() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
