/*
 * Runs the checks for a team-register connection string in a fixed order and reports each one as a
 * Pas: the string, the server names, a connection taken only as far as the TLS handshake, a full
 * login, the program roles of that login and the schema version. Verifica drives the steps and
 * stops at the first one that fails. The network steps share the parsed ConexiuneEchipa::Sir, and
 * the last two query the one logged-in connection that Verifica opens. The TLS step never sends a
 * password, and when it fails it opens a second, unchecked handshake only to describe the server's
 * certificate. Names and certificate text read from the network are cut down to printable ASCII
 * before they reach a message.
 */
#include "registru/echipa/VerificareEchipa.h"

#include <libpq-fe.h>
#include <netdb.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "registru/echipa/ConexiuneEchipa.h"
#include "registru/SchemaRegistru.h"

namespace VerificareEchipa {

namespace {

using Legatura = std::unique_ptr<PGconn, void (*)(PGconn*)>;
using Raspuns = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// These are the two role names the Rol step reads back. The SQL text in Rol spells the same names
// literally, so a change has to be made in both places.
const char* const RolEvaluator = "talvenor_evaluator";
const char* const RolCoordonator = "talvenor_coordonator";

// This is the heading shown for each step. The empty return after the switch is reached only for a
// value outside the six enumerators.
std::string Titlu(Etapa etapa) {
    switch (etapa) {
        case Etapa::Sir: return "Sirul de conectare";
        case Etapa::Nume: return "Numele serverului";
        case Etapa::Tls: return "Conexiunea criptata (TLS)";
        case Etapa::Autentificare: return "Autentificarea";
        case Etapa::Rol: return "Rolul in registrul echipei";
        case Etapa::Schema: return "Schema registrului";
    }
    return {};
}

// The value libpq will use for a keyword of the options ("" when none).
std::string Valoare(const std::string& optiuni, const char* cheie) {
    // PQconninfoParse returns null when the string cannot be parsed, and the loop then runs no
    // times, so the result is empty. The array it returns ends at an entry whose keyword is null.
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> o(PQconninfoParse(optiuni.c_str(), nullptr),
                                                                     PQconninfoFree);
    for (const PQconninfoOption* i = o ? o.get() : nullptr; i && i->keyword; ++i)
        if (std::strcmp(i->keyword, cheie) == 0 && i->val) return i->val;
    return {};
}

// ---- the name

std::string Adrese(const std::string& host, const std::string& port) {
    // Lists the numeric addresses the host resolves to, comma-separated and in the resolver's
    // order. The empty string means resolution failed or no entry could be turned into text, and
    // Nume reads that as an unknown name.
    addrinfo sugestii{};
    sugestii.ai_family = AF_UNSPEC;
    sugestii.ai_socktype = SOCK_STREAM;
    addrinfo* gasite = nullptr;
    // An empty port is passed as null so that only the name is looked up. Any non-zero code counts
    // as an unknown name; a missing name and a resolver failure are not told apart.
    const int cod = ::getaddrinfo(host.c_str(), port.empty() ? nullptr : port.c_str(), &sugestii, &gasite);
    if (cod != 0) return {};
    std::vector<std::string> lista;
    for (const addrinfo* a = gasite; a; a = a->ai_next) {
        char text[NI_MAXHOST];
        if (::getnameinfo(a->ai_addr, a->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) != 0) continue;
        if (std::find(lista.begin(), lista.end(), text) == lista.end()) lista.emplace_back(text);
    }
    ::freeaddrinfo(gasite);
    std::string adrese;
    for (const std::string& a : lista) adrese += (adrese.empty() ? "" : ", ") + a;
    return adrese;
}

// An address written as numbers (IPv4 or IPv6): nothing to look up.
bool Numerica(const std::string& host) {
    // AI_NUMERICHOST makes getaddrinfo fail instead of asking the resolver, so success means the
    // text is already an address.
    addrinfo sugestii{};
    sugestii.ai_flags = AI_NUMERICHOST;
    addrinfo* gasite = nullptr;
    if (::getaddrinfo(host.c_str(), nullptr, &sugestii, &gasite) != 0) return false;
    ::freeaddrinfo(gasite);
    return true;
}

// Each host as libpq takes it: one reached through its hostaddr is not looked up, a socket
// folder needs no name; the others are looked up as libpq looks them up.
Pas Nume(const ConexiuneEchipa::Sir& sir) {
    // The step passes unless a name that needs a lookup cannot be resolved. Each host adds one
    // line to Mesaj.
    Pas p{Etapa::Nume, Titlu(Etapa::Nume), true, {}};
    if (!sir.PeRetea) {
        p.Mesaj = "Conexiune prin socketul Unix al acestui calculator: nu se cauta niciun nume.";
        return p;
    }
    const std::vector<std::string> gazde = ConexiuneEchipa::Lista(sir.Gazde);
    const std::vector<std::string> adrese = ConexiuneEchipa::Lista(sir.Adrese);
    const std::vector<std::string> porturi = ConexiuneEchipa::Lista(sir.Porturi);
    const std::size_t n = std::max(gazde.size(), adrese.size());
    for (std::size_t i = 0; i < n; ++i) {
        const std::string host = i < gazde.size() ? gazde[i] : "";
        const std::string adresa = i < adrese.size() ? adrese[i] : "";
        // A single port applies to every host. Otherwise ports pair by position, and a missing one
        // leaves the lookup without a port. Example: host=a,b port=5433 gives 5433 for both.
        const std::string port = porturi.size() == 1 ? porturi[0] : (i < porturi.size() ? porturi[i] : "");
        std::string rand;
        // The cases are tried in this order: an explicit hostaddr wins over the name, then a
        // socket path, then a numeric host. Only what remains is resolved.
        if (!adresa.empty()) {
            rand = host.empty() ? "Se foloseste adresa " + adresa + " (hostaddr)."
                                : "Numele " + host + " nu se cauta: se foloseste adresa " + adresa +
                                      " (hostaddr); certificatul serverului trebuie sa fie pentru " + host + ".";
        } else if (!ConexiuneEchipa::GazdaDeRetea(host)) {
            rand = "Socketul Unix " + (host.empty() ? std::string("implicit") : host) + ": nu se cauta niciun nume.";
        } else if (Numerica(host)) {
            rand = "Se foloseste adresa " + host + " (nu se cauta un nume).";
        } else {
            const std::string gasite = Adrese(host, port);
            // The first name that cannot be resolved ends the step as failed, and the lines
            // gathered for earlier hosts are dropped.
            if (gasite.empty()) {
                p.Reusit = false;
                p.Mesaj = "Numele " + host +
                          " nu este cunoscut de acest calculator (nici in /etc/hosts, nici de serverul de nume al "
                          "retelei). Verificati numele serverului in sirul de conectare sau legatura la retea.";
                return p;
            }
            rand = "Numele " + host + " inseamna " + gasite + ".";
        }
        // Joins the lines with newlines, one per host.
        p.Mesaj += (p.Mesaj.empty() ? "" : "\n") + rand;
    }
    return p;
}

// ---- the encrypted connection

std::string TextNume(X509_NAME* nume) {
    if (!nume) return {};
    // Only the first common-name entry is read. A name without one yields an empty string, which
    // leaves "pentru " with nothing after it in the caller's text.
    const int loc = X509_NAME_get_index_by_NID(nume, NID_commonName, -1);
    if (loc < 0) return {};
    unsigned char* text = nullptr;
    // ASN1_STRING_to_UTF8 allocates the text. It is copied into the string before OPENSSL_free
    // releases it.
    const int lungime = ASN1_STRING_to_UTF8(&text, X509_NAME_ENTRY_get_data(X509_NAME_get_entry(nume, loc)));
    if (lungime < 0) return {};
    std::string rezultat(reinterpret_cast<char*>(text), static_cast<std::size_t>(lungime));
    OPENSSL_free(text);
    // A name from the network goes into a message: only printable ASCII stays.
    for (char& c : rezultat)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) c = '?';
    return rezultat;
}

// "pentru server.birou (server.birou), emis de birou-ca": the certificate the server showed.
std::string Certificat(PGconn* c) {
    // With "OpenSSL", PQsslStruct gives null when the connection does not use TLS through that
    // library, and then there is nothing to describe.
    SSL* ssl = static_cast<SSL*>(PQsslStruct(c, "OpenSSL"));
    if (!ssl) return {};
#if OPENSSL_VERSION_NUMBER >= 0x30000000L
    // Both calls return a reference the caller owns. X509_free at the end releases it.
    X509* x = SSL_get1_peer_certificate(ssl);
#else
    X509* x = SSL_get_peer_certificate(ssl);
#endif
    if (!x) return {};
    std::string text = "certificatul serverului este pentru " + TextNume(X509_get_subject_name(x));
    std::string alternative;
    // Only the DNS entries of the subject-alternative-name extension are listed; other kinds, such
    // as IP addresses, are skipped. The decoded stack belongs to this function and is freed after
    // the loop.
    if (auto* nume = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(x, NID_subject_alt_name, nullptr, nullptr))) {
        for (int i = 0; i < sk_GENERAL_NAME_num(nume); ++i) {
            const GENERAL_NAME* n = sk_GENERAL_NAME_value(nume, i);
            if (n->type != GEN_DNS) continue;
            std::string dns(reinterpret_cast<const char*>(ASN1_STRING_get0_data(n->d.dNSName)),
                            static_cast<std::size_t>(ASN1_STRING_length(n->d.dNSName)));
            for (char& ch : dns)
                if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) >= 0x7f) ch = '?';
            alternative += (alternative.empty() ? "" : ", ") + dns;
        }
        GENERAL_NAMES_free(nume);
    }
    if (!alternative.empty()) text += " (nume: " + alternative + ")";
    text += ", emis de " + TextNume(X509_get_issuer_name(x));
    X509_free(x);
    return text;
}

