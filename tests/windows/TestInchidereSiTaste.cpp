// Closing never throws away what the user entered without a question; the text boxes show
// their whole text; the boxes and windows tell their keys.
#include <functional>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QToolTip>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmDate.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmTest.h"

using Ferestre::Id;

namespace {

// What the user did before clicking X, and on which window.
struct Inchidere {
    const char* nume;
    std::function<void(FixturaFerestre&)> pregatire;
    bool dinPrincipala;  // X of the main window, else of the person data window
    bool intreaba;
};

class InchidereProgram : public FixturaFerestre, public ::testing::WithParamInterface<Inchidere> {
public:
    // The steps the table's cases take, reachable from outside the fixture.
    void Confirma() { ConfirmaDate(); }
    void RaspundeLaPrima(const std::vector<int>& variante) { Raspunde(0, variante); }
    void IncepeFisaNouaFaraSalvare() {
        Apasa(Principala().imgFisaNoua);
        Apasa(IB().imgDa);
        Apasa(IB().imgNu);
    }
    static void Tasteaza(const QString& text) { Date().txtNume->setText(text); }

protected:
    ButonImagine* ButonX() { return GetParam().dinPrincipala ? Principala().imgX : Date().imgX; }
};

TEST_P(InchidereProgram, IntreabaDoarCandExistaDateNesalvate) {
    const Inchidere& caz = GetParam();
    Porneste();
    caz.pregatire(*this);
    const QString intrebareInainte = IntrebareaInAsteptare();
    Apasa(ButonX());
    if (!caz.intreaba) {
        EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        return;
    }
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_EQ(IB().Mesaj(), QStringLiteral("Fisa nu a fost salvata. Inchideti programul?"));
    const std::string nume = Sesiunea().FisaCurenta().DatePersoana.Nume;

    Apasa(IB().imgNu);  // back to work, nothing lost
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    QWidget* fereastra = ButonX()->window();
    EXPECT_TRUE(fereastra->isVisible());
    EXPECT_TRUE(fereastra->isEnabled());
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, nume);
    EXPECT_EQ(IntrebareaInAsteptare(), intrebareInainte);

    Apasa(ButonX());
    Apasa(IB().imgDa);
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// The same closings answered in advance: the question is answered without the box, a no keeps
// the work and the question it interrupted, a yes closes; a closing that does not ask closes
// whatever the answer waiting.
TEST_P(InchidereProgram, RaspunsulDatDinainteInchideDoarLaDa) {
    const Inchidere& caz = GetParam();
    Porneste();
    caz.pregatire(*this);
    const QString intrebareInainte = IntrebareaInAsteptare();
    const std::string nume = Sesiunea().FisaCurenta().DatePersoana.Nume;
    QWidget* fereastra = ButonX()->window();

    Sesiunea().Intrebarile().RaspunsulUrmator(false);
    Apasa(ButonX());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    if (!caz.intreaba) {
        EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
        return;
    }
    EXPECT_TRUE(fereastra->isVisible());
    EXPECT_TRUE(fereastra->isEnabled());
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, nume);
    EXPECT_EQ(IntrebareaInAsteptare(), intrebareInainte);

    Sesiunea().Intrebarile().RaspunsulUrmator(true);
    Apasa(ButonX());
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, InchidereProgram,
    ::testing::Values(Inchidere{"DateNetastate", [](FixturaFerestre&) {}, false, false},
                      Inchidere{"DateTastateNeconfirmate",
                                [](FixturaFerestre&) { InchidereProgram::Tasteaza(QStringLiteral("Pop")); }, false,
                                true},
                      Inchidere{"DateConfirmate",
                                [](FixturaFerestre& f) { static_cast<InchidereProgram&>(f).Confirma(); }, true, true},
                      Inchidere{"RaspunsuriNesalvate",
                                [](FixturaFerestre& f) {
                                    auto& t = static_cast<InchidereProgram&>(f);
                                    t.Confirma();
                                    t.RaspundeLaPrima({1, 1, 0});
                                },
                                true, true},
                      Inchidere{"FisaNouaNeatinsa",
                                [](FixturaFerestre& f) {
                                    auto& t = static_cast<InchidereProgram&>(f);
                                    t.Confirma();
                                    t.RaspundeLaPrima({1});
                                    t.IncepeFisaNouaFaraSalvare();
                                },
                                false, false},
                      Inchidere{"FisaNouaCuDateTastate",
                                [](FixturaFerestre& f) {
                                    auto& t = static_cast<InchidereProgram&>(f);
                                    t.Confirma();
                                    t.IncepeFisaNouaFaraSalvare();
                                    InchidereProgram::Tasteaza(QStringLiteral("Ionescu"));
                                },
                                false, true}),
    [](const auto& info) { return std::string(info.param.nume); });

