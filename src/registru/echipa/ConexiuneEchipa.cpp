#include "registru/echipa/ConexiuneEchipa.h"

#include <libpq-fe.h>

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

namespace ConexiuneEchipa {

std::string PrimaLinie(const std::string& text) {
    std::string linie = text.substr(0, text.find('\n'));
    for (const char* prefix : {"FATAL:  ", "ERROR:  "})
        if (linie.rfind(prefix, 0) == 0) linie = linie.substr(8);
    return linie;
}

const char* const AutoritatiSistem = "/etc/ssl/certs/ca-certificates.crt";

namespace {

// A value as libpq's key=value syntax reads it: in single quotes, with \ and ' escaped.
std::string Citat(const char* valoare) {
    std::string citat = "'";
    for (const char* c = valoare; *c; ++c) {
        if (*c == '\\' || *c == '\'') citat += '\\';
        citat += *c;
    }
    return citat + "'";
}

// libpq's reasons for a string it cannot read quote the text it stopped at, up to the whole
// address with the password in it: a quote is kept only when it is a single sign ("]", "="),
// anything longer becomes "...".
std::string FaraCitate(const std::string& text) {
    std::string curat;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t deschis = text.find('"', i);
        if (deschis == std::string::npos) {
            curat += text.substr(i);
            break;
        }
        curat += text.substr(i, deschis - i);
        const std::size_t inchis = text.find('"', deschis + 1);
        if (inchis == std::string::npos) {
            curat += "\"...\"";
            break;
        }
        const std::string citat = text.substr(deschis + 1, inchis - deschis - 1);
        const bool semn = citat.size() == 1 && !std::isalnum(static_cast<unsigned char>(citat[0]));
        curat += semn ? "\"" + citat + "\"" : "\"...\"";
        i = inchis + 1;
    }
    return curat;
}

// A driver's text with every password the string holds taken out; when the string cannot be
// read, its quotes are (see FaraCitate).
std::string FaraParola(std::string text, const std::string& conexiune) {
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> optiuni(
        PQconninfoParse(conexiune.c_str(), nullptr), PQconninfoFree);
    if (!optiuni) return FaraCitate(text);
    for (const PQconninfoOption* o = optiuni.get(); o->keyword; ++o) {
        const std::string cheie = o->keyword;
        if (!o->val || !*o->val || (cheie != "password" && cheie != "sslpassword")) continue;
        for (std::size_t loc; (loc = text.find(o->val)) != std::string::npos;)
            text.replace(loc, std::strlen(o->val), "***");
    }
    return text;
}

struct Parametri {
    std::string dbname, host, hostaddr, port, user, service, sslmode, channelBinding, options, sslrootcert;
    bool areParola = false, areTimeout = false;
    std::vector<std::string> date;  // the keywords the string gives
};

std::string Mediu(const char* nume) {
    const char* valoare = std::getenv(nume);
    return valoare ? valoare : "";
}

using Valori = std::map<std::string, std::string>;

// The keywords of one service in one service file, as libpq reads them: "[nume]" opens a
// group, "cheie=valoare" lines follow (the first of a keyword counts), '#' starts a comment.
// nullopt when the file cannot be read or has no such group.
std::optional<Valori> GrupulDin(const std::string& fisier, const std::string& serviciu) {
    std::ifstream in(fisier);
    if (!in) return std::nullopt;
    std::optional<Valori> grup;
    std::string linie;
    while (std::getline(in, linie)) {
        const auto spatiu = [](unsigned char c) { return std::isspace(c) != 0; };
        while (!linie.empty() && spatiu(linie.back())) linie.pop_back();
        const auto inceput = std::find_if_not(linie.begin(), linie.end(), spatiu);
        linie.erase(linie.begin(), inceput);
        if (linie.empty() || linie[0] == '#') continue;
        if (linie[0] == '[') {
            if (grup) return grup;
            if (linie == "[" + serviciu + "]") grup.emplace();
            continue;
        }
        const std::size_t egal = linie.find('=');
        if (grup && egal != std::string::npos) grup->emplace(linie.substr(0, egal), linie.substr(egal + 1));
    }
    return grup;
}

// The service's keywords from the files libpq reads, in its order: PGSERVICEFILE or
// ~/.pg_service.conf, then pg_service.conf in PGSYSCONFDIR or the system's folder. nullopt
// when no file defines the service.
std::optional<Valori> Serviciu(const std::string& nume) {
    std::vector<std::string> fisiere;
    if (const std::string fisier = Mediu("PGSERVICEFILE"); !fisier.empty()) {
        fisiere.push_back(fisier);
    } else {
        // libpq takes the home folder from HOME in newer versions and from the password
        // database in older ones: both are read.
        if (const std::string acasa = Mediu("HOME"); !acasa.empty()) fisiere.push_back(acasa + "/.pg_service.conf");
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
            fisiere.push_back(std::string(pw->pw_dir) + "/.pg_service.conf");
    }
    if (const std::string folder = Mediu("PGSYSCONFDIR"); !folder.empty()) {
        fisiere.push_back(folder + "/pg_service.conf");
    } else {
        // Where the distributions build libpq to look (Debian's first).
        for (const char* folderSistem : {"/etc/postgresql-common", "/etc/sysconfig/pgsql", "/etc", "/usr/local/pgsql/etc"})
            fisiere.push_back(std::string(folderSistem) + "/pg_service.conf");
    }
    for (const std::string& fisier : fisiere)
        if (auto grup = GrupulDin(fisier, nume)) return grup;
    return std::nullopt;
}

}  // namespace

