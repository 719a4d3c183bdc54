/*
 * Builds the team-register fixture on a PostgreSQL server of its own, tuned once so that every
 * commit reaches the disk. Each database is given the team schema by opening it with Scop::Init.
 * Conexiune then fills one database with NrEvaluari assessments and caches its connection string
 * for the process, while RegistruNou hands out a new, empty schema on each call. The fill sends
 * sixteen real sheets through the program's send path and multiplies them with SQL on the server,
 * so every stored row has the program's own layout.
 */
#include "EchipaMare.h"

#include <cstdlib>
#include <iostream>

#include "RegistruMare.h"
#include "registru/PliereText.h"
#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/TrimitereEchipa.h"

namespace EchipaMare {

AjutorRegistru::ServerPostgres& Server() {
    // The server is heap-allocated and deleted by an atexit handler rather than held as a static
    // object; the handler is registered only after the server is built and tuned.
    static AjutorRegistru::ServerPostgres* server = [] {
        auto* s = new AjutorRegistru::ServerPostgres();
        // The test server's tuning leaves out the disk; a team's server does not.
        s->Sql("ALTER SYSTEM SET fsync = on");
        s->Sql("ALTER SYSTEM SET full_page_writes = on");
        // ALTER SYSTEM only writes the settings; pg_reload_conf makes the running server apply
        // them.
        s->Sql("SELECT pg_reload_conf()");
        std::atexit([] { delete server; });
        return s;
    }();
    return *server;
}

std::string RegistruNou() {
    // Each call creates a new database on the shared server; opening it with Scop::Init lays down
    // the schema, and a failure aborts the process.
    const std::string conexiune = Server().Conexiune(Server().BazaNoua());
    if (!RegistruEchipa::Deschide(conexiune, RegistruEchipa::Scop::Init).Registrul) std::abort();
    return conexiune;
}

namespace {

// ARRAY['a', 'b', ...] of the names (the benchmark's own constants), folded or not.
std::string Tablou(const char* const (&nume)[16], bool pliat) {
    // For example, the names give "(ARRAY['Popescu', 'Ionescu', ...])"; the outer parentheses let
    // an index such as [n % 16 + 1] follow directly.
    std::string tablou = "(ARRAY[";
    for (int i = 0; i < 16; ++i)
        tablou += std::string(i ? ", '" : "'") + (pliat ? PliereText::Pliaza(nume[i]) : nume[i]) + "'";
    return tablou + "])";
}

// Sixteen sheets sent the program's way, then copied on the server under other names and
// times in one statement per table (a hundred thousand sends would measure nothing a user
// waits for).
void Umple(const std::string& baza) {
    // The sixteen model sheets are first recorded in a local SQLite register in the scratch
    // folder, and that file is then sent to the team database.
    const std::string local = (RegistruMare::FolderLucru() / "modele-echipa.sqlite").string();
    {
        auto d = Registru::Deschide(local);
        if (!d.Registrul) std::abort();
        for (int n = 0; n < 16; ++n)
            if (!d.Registrul->InregistreazaFisaCompleta(RegistruMare::FisaCompleta(n), "grila")) std::abort();
    }
    // Exactly sixteen sheets must be sent; any other count aborts the process.
    if (TrimitereEchipa::Trimite(local, Server().Conexiune(baza)).Trimise != 16) std::abort();
    // An SQL expression for the id of row n: a fixed prefix followed by n padded with zeros to
    // twelve digits, the same scheme RegistruMare uses locally.
    const std::string id = "'00000000-0000-4000-8000-' || lpad(n::text, 12, '0')";
    const std::string nume = Tablou(RegistruMare::Nume, false), prenume = Tablou(RegistruMare::Prenume, false);
    const std::string cheieNume = Tablou(RegistruMare::Nume, true), cheiePrenume = Tablou(RegistruMare::Prenume, true);
    // PostgreSQL arrays start at 1, so i picks Nume[n % 16] and j picks Prenume[(n / 16) % 16],
    // which matches the naming rule in RegistruMare.h.
    const std::string i = "[n % 16 + 1]", j = "[(n / 16) % 16 + 1]";
    // Generated assessment n copies its answers, results and other person fields from the (n %
    // 16)th sent version, counted in evaluare order, and gets a time n minutes after a fixed
    // start. The two DELETEs then drop every row whose id lacks the generated prefix, so only the
    // NrEvaluari generated rows are left.
    Server().Sql(
        "INSERT INTO evaluari (id, grila, versiune_curenta, creata) SELECT " + id +
            ", (SELECT amprenta FROM grile LIMIT 1), 1, '2023-11-14T22:13:20.000Z' FROM generate_series(0, " +
            std::to_string(NrEvaluari - 1) +
            ") n;"
            "INSERT INTO versiuni (evaluare, versiune, curenta, stare, inceputa, modificata, nume, prenume, varsta,"
            " adresa, tip_handicap, data_evaluarii, evaluator, functie_evaluator, cheie_nume, cheie_prenume,"
            " cheie_cautare, raspunsuri, rezultate) SELECT " +
            id + ", 1, 1, 1, t.m, t.m, " + nume + i + ", " + prenume + j +
            ", v.varsta, v.adresa, v.tip_handicap, v.data_evaluarii, v.evaluator, v.functie_evaluator, " + cheieNume +
            i + ", " + cheiePrenume + j + ", " + cheieNume + i + " || ' ' || " + cheiePrenume + j +
            ", v.raspunsuri, v.rezultate FROM generate_series(0, " + std::to_string(NrEvaluari - 1) +
            ") n CROSS JOIN LATERAL (SELECT to_char(timestamp '2023-11-14 22:13:20' + n * interval '1 minute',"
            " 'YYYY-MM-DD\"T\"HH24:MI:SS.MS\"Z\"') AS m) t"
            " JOIN (SELECT row_number() OVER (ORDER BY evaluare) - 1 AS k, * FROM versiuni) v ON v.k = n % 16;"
            "DELETE FROM versiuni WHERE evaluare NOT LIKE '00000000-%';"
            "DELETE FROM evaluari WHERE id NOT LIKE '00000000-%'",
        baza);
    // As the server's autovacuum leaves a table that stopped changing.
    Server().Sql("VACUUM ANALYZE", baza);
}

}  // namespace

const std::string& Conexiune() {
    static const std::string conexiune = [] {
        // These are the same steps as RegistruNou followed by the fill, run once; later calls
        // reuse the cached string.
        const std::string baza = Server().BazaNoua();
        const std::string c = Server().Conexiune(baza);
        if (!RegistruEchipa::Deschide(c, RegistruEchipa::Scop::Init).Registrul) std::abort();
        Umple(baza);
        return c;
    }();
    return conexiune;
}

}  // namespace EchipaMare
