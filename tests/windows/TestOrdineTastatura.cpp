// Where the keyboard is, window by window: Tab walks the controls in the order they are seen
// (top to bottom, left to right, the close button last) and leaves every table; a window that
// gets the keyboard back gives it to the control last used in it, never to its close button; a
// window that closes gives the keyboard back to the one it was opened from. Only key events
// drive the walks, each sent to the control that has the focus.
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/ListaFoldere.h"
#include "windows/RegistruProgram.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmNF.h"
#include "windows/frmRegistru.h"
#include "windows/frmSalveaza.h"
#include "windows/frmSituatie.h"
#include "windows/frmTest.h"

using Ferestre::Id;

namespace {

// Forwards to the fixture's static helpers so that free functions and the lambdas in the parameter
// tables can use them without a fixture object.
void Proceseaza() { FixturaFerestre::Proceseaza(); }
QWidget* Focus() { return FixturaFerestre::Focus(); }

// One key to the control that has the focus (to the active window when none has it).
void Tasta(Qt::Key tasta, Qt::KeyboardModifiers modificatori = Qt::NoModifier) {
    // With no focused widget, the key goes to the active window instead. An ASSERT here returns
    // only from Tasta, not from the test that called it.
    QWidget* tinta = Focus() ? Focus() : QApplication::activeWindow();
    ASSERT_NE(tinta, nullptr) << "nicio fereastra activa";
    QTest::keyClick(tinta, tasta, modificatori);
    // Events are processed after every key, so a window that opens or closes and the focus change
    // that follows are settled before the caller checks Focus().
    Proceseaza();
}

// Builds the text for failure messages. It uses the accessible name when one is set, otherwise the
// Qt class name, and "nimic" for null.
std::string Nume(const QWidget* w) {
    if (!w) return "nimic";
    const QString nume = w->accessibleName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                       : w->accessibleName();
    return nume.toStdString();
}

// Matches the register's buttons by their Cheie rather than by a member. The result is null when
// no button has that key.
ButonImagine* ButonulSituatiei(frmRegistru& r) {
    for (ButonImagine* b : r.findChildren<ButonImagine*>())
        if (b->Cheie() == QStringLiteral("btnsituatie")) return b;
    return nullptr;
}

// The steps the cases take, open to them.
class Pasi : public FixturaFerestre {
public:
    using FixturaFerestre::Apasa;
    using FixturaFerestre::CompleteazaToate;
    using FixturaFerestre::ConfirmaDate;
    using FixturaFerestre::FolosesteRegistrul;
    using FixturaFerestre::IB;
    using FixturaFerestre::Porneste;
    using FixturaFerestre::Principala;
    using FixturaFerestre::Test;

