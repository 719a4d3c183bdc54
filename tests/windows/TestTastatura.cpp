// A whole sheet walked with the keyboard alone, as a person who uses no mouse does it: the
// person's data, every section to its results, a save into a folder made on the way, the
// print, a new sheet; then the register and the chart with its data table. Only key events
// are sent, each to the control that has the focus; no mouse event reaches the program.
#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "ImprimantaInregistrare.h"
#include "windows/FunctiiGenerale.h"
#include "windows/ListaFoldere.h"
#include "windows/UltimulFolder.h"
#include "windows/frmDate.h"
#include "windows/frmEvolutie.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmNF.h"
#include "windows/frmPrint.h"
#include "windows/frmRegistru.h"
#include "windows/frmSalveaza.h"
#include "windows/frmTest.h"

using Ferestre::Id;

namespace {

// Counts every mouse event the application sees.
class NumaratorMouse : public QObject {
public:
    int evenimente = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick: ++evenimente; break;
            default: break;
        }
        return false;
    }
};

class Tastatura : public FixturaFerestre {
protected:
    Tastatura() { qApp->installEventFilter(&mouse_); }
    ~Tastatura() override { qApp->removeEventFilter(&mouse_); }

    static QWidget* Focus() {
        Proceseaza();
        return QApplication::focusWidget();
    }
    // One key to the control that has the focus.
    static void Tasta(Qt::Key tasta, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
        QWidget* focus = Focus();
        ASSERT_NE(focus, nullptr) << "nicio fereastra activa";
        QTest::keyClick(focus, tasta, modificatori);
        Proceseaza();
    }
    static void Scrie(const QString& text) {
        QWidget* focus = Focus();
        ASSERT_NE(focus, nullptr);
        QTest::keyClicks(focus, text);
    }
    // Tab until w has the focus (a window has fewer than 30 controls).
    static bool TabPana(QWidget* w) {
        for (int i = 0; i < 30 && Focus() != w; ++i) {
            QWidget* focus = Focus();
            if (!focus) return false;
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        return Focus() == w;
    }
    static QString NumeAccesibil(QWidget* w) {
        return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    }

    void CompleteazaDate();
    void CompleteazaSectiunile();
    void SalveazaInFolderNou(const QString& folder, const QString& nou);

    NumaratorMouse mouse_;
};

void Tastatura::CompleteazaDate() {
    ASSERT_EQ(Focus(), Date().txtNume);
    const char* campuri[] = {"Popescu",         "Ion",       "45", "Str. Lunga 1", "Locomotor", "Ionescu Maria",
                             "Asistent social", "01.03.2024"};
    for (std::size_t i = 0; i < std::size(campuri); ++i) {
        if (i > 0) Tasta(Qt::Key_Tab);
        Scrie(QString::fromLatin1(campuri[i]));
    }
    Tasta(Qt::Key_Return);  // in Data: the data are confirmed
    ASSERT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmDate));
    ASSERT_TRUE(Principala().isActiveWindow());
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.TipHandicap, "Locomotor");
}

void Tastatura::CompleteazaSectiunile() {
    Fisa& fisa = Sesiunea().FisaCurenta();
    for (int s = 0; s < fisa.NrSectiuni; ++s) {
        ASSERT_TRUE(TabPana(Principala().imgTest[s])) << s;
        Tasta(Qt::Key_Space);
        ASSERT_TRUE(Test().isActiveWindow()) << s;
        for (int q = 0; q < fisa.Sectiuni[s].NrIntrebari; ++q) {
            // The keyboard starts on the chosen variant; Down chooses the next one.
            auto* varianta = qobject_cast<QRadioButton*>(Focus());
            ASSERT_NE(varianta, nullptr) << s << " " << q;
            EXPECT_TRUE(varianta->isChecked());
            Tasta(Qt::Key_Down);
            EXPECT_EQ(fisa.Sectiuni[s].Intrebari[q].VariantaAleasa, 1) << s << " " << q;
            Tasta(Qt::Key_Return);
        }
        // The results, read in one line where the focus is.
        ASSERT_EQ(Focus(), Test().imgBackRez) << s;
        EXPECT_TRUE(NumeAccesibil(Focus()).startsWith(QStringLiteral("Sectiunea ")))
            << NumeAccesibil(Focus()).toStdString();
        Tasta(Qt::Key_Return);
        EXPECT_TRUE(fisa.EsteCompletata(s)) << s;
        ASSERT_TRUE(Principala().isActiveWindow()) << s;
    }
}

