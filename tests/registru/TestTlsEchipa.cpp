// The team register's server checked as libpq's verify-full checks it: a server with a
// certificate of the office's authority is reached; one with a certificate of another
// authority, and an impostor that asks for the password without TLS, get no password.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "AjutorRegistru.h"
#include "ServerPostgres.h"
#include "registru/echipa/ConexiuneEchipa.h"
#include "registru/echipa/RegistruEchipa.h"

using namespace AjutorRegistru;

namespace {

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

void Openssl(const std::string& argumente) {
    ASSERT_EQ(std::system(("openssl " + argumente + " >/dev/null 2>&1").c_str()), 0) << argumente;
}

// An authority (autoritate.crt, .key) in the folder, and, when server is named, a certificate
// it signs for localhost and 127.0.0.1.
void Autoritate(const FolderTemporar& f, const std::string& nume, const std::string& server = "") {
    const std::string a = (f / nume).string();
    Openssl("req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=" + nume + " -keyout " + a + ".key -out " + a + ".crt");
    if (server.empty()) return;
    const std::string s = (f / server).string();
    ScrieFisier(f / "san.ext", "subjectAltName=DNS:localhost,IP:127.0.0.1\n");
    Openssl("req -newkey rsa:2048 -nodes -subj /CN=localhost -keyout " + s + ".key -out " + s + ".csr");
    Openssl("x509 -req -in " + s + ".csr -CA " + a + ".crt -CAkey " + a + ".key -CAcreateserial -days 2 -extfile " +
            (f / "san.ext").string() + " -out " + s + ".crt");
}

// libpq's environment variables set (or, with nullopt, unset) for one test, and put back as
// they were when it ends.
class Mediu {
public:
    using Valori = std::vector<std::pair<const char*, std::optional<std::string>>>;
    Mediu() = default;
    explicit Mediu(const Valori& valori) { Pune(valori); }
    ~Mediu() {
        for (auto it = vechi_.rbegin(); it != vechi_.rend(); ++it)
            it->second ? ::setenv(it->first.c_str(), it->second->c_str(), 1) : ::unsetenv(it->first.c_str());
    }
    Mediu(const Mediu&) = delete;
    Mediu& operator=(const Mediu&) = delete;
    void Pune(const Valori& valori) {
        for (const auto& [nume, valoare] : valori) {
            const char* vechi = std::getenv(nume);
            vechi_.emplace_back(nume, vechi ? std::optional<std::string>(vechi) : std::nullopt);
            valoare ? ::setenv(nume, valoare->c_str(), 1) : ::unsetenv(nume);
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> vechi_;
};

// Every variable that names where libpq connects, or how, left unset.
const Mediu::Valori FaraSetariLibpq = {
    {"PGHOST", std::nullopt},      {"PGHOSTADDR", std::nullopt},    {"PGPORT", std::nullopt},
    {"PGDATABASE", std::nullopt},  {"PGUSER", std::nullopt},        {"PGSERVICE", std::nullopt},
    {"PGSERVICEFILE", std::nullopt}, {"PGSYSCONFDIR", std::nullopt}, {"PGSSLMODE", std::nullopt},
    {"PGCHANNELBINDING", std::nullopt}, {"PGSSLROOTCERT", std::nullopt}};

class TlsTest : public ::testing::Test {
protected:
    TlsTest() {
        mediu.Pune(FaraSetariLibpq);
        // Service files of the test's own: none of the machine's is read.
        mediu.Pune({{"PGSERVICEFILE", (folder / "pg_service.conf").string()},
                    {"PGSYSCONFDIR", folder.Cale().string()},
                    {"PGPASSWORD", "Tainica7"}});  // a password libpq would send if it were asked
    }
    FolderTemporar folder;
    Mediu mediu;
};

TEST_F(TlsTest, DoarServerulCuCertificatulAutoritatiiBirouluiPrimesteParola) {
    Autoritate(folder, "birou", "server");
    Autoritate(folder, "alta");
    ServerPostgres::Optiuni optiuni;
    optiuni.Tcp = true;
    optiuni.CertificatTls = (folder / "server.crt").string();
    optiuni.CheieTls = (folder / "server.key").string();
    ServerPostgres server(optiuni);
    const std::string baza = server.BazaNoua();
    ASSERT_TRUE(RegistruEchipa::Deschide(server.Conexiune(baza), RegistruEchipa::Scop::Init)
                    .Registrul);  // init, over the socket
    server.Sql("CREATE ROLE ana LOGIN PASSWORD 'Tainica7' IN ROLE talvenor_evaluator");
    const std::string tcp = server.ConexiuneTcp(baza, "ana");

    auto impostor =
        RegistruEchipa::Deschide(tcp + " sslrootcert=" + (folder / "alta.crt").string(), RegistruEchipa::Scop::Citire);
    EXPECT_FALSE(impostor.Registrul);
    EXPECT_TRUE(Contine(impostor.Mesaj, "nu a putut fi verificat")) << impostor.Mesaj;
    EXPECT_FALSE(Contine(server.Jurnal(), "user=ana")) << server.Jurnal();

    auto birou =
        RegistruEchipa::Deschide(tcp + " sslrootcert=" + (folder / "birou.crt").string(), RegistruEchipa::Scop::Citire);
    ASSERT_TRUE(birou.Registrul) << birou.Mesaj;
    EXPECT_EQ(birou.Registrul->Numara("").value_or(-1), 0);
    EXPECT_TRUE(Contine(server.Jurnal(), "user=ana")) << server.Jurnal();
}

// A server of the test's own on 127.0.0.1 that answers "no TLS" and then asks for the password
// in clear text; it records whether a password message ('p') ever reached it.
class Impostor {
public:
    Impostor() {
        sock_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in adresa{};
        adresa.sin_family = AF_INET;
        adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(sock_, reinterpret_cast<sockaddr*>(&adresa), sizeof adresa);
        socklen_t lungime = sizeof adresa;
        ::getsockname(sock_, reinterpret_cast<sockaddr*>(&adresa), &lungime);
        port_ = ntohs(adresa.sin_port);
        ::listen(sock_, 8);
        fir_ = std::thread([this] { Asculta(); });
    }
    ~Impostor() {
        gata_ = true;
        ::shutdown(sock_, SHUT_RDWR);
        ::close(sock_);
        fir_.join();
    }
    int Port() const { return port_; }
    bool APrimitParola() const { return parola_; }

private:
    void Asculta() {
        while (!gata_) {
            const int c = ::accept(sock_, nullptr, nullptr);
            if (c < 0) return;
            timeval asteptare{2, 0};
            ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &asteptare, sizeof asteptare);
            Vorbeste(c);
            ::close(c);
        }
    }
    void Vorbeste(int c) {
        unsigned char buf[4096];
        for (int mesaje = 0; mesaje < 4; ++mesaje) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            if (n == 8 && buf[4] == 0x04 && buf[5] == 0xd2 && buf[6] == 0x16 && buf[7] == 0x2f) {
                ::send(c, "N", 1, MSG_NOSIGNAL);  // SSLRequest: no TLS here
            } else if (buf[0] == 'p') {
                parola_ = true;
                return;
            } else {
                const unsigned char cerere[] = {'R', 0, 0, 0, 8, 0, 0, 0, 3};  // cleartext password, please
                ::send(c, cerere, sizeof cerere, MSG_NOSIGNAL);
            }
        }
    }

