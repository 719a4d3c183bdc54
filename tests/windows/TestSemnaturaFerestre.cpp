// Signing from the windows: "Finalizeaza" in the register window and on the results page, the
// signing key's passphrase (made on first use, a wrong one signing nothing), the mark of each
// assessment's signature with its detail, and the reason asked before a signed version changes.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QThreadPool>

#include <functional>
#include <ostream>
#include <optional>
#include <string>

#include "FixturaFerestre.h"
#include "SesiuneaTestului.h"
#include "registru/CerereCorectura.h"
#include "registru/RandJurnal.h"
#include "registru/local/CorecturiLocale.h"
#include "registru/local/CheieEvaluator.h"
#include "registru/local/Registru.h"
#include "windows/FinalizareEvaluare.h"
#include "windows/Ferestre.h"
#include "windows/ModelEvaluari.h"
#include "windows/Sesiune.h"
#include "windows/frmDate.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmMotiv.h"
#include "windows/frmParola.h"
#include "windows/frmRegistru.h"
#include "windows/frmTest.h"

namespace {

const QString Parola = QStringLiteral("parola cheii de test");
// Argon2id's smallest limits: the tests do not wait on the key.
const CheieEvaluator::Limite Mici{1, 8192};

class SemnaturaFerestre : public FixturaFerestre {
public:
    void SetUp() override {
        FolosesteRegistrul(true);
        Porneste();
        ConfirmaDate();
        CompleteazaToate();
    }

    static Registru& R() { return *Sesiunea().Registrul().Registrul(); }
    static std::string Id() { return Sesiunea().Jurnalul().Blocarea().Id(); }
    static std::string CaleCheie() { return CheieEvaluator::Cale(R().Cale()); }
    static void Tipareste() { Sesiunea().Jurnalul().FisaTiparita(QStringLiteral("PDF")); }
    static void FaCheia() { ASSERT_TRUE(CheieEvaluator::Creeaza(CaleCheie(), Parola.toStdString(), Mici)); }

    // The key opened on the pool's thread, and its answer delivered on this one.
    static void AsteaptaCheia() {
        QThreadPool::globalInstance()->waitForDone();
        Proceseaza();
    }

    static std::optional<RandJurnal> Semnatura(const std::string& id) {
        std::optional<RandJurnal> s;
        EXPECT_TRUE(R().SemnaturaVersiunii(id, 0, s));
        return s;
    }

    // Signs the current version directly with the test's key.
    static void SemneazaDirect() {
        auto cheie = CheieEvaluator::Deblocheaza(CaleCheie(), Parola.toStdString());
        ASSERT_TRUE(cheie);
        ASSERT_TRUE(R().Finalizeaza(Id(), **cheie));
    }

    static frmRegistru& DeschideRegistrul() {
        Apasa(Principala().imgEvaluari);
        frmRegistru& r = Ferestre::Instanta<frmRegistru>(Sesiunea());
        r.tblEvaluari->setCurrentIndex(r.model->index(0, 0));
        Proceseaza();
        return r;
    }

    static frmParola& Parolei() { return Ferestre::Instanta<frmParola>(Sesiunea()); }
    static void ScrieParola(const QString& parola) {
        QTest::keyClicks(Parolei().txtParola, parola);
        QTest::keyClick(Parolei().txtParola, Qt::Key_Return);
        AsteaptaCheia();
    }
    static QString MesajAfisat() {
        frmMB* mb = Ferestre::DacaExista<frmMB>(Sesiunea());
        return mb && mb->isVisible() ? mb->Mesaj() : QString();
    }
    static QString Stare(frmRegistru& r, int rol) {
        return r.model->index(0, ModelEvaluari::Progres).data(rol).toString();
    }
};

TEST_F(SemnaturaFerestre, FinalizeazaDinRegistruCuParolaCheii) {
    Tipareste();
    FaCheia();
    frmRegistru& r = DeschideRegistrul();
    EXPECT_EQ(Stare(r, Qt::DisplayRole), QStringLiteral("completa"));  // unsigned: no mark
    ASSERT_TRUE(r.imgFinalizeaza->isEnabled());
    Apasa(r.imgFinalizeaza);
    ASSERT_TRUE(Parolei().isVisible());
    EXPECT_EQ(Parolei().ModCurent(), frmParola::Mod::Deschidere);
    EXPECT_EQ(Parolei().windowTitle(), QStringLiteral("Parola cheii de semnare"));
    ScrieParola(Parola);

    const std::optional<RandJurnal> s = Semnatura(Id());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Actiune, RandJurnal::Finalizeaza);
    EXPECT_EQ(s->Semnificatie, RandJurnal::SemnificatieSemnatura);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), frmParola::IdFereastra));
    EXPECT_TRUE(MesajAfisat().contains(QStringLiteral("finalizata si semnata"))) << MesajAfisat().toStdString();
    EXPECT_EQ(Stare(r, Qt::DisplayRole), QStringLiteral("semnata"));
    EXPECT_FALSE(r.imgFinalizeaza->isEnabled());  // signed once: a second signature needs a correction
}

