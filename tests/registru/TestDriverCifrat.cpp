// The register's own SQLCipher driver through QSqlDatabase: the register's schema and its SQL
// layer on it, what reaches the disk, the key, a damaged page, and the SQLite inside.
#include <gtest/gtest.h>

#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "ConexiuneCifrata.h"
#include "registru/SchemaRegistru.h"
#include "registru/SqlRegistru.h"
#include "registru/local/DriverCifrat.h"

namespace fs = std::filesystem;
using AjutorRegistru::CitesteFisier;
using AjutorRegistru::FolderTemporar;
using AjutorRegistru::ScrieFisier;
using ConexiuneCifrata::Cheie;
using ConexiuneCifrata::Conexiune;

namespace {

// A name no byte of the sealed files may show.
const char* const NumeCunoscut = "Zamfirescu-Vladareanu";

void Configureaza(const QSqlDatabase& db) {
    for (const char* pragma : {"PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL", "PRAGMA foreign_keys = ON",
                               "PRAGMA secure_delete = ON"})
        SqlRegistru::Executa(db, pragma);
}

void ScrieEvaluare(const QSqlDatabase& db, const QString& id, const QString& nume) {
    using SqlRegistru::Executa;
    // ON CONFLICT DO NOTHING lets the helper run many times: every assessment points at the same
    // grid "a1", and only the first call creates that row.
    Executa(db, "INSERT INTO grile (amprenta, instantaneu, inregistrata) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
            {"a1", "{}", "2026-12-14T10:00:00.000Z"});
    // The grid row has to exist first, since an assessment naming a grid the register lacks is
    // refused once foreign keys are on.
    Executa(db, "INSERT INTO evaluari (id, grila, versiune_curenta, creata) VALUES (?, ?, 1, ?)",
            {id, "a1", "2026-12-14T10:00:00.000Z"});
    // The name goes into nume and, lowercased, into cheie_nume and cheie_cautare, so each of these
    // copies is one the disk test must not find.
    Executa(
        db,
        "INSERT INTO versiuni (evaluare, versiune, curenta, stare, inceputa, modificata, nume, prenume, varsta,"
        " adresa, tip_handicap, data_evaluarii, evaluator, functie_evaluator, cheie_nume, cheie_prenume,"
        " cheie_cautare, raspunsuri, rezultate) VALUES (?, 1, 1, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, "2026-12-14T10:00:00.000Z", "2026-12-14T10:00:00.000Z", nume, "Ioana", "34", "Str. Lunga 7", "locomotor",
         "14.12.2026", "Ana Pop", "asistent", nume.toLower(), "ioana", nume.toLower(), "1.2.3", "10/20"});
}

// A register made with the schema, one assessment of NumeCunoscut in it.
void CreeazaRegistru(const fs::path& cale) {
    // An ASSERT inside a void helper returns only from the helper, so the callers check their own
    // connection again after this.
    Conexiune c(cale, Cheie(1));
    ASSERT_TRUE(c.Deschisa()) << c.Eroare().text().toStdString();
    Configureaza(c.Baza());
    // The schema is built before any row is written, because ScrieEvaluare needs its tables; c
    // leaves scope at the end, before a test opens the file again.
    SchemaRegistru::Migreaza(c.Baza(), "BEGIN IMMEDIATE", nullptr);
    ScrieEvaluare(c.Baza(), "e1", NumeCunoscut);
}

// A plain byte search over the whole file. The searched texts are ASCII, so their UTF-8 bytes are
// the same bytes.
bool Contine(const std::string& octeti, const std::string& cautat) { return octeti.find(cautat) != std::string::npos; }

}  // namespace

TEST(DriverCifrat, SchemaRegistruluiSeScrieSiSeCitesteInapoi) {
    FolderTemporar dir;
    CreeazaRegistru(dir / "r.sqlite");
    Conexiune c(dir / "r.sqlite", Cheie(1));
    ASSERT_TRUE(c.Deschisa());
    Configureaza(c.Baza());
    EXPECT_EQ(SchemaRegistru::VersiuneaBazei(c.Baza()), SchemaRegistru::VersiuneCurenta());
    QSqlQuery q = SqlRegistru::Executa(
        c.Baza(), "SELECT nume, prenume, varsta, rezultate FROM versiuni WHERE evaluare = ?", {"e1"});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), NumeCunoscut);
    EXPECT_EQ(q.value(1).toString(), "Ioana");
    EXPECT_EQ(q.value(3).toString(), "10/20");
    // Exactly one version row exists for e1.
    EXPECT_FALSE(q.next());
    // The foreign keys hold: an assessment of a grid the register lacks is refused.
    EXPECT_THROW(
        SqlRegistru::Executa(c.Baza(), "INSERT INTO evaluari (id, grila, versiune_curenta, creata) VALUES (?, ?, 1, ?)",
                             {"e2", "lipsa", "2026"}),
        SqlRegistru::EroareSql);
}

