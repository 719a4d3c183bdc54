// The team register's connection string and the user's messages for what can go wrong on
// the way to it. The string is libpq's own (key=value pairs or a postgresql:// address); the
// program never keeps a password, so a string that holds one is refused: libpq finds it in
// ~/.pgpass or PGPASSWORD, or the server needs none (peer or certificate authentication).
#pragma once

#include <string>
#include <vector>

struct pg_conn;

namespace ConexiuneEchipa {

struct Sir {
    // The options for Qt's PostgreSQL driver: key='value' pairs separated by spaces.
    std::string Optiuni;
    // What the user's messages name the register by: "dbname pe host" (never a password).
    std::string Descriere;
    // Why the string cannot be used (empty when it can).
    std::string Eroare;
    // Said once to the user: the string asks for a connection that does not check the server.
    std::string Avertisment;
    // Where libpq will connect, as it takes it from the string, else its service, else the
    // environment: the host, hostaddr and port lists (comma-separated, as libpq reads them),
    // and whether any of them is reached over TCP (false: a Unix socket only).
    std::string Gazde, Adrese, Porturi;
    bool PeRetea = false;
};

// The authorities a server's certificate is checked against when nothing names others: the
// system's bundle. libpq would otherwise read ~/.postgresql/root.crt.
extern const char* const AutoritatiSistem;

// A host in a host list that is reached over TCP: a name or an address, not a socket folder
// ('/...') or an abstract socket ('@...').
bool GazdaDeRetea(const std::string& host);

// The items of a comma-separated list of libpq's (host, hostaddr, port); "" gives one empty item.
std::vector<std::string> Lista(const std::string& valori);

// Reads a connection string. A string without connect_timeout gets one of 10 seconds, so
// that an unreachable server is reported instead of waiting on the network for minutes. A
// string that names no sslmode gets sslmode=verify-full and, unless it names one,
// channel_binding=require, whatever names the host: the string, its service (the string's
// service= or PGSERVICE, read from the service files as libpq reads them) or PGHOST /
// PGHOSTADDR; the service's or PGSSLMODE's own sslmode does not weaken it. Only a connection
// through a Unix socket (a socket folder, or no host named anywhere) gets neither. A weaker
// sslmode named by the string is kept and, over TCP, named in Avertisment. A server checked
// over TCP (verify-full or verify-ca) is checked against AutoritatiSistem unless the string,
// its service or PGSSLROOTCERT names the authorities (sslrootcert). Every query
// ends within a bounded time: TCP keepalives and tcp_user_timeout, and the server's
// statement_timeout (2 minutes) and lock_timeout (10 seconds), unless the string sets them.
Sir Citeste(const std::string& conexiune);

// What the connection that was opened actually does, said to the user when it is weaker than
// a checked TLS connection: over TCP, TLS without verify-full, or no encryption at all. Empty
// on a Unix socket, when nothing is wrong, or when sir.Avertisment (from the string, said
// before connecting) already says it.
std::string AvertismentConexiune(pg_conn* legatura, const Sir& sir);

// "Registrul echipei (dbname pe host)".
std::string Loc(const std::string& descriere);

// The message for a connection that could not be opened: the server unreachable, a password
// missing or wrong, or the server's own reason (detaliu: the driver's text). It never repeats
// a password: the string's password is taken out of every text quoted from libpq, and a
// string that cannot be read has every quote of its reasons left out.
std::string MesajDeschidere(const std::string& conexiune, const std::string& descriere, const std::string& detaliu);

// The message for a statement that failed: by its SQLSTATE (a role without the right, a
// schema not prepared, a read-only server ...), or a connection lost in the middle.
std::string MesajEroare(const std::string& sqlstate, const std::string& detaliu, const std::string& descriere,
                        bool legaturaPierduta);

// The first line of a server's or libpq's text, without its "ERROR:  " or "FATAL:  ".
std::string PrimaLinie(const std::string& text);

}  // namespace ConexiuneEchipa