// Opens a connection only as far as the encryption: the TLS handshake done and the start-up
// message sent, before the server could ask for a password, which is never sent here.
// Empty when it ended before that (PQerrorMessage says why).
Legatura PanaLaTls(const std::string& optiuni) {
    Legatura c(PQconnectStart(optiuni.c_str()), PQfinish);
    if (!c) return c;
    // The string's connect_timeout bounds the whole walk. If it is absent, zero, negative or not a
    // number, 10 seconds are used. Example: connect_timeout=3 puts limita three seconds from now.
    int secunde = std::atoi(Valoare(optiuni, "connect_timeout").c_str());
    if (secunde <= 0) secunde = 10;
    const auto limita = std::chrono::steady_clock::now() + std::chrono::seconds(secunde);
    // This is libpq's documented starting point: before the first PQconnectPoll, the socket is
    // awaited for writing.
    PostgresPollingStatusType stare = PGRES_POLLING_WRITING;
    for (;;) {
        const ConnStatusType s = PQstatus(c.get());
        // CONNECTION_BAD and a failed poll still return the handle, so the caller can read
        // PQerrorMessage.
        if (s == CONNECTION_BAD) return c;
        // Stops once the start-up message has gone out and the server's reply is awaited, or once
        // authentication is already done because no password was needed. The connection therefore
        // never gets as far as answering a password request.
        if (stare == PGRES_POLLING_OK || s == CONNECTION_AWAITING_RESPONSE || s == CONNECTION_AUTH_OK) return c;
        if (stare == PGRES_POLLING_FAILED) return c;
        const auto ramas = std::chrono::duration_cast<std::chrono::milliseconds>(limita - std::chrono::steady_clock::now());
        // When the time runs out, an empty handle is returned instead, and Tls reports it as a
        // server that does not answer.
        if (ramas.count() <= 0) return Legatura(nullptr, PQfinish);
        // Waits on the socket in the direction the last PQconnectPoll asked for. A poll that
        // returns 0 means the time limit was reached.
        pollfd f{PQsocket(c.get()), static_cast<short>(stare == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (::poll(&f, 1, static_cast<int>(ramas.count())) == 0) return Legatura(nullptr, PQfinish);
        stare = PQconnectPoll(c.get());
    }
}

Pas Tls(const std::string& conexiune, const ConexiuneEchipa::Sir& sir) {
    Pas p{Etapa::Tls, Titlu(Etapa::Tls), true, {}};
    // Over a Unix socket the step passes without trying to connect.
    if (!sir.PeRetea) {
        p.Mesaj = "Prin socketul Unix nu se foloseste TLS: legatura nu iese din acest calculator.";
        return p;
    }
    const std::string loc = ConexiuneEchipa::Loc(sir.Descriere);
    Legatura c = PanaLaTls(sir.Optiuni);
    // An empty handle means either PQconnectStart could not allocate or the time limit ran out.
    // Both are reported as an unreachable server.
    if (!c) {
        p.Reusit = false;
        p.Mesaj = loc + " nu poate fi contactat: serverul nu raspunde.";
        return p;
    }
    // The handshake or the start-up failed, for example on certificate verification. The first
    // message is built from libpq's error text.
    if (PQstatus(c.get()) == CONNECTION_BAD) {
        p.Reusit = false;
        p.Mesaj = ConexiuneEchipa::MesajDeschidere(conexiune, sir.Descriere, PQerrorMessage(c.get()));
        // What the server shows, read over a connection that checks nothing and goes no further
        // than the handshake (an sslrootcert that does not exist keeps libpq from checking).
        Legatura proba = PanaLaTls(sir.Optiuni + " sslmode='require' sslrootcert='/dev/null/nicio-autoritate'");
        // The certificate is described only if the probe got as far as TLS. Otherwise the first
        // message stands alone.
        const std::string certificat = proba && PQsslInUse(proba.get()) ? Certificat(proba.get()) : "";
        if (!certificat.empty()) {
            // Names the string's own sslrootcert file, or just the word sslrootcert when the
            // string sets none.
            p.Mesaj += "\nServerul arata: " + certificat + ". Certificatul trebuie sa fie emis de autoritatea din " +
                       (Valoare(sir.Optiuni, "sslrootcert").empty() ? std::string("sslrootcert")
                                                                    : Valoare(sir.Optiuni, "sslrootcert")) +
                       " si sa fie pentru numele serverului din sirul de conectare.";
        }
        return p;
    }
    // A connection without TLS, for example with sslmode=disable or prefer against a server that
    // does not offer it, still passes, but with a warning.
    if (!PQsslInUse(c.get())) {
        p.Mesaj = "Atentie: conexiunea nu este criptata (sslmode=" + Valoare(sir.Optiuni, "sslmode") +
                  "): evaluarile trec prin retea asa cum sunt, iar serverul nu este verificat.";
        return p;
    }
    const char* protocol = PQsslAttribute(c.get(), "protocol");
    const std::string mod = Valoare(sir.Optiuni, "sslmode");
    p.Mesaj = std::string("Conexiune criptata (") + (protocol ? protocol : "TLS") + "); " + Certificat(c.get()) + ".";
    // Only verify-full counts as a checked server. verify-ca, require and every other mode pass
    // with a warning that names the mode; an sslmode absent from the string shows as an empty
    // value.
    if (mod == "verify-full") {
        const std::string autoritati = Valoare(sir.Optiuni, "sslrootcert");
        p.Mesaj += " Certificatul si numele serverului au fost verificate" +
                   (autoritati.empty() ? std::string(".") : " fata de " + autoritati + ".");
    } else {
        p.Mesaj += " Atentie: " + ConexiuneEchipa::Loc(sir.Descriere) + " nu este verificat (sslmode=" + mod +
                   "). Folositi sslmode=verify-full.";
    }
    return p;
}

// ---- the login, the role, the schema

// A role's name as a GRANT names it: as it is when it needs no quotes.
std::string Identificator(const std::string& nume) {
    // The name stays unquoted only when it starts with a lowercase letter or underscore and the
    // rest are lowercase letters, digits or underscores. Example: ana_2 stays ana_2, Ana becomes
    // "Ana", and a"b becomes "a""b".
    const bool simplu = !nume.empty() && (std::islower(static_cast<unsigned char>(nume[0])) || nume[0] == '_') &&
                        std::all_of(nume.begin(), nume.end(), [](unsigned char c) {
                            return std::islower(c) || std::isdigit(c) || c == '_';
                        });
    if (simplu) return nume;
    std::string citat = "\"";
    for (char c : nume) citat += c == '"' ? std::string("\"\"") : std::string(1, c);
    return citat + "\"";
}

Pas Rol(PGconn* c, const ConexiuneEchipa::Sir& sir) {
    // The step starts as failed. Only the paths where the login holds at least one role set
    // Reusit.
    Pas p{Etapa::Rol, Titlu(Etapa::Rol), false, {}};
    const std::string utilizator = PQuser(c) ? PQuser(c) : "";
    // pg_has_role with MEMBER counts roles the session user holds directly or through other roles.
    // A role that does not exist gives no row.
    Raspuns r(PQexec(c, "SELECT rolname, pg_has_role(session_user, oid, 'MEMBER') FROM pg_catalog.pg_roles "
                        "WHERE rolname IN ('talvenor_evaluator', 'talvenor_coordonator')"),
              PQclear);
    // A failed query passes its SQLSTATE, and whether the connection has dropped, to
    // ConexiuneEchipa::MesajEroare for the wording.
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        const char* stare = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        p.Mesaj = ConexiuneEchipa::MesajEroare(stare ? stare : "", PQresultErrorMessage(r.get()), sir.Descriere,
                                               PQstatus(c) != CONNECTION_OK);
        return p;
    }
    std::map<std::string, bool> roluri;
    // libpq returns booleans as the text "t" or "f".
    for (int i = 0; i < PQntuples(r.get()); ++i)
        roluri[PQgetvalue(r.get(), i, 0)] = std::strcmp(PQgetvalue(r.get(), i, 1), "t") == 0;
    // No row at all means neither role exists on the server.
    if (roluri.empty()) {
        p.Mesaj = "Rolurile programului (talvenor_evaluator, talvenor_coordonator) nu exista pe server: " +
                  ConexiuneEchipa::Loc(sir.Descriere) +
                  " nu este pregatit. Administratorul lui trebuie sa ruleze \"grila registru init\".";
        return p;
    }
    // operator[] reads a missing role as false, so when only one of the two roles exists, the
    // login is judged on that one alone.
    const bool evaluator = roluri[RolEvaluator], coordonator = roluri[RolCoordonator];
    // The user name is quoted as needed so the GRANT lines can be pasted as they are.
    const std::string cine = Identificator(utilizator);
    if (!evaluator && !coordonator) {
        p.Mesaj = "Utilizatorul " + utilizator +
                  " nu are niciun rol al programului: nu poate trimite si nu poate citi evaluari. Administratorul "
                  "registrului ruleaza, pentru un evaluator:\n  GRANT talvenor_evaluator TO " + cine +
                  ";\nsau, pentru coordonator:\n  GRANT talvenor_coordonator TO " + cine + ";";
        return p;
    }
    p.Reusit = true;
    if (evaluator && coordonator) {
        p.Mesaj = "Utilizatorul " + utilizator +
                  " are rolurile talvenor_evaluator (trimite evaluari) si talvenor_coordonator (citeste evaluarile "
                  "echipei).";
    } else if (evaluator) {
        p.Mesaj = "Utilizatorul " + utilizator +
                  " are rolul talvenor_evaluator: trimite evaluari si le citeste pe ale sale. Nu are rolul "
                  "talvenor_coordonator; daca trebuie sa citeasca evaluarile echipei, administratorul ruleaza:\n"
                  "  GRANT talvenor_coordonator TO " + cine + ";";
    } else {
        p.Mesaj = "Utilizatorul " + utilizator +
                  " are rolul talvenor_coordonator: citeste evaluarile echipei. Nu are rolul talvenor_evaluator; "
                  "daca trebuie sa trimita evaluari, administratorul ruleaza:\n  GRANT talvenor_evaluator TO " +
                  cine + ";";
    }
    return p;
}

Pas Schema(PGconn* c, const ConexiuneEchipa::Sir& sir) {
    Pas p{Etapa::Schema, Titlu(Etapa::Schema), false, {}};
    const std::string loc = ConexiuneEchipa::Loc(sir.Descriere);
    // max over an empty table is NULL, and the check below treats that like a missing table.
    Raspuns r(PQexec(c, "SELECT max(versiune) FROM public.schema_registru"), PQclear);
    // One branch covers all failures. A query error has a SQLSTATE (for example a missing table or
    // no right to read it) and gets MesajEroare's wording. A result without a usable value has no
    // SQLSTATE and gets the fixed not-prepared message.
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK || PQntuples(r.get()) != 1 || PQgetisnull(r.get(), 0, 0)) {
        const char* stare = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
        p.Mesaj = stare ? ConexiuneEchipa::MesajEroare(stare, PQresultErrorMessage(r.get()), sir.Descriere,
                                                       PQstatus(c) != CONNECTION_OK)
                        : loc + " nu este pregatit: administratorul lui trebuie sa ruleze \"grila registru init\".";
        return p;
    }
    // Example: a register at 3 with the program at 4 gives the older-schema message, and 5 against
    // 4 asks for the newer program. Only an exact match passes.
    const int versiune = std::atoi(PQgetvalue(r.get(), 0, 0));
    const int programului = SchemaRegistru::VersiuneCurenta();
    if (versiune < programului) {
        p.Mesaj = loc + " are schema " + std::to_string(versiune) + ", mai veche decat a acestui program (" +
                  std::to_string(programului) + "): administratorul lui trebuie sa ruleze \"grila registru init\" "
                  "cu programul nou.";
    } else if (versiune > programului) {
        p.Mesaj = loc + " are schema " + std::to_string(versiune) + ", a unei versiuni mai noi a programului (" +
                  "aceasta lucreaza cu schema " + std::to_string(programului) + "): instalati programul nou.";
    } else {
        p.Reusit = true;
        p.Mesaj = loc + " este pregatit (schema " + std::to_string(versiune) + ").";
    }
    return p;
}

}  // namespace

