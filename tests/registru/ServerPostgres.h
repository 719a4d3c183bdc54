// A PostgreSQL server of the test's own: a fresh cluster in a temporary folder, reached through
// a Unix socket in that folder (and, on request, over TCP on 127.0.0.1 only), stopped and
// removed by the destructor. Nothing of the machine's own PostgreSQL is used but its programs.
//
// The cluster is copied from a template made once by initdb (kept in the build tree, shared
// by the test processes under a file lock), so that a server per test process starts fast.
// When the tests run as root, the server runs as the `postgres` user, since PostgreSQL refuses
// root. If the test process dies without its destructors, the server gets SIGQUIT from the
// kernel and shuts down; the folder left behind is removed by the next server started on the
// machine. A server must be started (constructed, Porneste) from the process's main thread:
// the kernel ties that signal to the thread that started the server, not to the process.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace AjutorRegistru {

class ServerPostgres {
public:
    struct Optiuni {
        // Also listen on 127.0.0.1, on a port that was free when the server started.
        bool Tcp = false;
        // With Tcp: TLS with this certificate and key (PEM files; copied into the server's own
        // folder), and connections over TCP only with TLS. Every connection is logged.
        std::string CertificatTls, CheieTls;
        // Lines added to the cluster's postgresql.conf, as an administrator writes them; with
        // them, the TLS settings are theirs (the certificate and key are still copied into the
        // data folder as server.crt and server.key). listen_addresses stays 127.0.0.1.
        std::vector<std::string> Postgresql;
        // With Tcp: the pg_hba.conf lines after the superuser's socket lines, in place of the
        // one that lets every role in from 127.0.0.1 with its password.
        std::vector<std::string> Hba;
    };

    ServerPostgres();
    explicit ServerPostgres(Optiuni optiuni);
    // Stops the server (a fast shutdown, harder if it does not end) and removes its folder.
    // In a process forked from the one that started the server it does nothing.
    ~ServerPostgres();
    ServerPostgres(const ServerPostgres&) = delete;
    ServerPostgres& operator=(const ServerPostgres&) = delete;

    // The libpq key=value connection string through the Unix socket:
    // "host=<folder> port=<port> dbname=<baza> user=<utilizator>".
    std::string Conexiune(const std::string& baza = "postgres", const std::string& utilizator = "postgres") const;
    // The same over TCP (host=127.0.0.1); only with Optiuni::Tcp, std::logic_error otherwise.
    std::string ConexiuneTcp(const std::string& baza = "postgres", const std::string& utilizator = "postgres") const;

    // Runs SQL (one or more statements) as the superuser in a database, each call on a
    // connection of its own; std::runtime_error with the server's message on failure.
    void Sql(const std::string& sql, const std::string& baza = "postgres") const;
    // The first column of the first row as text ("" for NULL); std::runtime_error on failure
    // or when the query gives no row.
    std::string Valoare(const std::string& sql, const std::string& baza = "postgres") const;
    // A new empty database with a name unique on this server, owned by the superuser.
    std::string BazaNoua();

    // Stops the server at once (immediate shutdown: the connections break, nothing is
    // checkpointed), as a server that goes away in the middle of work. Nothing if stopped.
    void Opreste();
    // Starts the server again on the same data and port, and waits until it accepts
    // connections. Nothing if it runs.
    void Porneste();
    bool Pornit() const;

    int Port() const;
    // The server's folder: its data (date/), its log (server.log) and its socket.
    const std::string& Folder() const;
    // The end of the server's log, for messages of failed tests.
    std::string Jurnal() const;

private:
    struct Stare;
    std::unique_ptr<Stare> s_;
};

}  // namespace AjutorRegistru
