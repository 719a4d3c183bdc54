// The team register seen from the program, on a PostgreSQL server of the test's own: a sheet
// saved here reaches it in the background; the register window marks and counts what was not
// sent, sends on request and shows the team's assessments; a server that cannot be reached is
// said once, after the message the user is reading, and nothing is lost.
#include <libpq-fe.h>

#include <chrono>

#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QMenu>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QThread>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "FixturaFerestre.h"
#include "ServerPostgres.h"
#include "ServerTacut.h"
#include "chrome/ButonImagine.h"
#include "registru/AmprentaSha256.h"
#include "registru/local/CheieEvaluator.h"
#include "registru/local/Registru.h"
#include "registru/echipa/JurnalEchipa.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/TrimitereEchipa.h"
#include "windows/IndicatorAsteptare.h"
#include "windows/FunctiiGenerale.h"
#include "windows/ModelEvaluari.h"
#include "windows/Ferestre.h"
#include "windows/FireEchipa.h"
#include "windows/RegistruProgram.h"
#include "windows/TrimitereFundal.h"
#include "windows/frmEvolutie.h"
#include "windows/frmMB.h"
#include "windows/frmMain.h"
#include "windows/frmMotiv.h"
#include "windows/frmRegistru.h"
#include "windows/frmSalveaza.h"
#include "windows/frmSituatie.h"

namespace {

// One server for the test process, started on first use and stopped when it ends.
AjutorRegistru::ServerPostgres& Server() {
    static AjutorRegistru::ServerPostgres server;
    return server;
}

constexpr int AsteptareMs = 60000;  // a bound for a send on a loaded machine, not a measure

// A server just stopped may still be seen going down: the message says the one or the other,
// and always names the register.
bool MesajEchipa(const QString& mesaj) { return mesaj.contains(QStringLiteral("Registrul echipei")); }

bool AsteaptaTrimiterea(TrimitereFundal* trimitere) {
    const bool gata = trimitere && QTest::qWaitFor([trimitere] { return !trimitere->InCurs(); }, AsteptareMs);
    QCoreApplication::processEvents();
    return gata;
}

// What the window asked of the team register has come back (it reads on its own thread).
bool AsteaptaRaspunsul(const frmRegistru& r) {
    const bool gata = QTest::qWaitFor([&r] { return !r.asteptare->Activ(); }, AsteptareMs);
    QCoreApplication::processEvents();
    return gata;
}

// A team register of its own for each test, its schema prepared as "grila registru init" does.
class BazaEchipei {
protected:
    void PregatesteEchipa() {
        if (!Server().Pornit()) Server().Porneste();
        baza_ = Server().BazaNoua();
        conexiune_ = Server().Conexiune(baza_);
        const ::RegistruEchipa::Deschidere d = ::RegistruEchipa::Deschide(conexiune_, ::RegistruEchipa::Scop::Init);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
    }

    long long InEchipa() const { return std::stoll(Server().Valoare("SELECT count(*) FROM evaluari", baza_)); }

    std::string baza_, conexiune_;
};

class RegistruEchipa : public FixturaFerestre, public BazaEchipei {
protected:
    void SetUp() override {
        PregatesteEchipa();
        FolosesteRegistrul(true, conexiune_);
        acasaVeche_ = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(dir_.path()));  // where the save dialog starts
        Porneste();
        ConfirmaDate();
        ASSERT_TRUE(AsteaptaTrimiterea(Sesiunea().Registrul().Trimiterea()));  // the start's, if any
    }

    void TearDown() override {
        if (!Server().Pornit()) Server().Porneste();
        qputenv("HOME", acasaVeche_);
    }

    // The sheet saved through the save dialog, under its proposed name.
    static void Salveaza() {
        Apasa(Principala().imgSalveazaFisa);
        Apasa(Ferestre::Instanta<frmSalveaza>(Sesiunea()).imgSalveazaFisa);
        ASSERT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Fisierul a fost salvat"))) << MB().Mesaj().toStdString();
    }

    static frmRegistru& DeschideRegistrul() {
        FunctiiGenerale::DeschideRegistrul(Sesiunea());
        Proceseaza();
        return Ferestre::Instanta<frmRegistru>(Sesiunea());
    }

    // A complete assessment of the person on another computer, sent from there.
    void TrimiteDeAltundeva(const std::string& nume, const std::string& prenume) {
        auto altul = Registru::Deschide(Folder() + "alt-calculator.sqlite");
        auto echipa = ::RegistruEchipa::Deschide(conexiune_, ::RegistruEchipa::Scop::Init);
        ASSERT_TRUE(altul.Registrul && echipa.Registrul);
        altul.Registrul->SeteazaAutorul(Registru::Autor(conexiune_));  // its journal goes with this login
        Fisa fisa = Sesiunea().FisaCurenta();
        fisa.DatePersoana.Nume = nume;
        fisa.DatePersoana.Prenume = prenume;
        ASSERT_TRUE(altul.Registrul->InregistreazaFisaCompleta(fisa, AmprentaSha256::Octeti("grila")));
        ASSERT_TRUE(TrimitereEchipa::Trimite(*altul.Registrul, *echipa.Registrul).Reusita);
    }