std::vector<std::string> Lista(const std::string& valori) {
    std::vector<std::string> lista;
    std::size_t inceput = 0;
    while (inceput <= valori.size()) {
        const std::size_t sfarsit = std::min(valori.find(',', inceput), valori.size());
        lista.push_back(valori.substr(inceput, sfarsit - inceput));
        inceput = sfarsit + 1;
    }
    return lista;
}

bool GazdaDeRetea(const std::string& host) { return !host.empty() && host[0] != '/' && host[0] != '@'; }

namespace {

// What the connection will use when the string does not say it: each keyword is taken, as
// libpq takes it, from the string, else from the service (named in the string or by
// PGSERVICE), else from its environment variable.
struct Efective {
    std::string host, hostaddr, port, dbname, user, serviciu, sslrootcert;
    bool serviciuNecunoscut = false;
};

Efective Completeaza(const Parametri& p) {
    Efective e{p.host,   p.hostaddr, p.port, p.dbname, p.user, p.service.empty() ? Mediu("PGSERVICE") : p.service,
               p.sslrootcert};
    Valori serviciu;
    if (!e.serviciu.empty()) {
        auto gasit = Serviciu(e.serviciu);
        e.serviciuNecunoscut = !gasit;
        if (gasit) serviciu = std::move(*gasit);
    }
    const std::tuple<std::string*, const char*, const char*> chei[] = {{&e.host, "host", "PGHOST"},
                                                                       {&e.hostaddr, "hostaddr", "PGHOSTADDR"},
                                                                       {&e.port, "port", "PGPORT"},
                                                                       {&e.dbname, "dbname", "PGDATABASE"},
                                                                       {&e.user, "user", "PGUSER"},
                                                                       {&e.sslrootcert, "sslrootcert", "PGSSLROOTCERT"}};
    for (const auto& [valoare, cheie, variabila] : chei) {
        if (!valoare->empty()) continue;
        if (const auto it = serviciu.find(cheie); it != serviciu.end()) *valoare = it->second;
        if (valoare->empty()) *valoare = Mediu(variabila);
    }
    return e;
}

// Whether the connection goes over TCP: an address, or a host that is not a socket folder,
// wherever it is named. A service that cannot be found counts as TCP: libpq refuses it
// anyway, and the check asked for is then the safe mistake.
bool PeRetea(const Efective& e) {
    if (e.serviciuNecunoscut) return true;
    for (const std::string& adresa : Lista(e.hostaddr))
        if (!adresa.empty()) return true;
    for (const std::string& host : Lista(e.host))
        if (GazdaDeRetea(host)) return true;
    return false;
}

// What the user's messages name the server by: its first host reached over TCP, or its address.
std::string PrimaDeRetea(const Efective& e) {
    for (const std::string& host : Lista(e.host))
        if (GazdaDeRetea(host)) return host;
    for (const std::string& adresa : Lista(e.hostaddr))
        if (!adresa.empty()) return adresa;
    return {};
}

void Adauga(std::string& optiuni, const std::string& cheie, const char* valoare) {
    optiuni += (optiuni.empty() ? "" : " ") + cheie + "=" + Citat(valoare);
}

std::string Neverificat(const std::string& descriere, const std::string& mod) {
    return Loc(descriere) + " nu este verificat (sslmode=" + mod +
           "): programul nu stie daca vorbeste cu serverul echipei. Folositi sslmode=verify-full.";
}

// Over TCP the server is checked unless the string itself asks otherwise: its certificate
// against the system's roots (or sslrootcert) and its name, so that a server that is not the
// one meant, or one without TLS, never gets to ask for the password; with SCRAM the
// password's proof is bound to that TLS channel. Only the string counts: an sslmode of the
// service file or of PGSSLMODE is overridden, since the connection string is the one place
// the office sets the register's connection. A Unix socket gets neither (no TLS there, and
// channel binding needs it).
void CereVerificarea(const Parametri& p, const Efective& e, bool peRetea, Sir& sir) {
    if (!peRetea) return;
    // The authorities: the system's, unless the office names its own; libpq alone would look
    // in ~/.postgresql/root.crt, which the office's computers do not have.
    if ((p.sslmode.empty() || p.sslmode == "verify-full" || p.sslmode == "verify-ca") && e.sslrootcert.empty())
        Adauga(sir.Optiuni, "sslrootcert", AutoritatiSistem);
    if (p.sslmode.empty()) {
        Adauga(sir.Optiuni, "sslmode", "verify-full");
    } else if (p.sslmode != "verify-full") {
        sir.Avertisment = Neverificat(sir.Descriere, p.sslmode);
    }
    if (p.channelBinding.empty() && (p.sslmode.empty() || p.sslmode == "verify-full"))
        Adauga(sir.Optiuni, "channel_binding", "require");
}

// A server that stops answering in the middle (a network gone) ends a query within a bounded
// time, not only the connection: TCP keepalives find a silent peer, tcp_user_timeout a peer
// that stops acknowledging what is sent, and the server itself stops a statement that runs too
// long or waits too long for a lock. What the string sets itself is kept.
void LimiteazaAsteptarea(const Parametri& p, Sir& sir) {
    const auto dat = [&p](const char* cheie) { return std::find(p.date.begin(), p.date.end(), cheie) != p.date.end(); };
    const std::pair<const char*, const char*> implicite[] = {{"keepalives", "1"},
                                                             {"keepalives_idle", "15"},
                                                             {"keepalives_interval", "5"},
                                                             {"keepalives_count", "3"},
                                                             {"tcp_user_timeout", "30000"}};
    for (const auto& [cheie, valoare] : implicite)
        if (!dat(cheie)) Adauga(sir.Optiuni, cheie, valoare);
    std::string optiuni = p.options;
    for (const auto& [setare, valoare] : {std::pair{"statement_timeout", "120s"}, std::pair{"lock_timeout", "10s"}})
        if (optiuni.find(setare) == std::string::npos)
            optiuni += std::string(optiuni.empty() ? "" : " ") + "-c " + setare + "=" + valoare;
    Adauga(sir.Optiuni, "options", optiuni.c_str());
}

}  // namespace

