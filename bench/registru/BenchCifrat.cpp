// What sealing the laptop's register costs a full read: 100,000 rows of 14 columns (the width
// of an assessment's version) read through the register's SQLCipher driver, and the same rows
// of a plain file through Qt's SQLite driver. In this process Qt's SQLite plugin runs on
// SQLCipher's library too, without a key (see TestSqliteInProces): the difference is the
// decryption and the page checks.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdlib>
#include <string>

#include "RegistruMare.h"
#include "registru/local/DriverCifrat.h"

namespace {

constexpr int NrRanduri = 100000;
constexpr int NrColoane = 14;

const char* const CreeazaTabela =
    "CREATE TABLE versiuni (c0 INTEGER, c1 TEXT, c2 TEXT, c3 TEXT, c4 INTEGER, c5 TEXT, c6 TEXT, c7 TEXT,"
    " c8 TEXT, c9 TEXT, c10 INTEGER, c11 TEXT, c12 TEXT, c13 TEXT)";

void Ruleaza(QSqlQuery& q, const char* sql) {
    if (!q.exec(QString::fromLatin1(sql))) std::abort();
}

// NrRanduri rows, texts of the lengths a person record has, in one transaction.
void Umple(const QSqlDatabase& db) {
    QSqlQuery q(db);
    Ruleaza(q, "PRAGMA journal_mode = WAL");
    Ruleaza(q, CreeazaTabela);
    Ruleaza(q, "BEGIN");
    if (!q.prepare(QStringLiteral("INSERT INTO versiuni VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")))
        std::abort();
    for (int n = 0; n < NrRanduri; ++n) {
        for (int c = 0; c < NrColoane; ++c) {
            if (c % 4 == 0)
                q.bindValue(c, n * NrColoane + c);
            else
                q.bindValue(c, QStringLiteral("Valoarea %1 a coloanei %2, randul %3").arg(n % 97).arg(c).arg(n));
        }
        if (!q.exec()) std::abort();
    }
    Ruleaza(q, "COMMIT");
}

QSqlDatabase Deschide(bool cifrata) {
    const QString nume = cifrata ? QStringLiteral("cifrata") : QStringLiteral("simpla");
    if (QSqlDatabase::contains(nume)) return QSqlDatabase::database(nume);
    QSqlDatabase db;
    if (cifrata) {
        auto* driver = new DriverCifrat;
        driver->SeteazaCheia(QByteArray(DriverCifrat::LungimeCheie, '\x5a'));
        db = QSqlDatabase::addDatabase(driver, nume);
    } else {
        db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nume);
    }
    db.setDatabaseName(
        QString::fromStdString((RegistruMare::FolderLucru() / (nume + ".sqlite").toStdString()).string()));
    if (!db.open()) std::abort();
    Umple(db);
    return db;
}

void BM_CitesteRanduri(benchmark::State& state, bool cifrata) {
    const QSqlDatabase db = Deschide(cifrata);
    for (auto _ : state) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QStringLiteral("SELECT * FROM versiuni")))
            state.SkipWithError(q.lastError().text().toStdString().c_str());
        long long octeti = 0;
        while (q.next())
            for (int c = 0; c < NrColoane; ++c) octeti += q.value(c).toString().size();
        benchmark::DoNotOptimize(octeti);
    }
    state.SetItemsProcessed(state.iterations() * NrRanduri);
}
BENCHMARK_CAPTURE(BM_CitesteRanduri, cifrat_sqlcipher, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CitesteRanduri, simplu_qsqlite, false)->Unit(benchmark::kMillisecond);

}  // namespace