    static void InchideMesajul() {
        ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB));
        Apasa(MB().imgX);
        Proceseaza();
    }

    QByteArray acasaVeche_;
};

TEST_F(RegistruEchipa, FisaSalvataAjungeInRegistrulEchipei) {
    frmRegistru& r = DeschideRegistrul();
    ASSERT_EQ(r.model->rowCount(), 1);
    EXPECT_FALSE(r.tblEvaluari->isColumnHidden(ModelEvaluari::Trimisa));
    EXPECT_EQ(r.model->Rand(0)->trimisa, QString());  // in progress: nothing to send yet
    EXPECT_EQ(r.lblNetrimise->text(), QStringLiteral("Netrimise: 0"));

    CompleteazaToate();
    Salveaza();
    ASSERT_TRUE(AsteaptaTrimiterea(Sesiunea().Registrul().Trimiterea()));
    EXPECT_EQ(InEchipa(), 1);
    EXPECT_EQ(r.model->Rand(0)->trimisa, QStringLiteral("da"));
    EXPECT_EQ(r.lblNetrimise->text(), QStringLiteral("Netrimise: 0"));
    // A send the program started says nothing when it succeeds.
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Fisierul a fost salvat")));
}

TEST_F(RegistruEchipa, ServerulOpritSeSpuneOdataIarTrimiteOTrimiteDupaPornire) {
    Server().Opreste();
    CompleteazaToate();
    Salveaza();
    ASSERT_TRUE(AsteaptaTrimiterea(Sesiunea().Registrul().Trimiterea()));
    // The save's message stays until it is closed; the failure comes after it.
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Fisierul a fost salvat")));
    InchideMesajul();
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB));
    EXPECT_TRUE(MesajEchipa(MB().Mesaj())) << MB().Mesaj().toStdString();
    InchideMesajul();

    // Failing again, after a print, is not said again.
    Sesiunea().Jurnalul().FisaTiparita(QStringLiteral("PDF"));
    ASSERT_TRUE(AsteaptaTrimiterea(Sesiunea().Registrul().Trimiterea()));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB));

    frmRegistru& r = DeschideRegistrul();
    ASSERT_EQ(r.model->rowCount(), 1);
    EXPECT_EQ(r.model->Rand(0)->progres, QStringLiteral("completa"));
    EXPECT_EQ(r.model->Rand(0)->trimisa, QStringLiteral("nu"));
    EXPECT_EQ(r.lblNetrimise->text(), QStringLiteral("Netrimise: 1"));

    Server().Porneste();
    Apasa(r.imgTrimite);
    ASSERT_TRUE(AsteaptaTrimiterea(Sesiunea().Registrul().Trimiterea()));
    EXPECT_EQ(MB().Mesaj(), QStringLiteral("A fost trimisa o evaluare in registrul echipei."));
    EXPECT_EQ(InEchipa(), 1);
    EXPECT_EQ(r.model->Rand(0)->trimisa, QStringLiteral("da"));
    EXPECT_EQ(r.lblNetrimise->text(), QStringLiteral("Netrimise: 0"));
}

// A row of the team register the program cannot use (results damaged after they were stored)
// is named once and left out; the rest of the team's list shows.
TEST_F(RegistruEchipa, UnRandStricatAlEchipeiEsteNumitSiLasatDeoparte) {
    TrimiteDeAltundeva("Ionescu", "Vasile");
    TrimiteDeAltundeva("Stricat", "Rand");
    Server().Sql("SET session_replication_role = replica; UPDATE versiuni SET rezultate = '1,1,400,1,A'"
                 " WHERE nume = 'Stricat'",
                 baza_);
    frmRegistru& r = DeschideRegistrul();
    Apasa(r.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    ASSERT_EQ(r.model->rowCount(), 1);
    EXPECT_EQ(r.model->Rand(0)->nume, QStringLiteral("Ionescu"));
    ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB));
    const QString mesaj = MB().Mesaj();
    EXPECT_TRUE(mesaj.contains(QStringLiteral("(Stricat Rand) a fost lasata deoparte"))) << mesaj.toStdString();
    InchideMesajul();
    // Searching again reads it again, and says nothing more.
    r.txtCauta->setText(QStringLiteral("rand"));
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_EQ(r.model->rowCount(), 0);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB) && MB().isVisible());
}

// With TALVENOR_CAPTURI_CORECTURI naming a folder (a run under Xvfb, QT_QPA_PLATFORM=xcb), the
// screen as the step left it, for looking at it; nothing otherwise.
void Captura(const char* nume) {
    const QString folder = qEnvironmentVariable("TALVENOR_CAPTURI_CORECTURI");
    if (folder.isEmpty()) return;
    QTest::qWait(400);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + QLatin1String(nume));
}

// The program's text box, while it is open and shown.
frmMotiv* CasetaText() {
    frmMotiv* caseta = Ferestre::DacaExista<frmMotiv>(Sesiunea());
    return caseta && caseta->isVisible() ? caseta : nullptr;
}

// The text box the register window opened, typed into.
void Scrie(const QString& text) {
    ASSERT_TRUE(CasetaText());
    CasetaText()->txtMotiv->clear();
    QTest::keyClicks(CasetaText()->txtMotiv, text);
}