    // The sheet must be complete and printed before the evaluations button is pressed. Making row
    // 0, column 0 current gives the register's table a current cell before any case uses it.
    frmRegistru& DeschideRegistrul() {
        FolosesteRegistrul(true);
        Porneste();
        ConfirmaDate();
        CompleteazaToate();
        Sesiunea().Jurnalul().FisaTiparita(QStringLiteral("PDF"));  // a print makes the sheet complete
        Apasa(Principala().imgEvaluari);
        frmRegistru& r = Ferestre::Instanta<frmRegistru>(Sesiunea());
        r.tblEvaluari->setCurrentIndex(r.tblEvaluari->model()->index(0, 0));
        return r;
    }
};

// Tab (or Shift+Tab) out of the control that has the focus: a date goes first through its day,
// month and year, as dates do everywhere.
void TabDinControl(Qt::KeyboardModifiers modificatori) {
    // The loop stops as soon as the focus leaves the starting control, so it makes at most
    // sectionCount presses. For a date with three sections, the first two Tabs move day to month
    // and month to year, and the third leaves the control; any other control gets a single press.
    QWidget* plecare = Focus();
    const auto* data = qobject_cast<const QDateTimeEdit*>(plecare);
    const int apasari = data ? data->sectionCount() : 1;
    for (int i = 0; i < apasari && Focus() == plecare; ++i) Tasta(Qt::Key_Tab, modificatori);
}

// A window on screen and its controls in the order Tab must reach them.
struct Plimbare {
    const char* nume;
    // Builds the window from a fresh session and returns its controls in Tab order. The front
    // element is where the walk starts and is the control the window must be active around.
    std::function<std::vector<QWidget*>(Pasi&)> deschide;
    friend void PrintTo(const Plimbare& p, std::ostream* os) { *os << p.nume; }
};

class PlimbareCuTab : public Pasi, public ::testing::WithParamInterface<Plimbare> {};

TEST_P(PlimbareCuTab, TabTreceDupaOrdineaVazutaSiIeseDinTabele) {
    const std::vector<QWidget*> ordine = GetParam().deschide(*this);
    // With fewer than two controls, the walk could not show that Tab moves anywhere.
    ASSERT_GE(ordine.size(), 2u);
    QWidget* fereastra = ordine.front()->window();
    ASSERT_TRUE(fereastra->isActiveWindow());
    for (QWidget* w : ordine) ASSERT_TRUE(w->isVisible()) << Nume(w);
    // The walk starts from a known control regardless of where the window put the focus when it
    // opened.
    ordine.front()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(Focus(), ordine.front());
    const std::size_t n = ordine.size();
    // Indexing by i % n makes the last Tab wrap. For example, with n = 10, the tenth Tab must land
    // back on ordine[0], coming from the close button.
    for (std::size_t i = 1; i <= n; ++i) {
        TabDinControl(Qt::NoModifier);
        ASSERT_EQ(Focus(), ordine[i % n]) << "Tab " << i << ": " << Nume(Focus()) << " in loc de " << Nume(ordine[i % n]);
    }
    // Shift+Tab walks the same ring backwards. For i = 1, (n - i) % n is n - 1, so the first step
    // goes from the first control back to the close button, and for i = n it reaches index 0
    // again.
    for (std::size_t i = 1; i <= n; ++i) {
        TabDinControl(Qt::ShiftModifier);
        ASSERT_EQ(Focus(), ordine[(n - i) % n])
            << "Shift+Tab " << i << ": " << Nume(Focus()) << " in loc de " << Nume(ordine[(n - i) % n]);
    }
}

// Only Porneste runs here, so the person's data window is the active one, with the date field
// second to last before the close button.
std::vector<QWidget*> Date(Pasi& t) {
    t.Porneste();
    frmDate& d = Ferestre::Instanta<frmDate>(Sesiunea());
    return {d.imgOK,          d.txtNume,           d.txtPrenume,      d.txtVarsta, d.txtAdresa,
            d.txtTipHandicap, d.txtNumePrenumeComp, d.txtFuncLocMunca, d.txtData,   d.imgX};
}

std::vector<QWidget*> Principala(Pasi& t) {
    t.Porneste();
    t.ConfirmaDate();
    frmMain& m = t.Principala();
    std::vector<QWidget*> ordine;
    // There is one section button per section of the current sheet, so the length of this walk
    // follows NrSectiuni.
    for (int s = 0; s < Sesiunea().FisaCurenta().NrSectiuni; ++s) ordine.push_back(m.imgTest[s]);
    for (QWidget* w : {m.imgSalveazaFisa, m.imgTipareste, m.imgFisaNoua, m.imgEvaluari, m.imgX}) ordine.push_back(w);
    return ordine;
}

std::vector<QWidget*> Intrebare(Pasi& t) {
    t.Porneste();
    t.ConfirmaDate();
    // Opens the first section's question window from the main window.
    t.Apasa(t.Principala().imgTest[0]);
    frmTest& q = t.Test();
    return {q.optVariante[0], q.imgPrev, q.imgNext, q.imgX};
}

std::vector<QWidget*> Salveaza(Pasi& t) {
    t.Porneste();
    t.ConfirmaDate();
    t.CompleteazaToate();
    t.Apasa(t.Principala().imgSalveazaFisa);
    frmSalveaza& s = Ferestre::Instanta<frmSalveaza>(Sesiunea());
    return {s.txtFileName, s.lstDir, s.imgNewFolder, s.imgSalveazaFisa, s.lstDrive, s.imgX};
}

std::vector<QWidget*> FolderNou(Pasi& t) {
    // Reuses the save window walk's setup, then opens the new folder window from it, so that
    // window's parent chain is the real one.
    Salveaza(t);
    t.Apasa(Ferestre::Instanta<frmSalveaza>(Sesiunea()).imgNewFolder);
    frmNF& nf = Ferestre::Instanta<frmNF>(Sesiunea());
    return {nf.txtDir, nf.imgOK};
}

// The first control is found by its key through ButonulSituatiei, not by a member.
std::vector<QWidget*> Registru(Pasi& t) {
    frmRegistru& r = t.DeschideRegistrul();
    return {ButonulSituatiei(r), r.imgFinalizeaza, r.txtCauta,   r.tblEvaluari, r.imgDeschide,
            r.imgEvaluareNoua,   r.imgSterge,      r.imgExport, r.imgEvolutie, r.imgX};
}

frmEvolutie& DeschideEvolutia(Pasi& t) {
    frmRegistru& r = t.DeschideRegistrul();
    t.Apasa(r.imgEvolutie);
    return Ferestre::Instanta<frmEvolutie>(Sesiunea());
}

std::vector<QWidget*> Evolutie(Pasi& t) {
    // Only the chart view's buttons are listed here; EvolutieTabel covers the table view of the
    // same window.
    frmEvolutie& e = DeschideEvolutia(t);
    return {e.imgDate, e.imgSalveazaEvolutia, e.imgSalveazaProfilul, e.imgX};
}

std::vector<QWidget*> EvolutieTabel(Pasi& t) {
    frmEvolutie& e = DeschideEvolutia(t);
    // Pressing imgDate switches the window to its table, which then comes first in the walk.
    t.Apasa(e.imgDate);
    // The PNG buttons hide with the charts.
    return {e.tblDate, e.imgDate, e.imgX};
}

frmSituatie& DeschideSituatia(Pasi& t) {
    frmRegistru& r = t.DeschideRegistrul();
    t.Apasa(ButonulSituatiei(r));
    frmSituatie& s = Ferestre::Instanta<frmSituatie>(Sesiunea());
    // The situation is calculated only after the start date is moved back, so the lists are filled
    // before Tab has to leave a table with rows in it.
    s.dtDe->setDate(QDate(2024, 1, 1));  // the sheet is of 01.03.2024: every list has rows
    t.Apasa(s.imgCalculeaza);
    return s;
}

std::vector<QWidget*> Situatie(Pasi& t) {
    frmSituatie& s = DeschideSituatia(t);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_GT(s.tabele[0]->rowCount(), 0);
    // The tab bar itself, not the QTabWidget, takes the focus, and only the current list,
    // tabele[0], is in the ring.
    return {s.dtDe,     s.dtPana,       s.imgCalculeaza, s.tabListe->tabBar(), s.tabele[0],
            s.imgTipareste, s.imgExport, s.imgStatistica, s.imgX};
}

// The generator turns each nume into the test's name suffix, so each nume must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ferestrele, PlimbareCuTab,
                         ::testing::Values(Plimbare{"DatelePersoanei", Date}, Plimbare{"Principala", Principala},
                                           Plimbare{"Intrebare", Intrebare}, Plimbare{"Salveaza", Salveaza},
                                           Plimbare{"FolderNou", FolderNou}, Plimbare{"Registru", Registru},
                                           Plimbare{"Evolutie", Evolutie}, Plimbare{"EvolutieTabel", EvolutieTabel},
                                           Plimbare{"Situatie", Situatie}),
                         [](const ::testing::TestParamInfo<Plimbare>& info) { return std::string(info.param.nume); });

