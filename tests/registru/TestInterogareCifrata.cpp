// What a QSqlQuery does over the SQLCipher driver: values of every kind the register binds and
// reads, both kinds of placeholder, moving over the rows, the record, what a write changed,
// transactions, and a query left open when its connection closes.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlField>
#include <QSqlRecord>
#include <QVariant>

#include <cstdint>
#include <limits>
#include <vector>

#include "AjutorRegistru.h"
#include "ConexiuneCifrata.h"
#include "registru/SqlRegistru.h"

using AjutorRegistru::FolderTemporar;
using ConexiuneCifrata::Cheie;
using ConexiuneCifrata::Conexiune;

namespace {

// Gives each test a new encrypted register in its own temporary folder, with one table t whose
// column v has no declared type, so each value is stored in the kind it was bound with.
class InterogareCifrata : public ::testing::Test {
protected:
    void SetUp() override {
        // If the connection did not open, the test stops here, before the table is made, and the
        // driver's error text is shown.
        ASSERT_TRUE(c_.Deschisa()) << c_.Eroare().text().toStdString();
        SqlRegistru::ExecutaDirect(c_.Baza(), "CREATE TABLE t (n INTEGER PRIMARY KEY, v)");
    }
    QSqlDatabase Baza() const { return c_.Baza(); }
    // Adds the rows n = 1 to randuri with v = n * 10, so Umple(5) gives v = 10, 20, 30, 40, 50;
    // the values the tests expect follow from this.
    void Umple(int randuri) {
        for (int i = 1; i <= randuri; ++i)
            SqlRegistru::Executa(Baza(), "INSERT INTO t (n, v) VALUES (?, ?)", {i, i * 10});
    }
    // The values of column 0 as the query's rows go by, forward-only or not.
    QSqlQuery Selecteaza(bool doarInainte) {
        QSqlQuery q(Baza());
        // Set before exec, because the setting only takes effect on the next execution.
        q.setForwardOnly(doarInainte);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT v FROM t ORDER BY n")));
        return q;
    }

    FolderTemporar dir_;
    // dir_ is declared before c_, and members are built in that order, so the folder exists before
    // the connection opens its file in it. Cheie(1) is given only at this first opening; the last
    // test relies on that.
    Conexiune c_{dir_ / "r.sqlite", Cheie(1)};
};

}  // namespace

TEST_F(InterogareCifrata, ValorileSeLeagaSiSeCitescCuTipulLor) {
    struct Caz {
        const char* nume;
        QVariant legata;
        QMetaType::Type citit;  // UnknownType: NULL
        QVariant asteptata;
    };
    // The explicit length of 5 keeps the leading zero byte, which the constructor taking only the
    // literal would stop at.
    const QByteArray octeti("\x00\x01\xff z", 5);
    // A null QString and a null QByteArray both read back as NULL, while an empty string stays an
    // empty QString. Integers and bools both read back as LongLong, true as 1.
    const std::vector<Caz> cazuri = {
        {"nimic", QVariant(), QMetaType::UnknownType, QVariant()},
        {"text nul", QVariant(QString()), QMetaType::UnknownType, QVariant()},
        {"octeti nuli", QVariant(QByteArray()), QMetaType::UnknownType, QVariant()},
        {"text gol", QVariant(QStringLiteral("")), QMetaType::QString, QVariant(QStringLiteral(""))},
        {"text", QVariant(QStringLiteral("Ștefănescu Ţară")), QMetaType::QString,
         QVariant(QStringLiteral("Ștefănescu Ţară"))},
        {"int", QVariant(-42), QMetaType::LongLong, QVariant(qlonglong{-42})},
        {"int64", QVariant(std::numeric_limits<qlonglong>::max()), QMetaType::LongLong,
         QVariant(std::numeric_limits<qlonglong>::max())},
        {"bool", QVariant(true), QMetaType::LongLong, QVariant(qlonglong{1})},
        {"double", QVariant(2.5), QMetaType::Double, QVariant(2.5)},
        {"blob cu zero", QVariant(octeti), QMetaType::QByteArray, QVariant(octeti)},
    };
    for (const Caz& caz : cazuri) {
        // Each case starts from an empty table, so the one row read is the one just bound, at n =
        // 1.
        SqlRegistru::ExecutaDirect(Baza(), "DELETE FROM t");
        SqlRegistru::Executa(Baza(), "INSERT INTO t (n, v) VALUES (1, ?)", {caz.legata});
        QSqlQuery q = SqlRegistru::Executa(Baza(), "SELECT v FROM t");
        ASSERT_TRUE(q.next()) << caz.nume;
        EXPECT_EQ(q.isNull(0), caz.citit == QMetaType::UnknownType) << caz.nume;
        // An invalid QVariant has UnknownType as its type id, so the NULL cases compare equal here
        // as well.
        EXPECT_EQ(q.value(0).typeId(), static_cast<int>(caz.citit)) << caz.nume;
        EXPECT_EQ(q.value(0), caz.asteptata) << caz.nume;
    }
}