TEST(DriverCifrat, NiciunOctetAlNumeluiNuAjungePeDisc) {
    FolderTemporar dir;
    const fs::path cale = dir / "r.sqlite";
    CreeazaRegistru(cale);
    Conexiune c(cale, Cheie(1));
    ASSERT_TRUE(c.Deschisa());
    Configureaza(c.Baza());
    // Twenty more assessments are written on the still-open connection, so the name also sits in
    // the WAL and not only in the main file.
    for (int i = 0; i < 20; ++i) ScrieEvaluare(c.Baza(), QStringLiteral("w%1").arg(i), NumeCunoscut);
    // Open, the connection keeps its journal beside the file: all three are looked at.
    for (const char* sufix : {"", "-wal", "-shm"}) {
        // The suffixes give r.sqlite, r.sqlite-wal and r.sqlite-shm; the existence ASSERT fails
        // the test if WAL mode did not take.
        const fs::path fisier = cale.string() + sufix;
        ASSERT_TRUE(fs::exists(fisier)) << fisier;
        const std::string octeti = CitesteFisier(fisier);
        EXPECT_FALSE(Contine(octeti, NumeCunoscut)) << fisier;
        EXPECT_FALSE(Contine(octeti, "Str. Lunga 7")) << fisier;
        // A plain SQLite file begins with the text "SQLite format 3"; its absence shows that even
        // the header is sealed.
        EXPECT_FALSE(Contine(octeti, "SQLite format 3")) << fisier;
    }
}

TEST(DriverCifrat, SqliteSimpluNuPoateCitiRegistrul) {
    FolderTemporar dir;
    const fs::path cale = dir / "r.sqlite";
    CreeazaRegistru(cale);
    // Runs the system sqlite3 command on the sealed file, so the test needs that command on the
    // PATH.
    QProcess sqlite3;
    sqlite3.start(QStringLiteral("sqlite3"),
                  {QString::fromStdString(cale.string()), QStringLiteral("SELECT nume FROM versiuni")});
    // waitForFinished returns false when the process never started as well as on timeout (60
    // seconds here), hence the message.
    ASSERT_TRUE(sqlite3.waitForFinished(60000)) << "the sqlite3 command is missing";
    EXPECT_NE(sqlite3.exitCode(), 0);
    EXPECT_TRUE(sqlite3.readAllStandardError().contains("file is not a database"));
    EXPECT_FALSE(sqlite3.readAllStandardOutput().contains(NumeCunoscut));
}

TEST(DriverCifrat, CheiaGresitaSauLipsaEsteRefuzataIarFisierulRamaneNeschimbat) {
    FolderTemporar dir;
    const fs::path cale = dir / "r.sqlite";
    CreeazaRegistru(cale);
    const std::string inainte = CitesteFisier(cale);
    struct Caz {
        const char* nume;
        QByteArray cheie;
        const char* mesaj;
    };
    // Cheie(2) is a key other than Cheie(1). The empty array and the 31- and 33-byte cuts sit on
    // either side of Cheie(1)'s length, and all of them must get the missing-key message, not the
    // wrong-key one.
    const std::vector<Caz> cazuri = {
        {"alta cheie", Cheie(2), "Cheia nu deschide registrul"},
        {"nicio cheie", QByteArray(), "Cheia registrului lipseste"},
        {"31 de octeti", Cheie(1).left(31), "Cheia registrului lipseste"},
        {"33 de octeti", Cheie(1) + 'x', "Cheia registrului lipseste"},
    };
    for (const Caz& caz : cazuri) {
        Conexiune c(cale, caz.cheie);
        EXPECT_FALSE(c.Deschisa()) << caz.nume;
        EXPECT_TRUE(c.Eroare().text().contains(caz.mesaj)) << caz.nume << ": " << c.Eroare().text().toStdString();
        // The message says nothing of the key; the register shows its text as it is.
        EXPECT_FALSE(c.Eroare().text().contains(Cheie(1).toHex())) << caz.nume;
        EXPECT_TRUE(c.Eroare().nativeErrorCode().isEmpty()) << caz.nume;
    }
    // Every refused open leaves the file byte for byte as it was and creates no WAL file. The
    // right key opens it afterwards.
    EXPECT_EQ(CitesteFisier(cale), inainte);
    EXPECT_FALSE(fs::exists(cale.string() + "-wal"));
    Conexiune buna(cale, Cheie(1));
    EXPECT_TRUE(buna.Deschisa());
}