class TastaturaSituatiei : public Pasi {};

// In a list of the office's figures the arrow keys move between cells, Ctrl+Tab goes to the
// next list, and the help says so.
TEST_F(TastaturaSituatiei, SagetileInTabelCtrlTabListaUrmatoare) {
    // This reuses the situation setup, so list 0 has rows and is the current tab.
    frmSituatie& s = DeschideSituatia(*this);
    QTableWidget* tabel = s.tabele[0];
    // The Right arrow check needs a column 1 to move to.
    ASSERT_GE(tabel->columnCount(), 2);
    tabel->setFocus(Qt::TabFocusReason);
    tabel->setCurrentCell(0, 0);
    Tasta(Qt::Key_Right);
    EXPECT_EQ(tabel->currentColumn(), 1);
    // Ctrl+Tab is sent to the table, which still has the focus. The tab widget must move from list
    // 0 to list 1 instead of the focus leaving the table.
    Tasta(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(s.tabListe->currentIndex(), 1);

    // Each line must appear as written somewhere in the help text, in any order.
    const QString ajutor = s.TextAjutor();
    for (const char* rand : {"Tab, Shift+Tab: controlul urmator / anterior (intr-o data: ziua, luna, anul), si afara din tabel",
                             "Sageti in tabel: celula urmatoare", "Ctrl+Tab in liste: lista urmatoare"})
        EXPECT_TRUE(ajutor.contains(QString::fromLatin1(rand))) << rand << "\n" << ajutor.toStdString();
}

class CharteFaraFocus : public Pasi {};

TEST_F(CharteFaraFocus, GraficeleNuIauTastatura) {
    frmEvolutie& e = DeschideEvolutia(*this);
    frmSituatie& s = Ferestre::Instanta<frmSituatie>(Sesiunea());
    // This checks the charts of both windows. s is reached through Instanta in the same session as
    // the evolution window.
    for (QChartView* grafic : {e.graficEvolutie, e.graficProfil, s.graficSectiuni, s.graficLuni}) {
        EXPECT_EQ(grafic->focusPolicy(), Qt::NoFocus) << Nume(grafic);
        // The viewport is a separate widget of the graphics view and could take the focus on its
        // own even when the view refuses it.
        EXPECT_EQ(grafic->viewport()->focusPolicy(), Qt::NoFocus) << Nume(grafic);
    }
}

// The main window getting the keyboard back: what the user did before, where its keyboard
// must then be.
struct Revenire {
    // Runs after Porneste, while the person's data window is open, and leads back to the main
    // window.
    const char* nume;
    std::function<void(Pasi&)> inainte;
    // Picks the control of the main window that must hold the focus afterwards.
    std::function<QWidget*(frmMain&)> asteptat;
    friend void PrintTo(const Revenire& r, std::ostream* os) { *os << r.nume; }
};

class RevenireInPrincipala : public Pasi, public ::testing::WithParamInterface<Revenire> {};

TEST_P(RevenireInPrincipala, TastaturaNuStaPeButonulDeInchidere) {
    Porneste();
    GetParam().inainte(*this);
    frmMain& m = Principala();
    // The main window must be active again before anything is said about where its focus is.
    ASSERT_TRUE(m.isActiveWindow());
    QWidget* asteptat = GetParam().asteptat(m);
    EXPECT_EQ(Focus(), asteptat) << Nume(Focus()) << " in loc de " << Nume(asteptat);
    // Checked on its own so that a wrong expectation still reports a focus left on the close
    // button.
    EXPECT_NE(Focus(), m.imgX);
}

QWidget* PrimaSectiune(frmMain& m) { return m.imgTest[0]; }

INSTANTIATE_TEST_SUITE_P(
    Cazuri, RevenireInPrincipala,
    ::testing::Values(Revenire{"DupaOKInDatelePersoanei", [](Pasi& t) { t.ConfirmaDate(); }, PrimaSectiune},
                      Revenire{"DupaEnterInDatelePersoanei",
                               [](Pasi&) {
                                   // Every field is filled so that confirming succeeds. The date
                                   // is typed in the dd.MM.yyyy form and the field is given the
                                   // focus so that Return reaches it instead of the OK button.
                                   frmDate& d = Ferestre::Instanta<frmDate>(Sesiunea());
                                   for (QLineEdit* camp : {d.txtNume, d.txtPrenume, d.txtVarsta, d.txtNumePrenumeComp,
                                                           d.txtFuncLocMunca})
                                       camp->setText(QStringLiteral("x"));
                                   d.txtAdresa->setPlainText(QStringLiteral("x"));
                                   d.txtTipHandicap->setPlainText(QStringLiteral("x"));
                                   d.txtData->setText(QStringLiteral("01.03.2024"));
                                   d.txtData->setFocus(Qt::TabFocusReason);
                                   Tasta(Qt::Key_Return);
                               },
                               PrimaSectiune},
                      Revenire{"DupaOSectiuneInchisaCuEscape",
                               [](Pasi& t) {
                                   t.ConfirmaDate();
                                   // The digit goes to the focused control, which after confirming
                                   // is the first section button, as the DupaOKInDatelePersoanei
                                   // case expects. That button stays the expected focus once the
                                   // question window closes.
                                   Tasta(Qt::Key_2);
                                   ASSERT_TRUE(t.Test().isActiveWindow());
                                   Tasta(Qt::Key_Escape);
                               },
                               PrimaSectiune},
                      Revenire{"DupaMesaj_LaControlulFolositUltima",
                               [](Pasi& t) {
                                   t.ConfirmaDate();
                                   // The print button is made the last control used, so that the
                                   // main window must give the focus back to it after the message.
                                   t.Principala().imgTipareste->setFocus(Qt::TabFocusReason);
                                   Tasta(Qt::Key_Space);  // nothing completed: a message
                                   ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmMB));
                                   // Return closes the message box.
                                   Tasta(Qt::Key_Return);
                               },
                               [](frmMain& m) -> QWidget* { return m.imgTipareste; }},
                      Revenire{"DupaNuLaInchidere_NiciodataPeInchidere",
                               [](Pasi& t) {
                                   t.ConfirmaDate();
                                   // The close button has the focus when the question is asked,
                                   // but after No the focus must go to the first section, never
                                   // back to the close button.
                                   t.Principala().imgX->setFocus(Qt::TabFocusReason);
                                   Tasta(Qt::Key_Space);  // a sheet not saved: the question
                                   ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));
                                   t.Apasa(t.IB().imgNu);
                               },
                               PrimaSectiune}),
    [](const ::testing::TestParamInfo<Revenire>& info) { return std::string(info.param.nume); });

