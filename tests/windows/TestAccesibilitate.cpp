// Every window as a screen reader reads it through Qt's accessibility tree: each control a
// person operates has the role of what it does and a name, and none is left unnamed.
#include <QAccessible>
#include <QDateEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QDateTime>
#include <functional>
#include <sstream>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmDate.h"
#include "windows/frmEvolutie.h"
#include <QChartView>
#include "windows/frmSituatie.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmNF.h"
#include "windows/frmRegistru.h"
#include "windows/frmSalveaza.h"
#include "windows/frmSplash.h"
#include "windows/frmTest.h"

namespace {

using Rol = QAccessible::Role;

// A control as read: its role, name, and the name of the group it lies in.
struct Citit {
    Rol rol;
    QString nume;
    QString grup;
    // Whether a person operates it, as decided by EsteOperabil; only operable controls must have a
    // name.
    bool operabil;
    // Read for drop-down lists, whose name is their current value.
    QString descriere;
};

// Invisible controls never count. Buttons, radio buttons, check boxes, editable texts, drop-down
// lists and spin boxes count even when they cannot take the focus; any other role counts only when
// it is focusable.
bool EsteOperabil(QAccessibleInterface* i) {
    const QAccessible::State stare = i->state();
    if (stare.invisible) return false;
    switch (i->role()) {
        case Rol::Button:
        case Rol::RadioButton:
        case Rol::CheckBox:
        case Rol::EditableText:
        case Rol::ComboBox:
        case Rol::SpinBox: return true;
        default: return stare.focusable;
    }
}

// Tables, lists and trees are read as one control: their cells are named by their text.
bool AreCopiiDeCitit(Rol rol) {
    return rol != Rol::Table && rol != Rol::Tree && rol != Rol::List && rol != Rol::ComboBox;
}

// Depth-first, each control is recorded before its children. Null and invisible children are
// skipped together with all they contain. Only a Grouping hands its own name down as the group;
// the grouping itself is recorded in its parent's group.
void Parcurge(QAccessibleInterface* i, const QString& grup, std::vector<Citit>& citite) {
    for (int c = 0; c < i->childCount(); ++c) {
        QAccessibleInterface* copil = i->child(c);
        if (!copil || copil->state().invisible) continue;
        const Citit citit{copil->role(), copil->text(QAccessible::Name), grup, EsteOperabil(copil),
                          copil->text(QAccessible::Description)};
        citite.push_back(citit);
        if (AreCopiiDeCitit(citit.rol)) Parcurge(copil, citit.rol == Rol::Grouping ? citit.nume : grup, citite);
    }
}

std::vector<Citit> Citeste(QWidget* fereastra) {
    std::vector<Citit> citite;
    // Only the descendants are read; the window's own role and name are checked separately by the
    // test.
    Parcurge(QAccessible::queryAccessibleInterface(fereastra), QString(), citite);
    return citite;
}

std::string Lista(const std::vector<Citit>& citite) {
    std::ostringstream s;
    for (const Citit& c : citite)
        s << "  rol " << static_cast<int>(c.rol) << (c.operabil ? " operabil" : "") << " '" << c.nume.toStdString()
          << "'" << (c.grup.isEmpty() ? "" : " in '" + c.grup.toStdString() + "'") << "\n";
    return s.str();
}

struct Asteptat {
    Rol rol;
    const char* nume;
    // Matching compares groups for equality, so the default empty group means the control must lie
    // outside any grouping.
    const char* grup = "";
};

class CititorEcran;

struct Fereastra {
    const char* nume;
    // Brings the window on screen through the program's own steps.
    std::function<QWidget*(CititorEcran&)> deschide;
    std::vector<Asteptat> controale;
    // The window itself: its role and name (a box is an alert named by its caption).
    Rol rolFereastra = Rol::Window;
    // When it is null, the window's name is not checked.
    const char* numeFereastra = nullptr;
    // Gives gtest the window's name when it prints a parameter.
    friend void PrintTo(const Fereastra& f, std::ostream* os) { *os << f.nume; }
};

// The using declarations make the fixture's protected helpers public, so the free opening
// functions below can call them through the test object.
class CititorEcran : public FixturaFerestre, public ::testing::WithParamInterface<Fereastra> {
public:
    using FixturaFerestre::Apasa;
    using FixturaFerestre::CompleteazaToate;
    using FixturaFerestre::ConfirmaDate;
    using FixturaFerestre::Porneste;
    using FixturaFerestre::PornesteFaraTick;
    using FixturaFerestre::Principala;
    using FixturaFerestre::Proceseaza;
    using FixturaFerestre::Raspunde;
    using FixturaFerestre::Test;
};

TEST_P(CititorEcran, FiecareControlAreRolSiNume) {
    const Fereastra& f = GetParam();
    // The register is turned on before any window opens, because it applies to the next start.
    FolosesteRegistrul(true);
    QWidget* fereastra = f.deschide(*this);
    ASSERT_NE(fereastra, nullptr);
    ASSERT_TRUE(fereastra->isVisible());
    QAccessibleInterface* interfata = QAccessible::queryAccessibleInterface(fereastra);
    ASSERT_NE(interfata, nullptr);
    EXPECT_EQ(interfata->role(), f.rolFereastra);
    if (f.numeFereastra) {
        EXPECT_EQ(interfata->text(QAccessible::Name).toStdString(), f.numeFereastra);
    }

    const std::vector<Citit> citite = Citeste(fereastra);
    for (const Asteptat& a : f.controale) {
        const bool gasit = std::any_of(citite.begin(), citite.end(), [&](const Citit& c) {
            // On Linux a drop-down list is named by its value; what it is, its description says.
            const QString& nume = c.rol == Rol::ComboBox ? c.descriere : c.nume;
            // Only a drop-down list may match by prefix, through its description, which can carry
            // more text after the expected words; every other control needs its name to be exactly
            // the expected one.
            return c.rol == a.rol && nume.startsWith(QString::fromUtf8(a.nume)) &&
                   (c.rol == Rol::ComboBox || nume == QString::fromUtf8(a.nume)) && c.grup == QString::fromUtf8(a.grup);
        });
        EXPECT_TRUE(gasit) << "lipseste rol " << static_cast<int>(a.rol) << " '" << a.nume << "'\n" << Lista(citite);
    }
    for (const Citit& c : citite)
        EXPECT_FALSE(c.operabil && c.nume.trimmed().isEmpty()) << "control fara nume\n" << Lista(citite);
}

QWidget* Date(CititorEcran& t) {
    t.Porneste();
    return &Ferestre::Instanta<frmDate>(Sesiunea());
}

QWidget* Principala(CititorEcran& t) {
    t.Porneste();
    t.ConfirmaDate();
    // With the standard grid, variants 1, 1 and 0 are Da, Da and Zilnic, one point each. That
    // gives 3 out of 3, which is why the main window reads "completata, 100%" and the results read
    // "3 puncte din 3, 100 %".
    t.Raspunde(0, {1, 1, 0});
    t.Apasa(t.Test().imgNext);  // past the results, back to the main window
    return &t.Principala();
}

QWidget* Intrebare(CititorEcran& t) {
    t.Porneste();
    t.ConfirmaDate();
    t.Apasa(t.Principala().imgTest[0]);
    return &t.Test();
}

QWidget* Rezultate(CititorEcran& t) {
    t.Porneste();
    t.ConfirmaDate();
    t.Raspunde(0, {1, 1, 0});
    return &t.Test();
}

QWidget* Mesaj(CititorEcran& t) {
    t.Porneste();
    t.ConfirmaDate();
    // With no section completed, saving brings up a message box instead of the save dialog.
    t.Apasa(t.Principala().imgSalveazaFisa);  // nothing completed yet
    return &Ferestre::Instanta<frmMB>(Sesiunea());
}

QWidget* DaNu(CititorEcran& t) {
    t.Porneste();
    t.ConfirmaDate();
    // A new sheet asks first for confirmation, in the yes/no box.
    t.Apasa(t.Principala().imgFisaNoua);
    return &Ferestre::Instanta<frmIB>(Sesiunea());
}

QWidget* Salveaza(CititorEcran& t) {
    t.Porneste();
    t.ConfirmaDate();
    // With every section completed, the same button opens the save dialog instead of the message.
    t.CompleteazaToate();
    t.Apasa(t.Principala().imgSalveazaFisa);
    return &Ferestre::Instanta<frmSalveaza>(Sesiunea());
}

QWidget* FolderNou(CititorEcran& t) {
    Salveaza(t);
    t.Apasa(Ferestre::Instanta<frmSalveaza>(Sesiunea()).imgNewFolder);
    return &Ferestre::Instanta<frmNF>(Sesiunea());
}

// The register window reached from Evaluari; the test has turned the register on.
QWidget* Registru(CititorEcran& t) {
    t.Porneste();
    t.ConfirmaDate();
    t.Apasa(t.Principala().imgEvaluari);
    return &Ferestre::Instanta<frmRegistru>(Sesiunea());
}

QWidget* Evolutie(CititorEcran& t, bool tabel) {
    t.Porneste();
    frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    const QDateTime zi(QDate(2024, 3, 1), QTime(10, 0));
    // Two assessments 30 days apart, for sections A and B, with the profile of the later one.
    e.Afiseaza(
        {QStringLiteral("Popescu Ion"),
         {{QStringLiteral("A"), QStringLiteral("A. Autonomie")}, {QStringLiteral("B"), QStringLiteral("B. Locuinta")}},
         {{zi, {{"A", 40.0}, {"B", 50.0}}}, {zi.addDays(30), {{"A", 60.0}, {"B", 55.0}}}},
         {{"A", 60.0}, {"B", 55.0}},
         zi.addDays(30).date()});
    e.show();
    t.Proceseaza();
    // The Date button switches to the table view, which the EvolutieTabel case expects along with
    // its Grafice button.
    if (tabel) t.Apasa(e.imgDate);
    return &e;
}

QWidget* Situatie(CititorEcran& t) {
    // The office's figures are opened over the register window, in the local view.
    Registru(t);
    frmSituatie::Arata(Sesiunea(), RegistruProgram::Vedere::Locala);
    t.Proceseaza();
    return &Ferestre::Instanta<frmSituatie>(Sesiunea());
}

QWidget* Splash(CititorEcran& t) {
    // Without the tick the splash stays on screen; no controls are listed for it, so only the
    // unnamed-control check applies.
    t.PornesteFaraTick();
    return &Ferestre::Instanta<frmSplash>(Sesiunea());
}

const std::vector<Asteptat> ButoaneRegistru = {
    {Rol::EditableText, "Cauta dupa nume"},
    {Rol::Table, "Tabelul evaluarilor"},
    {Rol::Button, "Deschide"},
    {Rol::Button, "Evaluare noua"},
    {Rol::Button, "Sterge"},
    {Rol::Button, "Export"},
    {Rol::Button, "Evolutie"},
    {Rol::Button, "Situatia biroului"},
    {Rol::Button, "Inchide"},
};

INSTANTIATE_TEST_SUITE_P(
    Ferestrele, CititorEcran,
    ::testing::Values(Fereastra{"DatelePersoanei",
                                Date,
                                {{Rol::EditableText, "Nume"},
                                 {Rol::EditableText, "Prenume"},
                                 {Rol::EditableText, "Varsta, ani"},
                                 {Rol::EditableText, "Adresa"},
                                 {Rol::EditableText, "Tip si grad de handicap"},
                                 {Rol::EditableText, "Numele si prenumele persoanei care completeaza grila"},
                                 {Rol::EditableText, "Functia si locul de munca"},
                                 {Rol::EditableText, "Data"},
                                 {Rol::Button, "OK"},
                                 {Rol::Button, "Inchide"}},
                                Rol::Window,
                                "Datele persoanei"},
                      Fereastra{"Principala",
                                Principala,
                                {{Rol::Button, "Autonomie personala, completata, 100%"},
                                 {Rol::Button, "Locuinta, necompletata"},
                                 {Rol::Button, "Salveaza fisa"},
                                 {Rol::Button, "Tipareste"},
                                 {Rol::Button, "Fisa noua"},
                                 {Rol::Button, "Evaluari"},
                                 {Rol::Button, "Inchide"}},
                                Rol::Window,
                                "Talvenor"},
                      Fereastra{"Intrebare",
                                Intrebare,
                                {{Rol::Grouping, "Se spala singur?"},
                                 {Rol::RadioButton, "Nu", "Se spala singur?"},
                                 {Rol::RadioButton, "Da", "Se spala singur?"},
                                 {Rol::Button, "Inapoi"},
                                 {Rol::Button, "Inainte"},
                                 {Rol::Button, "Inchide"}}},
                      Fereastra{"Rezultate",
                                Rezultate,
                                {{Rol::StaticText, "Sectiunea A, Autonomie personala: 3 puncte din 3, 100 %"},
                                 {Rol::Button, "Inapoi"},
                                 {Rol::Button, "Inainte"}}},
                      Fereastra{"Mesaj", Mesaj, {{Rol::Button, "Inchide"}}, Rol::AlertMessage, "Salvare"},
                      Fereastra{"DaNu", DaNu, {{Rol::Button, "Da"}, {Rol::Button, "Nu"}}, Rol::AlertMessage, "ATENTIE"},
                      Fereastra{"Salveaza",
                                Salveaza,
                                {{Rol::EditableText, "Numele fisierului"},
                                 {Rol::Tree, "Folderul in care se salveaza"},
                                 {Rol::ComboBox, "Unitatea"},
                                 {Rol::Button, "Folder nou"},
                                 {Rol::Button, "Salveaza fisa"},
                                 {Rol::Button, "Inchide"}}},
                      Fereastra{
                          "FolderNou", FolderNou, {{Rol::EditableText, "Numele folderului nou"}, {Rol::Button, "OK"}}},
                      Fereastra{"Registru", Registru, ButoaneRegistru},
                      Fereastra{"Evolutie",
                                [](CititorEcran& t) { return Evolutie(t, false); },
                                {{Rol::Button, "Date"},
                                 {Rol::Button, "Salveaza PNG, evolutia"},
                                 {Rol::Button, "Salveaza PNG, profilul"},
                                 {Rol::Button, "Inchide"}}},
                      Fereastra{"EvolutieTabel",
                                [](CititorEcran& t) { return Evolutie(t, true); },
                                {{Rol::Table, "Datele graficelor"}, {Rol::Button, "Grafice"}}},
                      Fereastra{"Situatie",
                                Situatie,
                                {{Rol::Button, "Calculeaza"},
                                 {Rol::Button, "Tipareste"},
                                 {Rol::Button, "Export, de reevaluat"},
                                 {Rol::Button, "Date statistice"},
                                 {Rol::Button, "Inchide"}}},
                      Fereastra{"Splash", Splash, {}}),
    [](const ::testing::TestParamInfo<Fereastra>& info) { return std::string(info.param.nume); });

// A box says what it is about: its message is its description, announced when it opens.
class CasetaCitita : public FixturaFerestre {};

TEST_F(CasetaCitita, AreMesajulCaDescriere) {
    Porneste();
    ConfirmaDate();
    Apasa(Principala().imgFisaNoua);
    // The interface is queried once. That it reads the second message after Da shows that the same
    // box, and the same interface, carry the next question.
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(&IB());
    EXPECT_EQ(i->text(QAccessible::Description), QStringLiteral("Sigur doriti sa incepeti o noua fisa?"));
    Apasa(IB().imgDa);  // the same box asks the next question
    EXPECT_EQ(i->text(QAccessible::Description), QStringLiteral("Doriti sa salvati fisa curenta?"));
}

}  // namespace

