/*
 * Keeps a computer register's append-only journal in SQLite. Pregateste adds, once, the triggers
 * that abort any UPDATE or DELETE on jurnal, the corrections table and a random register id.
 * Adauga numbers each row after the last one of that id, links it to that row's hash, and signs it
 * when a key is given. The readers return the rows, a version's latest signed row and a version's
 * content fingerprint, and Autor picks who acts from the team connection text or the system user.
 */
#include "registru/local/JurnalLocal.h"

#include <QSqlQuery>
#include <QUuid>

#include <libpq-fe.h>
#include <pwd.h>
#include <unistd.h>

#include <memory>

#include "registru/AmprentaSha256.h"
#include "registru/ColoaneVersiune.h"
#include "registru/SqlRegistru.h"
#include "registru/local/CheieEvaluator.h"

using namespace SqlRegistru;

namespace JurnalLocal {

namespace {

// Whether everything Pregateste makes is there: read first, so that an opening that finds it
// takes no write lock (another copy of the program may be writing).
bool Pregatit(const QSqlDatabase& db) {
    // Three schema objects plus the id row: a count of 4 means everything is in place and no write
    // is needed.
    QSqlQuery q = Executa(db,
                          "SELECT (SELECT COUNT(*) FROM sqlite_master WHERE name IN"
                          " ('jurnal_fara_schimbari', 'jurnal_fara_stergeri', 'corecturi'))"
                          " + (SELECT COUNT(*) FROM proprietati WHERE cheie = 'registru')");
    return q.next() && q.value(0).toInt() == 4;
}

}  // namespace

void Pregateste(const QSqlDatabase& db) {
    if (Pregatit(db)) return;
    // BEGIN IMMEDIATE takes the write lock at once. Every statement below is IF NOT EXISTS or
    // guarded by NOT EXISTS, so when another copy got in first nothing is redone and its id
    // stands.
    Tranzactie t(db, "BEGIN IMMEDIATE");
    // SQLite's own syntax: the team register keeps its rows by its roles' rights instead.
    ExecutaDirect(db,
                  "CREATE TRIGGER IF NOT EXISTS jurnal_fara_schimbari BEFORE UPDATE ON jurnal BEGIN"
                  " SELECT RAISE(ABORT, 'Jurnalul registrului nu se poate schimba: randurile lui raman cum au fost"
                  " scrise.'); END");
    ExecutaDirect(db,
                  "CREATE TRIGGER IF NOT EXISTS jurnal_fara_stergeri BEFORE DELETE ON jurnal BEGIN"
                  " SELECT RAISE(ABORT, 'Din jurnalul registrului nu se poate sterge nimic.'); END");
    ExecutaDirect(db,
                  "CREATE TABLE IF NOT EXISTS corecturi (evaluare TEXT NOT NULL, versiune INTEGER NOT NULL,"
                  " motiv TEXT NOT NULL, PRIMARY KEY (evaluare, versiune))");
    // The id is a random UUID without braces, inserted only when no registru row exists yet.
    Executa(db,
            "INSERT INTO proprietati (cheie, valoare) SELECT 'registru', ?"
            " WHERE NOT EXISTS (SELECT 1 FROM proprietati WHERE cheie = 'registru')",
            {Q(QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString())});
    t.Confirma();
}

std::string IdRegistru(const QSqlDatabase& db) {
    QSqlQuery q = Executa(db, "SELECT valoare FROM proprietati WHERE cheie = 'registru'");
    // Reached when Pregateste has not run on this file.
    if (!q.next()) throw EroareRegistru{"Registrul nu are inca un identificator pentru jurnalul lui."};
    return S(q.value(0));
}

RandJurnal Adauga(const QSqlDatabase& db, RandJurnal rand, const CheieDeblocata* cheie) {
    rand.Registru = IdRegistru(db);
    QSqlQuery q =
        Executa(db, "SELECT nr, hash FROM jurnal WHERE registru = ? ORDER BY nr DESC LIMIT 1", {Q(rand.Registru)});
    // Numbering is per register. With a last row nr 7, the new row is 8 and Anterior holds row 7's
    // hash; a register's first row gets SemnaturaJurnal::Inceput() instead.
    rand.Nr = q.next() ? q.value(0).toLongLong() + 1 : 1;
    rand.Anterior = rand.Nr > 1 ? S(q.value(1)) : SemnaturaJurnal::Inceput();
    // Meaning and key fingerprint are set before hashing, so the hash covers them; the signature,
    // made over that hash, is not part of it.
    if (cheie) {
        rand.Semnificatie = RandJurnal::SemnificatieSemnatura;
        rand.Cheie = cheie->Amprenta();
    }
    rand.Hash = rand.HashCalculat();
    if (cheie) rand.Semnatura = cheie->Semneaza(rand.Hash);
    Executa(db,
            TextSql{"INSERT INTO jurnal (", RandJurnal::Coloane, ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"},
            {Q(rand.Registru), rand.Nr, Q(rand.Evaluare), rand.Versiune, Q(rand.Actiune), Q(rand.Cine),
             Q(rand.Momentul), Q(rand.Motiv), Q(rand.Semnificatie), Q(rand.Amprenta), Q(rand.Cheie), Q(rand.Anterior),
             Q(rand.Hash), Q(rand.Semnatura)});
    return rand;
}

std::vector<RandJurnal> Toate(const QSqlDatabase& db) {
    // Sorted by register, then number, so each register's chain comes out whole and in order.
    QSqlQuery q = Executa(db, TextSql{"SELECT ", RandJurnal::Coloane, " FROM jurnal ORDER BY registru, nr"});
    std::vector<RandJurnal> randuri;
    while (q.next()) randuri.push_back(RandJurnal::Citeste(q));
    return randuri;
}

std::optional<RandJurnal> Semnatura(const QSqlDatabase& db, const std::string& id, int versiune) {
    // The highest-numbered finalizeaza or corecteaza row is returned, so a later correction takes
    // the place of the finalising.
    QSqlQuery q = Executa(db,
                          TextSql{"SELECT ", RandJurnal::Coloane,
                                  " FROM jurnal WHERE evaluare = ? AND versiune = ?"
                                  " AND actiune IN ('finalizeaza', 'corecteaza') ORDER BY nr DESC LIMIT 1"},
                          {Q(id), versiune});
    if (!q.next()) return std::nullopt;
    return RandJurnal::Citeste(q);
}

std::optional<std::string> AmprentaVersiunii(const QSqlDatabase& db, const std::string& id, int versiune) {
    using ColoaneVersiune::Parte;
    // The column list is built once per process. The hash input is the persona columns, then
    // raspunsuri and rezultate, each read as text in that order.
    static const std::string lista = ColoaneVersiune::Lista(Parte::Persoana);
    QSqlQuery q = Executa(
        db,
        TextSql{"SELECT ", lista.c_str(), ", raspunsuri, rezultate FROM versiuni WHERE evaluare = ? AND versiune = ?"},
        {Q(id), versiune});
    if (!q.next()) return std::nullopt;
    std::vector<std::string> coloane;
    const int numar = static_cast<int>(ColoaneVersiune::Nume(Parte::Persoana).size()) + 2;
    for (int i = 0; i < numar; ++i) coloane.push_back(S(q.value(i)));
    return AmprentaSha256::Versiune(coloane);
}

void DeschideCorectura(const QSqlDatabase& db, const std::string& id, int versiune, const std::string& motiv) {
    // (evaluare, versiune) is the table's primary key, so a second reason for the same version
    // makes the insert fail.
    Executa(db, "INSERT INTO corecturi (evaluare, versiune, motiv) VALUES (?, ?, ?)", {Q(id), versiune, Q(motiv)});
}

std::optional<std::string> MotivCorectura(const QSqlDatabase& db, const std::string& id, int versiune) {
    QSqlQuery q = Executa(db, "SELECT motiv FROM corecturi WHERE evaluare = ? AND versiune = ?", {Q(id), versiune});
    if (!q.next()) return std::nullopt;
    return S(q.value(0));
}

void UitaCorecturile(const QSqlDatabase& db, const std::string& id) {
    // Drops the reasons of every version of the assessment.
    Executa(db, "DELETE FROM corecturi WHERE evaluare = ?", {Q(id)});
}

std::string Autor(const std::string& conexiuneEchipa) {
    // The libpq connection text is parsed, e.g. 'host=h user=medic' gives medic; an unparsable
    // text, or an empty user= value, falls back to the system account.
    if (!conexiuneEchipa.empty()) {
        char* eroare = nullptr;
        std::unique_ptr<PQconninfoOption, decltype(&PQconninfoFree)> optiuni(
            PQconninfoParse(conexiuneEchipa.c_str(), &eroare), &PQconninfoFree);
        PQfreemem(eroare);
        for (PQconninfoOption* o = optiuni.get(); o && o->keyword; ++o)
            if (std::string(o->keyword) == "user" && o->val && *o->val) return o->val;
    }
    // The effective user's login, or necunoscut when none is found.
    const passwd* utilizator = ::getpwuid(::geteuid());
    return utilizator && utilizator->pw_name ? utilizator->pw_name : "necunoscut";
}

}  // namespace JurnalLocal
