// The team register's server checked as libpq's verify-full checks it: a server with a
// certificate of the office's authority is reached; one with a certificate of another
// authority, and an impostor that asks for the password without TLS, get no password.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "AjutorRegistru.h"
#include "ServerPostgres.h"
#include "registru/ConexiuneEchipa.h"
#include "registru/RegistruEchipa.h"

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

class TlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("PGPASSWORD", "Tainica7", 1);  // a password libpq would send if it were asked
        ::unsetenv("PGSSLMODE");
    }
    void TearDown() override { ::unsetenv("PGPASSWORD"); }
    FolderTemporar folder;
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
    ASSERT_TRUE(RegistruEchipa::Deschide(server.Conexiune(baza)).Registrul);  // init, over the socket
    server.Sql("CREATE ROLE ana LOGIN PASSWORD 'Tainica7' IN ROLE talvenor_evaluator");
    RegistruEchipa::Optiuni citire;
    citire.ActualizeazaSchema = false;
    const std::string tcp = server.ConexiuneTcp(baza, "ana");

    auto impostor = RegistruEchipa::Deschide(tcp + " sslrootcert=" + (folder / "alta.crt").string(), citire);
    EXPECT_FALSE(impostor.Registrul);
    EXPECT_TRUE(Contine(impostor.Mesaj, "nu a putut fi verificat")) << impostor.Mesaj;
    EXPECT_FALSE(Contine(server.Jurnal(), "user=ana")) << server.Jurnal();

    auto birou = RegistruEchipa::Deschide(tcp + " sslrootcert=" + (folder / "birou.crt").string(), citire);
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
    auto d = RegistruEchipa::Deschide(sir, {1000, 0, {}, false});
    EXPECT_FALSE(d.Registrul);
    EXPECT_TRUE(Contine(d.Mesaj, "nu ofera o conexiune criptata")) << d.Mesaj;
    EXPECT_FALSE(impostor.APrimitParola());

    // The same string with the check turned off by its user: said, and the impostor gets it.
    EXPECT_TRUE(Contine(ConexiuneEchipa::Citeste(sir + " sslmode=disable").Avertisment, "nu este verificat"));
    RegistruEchipa::Deschide(sir + " sslmode=disable", {1000, 0, {}, false});
    EXPECT_TRUE(impostor.APrimitParola());
}

TEST(ConexiuneEchipaTls, VerificareaSeCerePesteTcpSiNuPeSocket) {
    struct Caz {
        const char* sir;
        const char* contine;     // in the options given to the driver
        const char* nuContine;   // ...or not
        bool avertisment;
    };
    const Caz cazuri[] = {
        {"host=server.birou dbname=r", "sslmode='verify-full'", "", false},
        {"host=server.birou dbname=r", "channel_binding='require'", "", false},
        {"hostaddr=10.0.0.5 dbname=r", "sslmode='verify-full'", "", false},
        {"postgresql://server.birou/r", "sslmode='verify-full'", "", false},
        {"host=/run/postgresql dbname=r", "", "sslmode", false},
        {"dbname=r", "", "sslmode", false},
        {"host=server.birou dbname=r sslmode=require", "sslmode='require'", "verify-full", true},
        {"host=server.birou dbname=r sslmode=prefer", "sslmode='prefer'", "channel_binding", true},
        {"host=server.birou dbname=r channel_binding=disable", "channel_binding='disable'", "'require'", false},
    };
    ::unsetenv("PGHOST");
    ::unsetenv("PGSSLMODE");
    for (const Caz& caz : cazuri) {
        const ConexiuneEchipa::Sir sir = ConexiuneEchipa::Citeste(caz.sir);
        EXPECT_TRUE(Contine(sir.Optiuni, caz.contine)) << caz.sir << ": " << sir.Optiuni;
        if (*caz.nuContine) EXPECT_FALSE(Contine(sir.Optiuni, caz.nuContine)) << caz.sir << ": " << sir.Optiuni;
        EXPECT_EQ(!sir.Avertisment.empty(), caz.avertisment) << caz.sir;
    }
}

}  // namespace