// A window opened from the register gives the keyboard back to the register when it closes,
// to the button that opened it.
struct Inchisa {
    // Picks the register button that opens the window, given the register window.
    const char* nume;
    std::function<QWidget*(frmRegistru&)> buton;
    // The window that button must open, checked both before and after Escape.
    Id id;
    friend void PrintTo(const Inchisa& i, std::ostream* os) { *os << i.nume; }
};

class InapoiInRegistru : public Pasi, public ::testing::WithParamInterface<Inchisa> {};
class InapoiInRegistruDupaMesaj : public Pasi {};

TEST_P(InapoiInRegistru, EscapeInchideSiTastaturaRevineLaButon) {
    frmRegistru& r = DeschideRegistrul();
    QWidget* buton = GetParam().buton(r);
    ASSERT_TRUE(r.isActiveWindow());
    buton->setFocus(Qt::TabFocusReason);
    // Space presses the focused button, the same way a keyboard user would.
    Tasta(Qt::Key_Space);
    // Deschisa yields the open window for the id, or null when none is open.
    QWidget* deschisa = Ferestre::Deschisa(Sesiunea(), GetParam().id);
    ASSERT_NE(deschisa, nullptr);
    ASSERT_TRUE(deschisa->isActiveWindow());
    Tasta(Qt::Key_Escape);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), GetParam().id));
    EXPECT_TRUE(r.isActiveWindow());
    // Both checks are made: the register reports itself active, and it is the application's active
    // window.
    EXPECT_EQ(QApplication::activeWindow(), &r);
    EXPECT_EQ(Focus(), buton) << Nume(Focus());
}