// The same, then accepted with Enter.
void ScrieSiAccepta(const QString& text) {
    Scrie(text);
    ASSERT_TRUE(CasetaText());
    QTest::keyClick(CasetaText()->txtMotiv, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The round trip on one computer whose login is also the coordinator's: the request asked from
// the team's view, brought here by "Trimite", listed under "De corectat", the assessment opened
// with the comment (shown as typed, never as markup) over the section it names, and the
// corrected version sent back closing it.
TEST_F(RegistruEchipa, CerereaDeCorecturaDusIntors) {
    CompleteazaToate();
    Salveaza();
    ASSERT_TRUE(AsteaptaTrimiterea(Sesiunea().Registrul().Trimiterea()));
    InchideMesajul();
    const QString comentariu = QStringLiteral("Verificati <b>varsta</b> si raspunsul 1");

    frmRegistru& r = DeschideRegistrul();
    Apasa(r.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_TRUE(r.imgCereCorectura->isVisible());
    EXPECT_FALSE(r.imgDeCorectat->isVisible());
    r.tblEvaluari->setCurrentIndex(r.model->index(0, 0));
    Apasa(r.imgCereCorectura);
    ASSERT_TRUE(CasetaText());
    EXPECT_EQ(CasetaText()->lblCaption->text(), QStringLiteral("Cere corectura"));
    Scrie(comentariu);
    Captura("1-coordonatorul-cere-corectura.png");
    ScrieSiAccepta(comentariu);
    ScrieSiAccepta(QStringLiteral("A"));
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Cererea de corectura a fost inregistrata"))) << MB().Mesaj().toStdString();
    InchideMesajul();
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_EQ(r.model->Rand(0)->corectura, QStringLiteral("deschisa"));

    Apasa(r.imgMele);
    EXPECT_EQ(r.lblDeCorectat->text(), QStringLiteral("(0)"));  // not brought yet
    QSignalSpy aduse(Sesiunea().Registrul().Trimiterea(), &TrimitereFundal::CorecturiAduse);
    Apasa(r.imgTrimite);
    ASSERT_TRUE(aduse.wait(AsteptareMs));
    InchideMesajul();
    EXPECT_EQ(r.lblDeCorectat->text(), QStringLiteral("(1)"));
    Apasa(r.imgDeCorectat);
    ASSERT_TRUE(r.meniuCorecturi);
    ASSERT_EQ(r.meniuCorecturi->actions().size(), 1);
    EXPECT_TRUE(r.meniuCorecturi->actions()[0]->text().contains(QStringLiteral("Popescu"))) ;
    Captura("2-lista-de-corectat.png");
    r.meniuCorecturi->close();
    r.meniuCorecturi->actions()[0]->trigger();
    ASSERT_TRUE(CasetaText());
    EXPECT_TRUE(CasetaText()->lblMessage->text().contains(comentariu));
    EXPECT_EQ(CasetaText()->lblMessage->textFormat(), Qt::PlainText);
    Scrie(QStringLiteral("am refacut varsta"));
    Captura("2b-motivul-corecturii.png");
    ScrieSiAccepta(QStringLiteral("am refacut varsta"));

    // The register window closed; the assessment shows the comment as it was typed.
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmRegistru));
    frmMain& principala = Principala();
    ASSERT_TRUE(principala.lblCorectura->isVisible());
    EXPECT_TRUE(principala.lblCorectura->text().contains(comentariu));
    EXPECT_EQ(principala.lblCorectura->textFormat(), Qt::PlainText);
    EXPECT_EQ(principala.lblSectiune[0]->accessibleDescription(), QStringLiteral("de corectat"));
    EXPECT_EQ(principala.lblSectiune[1]->accessibleDescription(), QString());
    Captura("3-evaluarea-cu-comentariul.png");

    // The correction: another answer, a new version, printed and sent.
    Fisa& fisa = Sesiunea().FisaCurenta();
    std::int16_t& varianta = fisa.Sectiuni[0].Intrebari[0].VariantaAleasa;
    varianta = varianta == 0 ? 1 : 0;
    Sesiunea().Jurnalul().RaspunsAles(0, 0, varianta);
    Sesiunea().Jurnalul().FisaTiparita(QStringLiteral("PDF"));
    ASSERT_TRUE(AsteaptaTrimiterea(Sesiunea().Registrul().Trimiterea()));
    const std::string stare = Server().Valoare(
        "SELECT stare || ' ' || versiune_raspuns || ' ' || motiv_raspuns FROM cereri_corectura", baza_);
    EXPECT_EQ(stare.substr(0, 12), "corectata 2 ") << stare;
    EXPECT_NE(stare.find(": am refacut varsta"), std::string::npos) << stare;
    EXPECT_NE(stare.find("Cerere de corectura "), std::string::npos) << stare;

    frmRegistru& dupa = DeschideRegistrul();
    EXPECT_EQ(dupa.lblDeCorectat->text(), QStringLiteral("(0)"));
    Apasa(dupa.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(dupa));
    EXPECT_EQ(dupa.model->Rand(0)->corectura, QStringLiteral("corectata (v2)"));
    EXPECT_TRUE(dupa.model->Rand(0)->corecturaDetaliu.contains(QStringLiteral("am refacut varsta")));
    Captura("4-coordonatorul-dupa-corectura.png");

    // Not good enough yet: opened again with another comment.
    dupa.tblEvaluari->setCurrentIndex(dupa.model->index(0, 0));
    Apasa(dupa.imgRedeschide);
    ASSERT_TRUE(AsteaptaRaspunsul(dupa));
    ASSERT_TRUE(CasetaText());
    EXPECT_TRUE(CasetaText()->lblMessage->text().contains(QStringLiteral("corectata in versiunea 2")));
    ScrieSiAccepta(QStringLiteral("Tot nu corespunde"));
    ASSERT_TRUE(AsteaptaRaspunsul(dupa));
    EXPECT_EQ(MB().Mesaj(), QStringLiteral("Cererea de corectura a fost redeschisa."));
    InchideMesajul();
    ASSERT_TRUE(AsteaptaRaspunsul(dupa));
    EXPECT_EQ(dupa.model->Rand(0)->corectura, QStringLiteral("deschisa"));
}

// The steps each view shows lie side by side: none covers another (a covered one could not be
// clicked), the requests' count included.
TEST_F(RegistruEchipa, PasiiVederiiNuSeAcopera) {
    frmRegistru& r = DeschideRegistrul();
    for (const bool echipa : {false, true}) {
        if (echipa) {
            Apasa(r.imgEchipa);
            ASSERT_TRUE(AsteaptaRaspunsul(r));
        }
        std::vector<QWidget*> pasi;
        for (QWidget* w : r.findChildren<QWidget*>())
            if ((qobject_cast<ButonImagine*>(w) || w == r.lblDeCorectat) && w->isVisible()) pasi.push_back(w);
        EXPECT_EQ(r.imgDeCorectat->isVisible(), !echipa);
        for (std::size_t i = 0; i < pasi.size(); ++i)
            for (std::size_t j = i + 1; j < pasi.size(); ++j)
                EXPECT_FALSE(pasi[i]->geometry().intersects(pasi[j]->geometry()))
                    << (echipa ? "echipa: " : "locala: ") << pasi[i]->accessibleName().toStdString() << " / "
                    << pasi[j]->accessibleName().toStdString();
    }
}

// "Verifica conexiunea" goes the way to the team register step by step off the windows' thread
// and says what it found: every step with a working server, where it stops without one.
TEST_F(RegistruEchipa, VerificaConexiuneaSpunePasii) {
    frmRegistru& r = DeschideRegistrul();
    ASSERT_NE(r.imgVerifica, nullptr);
    for (const bool pornit : {true, false}) {
        if (!pornit) Server().Opreste();
        Apasa(r.imgVerifica);
        ASSERT_TRUE(AsteaptaRaspunsul(r));
        ASSERT_TRUE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB));
        const QString mesaj = MB().Mesaj();
        EXPECT_EQ(mesaj.startsWith(QStringLiteral("Legatura cu registrul echipei este in regula")), pornit)
            << mesaj.toStdString();
        EXPECT_EQ(mesaj.contains(QStringLiteral("[NU]")), !pornit) << mesaj.toStdString();
        InchideMesajul();
    }
}