Sir Citeste(const std::string& conexiune) {
    Sir sir;
    char* eroare = nullptr;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> optiuni(PQconninfoParse(conexiune.c_str(), &eroare),
                                                                           PQconninfoFree);
    if (!optiuni) {
        sir.Eroare = "Sirul de conectare la registrul echipei nu este corect: " +
                     FaraCitate(PrimaLinie(eroare ? eroare : "memorie insuficienta"));
        PQfreemem(eroare);
        return sir;
    }
    Parametri p;
    for (const PQconninfoOption* o = optiuni.get(); o->keyword; ++o) {
        if (!o->val || !*o->val) continue;
        const std::string cheie = o->keyword;
        if (cheie == "password") p.areParola = true;
        if (cheie == "connect_timeout") p.areTimeout = true;
        if (cheie == "dbname") p.dbname = o->val;
        if (cheie == "host") p.host = o->val;
        if (cheie == "hostaddr") p.hostaddr = o->val;
        if (cheie == "service") p.service = o->val;
        if (cheie == "sslmode") p.sslmode = o->val;
        if (cheie == "channel_binding") p.channelBinding = o->val;
        if (cheie == "port") p.port = o->val;
        if (cheie == "user") p.user = o->val;
        if (cheie == "sslrootcert") p.sslrootcert = o->val;
        p.date.push_back(cheie);
        // Qt's driver turns every ';' of its options into a space.
        if (std::string(o->val).find(';') != std::string::npos) {
            sir.Eroare = "Sirul de conectare la registrul echipei nu poate contine ';' (in " + cheie + ").";
            return sir;
        }
        if (cheie == "options") {
            p.options = o->val;
            continue;
        }
        if (cheie != "password") sir.Optiuni += (sir.Optiuni.empty() ? "" : " ") + cheie + "=" + Citat(o->val);
    }
    if (p.areParola) {
        sir.Eroare =
            "Sirul de conectare la registrul echipei contine o parola; programul nu pastreaza parole. "
            "Scoateti-o din sir si puneti-o in ~/.pgpass (mod 0600) sau in variabila PGPASSWORD.";
        return sir;
    }
    if (!p.areTimeout) Adauga(sir.Optiuni, "connect_timeout", "10");
    LimiteazaAsteptarea(p, sir);
    const Efective e = Completeaza(p);
    const bool peRetea = PeRetea(e);
    const std::string baza = e.dbname.empty() ? (e.user.empty() ? "registru" : e.user) : e.dbname;
    std::string gazda = peRetea ? PrimaDeRetea(e) : "acest calculator";
    if (gazda.empty()) gazda = "serviciul " + e.serviciu;
    if (peRetea && !e.port.empty()) gazda += ":" + Lista(e.port).front();
    sir.Descriere = baza + " pe " + gazda;
    CereVerificarea(p, e, peRetea, sir);
    sir.Gazde = e.host;
    sir.Adrese = e.hostaddr;
    sir.Porturi = e.port;
    sir.PeRetea = peRetea;
    return sir;
}