// A wrong passphrase is said in the window, which waits; giving up signs nothing either.
struct Abandon {
    const char* nume;
    std::function<void()> fa;
    bool ferestraRamane;
    friend void PrintTo(const Abandon& a, std::ostream* os) { *os << a.nume; }
};

class ParolaCheiiRefuzata : public SemnaturaFerestre, public ::testing::WithParamInterface<Abandon> {};

TEST_P(ParolaCheiiRefuzata, NimicNuSeSemneaza) {
    Tipareste();
    FaCheia();
    frmRegistru& r = DeschideRegistrul();
    const std::size_t randuri = R().VerificaJurnalul()->Randuri;
    Apasa(r.imgFinalizeaza);
    GetParam().fa();
    EXPECT_FALSE(Semnatura(Id()));
    EXPECT_EQ(R().VerificaJurnalul()->Randuri, static_cast<long long>(randuri));
    ASSERT_EQ(Ferestre::Exista(Sesiunea(), frmParola::IdFereastra), GetParam().ferestraRamane);
    if (!GetParam().ferestraRamane) return;
    EXPECT_TRUE(Parolei().isEnabled());
    EXPECT_EQ(Parolei().lblEroare->text(),
              QStringLiteral("Parola cheii de semnare nu este buna: nimic nu a fost semnat."));
    EXPECT_TRUE(Parolei().txtParola->text().isEmpty());
    ScrieParola(Parola);  // the right one, tried again, signs
    EXPECT_TRUE(Semnatura(Id()));
}

INSTANTIATE_TEST_SUITE_P(
    Cazuri, ParolaCheiiRefuzata,
    ::testing::Values(Abandon{"Gresita", [] { ParolaCheiiRefuzata::ScrieParola(QStringLiteral("alta parola")); }, true},
                      Abandon{"Renunta",
                              [] {
                                  QTest::keyClick(&ParolaCheiiRefuzata::Parolei(), Qt::Key_Escape);
                                  ParolaCheiiRefuzata::AsteaptaCheia();
                              },
                              false}),
    [](const auto& info) { return std::string(info.param.nume); });

// The first signature makes the key with the passphrase typed twice, and shows its fingerprint
// for the administrator.
TEST_F(SemnaturaFerestre, PrimaSemnaturaFaceCheiaSiArataAmprenta) {
    Tipareste();
    bool gata = false, semnata = false;
    FinalizareEvaluare::Porneste(
        Sesiunea(), Id(), false, [&](bool s) { gata = true, semnata = s; }, Mici);
    ASSERT_EQ(Parolei().ModCurent(), frmParola::Mod::Creare);
    QTest::keyClicks(Parolei().txtParola, Parola);
    QTest::keyClicks(Parolei().txtRepeta, Parola);
    QTest::keyClick(Parolei().txtRepeta, Qt::Key_Return);
    AsteaptaCheia();
    ASSERT_TRUE(gata);
    EXPECT_TRUE(semnata);
    const Rezultat<std::string> publica = CheieEvaluator::Publica(CaleCheie());
    ASSERT_TRUE(publica);
    const std::string amprenta = SemnaturaJurnal::AmprentaGrupata(SemnaturaJurnal::AmprentaCheii(*publica));
    EXPECT_TRUE(MesajAfisat().contains(QString::fromStdString(amprenta))) << MesajAfisat().toStdString();
    const std::optional<RandJurnal> s = Semnatura(Id());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Cheie, SemnaturaJurnal::AmprentaCheii(*publica));
}