TEST_F(RegistruEchipa, VedereaEchipeiCitesteRegistrulEchipei) {
    TrimiteDeAltundeva("Ionescu", "Vasile");
    frmRegistru& r = DeschideRegistrul();
    ASSERT_EQ(r.model->rowCount(), 1);  // this computer's: Popescu, in progress
    Apasa(r.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    ASSERT_EQ(r.Vedere(), RegistruProgram::Vedere::Echipa);
    EXPECT_EQ(r.lblCaption->text(), QStringLiteral("Evaluarile echipei"));
    ASSERT_EQ(r.model->rowCount(), 1);
    EXPECT_EQ(r.model->Rand(0)->nume, QStringLiteral("Ionescu"));
    // Everything there was sent: the column shows each assessment's request for correction.
    EXPECT_FALSE(r.tblEvaluari->isColumnHidden(ModelEvaluari::Trimisa));
    EXPECT_EQ(r.model->headerData(ModelEvaluari::Trimisa, Qt::Horizontal, Qt::DisplayRole).toString(),
              QStringLiteral("Corectura"));
    EXPECT_EQ(r.model->Rand(0)->corectura, QString());
    for (ButonImagine* b : {r.imgDeschide, r.imgEvaluareNoua, r.imgSterge})
        EXPECT_FALSE(b->isEnabled() || b->isVisible());

    r.txtCauta->setText(QStringLiteral("vasile"));
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_EQ(r.model->rowCount(), 1);
    r.txtCauta->setText(QStringLiteral("popescu"));
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_EQ(r.model->rowCount(), 0);
    r.txtCauta->clear();
    ASSERT_TRUE(AsteaptaRaspunsul(r));

    // Enter and a double click open a sheet of this computer only.
    r.tblEvaluari->setCurrentIndex(r.model->index(0, 0));
    r.imgDeschide_Click();
    EXPECT_TRUE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmRegistru));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB));
    EXPECT_EQ(Sesiunea().FisaCurenta().DatePersoana.Nume, "Popescu");

    Apasa(r.imgMele);
    EXPECT_EQ(r.Vedere(), RegistruProgram::Vedere::Locala);
    ASSERT_EQ(r.model->rowCount(), 1);
    EXPECT_EQ(r.model->Rand(0)->nume, QStringLiteral("Popescu"));
    EXPECT_TRUE(r.imgSterge->isVisible());
}

