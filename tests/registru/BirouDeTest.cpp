/*
 * Gives each test a team register of its own on the test server, and runs single statements
 * through libpq. SetUp creates a fresh database, initialises the team register in it as
 * administrator and registers the grid, then creates three logins in the roles. It points libpq at
 * a password file that does not exist, so no login gets a password from the environment, and opens
 * a local register per evaluator. Conexiune writes a login's password file when asked. TearDown
 * drops the database and then the logins.
 */
#include "BirouDeTest.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>

#include "RegistruDeTest.h"

namespace AjutorRegistru {

Raspuns Ca(const std::string& conexiune, const std::string& sql, const std::vector<std::string>& parametri) {
    // PQfinish closes the connection when c leaves scope, on every return path.
    std::unique_ptr<PGconn, void (*)(PGconn*)> c(PQconnectdb(conexiune.c_str()), PQfinish);
    Raspuns r;
    // A failed connection sets sqlstate to "conexiune", which is not a five-character SQLSTATE
    // code, so tests can tell it apart from a server error.
    if (PQstatus(c.get()) != CONNECTION_OK) {
        r.sqlstate = "conexiune";
        return r;
    }
    std::vector<const char*> valori;
    for (const std::string& p : parametri) valori.push_back(p.c_str());
    // Parameters are sent as text and the server infers their types.
    std::unique_ptr<PGresult, void (*)(PGresult*)> rez(
        PQexecParams(c.get(), sql.c_str(), static_cast<int>(valori.size()), nullptr, valori.data(), nullptr, nullptr,
                     0),
        PQclear);
    const ExecStatusType stare = PQresultStatus(rez.get());
    // Statements that return rows and statements that return none both count as success.
    r.reusit = stare == PGRES_TUPLES_OK || stare == PGRES_COMMAND_OK;
    if (!r.reusit) {
        const char* cod = PQresultErrorField(rez.get(), PG_DIAG_SQLSTATE);
        r.sqlstate = cod ? cod : "";
        return r;
    }
    // For a command, PQcmdTuples gives the changed-row count as text. Commands that report no
    // count give an empty string, which atoi turns into 0.
    r.randuri = stare == PGRES_TUPLES_OK ? PQntuples(rez.get()) : std::atoi(PQcmdTuples(rez.get()));
    // valoare stays empty when the query returns no rows.
    if (stare == PGRES_TUPLES_OK && PQntuples(rez.get()) > 0) r.valoare = PQgetvalue(rez.get(), 0, 0);
    return r;
}

void BirouDeTest::SetUp() {
    baza = Server().BazaNoua();
    auto admin = RegistruEchipa::Deschide(Server().Conexiune(baza), RegistruEchipa::Scop::Init);
    ASSERT_TRUE(admin.Registrul) << admin.Mesaj;
    ASSERT_EQ(admin.Registrul->AdaugaGrila(Grila()), std::optional<bool>(true)) << admin.Registrul->UltimaEroare();
    Server().Sql(
        "CREATE ROLE ana LOGIN PASSWORD 'pa' CONNECTION LIMIT 4 IN ROLE talvenor_evaluator;"
        "CREATE ROLE dan LOGIN PASSWORD 'pd' CONNECTION LIMIT 4 IN ROLE talvenor_evaluator;"
        "CREATE ROLE sef LOGIN PASSWORD 'ps' CONNECTION LIMIT 4 IN ROLE talvenor_coordonator;",
        baza);
    ::unsetenv("PGPASSWORD");
    ::setenv("PGPASSFILE", (folder / "nicio-parola").c_str(), 1);
    for (const char* cine : {"ana", "dan"}) {
        // Each evaluator's local register is a SQLite file in the test's folder, with a clock of
        // its own from Ceas().
        auto l = Registru::Deschide((folder / (std::string(cine) + ".sqlite")).string(), {1000, 0, Ceas()});
        ASSERT_TRUE(l.Registrul) << l.Mesaj;
        l.Registrul->SeteazaAutorul(cine);  // as the program names its team login in the journal
        (std::string(cine) == "ana" ? ana : dan) = std::move(l.Registrul);
    }
}

void BirouDeTest::TearDown() {
    // WITH (FORCE) ends sessions still connected to the database, so the drop succeeds. The roles
    // go afterwards, once no object in that database depends on them.
    Server().Sql("DROP DATABASE " + baza + " WITH (FORCE)");
    Server().Sql("DROP ROLE IF EXISTS ana, dan, sef");
}

std::string BirouDeTest::Conexiune(const std::string& cine) {
    const std::map<std::string, std::string> parole{{"ana", "pa"}, {"dan", "pd"}, {"sef", "ps"}};
    const auto fisier = folder / ("pgpass-" + cine);
    // The line matches any host, port and database for this login. libpq ignores a password file
    // that group or others can read, which is why the next line sets owner read and write only.
    ScrieFisier(fisier, "*:*:*:" + cine + ":" + parole.at(cine) + "\n");
    std::filesystem::permissions(fisier, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return Server().Conexiune(baza, cine) + " passfile=" + fisier.string();
}

std::unique_ptr<RegistruEchipa> BirouDeTest::Echipa(const std::string& cine) {
    // A failed open is recorded as a test failure, but the test goes on with the null pointer
    // returned here.
    auto d = RegistruEchipa::Deschide(Conexiune(cine), RegistruEchipa::Scop::Citire);
    EXPECT_TRUE(d.Registrul) << d.Mesaj;
    return std::move(d.Registrul);
}

}  // namespace AjutorRegistru