// The results page of the last section offers it for a complete sheet not signed yet; the
// version becomes complete and signed at once.
TEST_F(SemnaturaFerestre, PaginaRezultatelorFinalizeazaFisaCompleta) {
    FaCheia();
    Raspunde(0, std::vector<int>(Sesiunea().FisaCurenta().Sectiuni[0].NrIntrebari, 0));
    ASSERT_TRUE(Test().imgFinalizeaza->isVisible());
    Apasa(Test().imgFinalizeaza);
    ScrieParola(Parola);
    EXPECT_TRUE(Semnatura(Id()));
    EXPECT_FALSE(Test().imgFinalizeaza->isVisible());
    Apasa(Test().imgPrev);  // back to a question: the button goes with the results
    EXPECT_FALSE(Test().imgFinalizeaza->isVisible());
}

// ---- The marks ----

struct CazMarcaj {
    const char* nume;
    std::function<void(Registru&, const std::string& id)> dupaSemnare;
    QString text;
    std::vector<QString> inDetaliu;
    friend void PrintTo(const CazMarcaj& c, std::ostream* os) { *os << c.nume; }
};

class MarcajSemnatura : public SemnaturaFerestre, public ::testing::WithParamInterface<CazMarcaj> {};

TEST_P(MarcajSemnatura, StareaSpuneSemnaturaSiDetaliulEiInSfatSiInNume) {
    Tipareste();
    FaCheia();
    SemneazaDirect();
    GetParam().dupaSemnare(R(), Id());
    frmRegistru& r = DeschideRegistrul();
    EXPECT_EQ(Stare(r, Qt::DisplayRole), GetParam().text);
    const QString sfat = Stare(r, Qt::ToolTipRole);
    const QString nume = Stare(r, Qt::AccessibleTextRole);
    EXPECT_TRUE(nume.startsWith(GetParam().text + QStringLiteral(": "))) << nume.toStdString();
    for (const QString& fragment : GetParam().inDetaliu) {
        EXPECT_TRUE(nume.contains(fragment)) << nume.toStdString() << " / " << fragment.toStdString();
        EXPECT_TRUE(sfat.contains(fragment.toHtmlEscaped())) << sfat.toStdString();
    }
    EXPECT_FALSE(sfat.contains(QStringLiteral("<b>")));       // a reason that looks like markup shows as typed
    EXPECT_FALSE(nume.contains(QStringLiteral("Impostor")));  // a forged signer is never named
    // What a screen reader reads in the cell is the same name.
    QAccessibleInterface* tabel = QAccessible::queryAccessibleInterface(r.tblEvaluari);
    ASSERT_NE(tabel, nullptr);
    QAccessibleInterface* celula = tabel->tableInterface()->cellAt(0, ModelEvaluari::Progres);
    ASSERT_NE(celula, nullptr);
    EXPECT_EQ(celula->text(QAccessible::Name), nume);
}

void Corecteaza(Registru& r, const std::string& id) {
    ASSERT_TRUE(r.DeschideCorectura(id, "<b>varsta</b> gresita"));
    TipulDatePersoana p = Sesiunea().FisaCurenta().DatePersoana;
    p.Varsta = "46";
    ASSERT_TRUE(r.InregistreazaPersoana(id, p));
    ASSERT_TRUE(r.MarcheazaCompleta(id));
    auto cheie = CheieEvaluator::Deblocheaza(CheieEvaluator::Cale(r.Cale()), Parola.toStdString());
    ASSERT_TRUE(cheie);
    ASSERT_TRUE(r.Finalizeaza(id, **cheie));
}

INSTANTIATE_TEST_SUITE_P(Cazuri, MarcajSemnatura,
                         ::testing::Values(CazMarcaj{"Semnata",
                                                     [](Registru&, const std::string&) {},
                                                     QStringLiteral("semnata"),
                                                     {QStringLiteral("Semnata de "),
                                                      QStringLiteral("\"Evaluare efectuata de mine si verificata\"")}},
                                           CazMarcaj{"Corectata",
                                                     Corecteaza,
                                                     QStringLiteral("corectata"),
                                                     {QStringLiteral("Semnata de "), QStringLiteral("Corectata de "),
                                                      QStringLiteral("motivul: \"<b>varsta</b> gresita\"")}},
                                           CazMarcaj{
                                               "Rupta",
                                               [](Registru& r, const std::string&) { EXPECT_TRUE(FalsificaSemnatarul(r.Cale())); },
                                               QStringLiteral("RUPTA"),
                                               {QStringLiteral("RUPT la randul ")}}),
                         [](const auto& info) { return std::string(info.param.nume); });