TEST_F(RegistruEchipa, EvolutiaSiExportulEchipei) {
    TrimiteDeAltundeva("Ionescu", "Vasile");
    frmRegistru& r = DeschideRegistrul();
    Apasa(r.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    r.tblEvaluari->setCurrentIndex(r.model->index(0, 0));
    Apasa(r.imgEvolutie);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_TRUE(Ferestre::Instanta<frmEvolutie>(Sesiunea()).lblTitlu->text().contains(QStringLiteral("Ionescu Vasile")));

    Apasa(r.imgExport);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_TRUE(MB().Mesaj().startsWith(QStringLiteral("Evaluarile echipei au fost scrise in '")))
        << MB().Mesaj().toStdString();
    QFile csv(
        QDir(dir_.path()).filePath(QDir(dir_.path()).entryList({QStringLiteral("EVALUARI ECHIPA *.csv")}).value(0)));
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    const QByteArray text = csv.readAll();
    EXPECT_TRUE(text.contains("Ionescu"));
    EXPECT_FALSE(text.contains("Popescu"));
}

TEST_F(RegistruEchipa, EchipaDeNecontactatRamaneLaEvaluarileMele) {
    Server().Opreste();
    frmRegistru& r = DeschideRegistrul();
    Apasa(r.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_EQ(r.Vedere(), RegistruProgram::Vedere::Locala);
    EXPECT_TRUE(r.imgEchipa->isVisible());
    EXPECT_TRUE(MesajEchipa(MB().Mesaj())) << MB().Mesaj().toStdString();
    EXPECT_EQ(r.model->rowCount(), 1);
}

// A name typed into the team's search asks the server once, after the typing pauses, and
// the window says it is loading from the first key.
TEST_F(RegistruEchipa, CautareaEchipeiIntrebaOdataDupaPauza) {
    TrimiteDeAltundeva("Ionescu", "Vasile");
    frmRegistru& r = DeschideRegistrul();
    Apasa(r.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    QSignalSpy reincarcari(r.model, &QAbstractItemModel::modelReset);
    QTest::keyClicks(r.txtCauta, QStringLiteral("ionescu"));
    EXPECT_TRUE(r.lblIncarca->isVisible());
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_EQ(reincarcari.size(), 1);
    ASSERT_EQ(r.model->rowCount(), 1);
    EXPECT_EQ(r.model->Rand(0)->nume, QStringLiteral("Ionescu"));
}

// The office's figures of the team's register are read on its thread, the window showing
// that it waits meanwhile.
TEST_F(RegistruEchipa, SituatiaEchipeiSeCitesteInFundal) {
    TrimiteDeAltundeva("Ionescu", "Vasile");
    TrimiteDeAltundeva("Marin", "Ana");
    frmRegistru& r = DeschideRegistrul();
    Apasa(r.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    frmSituatie::Arata(Sesiunea(), r.Vedere());
    frmSituatie& s = Ferestre::Instanta<frmSituatie>(Sesiunea());
    EXPECT_TRUE(s.lblIncarca->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&s] { return !s.asteptare->Activ(); }, AsteptareMs));
    EXPECT_FALSE(s.lblIncarca->isVisible());
    EXPECT_EQ(s.lblRegistru->text(), QStringLiteral("Registrul echipei"));
    s.dtDe->setDate(QDate(2024, 1, 1));  // the sheets are of 01.03.2024
    s.imgCalculeaza_Click();
    EXPECT_EQ(s.Situatia().Persoane, 2) << s.lblTotaluri->text().toStdString();
}

// A search of the team register that waits on the server (another session holds the table
// locked): the window keeps answering the user and closes at once; the query is cancelled and
// the register window opens again as usual.
TEST_F(RegistruEchipa, CautareaBlocataNuTineFereastra) {
    TrimiteDeAltundeva("Ionescu", "Vasile");
    frmRegistru& r = DeschideRegistrul();
    Apasa(r.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    PGconn* tine = PQconnectdb(conexiune_.c_str());
    ASSERT_EQ(PQstatus(tine), CONNECTION_OK) << PQerrorMessage(tine);
    PQclear(PQexec(tine, "BEGIN"));
    PQclear(PQexec(tine, "LOCK TABLE versiuni IN ACCESS EXCLUSIVE MODE"));

    auto inceput = std::chrono::steady_clock::now();
    QTest::keyClicks(r.txtCauta, QStringLiteral("ion"));
    Proceseaza();
    EXPECT_LT(std::chrono::steady_clock::now() - inceput, std::chrono::seconds(2));
    EXPECT_EQ(r.txtCauta->text(), QStringLiteral("ion"));
    EXPECT_TRUE(r.asteptare->Activ());
    EXPECT_TRUE(r.lblIncarca->isVisible());
    EXPECT_EQ(r.lblIncarca->text(), QStringLiteral("Se incarca..."));
    EXPECT_EQ(r.cursor().shape(), Qt::WaitCursor);

    inceput = std::chrono::steady_clock::now();
    Apasa(r.imgX);
    EXPECT_LT(std::chrono::steady_clock::now() - inceput, std::chrono::seconds(2));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmRegistru));
    PQfinish(tine);

    frmRegistru& din_nou = DeschideRegistrul();
    Apasa(din_nou.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(din_nou));
    ASSERT_EQ(din_nou.model->rowCount(), 1);
    EXPECT_EQ(din_nou.model->Rand(0)->nume, QStringLiteral("Ionescu"));
}

// The team register as an office has it: an assessment sent unsigned (which brings the grid),
// and one an evaluator whose key the administrator registered signed on her laptop and sent;
// the program runs as the login the test names, the coordinator or that evaluator.
class MarcajeEchipei : public RegistruEchipa, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        acasaVeche_ = qgetenv("HOME");
        PregatesteEchipa();
        Server().Sql("DROP ROLE IF EXISTS marcaje_ana, marcaje_sef");  // the cluster's, from a test before
        Server().Sql("CREATE ROLE marcaje_ana LOGIN PASSWORD 'pa' IN ROLE talvenor_evaluator;"
                     "CREATE ROLE marcaje_sef LOGIN PASSWORD 'ps' IN ROLE talvenor_coordonator",
                     baza_);
        FolosesteRegistrul(true, Conexiune(GetParam()));
        Porneste();
        ConfirmaDate();
        ASSERT_NO_FATAL_FAILURE(TrimiteDeAltundeva("Nesemnata", "Ion"));
        ASSERT_NO_FATAL_FAILURE(TrimiteSemnata());
    }

    // A login's connection, its password in a file of its own.
    std::string Conexiune(const std::string& cine) const {
        const std::string fisier = Folder() + "pgpass-" + cine;
        QFile f(QString::fromStdString(fisier));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString("*:*:*:" + cine + ":" + (cine == "marcaje_ana" ? "pa" : "ps") + "\n"));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return Server().Conexiune(baza_, cine) + " passfile=" + fisier;
    }

    // An assessment finalised with the evaluator's key on her laptop, then sent with her login.
    void TrimiteSemnata() {
        const std::string cale = Folder() + "laptop-ana.sqlite", caleCheie = CheieEvaluator::Cale(cale);
        auto laptop = Registru::Deschide(cale);
        auto admin = ::RegistruEchipa::Deschide(conexiune_, ::RegistruEchipa::Scop::Init);
        auto ana = ::RegistruEchipa::Deschide(Conexiune("marcaje_ana"), ::RegistruEchipa::Scop::Citire);
        ASSERT_TRUE(laptop.Registrul && admin.Registrul && ana.Registrul) << laptop.Mesaj << admin.Mesaj << ana.Mesaj;
        laptop.Registrul->SeteazaAutorul("marcaje_ana");
        ASSERT_TRUE(CheieEvaluator::Creeaza(caleCheie, "parola cheii", {1, 8192}));
        ASSERT_TRUE(admin.Registrul->Jurnal().AdaugaCheie("marcaje_ana", *CheieEvaluator::Publica(caleCheie)))
            << admin.Registrul->UltimaEroare();
        const auto cheie = CheieEvaluator::Deblocheaza(caleCheie, "parola cheii");
        ASSERT_TRUE(cheie);
        Fisa fisa = Sesiunea().FisaCurenta();
        fisa.DatePersoana.Nume = "Semnata";
        const auto id = laptop.Registrul->InregistreazaFisaCompleta(fisa, AmprentaSha256::Octeti("grila"));
        ASSERT_TRUE(id) << laptop.Registrul->UltimaEroare();
        ASSERT_TRUE(laptop.Registrul->Finalizeaza(*id, **cheie)) << laptop.Registrul->UltimaEroare();
        const auto trimise = TrimitereEchipa::Trimite(*laptop.Registrul, *ana.Registrul);
        ASSERT_TRUE(trimise.Reusita) << trimise.Mesaj;
    }

    // The team view opened and its answers all in.
    static frmRegistru& VedereaEchipei() {
        frmRegistru& r = DeschideRegistrul();
        Apasa(r.imgEchipa);
        EXPECT_TRUE(AsteaptaRaspunsul(r));
        return r;
    }
    // The state's cell of the person's row ("" when the view does not show the person).
    static QString Stare(frmRegistru& r, const QString& nume, int rol = Qt::DisplayRole) {
        for (int i = 0; i < r.model->rowCount(); ++i)
            if (r.model->Rand(i)->nume == nume) return r.model->index(i, ModelEvaluari::Progres).data(rol).toString();
        return {};
    }
};