Rezultat Verifica(const std::string& conexiune, const std::function<void(const Pas&)>& dupaFiecare) {
    Rezultat rezultat;
    // Records a step; false when the check stops there.
    const auto adauga = [&](Pas pas) {
        rezultat.Pasi.push_back(std::move(pas));
        if (dupaFiecare) dupaFiecare(rezultat.Pasi.back());
        return rezultat.Pasi.back().Reusit;
    };
    const ConexiuneEchipa::Sir sir = ConexiuneEchipa::Citeste(conexiune);
    // The string step passes when Citeste reports no error. Its message is then the place the
    // string points to, plus any warning.
    Pas pasSir{Etapa::Sir, Titlu(Etapa::Sir), sir.Eroare.empty(), sir.Eroare};
    if (pasSir.Reusit) {
        pasSir.Mesaj = ConexiuneEchipa::Loc(sir.Descriere) + ".";
        if (!sir.Avertisment.empty()) pasSir.Mesaj += " Atentie: " + sir.Avertisment;
    }
    // || short-circuits, so a failed step is the last one added and the later steps never run.
    if (!adauga(pasSir) || !adauga(Nume(sir)) || !adauga(Tls(conexiune, sir))) return rezultat;

    // The login uses a normal blocking connect, which is the only place here where libpq may send
    // a password. Its TLS settings are the string's own, already described by the Tls step.
    Legatura c(PQconnectdb(sir.Optiuni.c_str()), PQfinish);
    Pas autentificare{Etapa::Autentificare, Titlu(Etapa::Autentificare), false, {}};
    // A null handle from PQconnectdb means libpq could not allocate one.
    if (!c || PQstatus(c.get()) != CONNECTION_OK) {
        autentificare.Mesaj = ConexiuneEchipa::MesajDeschidere(conexiune, sir.Descriere,
                                                               c ? PQerrorMessage(c.get()) : "memorie insuficienta");
        adauga(autentificare);
        return rezultat;
    }
    autentificare.Reusit = true;
    autentificare.Mesaj = std::string("Conectat ca ") + (PQuser(c.get()) ? PQuser(c.get()) : "") + ".";
    const std::string avertisment = ConexiuneEchipa::AvertismentConexiune(c.get(), sir);
    if (!avertisment.empty()) autentificare.Mesaj += " Atentie: " + avertisment;
    // Rol and Schema share this logged-in connection, which Legatura closes when Verifica returns.
    if (!adauga(autentificare) || !adauga(Rol(c.get(), sir)) || !adauga(Schema(c.get(), sir))) return rezultat;
    // Set only after all six steps have passed.
    rezultat.Reusita = true;
    return rezultat;
}

}  // namespace VerificareEchipa