// ---- A change to a signed version ----

struct CazMotiv {
    const char* nume;
    QString motiv;  // empty: the user gives up
    friend void PrintTo(const CazMotiv& c, std::ostream* os) { *os << c.nume; }
};

class SchimbareSemnata : public SemnaturaFerestre, public ::testing::WithParamInterface<CazMotiv> {};

TEST_P(SchimbareSemnata, MotivulSeCereInainteDeSchimbare) {
    Tipareste();
    FaCheia();
    SemneazaDirect();
    const std::string id = Id();
    const int versiune = Semnatura(id)->Versiune;
    frmTest::DeschideSectiunea(Sesiunea(), 0);
    Proceseaza();
    QTest::mouseClick(Test().optVariante[1], Qt::LeftButton);
    Proceseaza();
    frmMotiv* motiv = Ferestre::DacaExista<frmMotiv>(Sesiunea());
    ASSERT_TRUE(motiv && motiv->isVisible());
    EXPECT_FALSE(Test().isEnabled());  // the box holds the other windows until answered
    // An empty reason is refused in the box.
    QTest::keyClick(motiv->txtMotiv, Qt::Key_Return);
    EXPECT_FALSE(motiv->lblEroare->text().isEmpty());
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), frmMotiv::IdFereastra));

    if (GetParam().motiv.isEmpty()) {
        QTest::keyClick(motiv, Qt::Key_Escape);
        Proceseaza();
        EXPECT_TRUE(MesajAfisat().contains(QStringLiteral("nu a fost inregistrata"))) << MesajAfisat().toStdString();
        // The register keeps the signed version; the sheet keeps what was chosen.
        std::optional<RandJurnal> s = Semnatura(id);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->Versiune, versiune);
        Fisa inregistrata;
        ASSERT_TRUE(R().IncarcaFisa(id, inregistrata));
        EXPECT_EQ(inregistrata.Sectiuni[0].Intrebari[0].VariantaAleasa, 0);
        EXPECT_EQ(Sesiunea().FisaCurenta().Sectiuni[0].Intrebari[0].VariantaAleasa, 1);
        EXPECT_TRUE(Sesiunea().Jurnalul().Neinregistrata());
        return;
    }
    QTest::keyClicks(motiv->txtMotiv, GetParam().motiv);
    QTest::keyClick(motiv->txtMotiv, Qt::Key_Return);
    Proceseaza();
    EXPECT_FALSE(Semnatura(id));  // a correction open, not signed yet
    Fisa inregistrata;
    ASSERT_TRUE(R().IncarcaFisa(id, inregistrata));
    EXPECT_EQ(inregistrata.Sectiuni[0].Intrebari[0].VariantaAleasa, 1);
    // Signed again, it is the correction's row, with its reason.
    Tipareste();
    SemneazaDirect();
    const std::optional<RandJurnal> s = Semnatura(id);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Actiune, RandJurnal::Corecteaza);
    EXPECT_EQ(s->Motiv, GetParam().motiv.toStdString());
    EXPECT_GT(s->Versiune, versiune);
}

INSTANTIATE_TEST_SUITE_P(Cazuri, SchimbareSemnata,
                         ::testing::Values(CazMotiv{"Renunta", QString()},
                                           CazMotiv{"CuMotiv", QStringLiteral("raspuns notat gresit la intrebarea 1")}),
                         [](const auto& info) { return std::string(info.param.nume); });

}  // namespace

namespace {

// The person's data of a signed sheet confirmed again with another age: the reason comes first,
// and the correction's new version takes the age.
TEST_F(SemnaturaFerestre, DatePersoaneiSchimbateCerMotivul) {
    Tipareste();
    FaCheia();
    SemneazaDirect();
    const std::string id = Id();
    frmDate& date = Date();
    date.Completeaza(Sesiunea().FisaCurenta().DatePersoana);
    date.txtVarsta->setText(QStringLiteral("46"));
    Apasa(date.imgOK);
    frmMotiv* motiv = Ferestre::DacaExista<frmMotiv>(Sesiunea());
    ASSERT_TRUE(motiv && motiv->isVisible());
    Fisa inregistrata;
    ASSERT_TRUE(R().IncarcaFisa(id, inregistrata));
    EXPECT_EQ(inregistrata.DatePersoana.Varsta, "45");  // nothing changes before the reason
    QTest::keyClicks(motiv->txtMotiv, QStringLiteral("varsta din actul de identitate"));
    QTest::keyClick(motiv->txtMotiv, Qt::Key_Return);
    Proceseaza();
    ASSERT_TRUE(R().IncarcaFisa(id, inregistrata));
    EXPECT_EQ(inregistrata.DatePersoana.Varsta, "46");
    EXPECT_FALSE(Semnatura(id));
}

}  // namespace