// The office's figures read as they show: the tab shown is the selected one, the cells of the
// tabs not shown are not on screen, the date boxes read their dates as text.
class SituatieCitita : public FixturaFerestre {};

// Depth-first, it returns the first interface with the role, the one passed in included, or
// nullptr when there is none.
QAccessibleInterface* Cauta(QAccessibleInterface* i, QAccessible::Role rol) {
    if (i->role() == rol) return i;
    for (int c = 0; c < i->childCount(); ++c)
        if (QAccessibleInterface* gasit = i->child(c) ? Cauta(i->child(c), rol) : nullptr) return gasit;
    return nullptr;
}

TEST_F(SituatieCitita, FilaAlesaSiCeleAscunse) {
    FolosesteRegistrul(true);
    Porneste();
    ConfirmaDate();
    frmSituatie::Arata(Sesiunea(), RegistruProgram::Vedere::Locala);
    Proceseaza();
    frmSituatie& s = Ferestre::Instanta<frmSituatie>(Sesiunea());
    SituatieBirou::Situatie situatie;
    situatie.PeEvaluatori = {{"Ana Pop", 0, 2, 2, 1}};
    situatie.Scadente = {{"e1", "Pop", "Ion", "40", "", "Ana Pop", 20250101}};
    s.AfiseazaSituatia(situatie);
    // The fifth tab is chosen, so only index 4 should read as selected among the seven tabs
    // expected below.
    s.tabListe->setCurrentIndex(4);
    Proceseaza();

    QAccessibleInterface* file = Cauta(QAccessible::queryAccessibleInterface(s.tabListe), QAccessible::PageTabList);
    ASSERT_NE(file, nullptr);
    std::vector<bool> alese;
    for (int k = 0; k < file->childCount(); ++k)
        if (file->child(k)->role() == QAccessible::PageTab) alese.push_back(file->child(k)->state().selected);
    EXPECT_EQ(alese, (std::vector<bool>{false, false, false, false, true, false, false}));

    // Table 0 sits on a tab that is not shown and table 4 on the chosen one, so only the latter's
    // first cell may be visible.
    for (std::size_t k : {std::size_t{0}, std::size_t{4}}) {
        QAccessibleTableInterface* tabel = QAccessible::queryAccessibleInterface(s.tabele[k])->tableInterface();
        ASSERT_NE(tabel, nullptr);
        QAccessibleInterface* celula = tabel->cellAt(0, 0);
        ASSERT_NE(celula, nullptr) << k;
        EXPECT_EQ(celula->state().invisible, k != 4) << k;
    }

    // Each date box must give the same dd.MM.yyyy text as its value and as its text; the value
    // interface is checked only when the box has one.
    for (QDateEdit* camp : {s.dtDe, s.dtPana}) {
        QAccessibleInterface* i = QAccessible::queryAccessibleInterface(camp);
        const QString data = camp->date().toString(QStringLiteral("dd.MM.yyyy"));
        EXPECT_EQ(i->text(QAccessible::Value), data);
        ASSERT_NE(i->textInterface(), nullptr);
        EXPECT_EQ(i->textInterface()->text(0, i->textInterface()->characterCount()), data);
        if (QAccessibleValueInterface* valoare = i->valueInterface()) {
            EXPECT_EQ(valoare->currentValue().toString(), data);
        }
    }
}

