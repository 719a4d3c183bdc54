/*
 * Runs the register's statements through Qt: each statement is prepared, bound and executed, and
 * any failure becomes a thrown EroareSql. A transaction object begins on construction and is
 * rolled back on destruction unless Confirma committed it.
 */
#include "registru/SqlRegistru.h"

namespace SqlRegistru {

QSqlQuery Pregateste(const QSqlDatabase& db, const char* sql) {
    QSqlQuery q(db);
    // Results are read once with next(), so the query need not keep rows for going back.
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(sql))) throw EroareSql{q.lastError()};
    return q;
}

QSqlQuery Executa(const QSqlDatabase& db, const char* sql, std::initializer_list<QVariant> valori) {
    QSqlQuery q = Pregateste(db, sql);
    Ruleaza(q, valori);
    return q;
}

QSqlQuery Executa(const QSqlDatabase& db, const TextSql& sql, std::initializer_list<QVariant> valori) {
    return Executa(db, sql.c_str(), valori);
}

void ExecutaDirect(const QSqlDatabase& db, const char* sql) {
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(sql))) throw EroareSql{q.lastError()};
}

Tranzactie::Tranzactie(const QSqlDatabase& db, const char* inceput) : db_(db) { ExecutaDirect(db_, inceput); }

Tranzactie::~Tranzactie() {
    // The rollback's outcome is not checked, so the destructor cannot throw.
    if (activa_) QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
}

void Tranzactie::Confirma() {
    ExecutaDirect(db_, "COMMIT");
    activa_ = false;
}

}  // namespace SqlRegistru
