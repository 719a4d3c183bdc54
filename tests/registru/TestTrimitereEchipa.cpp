// Sending a computer's register to the team register on a real PostgreSQL server: every
// complete version once, deletions, a package sent again, a server that stops half way, and
// the roles and passwords an office gets wrong.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "AjutorRegistru.h"
#include "RegistruDeTest.h"
#include "ServerTacut.h"
#include "registru/AmprentaSha256.h"
#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/TrimitereEchipa.h"
#include "report/SalvareFisaRTF.h"

using namespace AjutorRegistru;

namespace {

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

class TrimitereTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto l = Registru::Deschide(caleLocala, {1000, 0, Ceas()});
        ASSERT_TRUE(l.Registrul) << l.Mesaj;
        local = std::move(l.Registrul);
        local->SeteazaAutorul(Registru::Autor(conexiune));  // the journal's rows go with this login
        auto e =
            RegistruEchipa::Deschide(conexiune, RegistruEchipa::Scop::Init);  // the administrator prepares the schema
        ASSERT_TRUE(e.Registrul) << e.Mesaj;
        echipa = std::move(e.Registrul);
    }

    std::string Completa(const std::string& nume, const std::string& prenume = "Ion") {
        auto id = local->InregistreazaFisaCompleta(FisaCompleta(nume, prenume), AmprentaSha256::Octeti("grila"));
        EXPECT_TRUE(id) << local->UltimaEroare();
        return id.value_or("");
    }

    long long PeServer(const std::string& sql) const { return std::stoll(Server().Valoare(sql, baza)); }
    long long Netrimise() const { return local->Iesire().NumaraNetrimise().value_or(-1); }

    TrimitereEchipa::Rezultat Trimite() { return TrimitereEchipa::Trimite(*local, *echipa); }

    FolderTemporar folder;
    std::string caleLocala = (folder / "registru.sqlite").string();
    std::string baza = Server().BazaNoua();
    std::string conexiune = Server().Conexiune(baza);
    std::unique_ptr<Registru> local;
    std::unique_ptr<RegistruEchipa> echipa;
};

TEST_F(TrimitereTest, CompleteleAjungOSinguraDataCuVersiunileSiDocumentele) {
    const std::string pop = Completa("Pop");
    Completa("Ionescu");
    Completa("Radu");
    ASSERT_TRUE(local->InregistreazaSalvare(pop, "/home/ana/pop.rtf", "octeti"));
    ASSERT_TRUE(local->IncepeEvaluare(FisaCompleta("Lucru", "In"), ""));  // in progress: stays here
    EXPECT_EQ(Netrimise(), 3);

    auto r = Trimite();
    EXPECT_TRUE(r.Reusita) << r.Mesaj;
    EXPECT_EQ(r.Trimise, 3);
    EXPECT_EQ(Netrimise(), 0);
    EXPECT_EQ(PeServer("SELECT count(*) FROM evaluari"), 3);
    EXPECT_EQ(PeServer("SELECT count(*) FROM documente"), 1);
    EXPECT_EQ(PeServer("SELECT count(*) FROM grile"), 1);
    auto pagina = local->Cauta("", 10);
    ASSERT_TRUE(pagina);
    for (const RezumatEvaluare& rand : *pagina)
        EXPECT_EQ(rand.Trimisa, rand.Stare == StareEvaluare::Completa) << rand.Persoana.Nume;

    r = Trimite();
    EXPECT_TRUE(r.Reusita) << r.Mesaj;
    EXPECT_EQ(r.Trimise, 0);

    // Printed after it was sent, unchanged: the print goes on its own, once.
    ASSERT_TRUE(local->InregistreazaTiparire(pop, "Birou"));
    EXPECT_EQ(Netrimise(), 1);
    r = Trimite();
    EXPECT_EQ(r.Trimise, 1) << r.Mesaj;
    EXPECT_EQ(Trimite().Trimise, 0);
    EXPECT_EQ(PeServer("SELECT count(*) FROM documente"), 2);
    EXPECT_EQ(PeServer("SELECT count(*) FROM versiuni"), 3);

    // A sent assessment changed: nothing to send while the new version is in progress, then
    // the new version alone; the team lists the assessment once, at its last version.
    ASSERT_TRUE(local->InregistreazaRaspuns(pop, 0, 0, 2));
    EXPECT_EQ(Netrimise(), 0);
    ASSERT_TRUE(local->InregistreazaTiparire(pop, "Birou"));
    EXPECT_EQ(Netrimise(), 1);
    r = Trimite();
    EXPECT_EQ(r.Trimise, 1) << r.Mesaj;
    EXPECT_EQ(PeServer("SELECT count(*) FROM versiuni"), 4);
    EXPECT_EQ(PeServer("SELECT count(*) FROM documente"), 3);
    EXPECT_EQ(echipa->Numara("").value_or(-1), 3);
    auto gasite = echipa->Cauta("pop", 10);
    ASSERT_TRUE(gasite && gasite->size() == 1u) << echipa->UltimaEroare();
    EXPECT_EQ(gasite->front().Versiune, 2);
    EXPECT_TRUE(gasite->front().Trimisa);
    Fisa fisa;
    ASSERT_TRUE(echipa->IncarcaFisa(pop, fisa)) << echipa->UltimaEroare();
    EXPECT_EQ(fisa.Sectiuni[0].Intrebari[0].VariantaAleasa, 2);
    EXPECT_EQ(echipa->Evolutie("Pop", "Ion")->at(0).Versiune, 2);
}