// The coordinator's team view checks the team register's journal when it loads: the signature
// and its signer show; once a superuser changed the signed row on the server (its trigger
// off), the assessment is marked broken. An evaluator, whom the server does not let read the
// journal, gets the view as before: no mark and no message.
TEST_P(MarcajeEchipei, VedereaEchipeiArataSemnaturaDinJurnalulEchipei) {
    const bool coordonator = std::string(GetParam()) == "marcaje_sef";
    frmRegistru& r = VedereaEchipei();
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB) && MB().isVisible()) << MB().Mesaj().toStdString();
    const QString semnata = QStringLiteral("Semnata"), nesemnata = QStringLiteral("Nesemnata");
    if (!coordonator) {  // she reads her own assessments only
        EXPECT_EQ(r.model->rowCount(), 1);
        EXPECT_EQ(Stare(r, semnata), QStringLiteral("completa"));
        return;
    }
    EXPECT_EQ(r.model->rowCount(), 2);
    EXPECT_EQ(Stare(r, nesemnata), QStringLiteral("completa"));
    EXPECT_EQ(Stare(r, semnata), QStringLiteral("semnata"));
    const QString sfat = Stare(r, semnata, Qt::ToolTipRole);
    EXPECT_TRUE(sfat.contains(QStringLiteral("marcaje_ana"))) << sfat.toStdString();

    Server().Sql(
        "ALTER TABLE jurnal DISABLE TRIGGER jurnal_neschimbat;"
        "UPDATE jurnal SET motiv = 'la cererea familiei' WHERE actiune = 'finalizeaza';"
        "ALTER TABLE jurnal ENABLE TRIGGER jurnal_neschimbat",
        baza_);
    Apasa(r.imgMele);
    Apasa(r.imgEchipa);
    ASSERT_TRUE(AsteaptaRaspunsul(r));
    EXPECT_EQ(Stare(r, semnata), QStringLiteral("RUPTA"));
    EXPECT_EQ(Stare(r, nesemnata), QStringLiteral("completa"));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB) && MB().isVisible()) << MB().Mesaj().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Loginuri, MarcajeEchipei, ::testing::Values("marcaje_sef", "marcaje_ana"));