class Afisare : public FixturaFerestre {
protected:
    void SetUp() override { Porneste(); }
};

// A one-line box shows all it holds: no character scrolled out of sight.
TEST_F(Afisare, CasuteleDateArataTotTextulTastat) {
    const struct {
        QLineEdit* casuta;
        const char* text;
    } cazuri[] = {
        {Date().txtData, "13.12.2026"},
        {Date().txtData, "28.08.2028"},
        {Date().txtVarsta, "1000"},
        {Date().txtVarsta, "88"},
    };
    for (const auto& caz : cazuri) {
        caz.casuta->setText(QString::fromLatin1(caz.text));
        const int necesar = QFontMetrics(caz.casuta->font()).horizontalAdvance(caz.casuta->text());
        // The room the box's text has inside its own margins.
        const int loc = caz.casuta->width() - caz.casuta->textMargins().left() - caz.casuta->textMargins().right() - 4;
        EXPECT_GE(loc, necesar) << caz.text;
    }
    // The label after the age box stays beside it.
    QLabel* ani = nullptr;
    for (QLabel* l : Date().findChildren<QLabel*>())
        if (l->text() == QStringLiteral("ani")) ani = l;
    ASSERT_NE(ani, nullptr);
    EXPECT_GT(ani->x(), Date().txtVarsta->geometry().right());

    // A multi-line box whose text is longer than it shows a scroll bar.
    Date().show();
    Date().txtAdresa->setPlainText(QStringLiteral("Str. Lunga 1\nBl. 2, Sc. 3\nAp. 4\nEt. 5\nLocalitatea\nJudetul"));
    Proceseaza();
    EXPECT_TRUE(Date().txtAdresa->verticalScrollBar()->isVisible());
}

// Every empty field named, inside the box's border.
TEST_F(Afisare, AvertismentulCuToateCampurileGoaleIncapeInCaseta) {
    Apasa(Date().imgOK);
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    QLabel* mesaj = IB().lblMessage;
    EXPECT_GE(mesaj->height(), mesaj->heightForWidth(mesaj->width()));
    EXPECT_LE(mesaj->geometry().bottom(), IB().height() - 10);
}

// The keys: Enter and Escape answer the yes/no box, the buttons tell theirs, the variants
// show their digits, and F1 lists a window's keys.
TEST_F(Afisare, TasteleSeVadSiF1LeArata) {
    Apasa(Date().imgOK);
    EXPECT_TRUE(IB().lblTaste->text().contains(QStringLiteral("Enter")));
    QTest::keyClick(&IB(), Qt::Key_Escape);  // no: back to the person data
    Proceseaza();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Id::frmIB));
    EXPECT_TRUE(Date().isVisible());
    Apasa(Date().imgOK);
    QTest::keyClick(&IB(), Qt::Key_Return);  // yes: on with the empty fields
    Proceseaza();
    EXPECT_TRUE(Principala().isVisible());

    const struct {
        FereastraSkin* fereastra;
        const char* tasta;
    } cazuri[] = {
        {&Principala(), "S: salveaza fisa"},
        {&Test(), "1-8: alege varianta"},
        {&IB(), "Escape, N: Nu"},
        {&MB(), "Enter, Escape"},
        {&Date(), "Enter in Data"},
    };
    for (const auto& caz : cazuri) {
        caz.fereastra->show();
        QToolTip::hideText();
        QTest::keyClick(caz.fereastra, Qt::Key_F1);
        EXPECT_TRUE(QToolTip::isVisible()) << caz.tasta;
        EXPECT_TRUE(QToolTip::text().contains(QString::fromUtf8(caz.tasta))) << QToolTip::text().toStdString();
    }
}

TEST_F(Afisare, TitlurileFerestrelorSuntInRomana) {
    EXPECT_EQ(Principala().windowTitle(), QStringLiteral("Talvenor"));
    EXPECT_FALSE(Principala().windowFlags().testFlag(Qt::Tool));  // its own task-bar entry
    EXPECT_TRUE(Date().windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    for (QWidget* w : std::initializer_list<QWidget*>{&Date(), &MB(), &IB()}) {
        EXPECT_FALSE(w->windowTitle().isEmpty());
        EXPECT_FALSE(w->windowTitle().startsWith(QStringLiteral("Form")));
        EXPECT_FALSE(w->windowTitle().startsWith(QStringLiteral("frm")));
    }
}

}  // namespace