// The charts of the change over time read their values: the line chart each assessment's day
// and percentages, the profile the day of the assessment it shows.
class GraficeCitite : public FixturaFerestre {};

TEST_F(GraficeCitite, DescriereaAreValorileSiZiua) {
    Porneste();
    frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    const QDateTime zi(QDate(2024, 3, 1), QTime(10, 0));
    e.Afiseaza({QStringLiteral("Popescu Ion"),
                {{QStringLiteral("A"), QStringLiteral("A. Autonomie")}, {QStringLiteral("B"), QStringLiteral("B. Locuinta")}},
                {{zi, {{"A", 40.0}, {"B", 50.0}}}, {zi.addDays(30), {{"A", 60.0}, {"B", 55.0}}}},
                {{"A", 60.0}, {"B", 55.0}},
                zi.addDays(30).date()});
    e.show();
    Proceseaza();
    const QString linii =
        QAccessible::queryAccessibleInterface(e.graficEvolutie)->text(QAccessible::Description);
    const QString profil = QAccessible::queryAccessibleInterface(e.graficProfil)->text(QAccessible::Description);
    // The line chart's description must contain both assessment days, each followed by section A's
    // value.
    for (const QString& parte : {QStringLiteral("01.03.2024: A: "), QStringLiteral("31.03.2024: A: ")})
        EXPECT_TRUE(linii.contains(parte)) << linii.toStdString();
    // The expected value uses the program's own short percentage format, so the test does not
    // depend on how 55 is spelled out.
    EXPECT_TRUE(linii.contains(FunctiiGenerale::TextProcentScurt(55.0f))) << linii.toStdString();
    // The profile must name the day of the later assessment, the one whose profile was passed.
    EXPECT_TRUE(profil.contains(QStringLiteral("la evaluarea din 31.03.2024"))) << profil.toStdString();
}