std::string Loc(const std::string& descriere) { return "Registrul echipei (" + descriere + ")"; }

std::string AvertismentConexiune(pg_conn* legatura, const Sir& sir) {
    if (!legatura || PQstatus(legatura) != CONNECTION_OK) return {};
    // The address libpq connected to: empty on a Unix socket, where there is no TLS to ask for.
    const char* adresa = PQhostaddr(legatura);
    const char* host = PQhost(legatura);
    if ((!adresa || !*adresa) && !(host && GazdaDeRetea(host))) return {};
    std::string mod;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> optiuni(PQconninfo(legatura), PQconninfoFree);
    for (const PQconninfoOption* o = optiuni ? optiuni.get() : nullptr; o && o->keyword; ++o)
        if (std::strcmp(o->keyword, "sslmode") == 0 && o->val) mod = o->val;
    std::string avertisment;
    if (PQsslInUse(legatura)) {
        if (mod != "verify-full") avertisment = Neverificat(sir.Descriere, mod);
    } else if (!PQgssEncInUse(legatura)) {
        // Kerberos' own encryption checks the server as well; nothing else may go unencrypted.
        avertisment = Loc(sir.Descriere) + " este folosit printr-o conexiune necriptata (sslmode=" + mod +
                      "): evaluarile trec prin retea asa cum sunt, iar serverul nu este verificat. Folositi "
                      "sslmode=verify-full.";
    }
    return avertisment == sir.Avertisment ? std::string() : avertisment;
}

namespace {

bool Contine(const std::string& text, const char* parte) { return text.find(parte) != std::string::npos; }

// A server that offers no TLS, or that could not be checked: said before anything else (the
// connection stopped there, before a password could be sent).
std::string MotivTls(const std::string& loc, const std::string& detaliu) {
    if (Contine(detaliu, "does not support SSL") || Contine(detaliu, "SSL is not enabled") ||
        Contine(detaliu, "server does not support"))
        return loc + " nu ofera o conexiune criptata (TLS): programul nu ii trimite parola.";
    if (Contine(detaliu, "certificate") || Contine(detaliu, "does not match host name") ||
        Contine(detaliu, "SSL error") || Contine(detaliu, "channel binding"))
        return loc + " nu a putut fi verificat (" + PrimaLinie(detaliu) +
               "): programul nu ii trimite parola. Verificati sslrootcert si numele serverului.";
    return {};
}

// What the server said of a connection refused, when it is not about the password.
std::string MotivRefuz(const std::string& loc, const std::string& detaliu, const std::string& utilizator) {
    if (Contine(detaliu, "is not permitted to log in") || Contine(detaliu, "permission denied for database"))
        return "Utilizatorul " + utilizator + " nu are dreptul sa se conecteze la " + loc +
               ". Cereti-l administratorului registrului.";
    if (Contine(detaliu, "no pg_hba.conf entry") || Contine(detaliu, "pg_hba.conf rejects"))
        return loc + " nu primeste conexiuni ale utilizatorului " + utilizator +
               " de la acest calculator. Cereti-i administratorului registrului sa le permita.";
    return MotivTls(loc, detaliu);
}

}  // namespace