// A reply lost on the way back: the package arrives again and adds nothing.
TEST_F(TrimitereTest, UnPachetPrimitDinNouNuAdaugaNimic) {
    const std::string id = Completa("Pop");
    ASSERT_TRUE(local->InregistreazaSalvare(id, "/tmp/pop.rtf", "x"));
    auto pachet = local->Iesire().Pachet(id);
    ASSERT_TRUE(pachet) << local->UltimaEroare();
    ASSERT_EQ(echipa->Primeste(*pachet), RegistruEchipa::Primire::Primit) << echipa->UltimaEroare();
    ASSERT_EQ(echipa->Primeste(*pachet), RegistruEchipa::Primire::Primit) << echipa->UltimaEroare();
    auto r = Trimite();  // the local register had not recorded it
    EXPECT_TRUE(r.Reusita) << r.Mesaj;
    for (const char* tabel : {"evaluari", "versiuni", "documente"})
        EXPECT_EQ(PeServer(std::string("SELECT count(*) FROM ") + tabel), 1) << tabel;
}

TEST_F(TrimitereTest, StergereaUneiEvaluariTrimiseAjungeLaEchipa) {
    const std::string ramasa = Completa("Pop");
    const std::string stearsa = Completa("Ionescu", "Ana");
    ASSERT_TRUE(Trimite().Reusita);
    const std::string netrimisa = Completa("Radu");
    ASSERT_TRUE(local->Sterge(netrimisa));  // never sent: nothing to tell
    ASSERT_TRUE(local->Sterge(stearsa));
    EXPECT_EQ(Netrimise(), 1);

    auto r = Trimite();
    EXPECT_TRUE(r.Reusita) << r.Mesaj;
    EXPECT_EQ(r.Trimise, 1);
    EXPECT_EQ(Netrimise(), 0);
    std::vector<std::string> iduri;
    const auto lista = echipa->Cauta("", 10);
    ASSERT_TRUE(lista) << echipa->UltimaEroare();
    for (const RezumatEvaluare& rand : *lista) iduri.push_back(rand.Id);
    EXPECT_EQ(iduri, std::vector<std::string>{ramasa});
    EXPECT_EQ(echipa->Numara("").value_or(-1), 1);
    EXPECT_TRUE(echipa->Evolutie("Ionescu", "Ana")->empty());
    long long exportate = 0;
    ASSERT_TRUE(echipa->Parcurge([&](const RezumatEvaluare&) { ++exportate; }));
    EXPECT_EQ(exportate, 1);
}