// A team server that takes the connection and then never answers (a socket the test holds
// open): the register window answers the user while the team view opens, the opening ends
// within its timeout with a message, and quitting does not wait for it.
class ServerTacut : public FixturaFerestre {
protected:
    void SetUp() override {
        ASSERT_TRUE(tacut_.Asculta());
        FolosesteRegistrul(true, tacut_.Conexiune(TimeoutS));
        Porneste();
        ConfirmaDate();
    }

    static frmRegistru& DeschideRegistrul() {
        FunctiiGenerale::DeschideRegistrul(Sesiunea());
        Proceseaza();
        return Ferestre::Instanta<frmRegistru>(Sesiunea());
    }

    static constexpr int TimeoutS = 5;
    AjutorRegistru::ServerTacut tacut_;
};

TEST_F(ServerTacut, FereastraRaspundeIarDeschidereaSeTerminaInTimp) {
    frmRegistru& r = DeschideRegistrul();
    const auto inceput = std::chrono::steady_clock::now();
    Apasa(r.imgEchipa);
    EXPECT_LT(std::chrono::steady_clock::now() - inceput, std::chrono::seconds(TimeoutS));
    EXPECT_TRUE(r.lblIncarca->isVisible());
    EXPECT_EQ(r.cursor().shape(), Qt::WaitCursor);
    QTest::keyClicks(r.txtCauta, QStringLiteral("pop"));
    EXPECT_EQ(r.txtCauta->text(), QStringLiteral("pop"));

    ASSERT_TRUE(QTest::qWaitFor([&r] { return !r.asteptare->Activ(); }, 30000));
    Proceseaza();
    EXPECT_FALSE(r.lblIncarca->isVisible());
    EXPECT_NE(r.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(r.Vedere(), RegistruProgram::Vedere::Locala);
    EXPECT_TRUE(MB().Mesaj().contains(QStringLiteral("nu raspunde"))) << MB().Mesaj().toStdString();
}

TEST_F(ServerTacut, InchidereaNuAsteaptaDeschiderea) {
    frmRegistru& r = DeschideRegistrul();
    Apasa(r.imgEchipa);
    ASSERT_TRUE(r.asteptare->Activ());
    auto inceput = std::chrono::steady_clock::now();
    Apasa(r.imgX);
    EXPECT_LT(std::chrono::steady_clock::now() - inceput, std::chrono::seconds(TimeoutS));
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmRegistru));

    // Quitting while the team view opens again.
    frmRegistru& din_nou = DeschideRegistrul();
    Apasa(din_nou.imgEchipa);
    inceput = std::chrono::steady_clock::now();
    FunctiiGenerale::InchideProgram(Sesiunea());
    Proceseaza();
    Sesiunea().Registrul().Opreste();
    EXPECT_LT(std::chrono::steady_clock::now() - inceput, std::chrono::seconds(TimeoutS));
    // The answer of a window gone is said to no one.
    QTest::qWait(TimeoutS * 1000 + 500);
    EXPECT_FALSE(Ferestre::Exista(Sesiunea(), Ferestre::Id::frmMB) && MB().isVisible());
}