std::string MesajDeschidere(const std::string& conexiune, const std::string& descriere,
                            const std::string& detaliuDriver) {
    const std::string loc = Loc(descriere);
    const std::string detaliu = FaraParola(detaliuDriver, conexiune);
    // A server that did not answer in time is not asked again (each try waits as long).
    if (detaliu.find("timeout expired") != std::string::npos)
        return loc + " nu poate fi contactat: serverul nu raspunde.";
    if (detaliu.find("could not translate host name") != std::string::npos)
        return loc + " nu poate fi contactat: numele serverului nu este cunoscut de acest calculator. Verificati "
                     "numele din sirul de conectare.";
    const std::string tls = MotivTls(loc, detaliu);
    if (!tls.empty()) return tls;
    switch (PQping(conexiune.c_str())) {
        case PQPING_NO_RESPONSE: return loc + " nu poate fi contactat: serverul nu raspunde.";
        case PQPING_REJECT: return loc + " nu primeste conexiuni acum (serverul porneste sau se opreste).";
        default: break;
    }
    std::unique_ptr<PGconn, void (*)(PGconn*)> c(PQconnectdb(conexiune.c_str()), PQfinish);
    if (!c || PQstatus(c.get()) == CONNECTION_OK) return loc + " nu poate fi folosit: " + PrimaLinie(detaliu);
    const std::string utilizator = PQuser(c.get()) ? PQuser(c.get()) : "";
    const std::string eroare = FaraParola(PQerrorMessage(c.get()), conexiune);
    const std::string motiv = MotivRefuz(loc, eroare, utilizator);
    if (!motiv.empty()) return motiv;
    if (PQconnectionNeedsPassword(c.get()))
        return loc + " cere o parola pentru utilizatorul " + utilizator +
               ". Programul nu pastreaza parole: puneti-o in ~/.pgpass (mod 0600) sau in variabila PGPASSWORD.";
    if (PQconnectionUsedPassword(c.get()) && Contine(eroare, "password authentication failed"))
        return "Parola utilizatorului " + utilizator + " pentru " + loc +
               " nu este corecta. Corectati-o in ~/.pgpass sau in variabila PGPASSWORD.";
    return loc + " nu poate fi folosit: " + PrimaLinie(eroare);
}

std::string MesajEroare(const std::string& sqlstate, const std::string& detaliu, const std::string& descriere,
                        bool legaturaPierduta) {
    const std::string loc = Loc(descriere);
    const std::string clasa = sqlstate.substr(0, 2);
    if (legaturaPierduta || clasa == "08" || sqlstate == "57P01" || sqlstate == "57P02" || sqlstate == "57P03")
        return "Legatura cu " + loc +
               " s-a intrerupt. Ce nu a fost trimis ramane pe acest calculator si va fi trimis data viitoare.";
    if (sqlstate == "42501")
        return "Utilizatorul nu are dreptul necesar in " + loc + " (" + PrimaLinie(detaliu) +
               "). Evaluatorii au nevoie de dreptul de a citi si adauga evaluari; cereti-l administratorului"
               " registrului.";
    if (sqlstate == "42P01" || sqlstate == "3F000")
        return loc + " nu este pregatit: administratorul lui trebuie sa ruleze \"grila registru init\".";
    if (sqlstate == "25006") return loc + " se poate doar citi.";
    if (sqlstate == "53100") return "Discul serverului este plin: " + loc + " nu mai poate fi scris.";
    if (sqlstate == "40001" || sqlstate == "40P01") return loc + " este ocupat; operatia va fi incercata din nou.";
    if (sqlstate == "55P03")
        return loc + " este ocupat: alta operatie tine datele blocate de prea mult timp. Incercati din nou mai tarziu.";
    if (sqlstate == "57014")
        return loc + " nu a raspuns in timpul ingaduit; operatia a fost oprita. Incercati din nou mai tarziu.";
    return loc + " nu poate fi folosit: " + PrimaLinie(detaliu);
}

}  // namespace ConexiuneEchipa