INSTANTIATE_TEST_SUITE_P(Ferestrele, InapoiInRegistru,
                         ::testing::Values(Inchisa{"Evolutie", [](frmRegistru& r) -> QWidget* { return r.imgEvolutie; },
                                                   Id::frmEvolutie},
                                           Inchisa{"Situatie", [](frmRegistru& r) -> QWidget* {
                                                       return ButonulSituatiei(r);
                                                   },
                                                   Id::frmSituatie}),
                         [](const ::testing::TestParamInfo<Inchisa>& info) { return std::string(info.param.nume); });

// A message shown over the register window gives the keyboard back to it when it closes, on
// the control last used there.
TEST_F(InapoiInRegistruDupaMesaj, MesajulInchisRedaTastaturaRegistrului) {
    frmRegistru& r = DeschideRegistrul();
    ASSERT_TRUE(r.isActiveWindow());
    r.imgExport->setFocus(Qt::TabFocusReason);
    // The message is raised from code rather than from a button, so the last control used is the
    // export button, given the focus on the line before.
    FunctiiGenerale::AfiseazaMesaj(Sesiunea(), QStringLiteral("Registru"), QStringLiteral("Un mesaj"));
    // The message window only exists once the events have been processed.
    Proceseaza();
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmMB));
    Tasta(Qt::Key_Escape);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmMB));
    EXPECT_EQ(QApplication::activeWindow(), &r);
    EXPECT_EQ(Focus(), r.imgExport) << Nume(Focus());
}

// A digit chooses a variant, and the keyboard stands on it.
class CifraInIntrebare : public Pasi, public ::testing::WithParamInterface<int> {};

TEST_P(CifraInIntrebare, FocusulStaPeVariantaAleasa) {
    // The parameter is a zero-based variant index.
    const int v = GetParam();
    Porneste();
    ConfirmaDate();
    Apasa(Principala().imgTest[0]);
    frmTest& q = Test();
    ASSERT_TRUE(q.isActiveWindow());
    // The question must show variant v, or the digit has nothing to choose.
    ASSERT_FALSE(q.optVariante[v]->isHidden());
    q.imgNext->setFocus(Qt::TabFocusReason);  // the keyboard elsewhere first
    // Qt's digit keys have consecutive codes, so Key_1 + v is key 1 for v = 0 and key 2 for v = 1.
    Tasta(static_cast<Qt::Key>(Qt::Key_1 + v));
    EXPECT_TRUE(q.optVariante[v]->isChecked());
    // Choosing the variant is not enough: the focus must also move to it from imgNext.
    EXPECT_EQ(Focus(), q.optVariante[v]) << Nume(Focus());
}

// Each value runs as its own test, named with suffix /0 or /1.
INSTANTIATE_TEST_SUITE_P(Variantele, CifraInIntrebare, ::testing::Values(0, 1));

}  // namespace