namespace {

// A request for correction of the assessment's current version, as the team register hands it
// to this computer.
CerereCorectura CerereAdusa(const std::string& evaluare, int versiune) {
    CerereCorectura c;
    c.Id = "5a1e0c2d-0000-4000-8000-000000000001";
    c.Evaluare = evaluare;
    c.Versiune = versiune;
    c.Comentariu = "Verificati raspunsul 1";
    c.Autor = "coordonator";
    c.Expeditor = "evaluator";
    c.Creata = "2026-01-01T00:00:00.000Z";
    c.Stare = CereriCorectura::StareDeschisa;
    return c;
}

struct CazCerere {
    const char* nume;
    bool semnata;  // the assessment was finalised before the request came
    friend void PrintTo(const CazCerere& c, std::ostream* os) { *os << c.nume; }
};

class RaspunsLaCerere : public SemnaturaFerestre, public ::testing::WithParamInterface<CazCerere> {};

// The evaluator answers a request: he gives one reason, in the program's text box, and the
// changes that follow ask no other; a signed assessment's next signature is the correction's,
// citing the request.
TEST_P(RaspunsLaCerere, UnSingurMotivCitatDeSemnatura) {
    Tipareste();
    FaCheia();
    if (GetParam().semnata) SemneazaDirect();
    const std::string id = Id();
    frmRegistru& r = DeschideRegistrul();
    ASSERT_NE(r.model->Rand(0), nullptr);
    const CerereCorectura cerere = CerereAdusa(id, r.model->Rand(0)->versiune);
    ASSERT_TRUE(R().Corecturi().Pastreaza({cerere}));
    r.DeschideCorectura(cerere);
    frmMotiv* motiv = Ferestre::DacaExista<frmMotiv>(Sesiunea());
    ASSERT_TRUE(motiv && motiv->isVisible());
    EXPECT_EQ(motiv->lblCaption->text(), QStringLiteral("Corectura"));
    EXPECT_TRUE(motiv->lblMessage->text().contains(QStringLiteral("Verificati raspunsul 1")));
    QTest::keyClicks(motiv->txtMotiv, QStringLiteral("am refacut raspunsul 1"));
    QTest::keyClick(motiv->txtMotiv, Qt::Key_Return);
    Proceseaza();
    EXPECT_TRUE(MesajAfisat().isEmpty()) << MesajAfisat().toStdString();

    frmTest::DeschideSectiunea(Sesiunea(), 0);
    Proceseaza();
    QTest::mouseClick(Test().optVariante[1], Qt::LeftButton);
    Proceseaza();
    const frmMotiv* aldoilea = Ferestre::DacaExista<frmMotiv>(Sesiunea());
    EXPECT_FALSE(aldoilea && aldoilea->isVisible()) << "a second reason was asked";
    Fisa inregistrata;
    ASSERT_TRUE(R().IncarcaFisa(id, inregistrata));
    EXPECT_EQ(inregistrata.Sectiuni[0].Intrebari[0].VariantaAleasa, 1);

    Tipareste();
    SemneazaDirect();
    const std::optional<RandJurnal> s = Semnatura(id);
    ASSERT_TRUE(s);
    if (!GetParam().semnata) {
        EXPECT_EQ(s->Actiune, RandJurnal::Finalizeaza);
        return;
    }
    EXPECT_EQ(s->Actiune, RandJurnal::Corecteaza);
    EXPECT_EQ(s->Motiv, CereriCorectura::MotivCitat(cerere.Id, "am refacut raspunsul 1"));
}

INSTANTIATE_TEST_SUITE_P(Cazuri, RaspunsLaCerere,
                         ::testing::Values(CazCerere{"Semnata", true}, CazCerere{"Nesemnata", false}),
                         [](const auto& info) { return std::string(info.param.nume); });

}  // namespace
