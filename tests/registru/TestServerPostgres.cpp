// The tests' own PostgreSQL server: it starts and takes connections, lets in whom it should,
// keeps its data across a stop, listens on TCP only on 127.0.0.1, and leaves nothing behind,
// not even when the test process is killed.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ServerPostgres.h"

using namespace AjutorRegistru;
namespace fs = std::filesystem;

namespace {

// A server that also listens on 127.0.0.1.
ServerPostgres::Optiuni PeTcp() {
    ServerPostgres::Optiuni optiuni;
    optiuni.Tcp = true;
    return optiuni;
}

using Conectare = std::unique_ptr<PGconn, decltype(&PQfinish)>;

// PQconnectdb returns a connection object even when connecting fails, so the pointer is null only
// if libpq could not allocate one; the deleter calls PQfinish for failed connections too.
Conectare Conecteaza(const std::string& conexiune) { return Conectare(PQconnectdb(conexiune.c_str()), &PQfinish); }

bool Conectata(const Conectare& c) { return c && PQstatus(c.get()) == CONNECTION_OK; }

// A null connection means libpq could not allocate the object, so there is no server message to
// read and a fixed text stands in.
std::string Mesaj(const Conectare& c) { return c ? PQerrorMessage(c.get()) : "out of memory"; }

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

template <typename F>
std::string MesajulErorii(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

// The first token of postmaster.pid in the server's "date" folder is the postmaster's PID; if the
// file is missing or unreadable the result stays 0, which the callers assert against.
pid_t Postmaster(const ServerPostgres& server) {
    pid_t pid = 0;
    std::ifstream(server.Folder() + "/date/postmaster.pid") >> pid;
    return pid;
}

// Gone, or a zombie no one has reaped yet.
bool ProcesTerminat(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string numar, nume, stare;
    // /proc/<pid>/stat starts with "pid (name) state"; an unreadable file means the process no
    // longer exists.
    if (!(stat >> numar >> nume >> stare)) return true;
    return stare == "Z";
}

bool AsteaptaTerminarea(pid_t pid) {
    // Polls at most 3000 times at 10 ms each (about 30 seconds), then checks once more so the
    // result reflects the state after the last wait.
    for (int i = 0; i < 3000 && !ProcesTerminat(pid); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return ProcesTerminat(pid);
}

TEST(ServerPostgres, PornesteSiPrimesteConexiuniPeSocket) {
    ServerPostgres server;
    EXPECT_TRUE(server.Pornit());
    // The Unix socket file is named .s.PGSQL.<port> inside the server's folder, so its presence
    // shows the socket is placed there.
    EXPECT_TRUE(fs::exists(server.Folder() + "/.s.PGSQL." + std::to_string(server.Port())));
    EXPECT_EQ(server.Valoare("SELECT 6 * 7"), "42");
    // An empty listen_addresses means the server takes no TCP connections by default.
    EXPECT_EQ(server.Valoare("SHOW listen_addresses"), "");
    EXPECT_EQ(server.Valoare("SHOW server_encoding"), "UTF8");
    EXPECT_EQ(server.Valoare("SELECT upper('ăîșțâ')"), "ĂÎȘȚÂ");

    Conectare c = Conecteaza(server.Conexiune());
    ASSERT_TRUE(Conectata(c)) << Mesaj(c);
    EXPECT_STREQ(PQuser(c.get()), "postgres");
    EXPECT_STREQ(PQdb(c.get()), "postgres");
    // Without the Tcp option there is no TCP address to connect to, and asking for one throws
    // logic_error.
    EXPECT_THROW(server.ConexiuneTcp("postgres", "postgres"), std::logic_error);
}

// 8 processes with 2 connections each, next to the test's own.
TEST(ServerPostgres, PrimesteConexiunileUnuiTestCuMaiMulteProcese) {
    ServerPostgres server;
    std::vector<Conectare> conexiuni;
    for (int i = 0; i < 24; ++i) {
        conexiuni.push_back(Conecteaza(server.Conexiune()));
        ASSERT_TRUE(Conectata(conexiuni.back())) << i << ": " << Mesaj(conexiuni.back());
    }
    // Counts the 24 connections held here plus the one Valoare itself queries through, giving 25.
    EXPECT_EQ(server.Valoare("SELECT count(*) FROM pg_stat_activity WHERE backend_type = 'client backend'"), "25");
}

TEST(ServerPostgres, DouaServereInAcelasiProcesSuntSeparate) {
    ServerPostgres a, b;
    EXPECT_NE(a.Folder(), b.Folder());
    a.Sql("CREATE TABLE doar_in_a (x int)");
    EXPECT_EQ(a.Valoare("SELECT count(*) FROM pg_tables WHERE tablename = 'doar_in_a'"), "1");
    EXPECT_EQ(b.Valoare("SELECT count(*) FROM pg_tables WHERE tablename = 'doar_in_a'"), "0");
}

TEST(ServerPostgres, SqlSiValoareDauMesajulServerului) {
    ServerPostgres server;
    EXPECT_PRED2(Contine, MesajulErorii([&] { server.Sql("SELEC 1"); }), "syntax error");
    EXPECT_PRED2(Contine, MesajulErorii([&] { server.Sql("SELECT 1", "nu_exista"); }),
                 "database \"nu_exista\" does not exist");
    // A query that returns no row, or a statement that returns no rows at all, makes Valoare throw
    // with "no row" in its message.
    EXPECT_PRED2(Contine, MesajulErorii([&] { server.Valoare("SELECT 1 WHERE false"); }), "no row");
    EXPECT_PRED2(Contine, MesajulErorii([&] { server.Valoare("CREATE TABLE t (x int)"); }), "no row");
    // A NULL value comes back as an empty string, not as an error.
    EXPECT_EQ(server.Valoare("SELECT NULL"), "");
    // Several statements in one call, the last one's value.
    EXPECT_EQ(server.Valoare("CREATE TABLE u (x int); INSERT INTO u VALUES (1), (2); SELECT sum(x) FROM u"), "3");
}

TEST(ServerPostgres, BazeleNoiSuntGoaleDistincteSiAleSuperutilizatorului) {
    ServerPostgres server;
    const std::string a = server.BazaNoua(), b = server.BazaNoua();
    EXPECT_NE(a, b);
    server.Sql("CREATE TABLE t (x int)", a);
    EXPECT_EQ(server.Valoare("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'", b), "0");
    EXPECT_EQ(server.Valoare("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = '" + a + "'"),
              "postgres");
    // A name a test already took is skipped.
    server.Sql("CREATE DATABASE baza_3");
    // The expectation relies on the two earlier calls having taken baza_1 and baza_2, so the next
    // candidate, baza_3, is already taken and skipped.
    EXPECT_EQ(server.BazaNoua(), "baza_4");
}

struct CazAutentificare {
    const char* nume;
    bool tcp;
    const char* utilizator;
    // When null, no password= is appended to the connection string.
    const char* parola;  // nullptr: none given
    bool intra;
};

// The superuser without a password through the socket alone; every other role, and any role
// over TCP, with its right password.
TEST(ServerPostgres, LasaSaIntreDoarCuParolaBuna) {
    const CazAutentificare cazuri[] = {
        {"superutilizatorul prin socket, fara parola", false, "postgres", nullptr, true},
        {"rol cu parola buna prin socket", false, "cititor", "parola-buna", true},
        {"rol cu parola gresita prin socket", false, "cititor", "gresita", false},
        {"rol fara parola prin socket", false, "cititor", nullptr, false},
        {"rol cu parola buna prin TCP", true, "cititor", "parola-buna", true},
        {"rol cu parola gresita prin TCP", true, "cititor", "gresita", false},
        {"superutilizatorul prin TCP, fara parola", true, "postgres", nullptr, false},
    };
    ServerPostgres server(PeTcp());
    server.Sql("CREATE ROLE cititor LOGIN PASSWORD 'parola-buna'");
    // The first 14 characters of the stored secret show that the role's password is kept as a
    // SCRAM-SHA-256 verifier.
    EXPECT_EQ(server.Valoare("SELECT left(rolpassword, 14) FROM pg_authid WHERE rolname = 'cititor'"),
              "SCRAM-SHA-256$");
    for (const CazAutentificare& caz : cazuri) {
        SCOPED_TRACE(caz.nume);
        std::string conexiune =
            caz.tcp ? server.ConexiuneTcp("postgres", caz.utilizator) : server.Conexiune("postgres", caz.utilizator);
        // None from a password file of the machine's either.
        conexiune += " passfile=" + server.Folder() + "/fara-parole";
        // Without a password and with the password file redirected, a server that asks for one
        // gets none.
        if (caz.parola != nullptr) conexiune += std::string(" password=") + caz.parola;
        Conectare c = Conecteaza(conexiune);
        EXPECT_EQ(Conectata(c), caz.intra) << Mesaj(c);
        if (!caz.intra) {
            // A wrong password and a missing one fail with different messages, and either counts
            // as a refusal.
            EXPECT_TRUE(Contine(Mesaj(c), "password authentication failed") ||
                        Contine(Mesaj(c), "no password supplied"))
                << Mesaj(c);
        }
    }
}

TEST(ServerPostgres, PeTcpAscultaDoarPe127001) {
    ServerPostgres server(PeTcp());
    server.Sql("CREATE ROLE cititor LOGIN PASSWORD 'p'");
    EXPECT_EQ(server.Valoare("SHOW listen_addresses"), "127.0.0.1");
    // TCP uses the same port number as the socket file.
    EXPECT_EQ(server.Valoare("SHOW port"), std::to_string(server.Port()));

    Conectare tcp = Conecteaza(server.ConexiuneTcp("postgres", "cititor") + " password=p");
    ASSERT_TRUE(Conectata(tcp)) << Mesaj(tcp);
    EXPECT_STREQ(PQhost(tcp.get()), "127.0.0.1");
    Conectare socket = Conecteaza(server.Conexiune());
    EXPECT_TRUE(Conectata(socket)) << Mesaj(socket);

    // Another loopback address reaches the machine but no server: listening on every address
    // would answer it (and refuse it in pg_hba.conf instead).
    Conectare alta = Conecteaza("host=127.0.0.2 port=" + std::to_string(server.Port()) +
                                " dbname=postgres user=cititor password=p connect_timeout=10");
    EXPECT_FALSE(Conectata(alta));
    EXPECT_PRED2(Contine, Mesaj(alta), "Connection refused");
}

TEST(ServerPostgres, DateleRamanDupaOprireSiRepornire) {
    ServerPostgres server;
    const std::string baza = server.BazaNoua();
    const int port = server.Port();
    server.Sql("CREATE TABLE t (x int)", baza);
    // Opened before the stop so that the test can check afterwards that the stop cut this client
    // off too.
    Conectare deschisa = Conecteaza(server.Conexiune(baza));
    ASSERT_TRUE(Conectata(deschisa)) << Mesaj(deschisa);
    // Committed right before the stop: it must not wait in memory for a later write.
    server.Sql("INSERT INTO t VALUES (1), (2)", baza);

    server.Opreste();
    EXPECT_FALSE(server.Pornit());
    // While the server is stopped, Valoare throws runtime_error instead of returning.
    EXPECT_THROW(server.Valoare("SELECT 1"), std::runtime_error);
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(deschisa.get(), "SELECT 1"), &PQclear);
    // The connection opened earlier can no longer run a query.
    EXPECT_NE(PQresultStatus(r.get()), PGRES_TUPLES_OK);
    server.Opreste();  // once stopped, nothing more

    server.Porneste();
    EXPECT_TRUE(server.Pornit());
    // A restart keeps the port, so connection strings taken before the stop stay valid.
    EXPECT_EQ(server.Port(), port);
    // 1 + 2 from the insert committed just before the stop.
    EXPECT_EQ(server.Valoare("SELECT sum(x) FROM t", baza), "3");
    server.Porneste();  // already running, nothing more
    EXPECT_EQ(server.Valoare("SELECT count(*) FROM t", baza), "2");
}

TEST(ServerPostgres, PeTcpRepornesteCuAcelasiPort) {
    ServerPostgres server(PeTcp());
    const int port = server.Port();
    server.Sql("CREATE ROLE cititor LOGIN PASSWORD 'p'");
    server.Opreste();
    server.Porneste();
    EXPECT_EQ(server.Port(), port);
    Conectare tcp = Conecteaza(server.ConexiuneTcp("postgres", "cititor") + " password=p");
    EXPECT_TRUE(Conectata(tcp)) << Mesaj(tcp);
}

TEST(ServerPostgres, DestructorulOpresteServerulSiStergeFolderul) {
    std::string folder;
    pid_t postmaster = 0;
    // Declared outside the block so the client outlives the server; the destructor must still stop
    // the server and remove its folder.
    Conectare deschisa(nullptr, &PQfinish);  // a client still connected does not hold it up
    {
        ServerPostgres server;
        folder = server.Folder();
        postmaster = Postmaster(server);
        ASSERT_GT(postmaster, 0) << server.Jurnal();
        deschisa = Conecteaza(server.Conexiune());
        ASSERT_TRUE(Conectata(deschisa)) << Mesaj(deschisa);
    }
    EXPECT_FALSE(fs::exists(folder));
    // Counts a zombie as terminated as well as a process that is gone.
    EXPECT_TRUE(ProcesTerminat(postmaster));
}

// A test killed with SIGKILL runs no destructor: its server goes down with it all the same,
// and the next server started removes the folder left behind.
TEST(ServerPostgres, UnTestOmoratIsiIaServerulCuEl) {
    int canal[2];
    // O_CLOEXEC keeps the write end out of any program started by exec from the child; an
    // inherited copy would keep the parent's read loop from ever reaching end of file.
    ASSERT_EQ(::pipe2(canal, O_CLOEXEC), 0);
    const pid_t test = ::fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        ::close(canal[0]);
        std::string raspuns;
        try {
            // Allocated with new and never deleted, so no destructor can stop the server before
            // the SIGKILL.
            auto* server = new ServerPostgres;
            raspuns = server->Folder() + " " + std::to_string(Postmaster(*server));
        } catch (const std::exception& e) {
            raspuns = std::string("eroare: ") + e.what();
        }
        // The parent reads until end of file, so the result of write is not checked here.
        [[maybe_unused]] const ssize_t n = ::write(canal[1], raspuns.data(), raspuns.size());
        ::close(canal[1]);
        // The child only waits, and ends only when the parent sends SIGKILL.
        for (;;) ::pause();
    }
    ::close(canal[1]);
    std::string raspuns;
    char bloc[512];
    // Reads until the child closes its write end, which gives the whole "folder pid" reply or the
    // "eroare: ..." text.
    for (ssize_t n; (n = ::read(canal[0], bloc, sizeof bloc)) > 0;) raspuns.append(bloc, static_cast<std::size_t>(n));
    ::close(canal[0]);
    ::kill(test, SIGKILL);
    ::waitpid(test, nullptr, 0);

    std::string folder;
    pid_t postmaster = 0;
    // An error reply does not parse as a number, so postmaster stays 0 and the assertion below
    // prints the reply.
    std::istringstream(raspuns) >> folder >> postmaster;
    ASSERT_GT(postmaster, 0) << raspuns;
    EXPECT_TRUE(AsteaptaTerminarea(postmaster)) << "the server outlived its test";
    // No destructor ran in the killed child, so its folder is still on disk until the next server
    // starts.
    EXPECT_TRUE(fs::exists(folder));

    // Constructing a new server removes the folder left behind by the killed test.
    ServerPostgres urmator;
    EXPECT_FALSE(fs::exists(folder));
}

}  // namespace