TEST_F(InterogareCifrata, PlaceholderePozitionaleSiCuNume) {
    QSqlQuery q(Baza());
    // :n appears twice but is bound once; with n = 3 and v = "trei", the concatenation stores
    // "3-trei".
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO t (n, v) VALUES (:n, :n || '-' || :v)")));
    q.bindValue(QStringLiteral(":n"), 3);
    q.bindValue(QStringLiteral(":v"), QStringLiteral("trei"));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    // Preparing again on the same query replaces the earlier statement; the positional values fill
    // the ? marks in the order they are added.
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO t (n, v) VALUES (?, ?)")));
    q.addBindValue(4);
    q.addBindValue(QStringLiteral("patru"));
    ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
    QSqlQuery citire = SqlRegistru::Executa(Baza(), "SELECT v FROM t WHERE n IN (?, ?) ORDER BY n", {3, 4});
    ASSERT_TRUE(citire.next());
    EXPECT_EQ(citire.value(0).toString(), "3-trei");
    ASSERT_TRUE(citire.next());
    EXPECT_EQ(citire.value(0).toString(), "patru");
    // A value missing is an error, not a NULL.
    ASSERT_TRUE(q.prepare(QStringLiteral("INSERT INTO t (n, v) VALUES (?, ?)")));
    q.addBindValue(5);
    // Only one of the two placeholders has a value, so exec fails rather than storing NULL for the
    // other.
    EXPECT_FALSE(q.exec());
}

TEST_F(InterogareCifrata, RandurileSeParcurgInAmbeleSensuri) {
    Umple(5);
    QSqlQuery q = Selecteaza(false);
    // seek counts from zero, so index 3 is the fourth row, with v = 40.
    ASSERT_TRUE(q.seek(3));
    EXPECT_EQ(q.value(0).toInt(), 40);
    ASSERT_TRUE(q.previous());
    EXPECT_EQ(q.value(0).toInt(), 30);
    ASSERT_TRUE(q.first());
    EXPECT_EQ(q.value(0).toInt(), 10);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 20);
    ASSERT_TRUE(q.last());
    EXPECT_EQ(q.at(), 4);
    EXPECT_EQ(q.value(0).toInt(), 50);
    EXPECT_FALSE(q.next());
    // Even after all five rows were visited, the driver reports no row count for a SELECT.
    EXPECT_EQ(q.size(), -1);

    QSqlQuery inainte = Selecteaza(true);
    ASSERT_TRUE(inainte.next());
    // A forward-only query cannot step back, yet last() still reaches index 4 by moving forward.
    EXPECT_FALSE(inainte.previous());
    ASSERT_TRUE(inainte.last());
    EXPECT_EQ(inainte.at(), 4);
    EXPECT_EQ(inainte.value(0).toInt(), 50);
}

TEST_F(InterogareCifrata, InregistrareRanduriAtinseSiUltimulId) {
    Umple(3);
    // Rows 2 and 3 match n >= 2, so two rows are reported as changed.
    QSqlQuery q = SqlRegistru::Executa(Baza(), "UPDATE t SET v = v + 1 WHERE n >= ?", {2});
    EXPECT_EQ(q.numRowsAffected(), 2);
    QSqlQuery ins = SqlRegistru::Executa(Baza(), "INSERT INTO t (v) VALUES (?)", {"x"});
    // Without an n, the INTEGER PRIMARY KEY takes the next rowid, 4, after rows 1 to 3.
    EXPECT_EQ(ins.lastInsertId().toLongLong(), 4);
    QSqlQuery sel = SqlRegistru::Executa(Baza(), "SELECT n AS numar, v FROM t");
    const QSqlRecord r = sel.record();
    ASSERT_EQ(r.count(), 2);
    EXPECT_EQ(r.fieldName(0), "numar");
    // The record is read before any row is fetched; it names the column by its alias and types it
    // as LongLong.
    EXPECT_EQ(r.field(0).metaType().id(), QMetaType::LongLong);
    ASSERT_TRUE(sel.next());
    EXPECT_EQ(sel.value(QStringLiteral("numar")).toInt(), 1);
}

TEST_F(InterogareCifrata, TranzactiileSeConfirmaSauSeAnuleaza) {
    ASSERT_TRUE(Baza().transaction());
    Umple(2);
    // Rolling back drops the two rows added through Qt's own transaction.
    ASSERT_TRUE(Baza().rollback());
    {
        SqlRegistru::Tranzactie t(Baza(), "BEGIN IMMEDIATE");
        Umple(3);
        // Only this transaction is confirmed. The next one ends its scope without Confirma, and
        // the final count of 3 shows that its DELETE was undone.
        t.Confirma();
    }
    {
        SqlRegistru::Tranzactie t(Baza(), "BEGIN IMMEDIATE");
        SqlRegistru::ExecutaDirect(Baza(), "DELETE FROM t");
    }
    QSqlQuery q = SqlRegistru::Executa(Baza(), "SELECT count(*) FROM t");
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 3);
    // By now no transaction is open, so commit fails.
    EXPECT_FALSE(Baza().commit());
}

TEST_F(InterogareCifrata, OInterogareRamasaDupaInchidereNuMaiDaNimic) {
    Umple(3);
    // Two statements in one text are refused, as by Qt's own SQLite driver.
    QSqlQuery doua(Baza());
    EXPECT_FALSE(doua.exec(QStringLiteral("SELECT 1; SELECT 2")));
    QSqlQuery q = Selecteaza(true);
    ASSERT_TRUE(q.next());
    // The connection is closed under a query still open: that query gives no further row and
    // cannot run again.
    Baza().close();
    EXPECT_FALSE(q.next());
    EXPECT_FALSE(q.exec(QStringLiteral("SELECT 1")));
    // The key went with the first opening: opening again needs it given again.
    EXPECT_FALSE(Baza().open());
}