void Tastatura::SalveazaInFolderNou(const QString& folder, const QString& nou) {
    ASSERT_TRUE(TabPana(Principala().imgSalveazaFisa));
    Tasta(Qt::Key_Space);
    frmSalveaza& salveaza = Ferestre::Instanta<frmSalveaza>(Sesiunea());
    ASSERT_EQ(Focus(), salveaza.txtFileName);
    ASSERT_TRUE(TabPana(salveaza.imgNewFolder));
    Tasta(Qt::Key_Space);
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmNF));
    ASSERT_EQ(Focus(), Ferestre::Instanta<frmNF>(Sesiunea()).txtDir);
    Scrie(nou);
    Tasta(Qt::Key_Return);
    ASSERT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmNF));
    ASSERT_TRUE(QDir(folder + QLatin1Char('/') + nou).exists());

    // Back in the save dialog: the arrow keys choose the new folder in the list.
    ASSERT_TRUE(TabPana(salveaza.lstDir));
    for (int i = 0; i < 20 && !salveaza.CaleCurenta().endsWith(QLatin1Char('/') + nou); ++i) Tasta(Qt::Key_Down);
    ASSERT_EQ(salveaza.CaleCurenta(), folder + QLatin1Char('/') + nou);
    ASSERT_TRUE(TabPana(salveaza.imgSalveazaFisa));
    Tasta(Qt::Key_Space);
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmMB));
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Fisierul a fost salvat"))) << MB().Mesaj().toStdString();
    Tasta(Qt::Key_Return);
    ASSERT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmMB));
}

TEST_F(Tastatura, OFisaIntreagaFaraMouse) {
    Porneste();
    const QString folder = dir_.path() + QStringLiteral("/fise");
    ASSERT_TRUE(QDir().mkpath(folder));
    UltimulFolder::Scrie(folder);
    auto imprimanta = std::make_shared<ImprimantaInregistrare>();
    Sesiunea().SeteazaSursaImprimanta([imprimanta]() -> std::shared_ptr<Imprimanta> { return imprimanta; });

    CompleteazaDate();
    if (HasFatalFailure()) return;
    CompleteazaSectiunile();
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Sesiunea().FisaCurenta().ToateCompletate());
    SalveazaInFolderNou(folder, QStringLiteral("Fise noi"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(QFile::exists(folder + QStringLiteral("/Fise noi/FISA Popescu Ion.rtf")));

    ASSERT_TRUE(TabPana(Principala().imgTipareste));
    Tasta(Qt::Key_Space);
    EXPECT_EQ(imprimanta->Numara("SfarsitDocument"), 1);
    // The status window, until its timer closes it; then the keyboard is in the main window.
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmPrint));
    Ferestre::Instanta<frmPrint>(Sesiunea()).tmrWait10secs_Timer();
    Proceseaza();
    EXPECT_TRUE(Principala().isActiveWindow());

    ASSERT_TRUE(TabPana(Principala().imgFisaNoua));
    Tasta(Qt::Key_Space);
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_EQ(Focus(), IB().imgDa);
    Tasta(Qt::Key_Space);  // yes, a new sheet; then: save the current one first?
    EXPECT_EQ(IB().Mesaj(), QStringLiteral("Doriti sa salvati fisa curenta?"));
    ASSERT_TRUE(TabPana(IB().imgNu));
    Tasta(Qt::Key_Space);
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmDate));
    EXPECT_TRUE(Date().isActiveWindow());
    EXPECT_EQ(Focus(), Date().txtNume);
    EXPECT_TRUE(Sesiunea().FisaCurenta().DatePersoana.Nume.empty());

    EXPECT_EQ(mouse_.evenimente, 0);
}

TEST_F(Tastatura, RegistrulSiGraficulFaraMouse) {
    FolosesteRegistrul(true);
    Porneste();
    CompleteazaDate();
    if (HasFatalFailure()) return;
    CompleteazaSectiunile();
    if (HasFatalFailure()) return;

    ASSERT_TRUE(TabPana(Principala().imgEvaluari));
    Tasta(Qt::Key_Space);
    frmRegistru& registru = Ferestre::Instanta<frmRegistru>(Sesiunea());
    ASSERT_TRUE(registru.isActiveWindow());
    ASSERT_TRUE(TabPana(registru.tblEvaluari));
    Tasta(Qt::Key_Down);  // the newest assessment
    ASSERT_TRUE(registru.tblEvaluari->currentIndex().isValid());
    ASSERT_TRUE(TabPana(registru.imgEvolutie));
    Tasta(Qt::Key_Space);

    frmEvolutie& evolutie = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    ASSERT_TRUE(evolutie.isActiveWindow());
    ASSERT_TRUE(TabPana(evolutie.imgDate));
    Tasta(Qt::Key_Space);
    EXPECT_TRUE(evolutie.tblDate->isVisible());
    EXPECT_FALSE(evolutie.graficEvolutie->isVisible());
    EXPECT_EQ(Focus(), evolutie.tblDate);
    // Not saved yet, so no complete assessment: the chosen one's profile alone, each
    // section's percentage in its column.
    ASSERT_EQ(evolutie.tblDate->rowCount(), 1);
    EXPECT_EQ(evolutie.tblDate->verticalHeaderItem(0)->text(), QStringLiteral("Profilul ales"));
    EXPECT_EQ(evolutie.tblDate->columnCount(), Sesiunea().FisaCurenta().NrSectiuni);
    EXPECT_TRUE(evolutie.tblDate->item(0, 0)->text().endsWith(QLatin1Char('%')));
    ASSERT_TRUE(TabPana(evolutie.imgX));
    Tasta(Qt::Key_Space);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmEvolutie));

    EXPECT_EQ(mouse_.evenimente, 0);
}

}  // namespace