TEST(DriverCifrat, UnFisierCareNuEsteRegistruEsteRefuzatNeschimbat) {
    FolderTemporar dir;
    const fs::path cale = dir / "text.sqlite";
    // 8192 bytes of 'x' form a file that is neither empty nor a register; the refusal must leave
    // it untouched.
    const std::string text(8192, 'x');
    ScrieFisier(cale, text);
    Conexiune c(cale, Cheie(1));
    EXPECT_FALSE(c.Deschisa());
    EXPECT_TRUE(c.Eroare().text().contains("nu este un registru"));
    EXPECT_EQ(CitesteFisier(cale), text);
}

// A byte changed in the page of one table: the page fails its check, the statement reading it
// reports damage and gives none of its rows; the other tables still read.
TEST(DriverCifrat, OPaginaSchimbataEsteRaportataFaraRandurileEi) {
    FolderTemporar dir;
    const fs::path cale = dir / "r.sqlite";
    CreeazaRegistru(cale);
    int pagina = 0;
    {
        Conexiune c(cale, Cheie(1));
        // The root page of versiuni comes from sqlite_master through a connection in its own
        // block, so that connection is gone before the file is edited.
        QSqlQuery q = SqlRegistru::Executa(c.Baza(), "SELECT rootpage FROM sqlite_master WHERE name = ?", {"versiuni"});
        ASSERT_TRUE(q.next());
        pagina = q.value(0).toInt();
    }
    // Page 1 holds the SQLite header and schema. Requiring a later page keeps the damage away from
    // them, so the next open still succeeds.
    ASSERT_GT(pagina, 1);
    std::string octeti = CitesteFisier(cale);
    // The offset is 1000 bytes into the page, with 4096-byte pages. For root page 3 it is 2 * 4096
    // + 1000 = 9192. The ASSERT keeps that offset inside the file.
    const std::size_t loc = static_cast<std::size_t>(pagina - 1) * 4096 + 1000;
    ASSERT_LT(loc, octeti.size());
    // XOR with 0x01 flips the lowest bit of that one byte only.
    octeti[loc] = static_cast<char>(octeti[loc] ^ 0x01);
    ScrieFisier(cale, octeti);

    Conexiune c(cale, Cheie(1));
    ASSERT_TRUE(c.Deschisa()) << c.Eroare().text().toStdString();
    QSqlQuery q(c.Baza());
    ASSERT_TRUE(q.prepare(QStringLiteral("SELECT nume FROM versiuni")));
    // Either exec or the first next may be the step that fails; in both cases no row may come
    // back.
    const bool rulata = q.exec() && q.next();
    EXPECT_FALSE(rulata);
    EXPECT_EQ(q.lastError().driverText(), DriverCifrat::MesajDeteriorat());
    // Masking with 0xff takes the primary SQLite code out of an extended one, so both forms
    // compare.
    const int cod = q.lastError().nativeErrorCode().toInt() & 0xff;
    EXPECT_TRUE(cod == 11 || cod == 26) << cod;  // SQLITE_CORRUPT, SQLITE_NOTADB
    // grile is another table with its own pages, so it still reads from the same damaged file.
    QSqlQuery grile = SqlRegistru::Executa(c.Baza(), "SELECT amprenta FROM grile");
    ASSERT_TRUE(grile.next());
    EXPECT_EQ(grile.value(0).toString(), "a1");
}

// SQLite 3.35 or later inside: the register's UPSERT, and RETURNING.
TEST(DriverCifrat, UpsertSiReturning) {
    FolderTemporar dir;
    Conexiune c(dir / "r.sqlite", Cheie(1));
    ASSERT_TRUE(c.Deschisa());
    // ExecutaDirect runs the DDL. No Configureaza is needed, since only the SQL dialect is tested.
    SqlRegistru::ExecutaDirect(c.Baza(), "CREATE TABLE t (k TEXT PRIMARY KEY, v INTEGER)");
    // The statement runs twice. The first insert returns its v. The second hits primary key "a",
    // does nothing, and RETURNING yields no row.
    const char* const insereaza = "INSERT INTO t (k, v) VALUES (?, ?) ON CONFLICT DO NOTHING RETURNING v";
    QSqlQuery prima = SqlRegistru::Executa(c.Baza(), insereaza, {"a", 7});
    ASSERT_TRUE(prima.next());
    EXPECT_EQ(prima.value(0).toLongLong(), 7);
    QSqlQuery aDoua = SqlRegistru::Executa(c.Baza(), insereaza, {"a", 8});
    EXPECT_FALSE(aDoua.next());
    QSqlQuery v = SqlRegistru::Executa(c.Baza(), "SELECT v, sqlite_version() FROM t");
    ASSERT_TRUE(v.next());
    // The stored value is still 7, not the 8 of the refused insert.
    EXPECT_EQ(v.value(0).toLongLong(), 7);
    EXPECT_FALSE(v.value(1).toString().isEmpty());
}
