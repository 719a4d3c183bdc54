#include "registru/ConexiuneEchipa.h"

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

namespace ConexiuneEchipa {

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

std::string PrimaLinie(const std::string& text) {
    std::string linie = text.substr(0, text.find('\n'));
    for (const char* prefix : {"FATAL:  ", "ERROR:  "})
        if (linie.rfind(prefix, 0) == 0) linie = linie.substr(8);
    return linie;
}

struct Parametri {
    std::string dbname, host, port, user, sslmode, channelBinding, options;
    bool areParola = false, areTimeout = false, hostaddr = false;
    std::vector<std::string> date;  // the keywords the string gives
};

std::string Mediu(const char* nume) {
    const char* valoare = std::getenv(nume);
    return valoare ? valoare : "";
}

// Whether the connection goes over TCP: a host that is not a socket folder, or an address.
bool PeRetea(const Parametri& p) {
    if (p.hostaddr) return true;
    const std::string host = p.host.empty() ? Mediu("PGHOST") : p.host;
    if (!Mediu("PGHOSTADDR").empty() && p.host.empty()) return true;
    std::size_t inceput = 0;
    while (inceput <= host.size() && !host.empty()) {
        const std::size_t sfarsit = std::min(host.find(',', inceput), host.size());
        const std::string una = host.substr(inceput, sfarsit - inceput);
        if (!una.empty() && una[0] != '/' && una[0] != '@') return true;
        inceput = sfarsit + 1;
    }
    return false;
}

void Adauga(std::string& optiuni, const std::string& cheie, const char* valoare) {
    optiuni += (optiuni.empty() ? "" : " ") + cheie + "=" + Citat(valoare);
}

// Over TCP the server is checked unless the string asks otherwise: its certificate against
// the system's roots (or sslrootcert) and its name, so that a server that is not the one
// meant, or one without TLS, never gets to ask for the password; with SCRAM the password's
// proof is bound to that TLS channel.
void CereVerificarea(const Parametri& p, Sir& sir) {
    if (!PeRetea(p)) return;
    const std::string mod = p.sslmode.empty() ? Mediu("PGSSLMODE") : p.sslmode;
    if (mod.empty()) {
        Adauga(sir.Optiuni, "sslmode", "verify-full");
    } else if (mod != "verify-full") {
        sir.Avertisment = Loc(sir.Descriere) + " nu este verificat (sslmode=" + mod +
                          "): programul nu stie daca vorbeste cu serverul echipei. Folositi sslmode=verify-full.";
    }
    if (p.channelBinding.empty() && Mediu("PGCHANNELBINDING").empty() && (mod.empty() || mod == "verify-full"))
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
                     PrimaLinie(eroare ? eroare : "memorie insuficienta");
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
        if (cheie == "host" || (cheie == "hostaddr" && p.host.empty())) p.host = o->val;
        if (cheie == "hostaddr") p.hostaddr = true;
        if (cheie == "sslmode") p.sslmode = o->val;
        if (cheie == "channel_binding") p.channelBinding = o->val;
        if (cheie == "port") p.port = o->val;
        if (cheie == "user") p.user = o->val;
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
    const std::string baza = p.dbname.empty() ? (p.user.empty() ? "registru" : p.user) : p.dbname;
    std::string gazda = p.host.empty() || p.host[0] == '/' ? "acest calculator" : p.host;
    if (!p.port.empty() && !p.host.empty() && p.host[0] != '/') gazda += ":" + p.port;
    sir.Descriere = baza + " pe " + gazda;
    CereVerificarea(p, sir);
    return sir;
}

std::string Loc(const std::string& descriere) { return "Registrul echipei (" + descriere + ")"; }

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

std::string MesajDeschidere(const std::string& conexiune, const std::string& descriere, const std::string& detaliu) {
    const std::string loc = Loc(descriere);
    // A server that did not answer in time is not asked again (each try waits as long).
    if (detaliu.find("timeout expired") != std::string::npos)
        return loc + " nu poate fi contactat: serverul nu raspunde.";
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
    const std::string eroare = PQerrorMessage(c.get());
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
