// What the register's classes share to speak SQL through Qt: failures carried to the public
// operation that reports them, statement texts joined only from the program's own pieces,
// bound values, and one write transaction. Internal to src/registru.
#pragma once

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <string>

#include "registru/EroareRegistru.h"

namespace SqlRegistru {

// A statement that failed, carried to the public operation that reports it.
struct EroareSql {
    QSqlError eroare;
};

inline QString Q(const std::string& text) { return QString::fromStdString(text); }
inline std::string S(const QVariant& valoare) { return valoare.toString().toStdString(); }

// The text of a statement joined from the program's own pieces (column lists, conditions). It
// takes no std::string, so nothing a user typed can become part of it: every value goes bound
// to a "?".
class TextSql {
public:
    TextSql(std::initializer_list<const char*> parti) {
        for (const char* parte : parti) text_ += parte;
    }
    TextSql& Adauga(const char* parte) {
        text_ += parte;
        return *this;
    }
    const char* c_str() const { return text_.c_str(); }

private:
    std::string text_;
};

QSqlQuery Pregateste(const QSqlDatabase& db, const char* sql);

template <typename Valori>
void Ruleaza(QSqlQuery& q, const Valori& valori) {
    int i = 0;
    for (const QVariant& v : valori) q.bindValue(i++, v);
    if (!q.exec()) throw EroareSql{q.lastError()};
}

QSqlQuery Executa(const QSqlDatabase& db, const char* sql, std::initializer_list<QVariant> valori = {});
QSqlQuery Executa(const QSqlDatabase& db, const TextSql& sql, std::initializer_list<QVariant> valori = {});

// A statement that takes no values, unprepared: PostgreSQL prepares neither transaction
// control nor the statements that build tables.
void ExecutaDirect(const QSqlDatabase& db, const char* sql);

// One write transaction, rolled back unless confirmed. On SQLite, BEGIN IMMEDIATE takes the
// write lock at once, so that two copies of the program writing together wait for each other
// (up to the busy timeout) instead of one failing when it turns from reading to writing.
class Tranzactie {
public:
    Tranzactie(const QSqlDatabase& db, const char* inceput);
    ~Tranzactie();
    Tranzactie(const Tranzactie&) = delete;
    Tranzactie& operator=(const Tranzactie&) = delete;
    void Confirma();

private:
    QSqlDatabase db_;
    bool activa_ = true;
};

}  // namespace SqlRegistru