// What is left is counted in assessments, as a send counts what it sent: two complete versions
// of one, or two documents printed after it was sent, are one.
TEST_F(TrimitereTest, NetrimiseSuntEvaluariNuRanduri) {
    const std::string pop = Completa("Pop");
    ASSERT_TRUE(local->InregistreazaRaspuns(pop, 0, 0, 2));
    ASSERT_TRUE(local->MarcheazaCompleta(pop));
    Completa("Ionescu");
    EXPECT_EQ(Netrimise(), 2);
    auto r = Trimite();
    ASSERT_TRUE(r.Reusita) << r.Mesaj;
    EXPECT_EQ(r.Trimise, 2);

    ASSERT_TRUE(local->InregistreazaTiparire(pop, "Birou"));
    ASSERT_TRUE(local->InregistreazaSalvare(pop, "/home/ana/pop.rtf", "octeti"));
    EXPECT_EQ(Netrimise(), 1);
    EXPECT_EQ(Trimite().Trimise, 1);
}

// A send that cannot reach the team and cannot read what is left here says both, never "0 left".
TEST_F(TrimitereTest, CeRamaneNecititEsteOEroareNu0) {
    Completa("Pop");
    local.reset();
    // The list of deletions is gone: the register opens, what is left cannot be read.
    const std::string fara = "host=" + (folder / "niciun-server").string() + " dbname=" + baza;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stricare"));
        db.setDatabaseName(QString::fromStdString(caleLocala));
        ASSERT_TRUE(db.open());
        ASSERT_TRUE(QSqlQuery(db).exec(QStringLiteral("DROP TABLE stergeri")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("stricare"));
    const auto r = TrimitereEchipa::Trimite(caleLocala, fara);
    EXPECT_FALSE(r.Reusita);
    EXPECT_EQ(r.Ramase, TrimitereEchipa::NecunoscutRamase) << r.Mesaj;
    EXPECT_TRUE(Contine(r.Mesaj, "stergeri")) << r.Mesaj;
}

// Dates sort as dates and ages as numbers, on both engines and across pages: a text that is
// neither comes first in ascending order.
TEST_F(TrimitereTest, DateleSiVarsteleSeOrdoneazaCaValoriPeAmbeleMotoare) {
    struct Caz {
        const char* nume;
        const char* data;
        const char* varsta;
    };
    const Caz cazuri[] = {{"Azi", "01.12.2026", "25"},  {"Anul", "02.01.2025", "100"}, {"Scurta", "5.6.2025", "9"},
                          {"Lipsa", "", "necunoscuta"}, {"Luna", "15.7.2025", "007"},  {"Zi", "3.11.2025", " 30 "}};
    for (const Caz& c : cazuri) {
        Fisa fisa = FisaCompleta(c.nume, "Ion");
        fisa.DatePersoana.Data = c.data;
        fisa.DatePersoana.Varsta = c.varsta;
        ASSERT_TRUE(local->InregistreazaFisaCompleta(fisa, AmprentaSha256::Octeti("grila"))) << local->UltimaEroare();
    }
    ASSERT_TRUE(Trimite().Reusita);
    // Without a date: the day it was started (the clock's 13.12.2026).
    const std::vector<std::string> dupaData{"Anul", "Scurta", "Luna", "Zi", "Azi", "Lipsa"};
    const std::vector<std::string> dupaVarsta{"Lipsa", "Luna", "Scurta", "Azi", "Zi", "Anul"};
    for (CititorRegistru* registru :
         {static_cast<CititorRegistru*>(local.get()), static_cast<CititorRegistru*>(echipa.get())}) {
        for (auto [ordine, asteptate] :
             {std::pair{Registru::Ordine::Data, dupaData}, std::pair{Registru::Ordine::Varsta, dupaVarsta}}) {
            std::vector<std::string> nume;
            for (int deplasare = 0; deplasare < 6; deplasare += 4) {
                auto pagina = registru->Cauta("", 4, deplasare, ordine, true);
                ASSERT_TRUE(pagina) << registru->UltimaEroare();
                for (const RezumatEvaluare& r : *pagina) nume.push_back(r.Persoana.Nume);
            }
            EXPECT_EQ(nume, asteptate) << (registru->Echipa() ? "echipa" : "local");
            auto invers = registru->Cauta("", 1, 0, ordine, false);
            ASSERT_TRUE(invers) << registru->UltimaEroare();
            EXPECT_EQ(invers->at(0).Persoana.Nume, asteptate.back());
        }
    }
}

// A query kept waiting by another session's lock ends by itself, said in Romanian; the lock is
// let go after 40 seconds in any case, so that a query waiting without limit fails the test.
TEST_F(TrimitereTest, OInterogareBlocataSeOpresteInTimpCuUnMesaj) {
    Completa("Pop");
    ASSERT_TRUE(Trimite().Reusita);
    PGconn* tine = PQconnectdb(conexiune.c_str());
    ASSERT_EQ(PQstatus(tine), CONNECTION_OK) << PQerrorMessage(tine);
    PQclear(PQexec(tine, "BEGIN"));
    PQclear(PQexec(tine, "LOCK TABLE versiuni IN ACCESS EXCLUSIVE MODE"));
    std::promise<void> gata;
    std::thread paza([&tine, terminat = gata.get_future()]() mutable {
        terminat.wait_for(std::chrono::seconds(40));
        PQfinish(tine);
    });
    const auto inceput = std::chrono::steady_clock::now();
    const auto pagina = echipa->Cauta("", 10);
    const auto durata = std::chrono::steady_clock::now() - inceput;
    gata.set_value();
    paza.join();
    EXPECT_FALSE(pagina);
    EXPECT_LT(durata, std::chrono::seconds(30));
    EXPECT_TRUE(Contine(echipa->UltimaEroare(), "tine datele blocate")) << echipa->UltimaEroare();
}

// Quitting during a send that waits on the server: the send is cancelled from another thread
// and ends at once, nothing is marked sent that was not, and the next send takes it all.
TEST_F(TrimitereTest, OTrimitereAsteptandServerulSeOpresteLaCerere) {
    Completa("Pop");
    Completa("Ionescu");
    PGconn* tine = PQconnectdb(conexiune.c_str());
    ASSERT_EQ(PQstatus(tine), CONNECTION_OK) << PQerrorMessage(tine);
    PQclear(PQexec(tine, "BEGIN"));
    PQclear(PQexec(tine, "LOCK TABLE versiuni IN ACCESS EXCLUSIVE MODE"));
    AnulareEchipa anulare;
    TrimitereEchipa::Rezultat r;
    std::thread fir([&] { r = TrimitereEchipa::Trimite(caleLocala, conexiune, {}, &anulare); });
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const auto inceput = std::chrono::steady_clock::now();
    anulare.Anuleaza();
    fir.join();
    const auto durata = std::chrono::steady_clock::now() - inceput;
    PQfinish(tine);
    EXPECT_LT(durata, std::chrono::seconds(3));
    EXPECT_FALSE(r.Reusita);
    EXPECT_EQ(r.Trimise, 0);
    EXPECT_TRUE(Contine(r.Mesaj, "a fost oprita")) << r.Mesaj;
    EXPECT_EQ(Netrimise(), 2);
    EXPECT_EQ(Trimite().Trimise, 2);
}

// A server that takes the connection and then never answers: the open ends within its
// timeout and says the server does not answer.
TEST(ServerMut, DeschidereaSeTerminaInTimpCuUnMesaj) {
    AjutorRegistru::ServerTacut tacut;
    ASSERT_TRUE(tacut.Asculta());
    const std::string sir = tacut.Conexiune(2);
    const auto inceput = std::chrono::steady_clock::now();
    const auto d = RegistruEchipa::Deschide(sir, RegistruEchipa::Scop::Init);
    const auto durata = std::chrono::steady_clock::now() - inceput;
    EXPECT_FALSE(d.Registrul);
    EXPECT_LT(durata, std::chrono::seconds(10));
    EXPECT_TRUE(Contine(d.Mesaj, "nu raspunde")) << d.Mesaj;
}

// The server goes away after seven of twenty: those seven are recorded as sent, the rest
// wait, and the next send takes them without doubling any.
TEST_F(TrimitereTest, ServerulOpritLaMijlocLasaRestulPentruTrimitereaUrmatoare) {
    // The server stops while the first batch's outcomes are read: that batch is in, the next
    // one finds no server.
    const long long lot = static_cast<long long>(TrimitereEchipa::MarimeLot), toate = lot + 13;
    for (long long i = 0; i < toate; ++i) Completa("Pop", std::to_string(i));
    auto r = TrimitereEchipa::Trimite(*local, *echipa, [](long long trimise) {
        if (trimise == 7) Server().Opreste();
    });
    EXPECT_FALSE(r.Reusita);
    EXPECT_EQ(r.Trimise, lot);
    EXPECT_EQ(r.Ramase, 13);
    EXPECT_TRUE(Contine(r.Mesaj, "s-a intrerupt")) << r.Mesaj;
    EXPECT_EQ(Netrimise(), 13);

    Server().Porneste();
    r = TrimitereEchipa::Trimite(caleLocala, conexiune);
    EXPECT_TRUE(r.Reusita) << r.Mesaj;
    EXPECT_EQ(r.Trimise, 13);
    EXPECT_EQ(PeServer("SELECT count(*) FROM evaluari"), toate);
    EXPECT_EQ(PeServer("SELECT count(DISTINCT (evaluare, versiune)) FROM versiuni"), toate);
    EXPECT_EQ(PeServer("SELECT count(*) FROM versiuni"), toate);
}

// An evaluator as the README adds one (the password set here, in the test, in the statement).
const char* const RolEvaluatori = "CREATE ROLE ana LOGIN PASSWORD 'parola-anei' IN ROLE talvenor_evaluator;";

std::string CuBaza(std::string sql, const std::string& baza) {
    for (std::size_t p; (p = sql.find("%BAZA%")) != std::string::npos;) sql.replace(p, 6, baza);
    return sql;
}

class RoluriTest : public TrimitereTest {
protected:
    void SetUp() override {
        TrimitereTest::SetUp();
        // Roles belong to the whole server: each test's own names.
        Server().Sql(CuBaza(RolEvaluatori, baza), baza);
        ASSERT_TRUE(echipa->AdaugaGrila(Grila())) << echipa->UltimaEroare();  // the office adopts its grid
        local->SeteazaAutorul("ana");  // ana's computer: its journal goes with her login
        id = Completa("Pop");
        ::unsetenv("PGPASSWORD");
        ::setenv("PGPASSFILE", (folder / "nicio-parola").c_str(), 1);
    }
    void TearDown() override {
        echipa.reset();
        Server().Sql("DROP DATABASE " + baza + " WITH (FORCE)");
        Server().Sql("DROP ROLE IF EXISTS ana, cititor");
    }

    // The connection string of a user, with a password file holding parola for it.
    std::string Ca(const std::string& utilizator, const std::string& parola) {
        const auto fisier = folder / ("pgpass-" + utilizator);
        ScrieFisier(fisier, "*:*:*:" + utilizator + ":" + parola + "\n");
        std::filesystem::permissions(fisier, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        return Server().Conexiune(baza, utilizator) + " passfile=" + fisier.string();
    }

    std::string id;
};

TEST_F(RoluriTest, OGrilaNeinregistrataEsteRefuzataCuAmprentaEi) {
    Server().Sql("DELETE FROM grile", baza);
    auto r = TrimitereEchipa::Trimite(caleLocala, Ca("ana", "parola-anei"));
    EXPECT_FALSE(r.Reusita);
    ASSERT_EQ(r.Refuzate.size(), 1u);
    const auto pachet = local->Iesire().Pachet(id);
    ASSERT_TRUE(pachet);
    EXPECT_TRUE(Contine(r.Refuzate[0], "amprenta " + pachet->Grila)) << r.Refuzate[0];
    EXPECT_TRUE(Contine(r.Refuzate[0], "grila registru grila adauga")) << r.Refuzate[0];
    EXPECT_EQ(PeServer("SELECT count(*) FROM grile"), 0);  // the evaluator's snapshot registers nothing
    EXPECT_EQ(Netrimise(), 1);
}

TEST_F(RoluriTest, EvaluatorulTrimiteSiIsiCitesteEvaluarile) {
    auto r = TrimitereEchipa::Trimite(caleLocala, Ca("ana", "parola-anei"));
    EXPECT_TRUE(r.Reusita) << r.Mesaj;
    EXPECT_EQ(r.Trimise, 1);
    auto ana = RegistruEchipa::Deschide(Ca("ana", "parola-anei"), RegistruEchipa::Scop::Citire, {1000, 0, {}});
    ASSERT_TRUE(ana.Registrul) << ana.Mesaj;
    EXPECT_EQ(ana.Registrul->Numara("").value_or(-1), 1);
    EXPECT_EQ(Server().Valoare("SELECT expeditor FROM evaluari", baza), "ana");
}

TEST_F(RoluriTest, ParolaGresitaSauLipsaSiRolulDoarCuCitire) {
    Server().Sql("CREATE ROLE cititor LOGIN PASSWORD 'c'; GRANT SELECT ON ALL TABLES IN SCHEMA public TO cititor",
                 baza);
    struct Caz {
        std::string conexiune;
        const char* mesaj;
    };
    const Caz cazuri[] = {
        {Ca("ana", "gresita"), "nu este corecta"},
        {Server().Conexiune(baza, "ana"), "cere o parola"},
        {Ca("cititor", "c"), "nu are dreptul"},
    };
    for (const Caz& caz : cazuri) {
        auto r = TrimitereEchipa::Trimite(caleLocala, caz.conexiune);
        EXPECT_FALSE(r.Reusita) << caz.mesaj;
        EXPECT_TRUE(Contine(r.Mesaj, caz.mesaj)) << r.Mesaj;
        EXPECT_FALSE(Contine(r.Mesaj, "gresita")) << r.Mesaj;  // no password shown
        EXPECT_EQ(r.Ramase, 1) << caz.mesaj;
        EXPECT_EQ(Netrimise(), 1) << caz.mesaj;
    }
    EXPECT_EQ(PeServer("SELECT count(*) FROM evaluari"), 0);
    Fisa fisa;
    ASSERT_TRUE(local->IncarcaFisa(id, fisa));
    EXPECT_EQ(fisa.DatePersoana.Nume, "Pop");
}

TEST(ConexiuneEchipa, SiruriCareNuDucLaUnServer) {
    FolderTemporar gol;
    struct Caz {
        std::string conexiune;
        const char* mesaj;
    };
    const Caz cazuri[] = {
        {"host=" + gol.Cale().string() + " port=5999 dbname=registru user=ana", "nu poate fi contactat"},
        {"host=" + gol.Cale().string() + " dbname=registru password=secreta", "nu pastreaza parole"},
        {"postgresql://ana:secreta@localhost/registru", "nu pastreaza parole"},
        {"host=server dbname", "nu este corect"},
        {"nu este un sir", "nu este corect"},
        {"host=a;b dbname=registru", "';'"},
    };
    for (const Caz& caz : cazuri) {
        auto d = RegistruEchipa::Deschide(caz.conexiune, RegistruEchipa::Scop::Init);
        EXPECT_FALSE(d.Registrul) << caz.conexiune;
        EXPECT_TRUE(Contine(d.Mesaj, caz.mesaj)) << caz.conexiune << ": " << d.Mesaj;
        EXPECT_FALSE(Contine(d.Mesaj, "secreta")) << d.Mesaj;
    }
}

TEST_F(TrimitereTest, SchemaNepregatitaSeSpuneSiNuSeCreeazaDeProgram) {
    const std::string goala = Server().BazaNoua();
    auto d = RegistruEchipa::Deschide(Server().Conexiune(goala), RegistruEchipa::Scop::Trimitere);
    EXPECT_FALSE(d.Registrul);
    EXPECT_TRUE(Contine(d.Mesaj, "grila registru init")) << d.Mesaj;
    EXPECT_EQ(Server().Valoare("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'", goala), "0");
}

}  // namespace
