// The README's setting up of an office, followed as it is written: its fenced blocks are read
// from README.md and run, in order, against a server of the test's own. What the test has to
// change is only what a test cannot do on the machine: the server listens on 127.0.0.1 and on
// a port of its own, the office's network in pg_hba.conf becomes 127.0.0.1/32, the name
// server.birou is mapped to 127.0.0.1 by PGHOSTADDR (no /etc/hosts), files the README puts
// under /etc/talvenor and in the home folder go into the test's folder, and the administrator's
// socket is the test server's (its superuser needs no peer check there).
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "ServerPostgres.h"

using namespace AjutorRegistru;

namespace {

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

std::string Inlocuieste(std::string text, const std::string& ce, const std::string& cu) {
    for (std::size_t loc = 0; (loc = text.find(ce, loc)) != std::string::npos; loc += cu.size())
        text.replace(loc, ce.size(), cu);
    return text;
}

std::string Citat(const std::string& text) { return "'" + Inlocuieste(text, "'", "'\\''") + "'"; }

struct Bloc {
    std::string limba;                // after the opening fence: sh, conf, sql, ini
    std::vector<std::string> randuri;  // without the list's indentation
};

// The fenced blocks of the README's office set-up, in their order.
std::vector<Bloc> BlocuriBirou() {
    const std::string readme = CitesteFisier(README_MD);
    const std::size_t inceput = readme.find("Setting up an office, once");
    const std::size_t sfarsit = readme.find("The program never stores a password", inceput);
    EXPECT_NE(inceput, std::string::npos);
    EXPECT_NE(sfarsit, std::string::npos);
    std::istringstream in(readme.substr(inceput, sfarsit - inceput));
    std::vector<Bloc> blocuri;
    bool inBloc = false;
    for (std::string linie; std::getline(in, linie);) {
        const std::size_t text = linie.find_first_not_of(' ');
        const std::string fara = text == std::string::npos ? "" : linie.substr(text);
        if (fara.rfind("```", 0) == 0) {
            inBloc = !inBloc;
            if (inBloc) blocuri.push_back({fara.substr(3), {}});
            continue;
        }
        if (inBloc && !fara.empty()) blocuri.back().randuri.push_back(fara);
    }
    return blocuri;
}

struct Rezultat {
    int stare = -1;
    std::string iesire;
};

// Runs a shell command; its standard error joins its output unless the command sends it elsewhere.
Rezultat Shell(const std::string& comanda, bool cuErori = true) {
    Rezultat r;
    FILE* proces = popen((comanda + (cuErori ? " 2>&1" : "")).c_str(), "r");
    if (!proces) return r;
    char bucata[512];
    for (std::size_t n; (n = fread(bucata, 1, sizeof bucata, proces)) > 0;) r.iesire.append(bucata, n);
    const int stare = pclose(proces);
    r.stare = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
    return r;
}

TEST(BirouDupaReadme, FiecarePasAlBirouluiMergeCaInReadme) {
    const std::vector<Bloc> blocuri = BlocuriBirou();
    std::map<std::string, std::vector<const Bloc*>> pe;
    for (const Bloc& b : blocuri) pe[b.limba].push_back(&b);
    ASSERT_GE(pe["sh"].size(), 5u);
    ASSERT_EQ(pe["conf"].size(), 2u);
    ASSERT_EQ(pe["sql"].size(), 1u);
    ASSERT_EQ(pe["ini"].size(), 1u);
    FolderTemporar folder;
    const std::string f = folder.Cale().string();

    // 1. The authority and the server's certificate, with the README's openssl lines.
    const Bloc& certificate = *pe["sh"][0];
    ASSERT_EQ(certificate.randuri.size(), 4u);
    for (const std::string& linie : certificate.randuri) {
        const Rezultat r = Shell("cd " + Citat(f) + " && " + linie);
        ASSERT_EQ(r.stare, 0) << linie << "\n" << r.iesire;
    }

    // 2. The server: its certificate in its data folder, the README's postgresql.conf and
    // pg_hba.conf lines (the office's network is this machine's loopback).
    ASSERT_TRUE(Contine(pe["sh"][1]->randuri.at(0), "server.crt server.key")) << pe["sh"][1]->randuri.at(0);
    ServerPostgres::Optiuni optiuni;
    optiuni.Tcp = true;
    optiuni.CertificatTls = f + "/server.crt";
    optiuni.CheieTls = f + "/server.key";
    optiuni.Postgresql = pe["conf"][0]->randuri;
    for (const std::string& linie : pe["conf"][1]->randuri)
        optiuni.Hba.push_back(Inlocuieste(linie, "192.168.1.0/24", "127.0.0.1/32"));
    ASSERT_TRUE(Contine(optiuni.Hba.at(0), "local") && Contine(optiuni.Hba.at(0), "peer")) << optiuni.Hba.at(0);
    ASSERT_TRUE(Contine(optiuni.Hba.at(1), "hostssl") && Contine(optiuni.Hba.at(1), "scram-sha-256"));
    ServerPostgres server(optiuni);
    server.Sql("CREATE DATABASE registru");
    EXPECT_EQ(server.Valoare("SHOW ssl_cert_file"), "server.crt");

    // 3-4. init and the grid, as postgres through the server's socket.
    const std::string administrator = "env -u TALVENOR_REGISTRU_ECHIPA PGHOST=" + Citat(server.Folder()) +
                                      " PGPORT=" + std::to_string(server.Port()) + " PGUSER=postgres ";
    for (const Bloc* b : {pe["sh"][2], pe["sh"][3]}) {
        ASSERT_EQ(b->randuri.size(), 1u);
        std::string comanda = b->randuri[0];
        ASSERT_EQ(comanda.rfind("sudo -u postgres grila ", 0), 0u) << comanda;
        comanda = administrator + "'" GRILA_EXE "' " + comanda.substr(std::string("sudo -u postgres grila ").size());
        const Rezultat r = Shell(comanda);
        ASSERT_EQ(r.stare, 0) << comanda << "\n" << r.iesire;
    }
    EXPECT_EQ(server.Valoare("SELECT count(*) FROM grile", "registru"), "1");

    // 5. The logins: each CREATE ROLE as written, each \password as psql sends it.
    std::vector<std::string> loginuri;
    for (const std::string& linie : pe["sql"][0]->randuri) {
        if (linie.rfind("\\password ", 0) == 0) {
            const std::string login = linie.substr(10);
            server.Sql("ALTER ROLE " + login + " PASSWORD 'Parola-" + login + "'", "registru");
            loginuri.push_back(login);
        } else {
            ASSERT_EQ(linie.rfind("CREATE ROLE ", 0), 0u) << linie;
            EXPECT_TRUE(Contine(linie, " CONNECTION LIMIT ")) << linie;
            server.Sql(linie.substr(0, linie.find("--")), "registru");
        }
    }
    ASSERT_EQ(loginuri, (std::vector<std::string>{"ana", "dan", "sef"}));

    // 6-7. Each computer: the authority's certificate, the settings' line, .pgpass, the check,
    // an assessment sent by each evaluator.
    std::ofstream(f + "/raspunsuri.json") << R"({"person": {"Nume": "Pop", "Prenume": "Ion"}, "answers": [[2, 1, 0], [1], [0, 2]]})";
    const std::string ini = pe["ini"][0]->randuri.at(1);
    ASSERT_TRUE(Contine(ini, "sslrootcert=/etc/talvenor/birou-ca.crt")) << ini;
    const Bloc& pgpass = *pe["sh"][4];
    ASSERT_EQ(pgpass.randuri.size(), 2u);
    ASSERT_TRUE(Contine(pgpass.randuri[1], "chmod 600 ~/.pgpass")) << pgpass.randuri[1];
    ASSERT_EQ(pe["sh"][5]->randuri, std::vector<std::string>{"grila registru verifica-conexiune"});
    std::map<std::string, std::string> calculatoare;  // login -> the environment of his commands
    for (const std::string& login : loginuri) {
        const std::string acasa = f + "/acasa-" + login;
        std::filesystem::create_directories(acasa + "/.config/talvenor");
        std::ofstream(acasa + "/.config/talvenor/talvenor.conf")
            << pe["ini"][0]->randuri.at(0) << "\n"
            << Inlocuieste(Inlocuieste(ini, "/etc/talvenor/birou-ca.crt", f + "/birou-ca.crt"), "user=ana",
                           "user=" + login)
            << "\n";
        // No desktop keyring: each computer's register is sealed with a password.
        const std::string mediu = "env -u XDG_CONFIG_HOME -u XDG_DATA_HOME -u TALVENOR_REGISTRU_ECHIPA -u PGPASSWORD "
                                  "-u PGPASSFILE -u PGHOST -u PGUSER -u PGSSLROOTCERT HOME=" +
                                  Citat(acasa) + " DBUS_SESSION_BUS_ADDRESS=unix:path=" + Citat(acasa + "/fara-magistrala") +
                                  " PGHOSTADDR=127.0.0.1 PGPORT=" + std::to_string(server.Port()) + " ";
        const std::string parola = " --parola-fd 3 3<" + Citat(acasa + "/parola");
        std::ofstream(acasa + "/parola") << "Registrul-lui-" << login << "\n";
        calculatoare[login] = mediu;
        for (std::string linie : pgpass.randuri) {
            linie = Inlocuieste(linie, ":5432:", ":" + std::to_string(server.Port()) + ":");
            linie = Inlocuieste(Inlocuieste(linie, ":ana:", ":" + login + ":"), "PAROLA", "Parola-" + login);
            const Rezultat r = Shell(mediu + "sh -c " + Citat(linie));
            ASSERT_EQ(r.stare, 0) << linie << "\n" << r.iesire;
        }
        const Rezultat verificare = Shell(mediu + "'" GRILA_EXE "' registru verifica-conexiune");
        EXPECT_EQ(verificare.stare, 0) << login << "\n" << verificare.iesire;
        for (const std::string& parte :
             std::vector<std::string>{"server.birou", "emis de birou-ca", "verificate", "Conectat ca " + login + "."})
            EXPECT_TRUE(Contine(verificare.iesire, parte)) << login << ": " << parte << "\n" << verificare.iesire;
        if (login == "sef") continue;
        const Rezultat import = Shell(mediu + "'" GRILA_EXE "' registru import '" RESA_DAT "' " +
                                      Citat(f + "/raspunsuri.json") + parola);
        ASSERT_EQ(import.stare, 0) << import.iesire;
        const Rezultat trimite = Shell(mediu + "'" GRILA_EXE "' registru trimite" + parola);
        EXPECT_EQ(trimite.stare, 0) << trimite.iesire;
        EXPECT_EQ(trimite.iesire, "Trimise: 1\n");
    }

    // A computer given another authority's certificate: the check stops at the encryption,
    // naming the certificate the server shows and who signed it.
    ASSERT_EQ(Shell("cd " + Citat(f) + " && openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=alta-ca "
                    "-keyout alta-ca.key -out alta-ca.crt").stare, 0);
    const Rezultat alta = Shell(calculatoare["ana"] + "'" GRILA_EXE "' registru verifica-conexiune --conexiune " +
                                Citat(Inlocuieste(ini.substr(ini.find('"') + 1), "/etc/talvenor/birou-ca.crt\"",
                                                  f + "/alta-ca.crt")));
    EXPECT_EQ(alta.stare, 1) << alta.iesire;
    for (const char* parte : {"Conexiunea criptata (TLS): ESUAT", "nu a putut fi verificat",
                              "Serverul arata: certificatul serverului este pentru server.birou", "emis de birou-ca"})
        EXPECT_TRUE(Contine(alta.iesire, parte)) << parte << "\n" << alta.iesire;
    EXPECT_FALSE(Contine(alta.iesire, "Autentificarea")) << alta.iesire;

    // What each login sees: an evaluator his own, the coordinator everyone's.
    const std::map<std::string, int> vede{{"ana", 1}, {"dan", 1}, {"sef", 2}};
    for (const auto& [login, evaluari] : vede) {
        const Rezultat lista = Shell(calculatoare[login] + "'" GRILA_EXE "' registru list --echipa 2>/dev/null", false);
        EXPECT_EQ(lista.stare, 0) << login << "\n" << lista.iesire;
        EXPECT_EQ(std::count(lista.iesire.begin(), lista.iesire.end(), '\n'), evaluari) << login << "\n" << lista.iesire;
    }
}

}  // namespace
