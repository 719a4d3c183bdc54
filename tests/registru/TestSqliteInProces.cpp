// Qt's SQLite plugin in a process that links SQLCipher: the plugin's sqlite3_* calls resolve
// to the library the process loaded first, SQLCipher's, so one process holds one SQLite and
// the two drivers see each other's locks. Were the plugin ever to bring a second library of
// its own, these tests would say so: two libraries on one file corrupt it.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <filesystem>
#include <string>

#include "AjutorRegistru.h"
#include "ConexiuneCifrata.h"
#include "registru/SqlRegistru.h"

using AjutorRegistru::CitesteFisier;
using AjutorRegistru::FolderTemporar;
using ConexiuneCifrata::Cheie;
using ConexiuneCifrata::Conexiune;

namespace {

// A connection through Qt's SQLite plugin, removed from Qt's list when it goes.
class ConexiuneQt {
public:
    explicit ConexiuneQt(const std::filesystem::path& cale) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nume_);
        db.setDatabaseName(QString::fromStdString(cale.string()));
        deschisa_ = db.open();
    }
    ~ConexiuneQt() {
        QSqlDatabase::database(nume_, false).close();
        QSqlDatabase::removeDatabase(nume_);
    }
    bool Deschisa() const { return deschisa_; }
    QSqlDatabase Baza() const { return QSqlDatabase::database(nume_, false); }

private:
    QString nume_ = QStringLiteral("qsqlite-in-proces");
    bool deschisa_ = false;
};

QString Primul(const QSqlDatabase& db, const char* sql) {
    QSqlQuery q(db);
    return q.exec(QString::fromLatin1(sql)) && q.next() ? q.value(0).toString() : QString();
}

}  // namespace

TEST(SqliteInProces, PluginulQtFolosesteBibliotecaSqlCipher) {
    FolderTemporar dir;
    Conexiune cifrata(dir / "cifrat.sqlite", Cheie(1));
    ASSERT_TRUE(cifrata.Deschisa());
    ConexiuneQt simpla(dir / "simplu.sqlite");
    ASSERT_TRUE(simpla.Deschisa());
    EXPECT_EQ(Primul(simpla.Baza(), "SELECT sqlite_version()"), Primul(cifrata.Baza(), "SELECT sqlite_version()"));
    EXPECT_FALSE(Primul(simpla.Baza(), "PRAGMA cipher_version").isEmpty());
}

// Without the key, the plugin neither reads the sealed register nor changes a byte of it.
TEST(SqliteInProces, PluginulQtFaraCheieNuCitesteRegistrul) {
    FolderTemporar dir;
    const auto cale = dir / "r.sqlite";
    {
        Conexiune c(cale, Cheie(1));
        ASSERT_TRUE(c.Deschisa());
        SqlRegistru::ExecutaDirect(c.Baza(), "CREATE TABLE t (v TEXT)");
        SqlRegistru::ExecutaDirect(c.Baza(), "INSERT INTO t (v) VALUES ('vizibil')");
    }
    const std::string inainte = CitesteFisier(cale);
    {
        ConexiuneQt simpla(cale);
        QSqlQuery q(simpla.Baza());
        EXPECT_FALSE(q.exec(QStringLiteral("SELECT v FROM t")));
        EXPECT_FALSE(q.exec(QStringLiteral("CREATE TABLE u (v TEXT)")));
    }
    EXPECT_EQ(CitesteFisier(cale), inainte);
}
