/*
 * Holds a register reader's connection state and turns database failures into messages for the
 * user. SQLite failures are read by result code; team register failures are read by SQLSTATE and
 * by whether the connection broke. Each state opens a uniquely named Qt connection and removes it
 * on destruction. When preparing the schema, a register newer than this program is reported back
 * without changes, and an older one is migrated when migration is allowed. Grid snapshots are read
 * once per fingerprint and cached, failed reads included, so every summary of one grid shares one
 * object.
 */
#include "registru/StareRegistru.h"

#include <QSqlDriver>
#include <QSqlQuery>

#include <atomic>

#include <libpq-fe.h>

#include "registru/InstantaneuGrila.h"
#include "registru/PliereText.h"
#include "registru/SchemaRegistru.h"
#include "registru/echipa/ConexiuneEchipa.h"

using namespace SqlRegistru;

std::string LocRegistru(const std::string& cale) { return "Registrul de evaluari (" + cale + ")"; }

namespace {

// The user's message for a failure of the database; SQLite's result code is the driver's
// native code (extended codes keep the primary one in their low byte).
std::string MesajEroare(const QSqlError& eroare, const std::string& cale) {
    bool numar = false;
    // The mask maps an extended code to its primary one: 261 & 0xff gives 5, SQLITE_BUSY. A native
    // code that is not a number reaches the default message.
    const int cod = eroare.nativeErrorCode().toInt(&numar) & 0xff;
    switch (numar ? cod : -1) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return LocRegistru(cale) + " este folosit de alta copie a programului.";
        case 8:  // SQLITE_READONLY
            return LocRegistru(cale) + " se poate doar citi.";
        case 10:  // SQLITE_IOERR
            return "Eroare de citire sau scriere in " + LocRegistru(cale) + ".";
        case 11:  // SQLITE_CORRUPT
        case 26:  // SQLITE_NOTADB
            return LocRegistru(cale) + " este deteriorat.";
        case 13:  // SQLITE_FULL
            return "Discul este plin: " + LocRegistru(cale) + " nu mai poate fi scris.";
        case 14:  // SQLITE_CANTOPEN
            return LocRegistru(cale) + " nu poate fi deschis.";
        default: return LocRegistru(cale) + " nu poate fi folosit: " + eroare.text().toStdString();
    }
}

// Atomic so that connection names stay unique even when states are created from several threads.
std::atomic<int> numarConexiuni{0};

}  // namespace

std::string MesajDoarCitire(const std::string& loc) {
    return loc + " a fost scris de o versiune mai noua a programului; se poate doar citi.";
}

// Names run talvenor_registru_1, talvenor_registru_2, and so on.
QString CititorRegistru::Stare::NumeConexiune() { return QStringLiteral("talvenor_registru_%1").arg(++numarConexiuni); }

CititorRegistru::Stare::~Stare() {
    {
        QSqlDatabase db = QSqlDatabase::database(conexiune, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(conexiune);
}

std::string CititorRegistru::Stare::Acum() const { return PliereText::MomentUtc(Ms()); }

std::string CititorRegistru::Stare::Mesaj(const QSqlError& eroare) const {
    if (!echipa) return MesajEroare(eroare, cale);
    // Every error the server sends carries a SQLSTATE; one without comes from the
    // client's side of a connection that broke.
    const std::string sqlstate = eroare.nativeErrorCode().toStdString();
    return ConexiuneEchipa::MesajEroare(sqlstate, eroare.databaseText().toStdString(), cale,
                                        sqlstate.empty() || LegaturaPierduta());
}

bool CititorRegistru::Stare::LegaturaPierduta() const {
    const QSqlDatabase db = Baza();
    // A connection that is invalid or closed counts as lost for both kinds of register. For
    // SQLite, an open connection never counts as lost.
    if (!db.isValid() || !db.isOpen()) return true;
    if (!echipa) return false;
    PGconn* legatura = Legatura();
    return legatura == nullptr || PQstatus(legatura) == CONNECTION_BAD;
}

PGconn* CititorRegistru::Stare::Legatura() const {
    const QSqlDatabase db = Baza();
    if (!db.isValid()) return nullptr;
    const QVariant h = db.driver()->handle();
    // The driver's type, named by Qt as the struct behind libpq's typedef.
    if (!h.isValid() || (qstrcmp(h.typeName(), "PGconn*") != 0 && qstrcmp(h.typeName(), "pg_conn*") != 0))
        return nullptr;
    // The variant holds the PGconn pointer itself; this reads that pointer out.
    return *static_cast<PGconn* const*>(h.constData());
}

bool CititorRegistru::Stare::PregatesteSchema(const QSqlDatabase& db) {
    const int versiune = SchemaRegistru::VersiuneaBazei(db);
    // Returns true only for a register newer than this program, and leaves its schema untouched.
    if (versiune > SchemaRegistru::VersiuneCurenta()) return true;
    if (versiune < SchemaRegistru::VersiuneCurenta()) {
        if (!migreaza)
            throw EroareRegistru{loc +
                                 " nu este pregatit pentru aceasta versiune a programului: administratorul lui"
                                 " trebuie sa ruleze \"grila registru init\"."};
        SchemaRegistru::Migreaza(db, inceputScriere, blocareSchema);
    }
    return false;
}

std::shared_ptr<const GrilaInregistrata> CititorRegistru::Stare::GrilaCitita(const QSqlDatabase& db,
                                                                             const std::string& amprenta) {
    const auto gasita = grile.find(amprenta);
    if (gasita != grile.end()) return gasita->second;
    // Only a fingerprint missing from the cache reaches the database.
    QSqlQuery q = Executa(db, "SELECT instantaneu FROM grile WHERE amprenta = ?", {Q(amprenta)});
    auto grila = std::make_shared<GrilaInregistrata>();
    grila->Amprenta = amprenta;
    // A missing row, or a snapshot that fails to parse, is cached as null. An unreadable grid is
    // therefore queried only once, and Grila raises for it each time it is asked.
    if (!q.next() || !InstantaneuGrila::Citeste(S(q.value(0)), grila->Grila)) grila.reset();
    return grile.emplace(amprenta, std::move(grila)).first->second;
}

const TipulGrila& CititorRegistru::Stare::Grila(const QSqlDatabase& db, const std::string& amprenta) {
    const std::shared_ptr<const GrilaInregistrata> grila = GrilaCitita(db, amprenta);
    if (!grila) throw EroareRegistru{"Grila " + amprenta + " nu se poate citi din " + loc + "."};
    return grila->Grila;
}

void CititorRegistru::Stare::CitesteGrilele(const QSqlDatabase& db) {
    std::vector<std::string> amprente;
    // Gathers the fingerprints first. No grid is read until the SELECT DISTINCT loop has finished
    // and its query is gone.
    for (QSqlQuery q = Executa(db, "SELECT DISTINCT grila FROM evaluari"); q.next();)
        if (!grile.count(S(q.value(0)))) amprente.push_back(S(q.value(0)));
    for (const std::string& amprenta : amprente) GrilaCitita(db, amprenta);
}