// The register's "Trimisa" column, hidden without a team register, gives a screen reader
// neither its heading nor its cells; shown with one, it reads as any other.
class RegistruCitit : public FixturaFerestre {};

TEST_F(RegistruCitit, ColoanaTrimisaAscunsaNuSeCiteste) {
    // Without a team name, the settings leave the team register off, which is what hides the
    // column.
    FolosesteRegistrul(true);
    Porneste();
    ConfirmaDate();
    FunctiiGenerale::DeschideRegistrul(Sesiunea());
    Proceseaza();
    frmRegistru& r = Ferestre::Instanta<frmRegistru>(Sesiunea());
    // The hidden column is a precondition; without it, the checks below would test nothing.
    ASSERT_TRUE(r.tblEvaluari->isColumnHidden(ModelEvaluari::Trimisa));
    ASSERT_GT(r.model->rowCount(), 0);
    QAccessibleInterface* tabel = QAccessible::queryAccessibleInterface(r.tblEvaluari);
    ASSERT_NE(tabel, nullptr);
    // No child of the table, header or cell, may read the hidden column's heading.
    for (int c = 0; c < tabel->childCount(); ++c) {
        QAccessibleInterface* copil = tabel->child(c);
        EXPECT_NE(copil->text(QAccessible::Name), QStringLiteral("Trimisa")) << c;
    }
    // The model itself returns no data for the column, so no cell of it can be read.
    EXPECT_FALSE(r.model->index(0, ModelEvaluari::Trimisa).data().isValid());
    // The progress column's heading is checked as well, to show that the headings of visible
    // columns still read.
    EXPECT_EQ(r.model->headerData(ModelEvaluari::Progres, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Stare"));
}