    int sock_ = -1, port_ = 0;
    std::atomic<bool> gata_{false}, parola_{false};
    std::thread fir_;
};

TEST_F(TlsTest, UnServerFaraTlsNuPrimesteParolaDecatCandSirulCereAsta) {
    Impostor impostor;
    const std::string sir = "host=127.0.0.1 port=" + std::to_string(impostor.Port()) + " dbname=registru user=ana";
    auto d = RegistruEchipa::Deschide(sir, RegistruEchipa::Scop::Citire, {1000, 0, {}});
    EXPECT_FALSE(d.Registrul);
    EXPECT_TRUE(Contine(d.Mesaj, "nu ofera o conexiune criptata")) << d.Mesaj;
    EXPECT_FALSE(impostor.APrimitParola());

    // The same string with the check turned off by its user: said, and the impostor gets it.
    EXPECT_TRUE(Contine(ConexiuneEchipa::Citeste(sir + " sslmode=disable").Avertisment, "nu este verificat"));
    RegistruEchipa::Deschide(sir + " sslmode=disable", RegistruEchipa::Scop::Citire, {1000, 0, {}});
    EXPECT_TRUE(impostor.APrimitParola());
}

// Where the string itself names no sslmode, the check is asked for whatever names a TCP host:
// the string, its service, PGSERVICE, PGHOST or PGHOSTADDR; never for a Unix socket.
TEST_F(TlsTest, VerificareaSeCereOriundeEsteNumitServerul) {
    ScrieFisier(folder / "pg_service.conf",
                "# the office's services\n"
                "[birou]\n"
                "host=server.birou\n"
                "port=5433\n"
                "dbname=registru\n"
                "sslmode=disable\n"
                "channel_binding=disable\n"
                "\n"
                "  [local]  \n"
                "host=/run/postgresql\n"
                "dbname=registru\n"
                "[adresa]\n"
                "hostaddr=10.0.0.5\n"
                "[autoritate]\n"
                "host=server.birou\n"
                "sslrootcert=/etc/talvenor/birou-ca.crt\n");
    struct Caz {
        const char* sir;
        Mediu::Valori mediu;
        const char* contine;    // in the options given to the driver
        const char* nuContine;  // ...or not
        const char* descriere;  // "" when not checked
        bool avertisment;
    };
    const Caz cazuri[] = {
        {"host=server.birou dbname=r", {}, "sslmode='verify-full' channel_binding='require'", "", "r pe server.birou",
         false},
        {"hostaddr=10.0.0.5 dbname=r", {}, "sslmode='verify-full'", "", "", false},
        {"host=/run/postgresql,server.birou dbname=r", {}, "sslmode='verify-full'", "", "", false},
        {"postgresql://server.birou:5433/r", {}, "sslmode='verify-full'", "", "r pe server.birou:5433", false},
        {"postgresql:///r?host=/run/postgresql", {}, "", "sslmode", "r pe acest calculator", false},
        {"postgresql://%2Frun%2Fpostgresql/r", {}, "", "sslmode", "", false},
        {"host=/run/postgresql dbname=r", {}, "", "sslmode", "", false},
        {"host=@abstract dbname=r", {}, "", "channel_binding", "", false},
        {"dbname=r", {}, "", "sslmode", "r pe acest calculator", false},
        // A service: its own sslmode and channel_binding are overridden by the string's.
        {"service=birou", {}, "sslmode='verify-full' channel_binding='require'", "", "registru pe server.birou:5433",
         false},
        {"service=adresa dbname=r", {}, "sslmode='verify-full'", "", "r pe 10.0.0.5", false},
        {"service=local", {}, "", "sslmode", "registru pe acest calculator", false},
        {"service=nicaieri dbname=r", {}, "sslmode='verify-full'", "", "", false},
        {"host=/run/postgresql service=birou", {}, "", "sslmode", "", false},
        {"dbname=r", {{"PGSERVICE", "birou"}}, "sslmode='verify-full'", "", "r pe server.birou:5433", false},
        {"service=local", {{"PGSERVICE", "birou"}}, "", "sslmode", "", false},
        // The environment: a host there counts, an sslmode there does not weaken the check.
        {"dbname=r", {{"PGHOST", "server.birou"}}, "sslmode='verify-full'", "", "r pe server.birou", false},
        {"dbname=r", {{"PGHOST", "server.birou"}, {"PGSSLMODE", "require"}}, "sslmode='verify-full'", "", "", false},
        {"dbname=r", {{"PGHOST", "server.birou"}, {"PGCHANNELBINDING", "disable"}}, "channel_binding='require'", "",
         "", false},
        {"dbname=r", {{"PGHOSTADDR", "10.0.0.5"}}, "sslmode='verify-full'", "", "", false},
        {"dbname=r", {{"PGHOST", "/run/postgresql"}}, "", "sslmode", "", false},
        {"host=/run/postgresql dbname=r", {{"PGHOST", "server.birou"}}, "", "sslmode", "", false},
        // What the string names itself is kept; a weaker mode over TCP is said.
        {"host=server.birou dbname=r sslmode=require", {}, "sslmode='require'", "verify-full", "", true},
        {"host=server.birou dbname=r sslmode=prefer", {}, "sslmode='prefer'", "channel_binding", "", true},
        {"service=birou sslmode=prefer", {}, "sslmode='prefer'", "verify-full", "", true},
        {"dbname=r sslmode=disable", {{"PGHOST", "server.birou"}}, "sslmode='disable'", "", "", true},
        {"host=/run/postgresql dbname=r sslmode=disable", {}, "sslmode='disable'", "", "", false},
        {"host=server.birou dbname=r channel_binding=disable", {}, "channel_binding='disable'", "'require'", "", false},
        // The authorities: the system's where nothing names the office's (libpq alone would
        // read ~/.postgresql/root.crt), only for a server that is checked over TCP.
        {"host=server.birou dbname=r", {}, "sslrootcert='/etc/ssl/certs/ca-certificates.crt'", "", "", false},
        {"hostaddr=10.0.0.5 dbname=r sslmode=verify-ca", {}, "sslrootcert='/etc/ssl/certs/ca-certificates.crt'", "",
         "", true},
        {"dbname=r", {{"PGHOST", "server.birou"}}, "sslrootcert='/etc/ssl/certs/ca-certificates.crt'", "", "", false},
        {"host=server.birou dbname=r sslrootcert=/etc/talvenor/birou-ca.crt", {},
         "sslrootcert='/etc/talvenor/birou-ca.crt'", "ca-certificates", "", false},
        {"host=server.birou dbname=r", {{"PGSSLROOTCERT", "/etc/talvenor/birou-ca.crt"}}, "", "sslrootcert", "",
         false},
        {"host=server.birou dbname=r sslmode=require", {}, "", "sslrootcert", "", true},
        {"service=autoritate dbname=r", {}, "sslmode='verify-full'", "sslrootcert", "", false},
        {"host=/run/postgresql dbname=r", {}, "", "sslrootcert", "", false},
        {"dbname=r", {}, "", "sslrootcert", "", false},
    };
    for (const Caz& caz : cazuri) {
        Mediu mediuCaz(caz.mediu);
        const ConexiuneEchipa::Sir sir = ConexiuneEchipa::Citeste(caz.sir);
        const std::string cine = std::string(caz.sir) + (caz.mediu.empty() ? "" : " (" + std::string(caz.mediu[0].first) + ")");
        EXPECT_TRUE(sir.Eroare.empty()) << cine << ": " << sir.Eroare;
        EXPECT_TRUE(Contine(sir.Optiuni, caz.contine)) << cine << ": " << sir.Optiuni;
        if (*caz.nuContine) {
            EXPECT_FALSE(Contine(sir.Optiuni, caz.nuContine)) << cine << ": " << sir.Optiuni;
        }
        if (*caz.descriere) {
            EXPECT_EQ(sir.Descriere, caz.descriere) << cine;
        }
        EXPECT_EQ(!sir.Avertisment.empty(), caz.avertisment) << cine << ": " << sir.Avertisment;
    }
}

// A server named by a service file or the environment, whose own sslmode would let an impostor
// in: the string names no sslmode, so the check is asked for and the impostor gets nothing.
TEST_F(TlsTest, UnServerFaraTlsNumitInAfaraSiruluiNuPrimesteParola) {
    Impostor impostor;
    const std::string port = std::to_string(impostor.Port());
    ScrieFisier(folder / "pg_service.conf",
                "[birou]\nhost=127.0.0.1\nport=" + port + "\ndbname=registru\nuser=ana\nsslmode=prefer\n");
    struct Caz {
        std::string sir;
        Mediu::Valori mediu;
    };
    const Caz cazuri[] = {
        {"service=birou", {}},
        {"dbname=registru user=ana", {{"PGSERVICE", "birou"}}},
        {"dbname=registru user=ana", {{"PGHOST", "127.0.0.1"}, {"PGPORT", port}, {"PGSSLMODE", "prefer"}}},
        {"dbname=registru user=ana", {{"PGHOSTADDR", "127.0.0.1"}, {"PGPORT", port}, {"PGSSLMODE", "allow"}}},
        {"postgresql://127.0.0.1:" + port + "/registru?user=ana", {{"PGSSLMODE", "prefer"}}},
    };
    for (const Caz& caz : cazuri) {
        Mediu mediuCaz(caz.mediu);
        auto d = RegistruEchipa::Deschide(caz.sir, RegistruEchipa::Scop::Citire, {1000, 0, {}});
        EXPECT_FALSE(d.Registrul) << caz.sir;
        EXPECT_TRUE(Contine(d.Mesaj, "nu ofera o conexiune criptata")) << caz.sir << ": " << d.Mesaj;
        EXPECT_FALSE(impostor.APrimitParola()) << caz.sir;
    }
    // The service's own sslmode named in the string: the impostor is asked, and gets it.
    RegistruEchipa::Deschide("service=birou sslmode=prefer", RegistruEchipa::Scop::Citire, {1000, 0, {}});
    EXPECT_TRUE(impostor.APrimitParola());
}

// The warning comes from what the opened connection does: a weaker sslmode or no TLS over TCP
// is said even when the string did not show it, and not said twice when it did; a socket
// has nothing to say.
TEST_F(TlsTest, AvertismentulVineDinConexiuneaDeschisa) {
    Autoritate(folder, "birou", "server");
    ServerPostgres::Optiuni optiuni;
    optiuni.Tcp = true;
    optiuni.CertificatTls = (folder / "server.crt").string();
    optiuni.CheieTls = (folder / "server.key").string();
    ServerPostgres cuTls(optiuni);
    ServerPostgres::Optiuni doarTcp;
    doarTcp.Tcp = true;
    ServerPostgres faraTls(doarTcp);
    for (const ServerPostgres* server : {&cuTls, &faraTls}) server->Sql("CREATE ROLE ana LOGIN PASSWORD 'Tainica7'");
    const std::string tls = cuTls.ConexiuneTcp("postgres", "ana") + " sslrootcert=" + (folder / "birou.crt").string();
    const std::string clar = faraTls.ConexiuneTcp("postgres", "ana");
    struct Caz {
        std::string conexiune;  // what the connection is opened with (read by Citeste)
        std::string sir;        // the string the warning is for
        const char* avertisment;  // "" for none
    };
    const Caz cazuri[] = {
        {tls, tls, ""},
        {tls + " sslmode=require", tls, "nu este verificat (sslmode=require)"},
        {tls + " sslmode=require", tls + " sslmode=require", ""},
        {clar + " sslmode=disable", clar, "conexiune necriptata (sslmode=disable)"},
        {clar + " sslmode=prefer", clar + " sslmode=prefer", "conexiune necriptata (sslmode=prefer)"},
        {cuTls.Conexiune(), cuTls.Conexiune(), ""},
    };
    for (const Caz& caz : cazuri) {
        std::unique_ptr<PGconn, void (*)(PGconn*)> c(
            PQconnectdb(ConexiuneEchipa::Citeste(caz.conexiune).Optiuni.c_str()), PQfinish);
        ASSERT_EQ(PQstatus(c.get()), CONNECTION_OK) << caz.conexiune << ": " << PQerrorMessage(c.get());
        const std::string avertisment = ConexiuneEchipa::AvertismentConexiune(c.get(), ConexiuneEchipa::Citeste(caz.sir));
        if (*caz.avertisment) {
            EXPECT_TRUE(Contine(avertisment, caz.avertisment)) << caz.conexiune << ": " << avertisment;
        } else {
            EXPECT_EQ(avertisment, "") << caz.conexiune;
        }
    }

    // Deschide says it with the register open.
    const std::string baza = faraTls.BazaNoua();
    ASSERT_TRUE(RegistruEchipa::Deschide(faraTls.Conexiune(baza), RegistruEchipa::Scop::Init).Registrul);
    faraTls.Sql("GRANT talvenor_evaluator TO ana");
    auto d =
        RegistruEchipa::Deschide(faraTls.ConexiuneTcp(baza, "ana") + " sslmode=prefer", RegistruEchipa::Scop::Citire);
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    EXPECT_TRUE(Contine(d.Mesaj, "conexiune necriptata")) << d.Mesaj;
}

// No message repeats the password of a string: neither libpq's reasons for a string it cannot
// read (which quote it) nor the driver's texts passed on.
TEST(ConexiuneEchipaMesaje, NiciUnMesajNuRepetaParola) {
    const char* siruri[] = {
        "postgresql://ana:Secret1Pw@[::1/talvenor",
        "postgresql://ana:Secret%1Pw@server/talvenor",
        "host=server Secret1Pw",
        "host=server password='Secret1Pw",
    };
    for (const char* sir : siruri) {
        const std::string eroare = ConexiuneEchipa::Citeste(sir).Eroare;
        EXPECT_TRUE(Contine(eroare, "nu este corect")) << sir << ": " << eroare;
        const std::string mesaj = RegistruEchipa::Deschide(sir, RegistruEchipa::Scop::Init).Mesaj;
        for (const std::string& text : {eroare, mesaj}) EXPECT_FALSE(Contine(text, "Secret")) << text;
    }
    // A quote of a single sign still says where the string went wrong.
    EXPECT_TRUE(Contine(ConexiuneEchipa::Citeste(siruri[0]).Eroare, "\"]\"")) << ConexiuneEchipa::Citeste(siruri[0]).Eroare;

    const std::string mesaj = ConexiuneEchipa::MesajDeschidere(
        "host=/nicaieri password=Secret1Pw", "r pe server", "SSL error: certificate verify failed for \"Secret1Pw\"");
    EXPECT_TRUE(Contine(mesaj, "nu a putut fi verificat")) << mesaj;
    EXPECT_FALSE(Contine(mesaj, "Secret1Pw")) << mesaj;
}

}  // namespace