// A send to the silent server is in flight on a connection of its own to the register: a change
// of the register's password, which rewrites every page, waits for it.
TEST_F(ServerTacut, SchimbareaParoleiAsteaptaTrimitereaInCurs) {
    Sesiunea().Registrul().Trimite(true);
    const TrimitereFundal* trimitere = Sesiunea().Registrul().Trimiterea();
    ASSERT_TRUE(trimitere && trimitere->InCurs());
    const Rezultat<void> schimbat =
        Sesiunea().Registrul().SchimbaParola(QStringLiteral("parola-de-acum"), QStringLiteral("parola-noua-1"));
    EXPECT_FALSE(schimbat);
    EXPECT_NE(schimbat.Mesaj().find("se trimit acum"), std::string::npos) << schimbat.Mesaj();
}

// The background send on its own: one at a time, and what it says.
class TrimitereInFundal : public ::testing::Test, public BazaEchipei {
protected:
    void SetUp() override {
        PregatesteEchipa();
        ASSERT_TRUE(dir_.isValid());
        auto local = Registru::Deschide(caleLocala_);
        ASSERT_TRUE(local.Registrul) << local.Mesaj;
        local.Registrul->SeteazaAutorul(Registru::Autor(conexiune_));  // its journal goes with this login
        Fisa fisa;
        fisa.DatePersoana.Nume = "Pop";
        ASSERT_TRUE(local.Registrul->InregistreazaFisaCompleta(fisa, AmprentaSha256::Octeti("grila")));
        trimitere_ = std::make_unique<TrimitereFundal>(fire_.Trimitere(), caleLocala_, conexiune_);
    }

    void TearDown() override {
        if (!Server().Pornit()) Server().Porneste();
    }

    // The message of one send.
    QString Trimite(bool ceruta) {
        QSignalSpy terminate(trimitere_.get(), &TrimitereFundal::Terminata);
        trimitere_->Cere(ceruta);
        EXPECT_TRUE(AsteaptaTrimiterea(trimitere_.get()));
        return terminate.isEmpty() ? QStringLiteral("<nimic>") : terminate.last().at(1).toString();
    }

    QTemporaryDir dir_;
    std::string caleLocala_ = (dir_.path() + QStringLiteral("/registru.sqlite")).toStdString();
    FireEchipa fire_;
    std::unique_ptr<TrimitereFundal> trimitere_;
};

TEST_F(TrimitereInFundal, CerereaInTimpulUneiaOFaceIncaOData) {
    QSignalSpy terminate(trimitere_.get(), &TrimitereFundal::Terminata);
    trimitere_->Cere(false);
    trimitere_->Cere(false);
    trimitere_->Cere(true);
    ASSERT_TRUE(AsteaptaTrimiterea(trimitere_.get()));
    ASSERT_EQ(terminate.size(), 2);
    EXPECT_EQ(terminate[0].at(0).value<TrimitereEchipa::Rezultat>().Trimise, 1);
    EXPECT_EQ(terminate[0].at(1).toString(), QString());                        // the program's own, successful
    EXPECT_EQ(terminate[1].at(1).toString(), TrimitereFundal::TextTrimise(0));  // the user's
    EXPECT_EQ(InEchipa(), 1);
}

TEST_F(TrimitereInFundal, EseculSeSpuneOdataPanaLaOReusita) {
    Server().Opreste();
    EXPECT_TRUE(MesajEchipa(Trimite(false)));
    EXPECT_EQ(Trimite(false), QString());
    EXPECT_TRUE(MesajEchipa(Trimite(true)));  // asked for: always told
    Server().Porneste();
    EXPECT_EQ(Trimite(false), QString());
    Server().Opreste();
    EXPECT_EQ(Trimite(false), QString());  // nothing left to send: the server is not asked
    auto local = Registru::Deschide(caleLocala_);
    ASSERT_TRUE(local.Registrul->InregistreazaFisaCompleta(Fisa(), AmprentaSha256::Octeti("grila")));
    EXPECT_TRUE(MesajEchipa(Trimite(false)));  // a success armed it again
}

// A send waiting on the server (a lock another session holds) is cancelled when the program
// quits: quitting returns within a few seconds and nothing is recorded as sent.
TEST_F(TrimitereInFundal, InchidereaNuAsteaptaUnServerCareNuRaspunde) {
    PGconn* tine = PQconnectdb(conexiune_.c_str());
    ASSERT_EQ(PQstatus(tine), CONNECTION_OK) << PQerrorMessage(tine);
    PQclear(PQexec(tine, "BEGIN"));
    PQclear(PQexec(tine, "LOCK TABLE versiuni IN ACCESS EXCLUSIVE MODE"));
    trimitere_->Cere(false);
    QThread::msleep(500);
    const auto inceput = std::chrono::steady_clock::now();
    trimitere_.reset();
    const auto durata = std::chrono::steady_clock::now() - inceput;
    PQfinish(tine);
    QCoreApplication::processEvents();
    EXPECT_LT(durata, std::chrono::seconds(5));
    EXPECT_EQ(InEchipa(), 0);
}

TEST_F(TrimitereInFundal, InchidereaAsteaptaTrimitereaInCurs) {
    trimitere_->Cere(false);
    trimitere_.reset();
    QCoreApplication::processEvents();  // the end of the send has no one left to reach
    EXPECT_EQ(InEchipa(), 1);
}

}  // namespace
