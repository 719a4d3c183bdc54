/*
 * Adapts one SQLCipher statement on a DriverCifrat connection to Qt's QSqlResult interface. Each
 * result registers with the driver when built and unregisters when destroyed, so the driver can
 * reach it through Elibereaza while the QSqlQuery lives on. prepare compiles exactly one
 * statement. exec resets it, binds the positional values Qt collected and steps once, so a write
 * is finished and a query stands on its first row before any fetch. The pas_ state then tells
 * fetchNext whether that pending row is still to be shown or a new step is needed. When the query
 * is not forward-only, each shown row is copied into randuri_ so it can be revisited.
 */
#include "registru/local/RezultatCifrat.h"

#include <sqlcipher/sqlite3.h>

#include <QSqlField>
#include <QSqlRecord>

#include <cstdint>
#include <limits>

#include "registru/local/DriverCifrat.h"

namespace {

// Null as Qt 6 means it for a bound value: no value, or a null string or byte array.
bool EsteNula(const QVariant& v) {
    // The type checks below let a null QString or QByteArray bind as NULL, while an empty but
    // non-null one binds as empty text or an empty blob.
    if (!v.isValid() || v.isNull()) return true;
    if (v.typeId() == QMetaType::QString) return v.toString().isNull();
    if (v.typeId() == QMetaType::QByteArray) return v.toByteArray().isNull();
    return false;
}

int LeagaText(sqlite3_stmt* q, int index, const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because utf8 is destroyed when
    // this function returns.
    return sqlite3_bind_text(q, index, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
}

int LeagaNenul(sqlite3_stmt* q, int index, const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QByteArray: {
            const QByteArray octeti = v.toByteArray();
            return sqlite3_bind_blob(q, index, octeti.constData(), static_cast<int>(octeti.size()), SQLITE_TRANSIENT);
        }
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        // Booleans bind as 0 or 1.
        case QMetaType::LongLong: return sqlite3_bind_int64(q, index, v.toLongLong());
        case QMetaType::ULongLong:
            // An unsigned value above the int64 maximum cannot be bound as int64, so it binds as
            // its decimal text; for example, 18446744073709551615 is stored as that text.
            if (v.toULongLong() > static_cast<qulonglong>(std::numeric_limits<sqlite3_int64>::max()))
                return LeagaText(q, index, v.toString());
            return sqlite3_bind_int64(q, index, v.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float: return sqlite3_bind_double(q, index, v.toDouble());
        // Any other type, QString included, binds as the text QVariant::toString gives.
        default: return LeagaText(q, index, v.toString());
    }
}

// Matching is case-insensitive and checked in this order: "BIGINT" gives qlonglong, "DOUBLE
// PRECISION" gives double, "BLOB" gives QByteArray, and "TEXT" or no declared type gives QString.
QMetaType TipDeclarat(const char* declarat) {
    const QByteArray tip = QByteArray(declarat ? declarat : "").toUpper();
    if (tip.contains("INT")) return QMetaType::fromType<qlonglong>();
    if (tip.contains("REAL") || tip.contains("FLOA") || tip.contains("DOUB")) return QMetaType::fromType<double>();
    if (tip.contains("BLOB")) return QMetaType::fromType<QByteArray>();
    return QMetaType::fromType<QString>();
}

}  // namespace

RezultatCifrat::RezultatCifrat(const DriverCifrat* driver)
    : QSqlResult(driver), driver_(const_cast<DriverCifrat*>(driver)) {
    // Registration lets the driver reach this result, for example to call Elibereaza; the
    // destructor undoes it.
    driver_->Inregistreaza(this);
}

RezultatCifrat::~RezultatCifrat() {
    Finalizeaza();
    // driver_ is a QPointer, so it is null once the driver is destroyed, and Uita is skipped.
    if (driver_) driver_->Uita(this);
}

void RezultatCifrat::Finalizeaza() {
    // Finalizing a null statement does nothing, so this can run any number of times.
    sqlite3_finalize(instructiune_);
    instructiune_ = nullptr;
    pas_ = Pas::Nimic;
    randuri_.clear();
    ultimul_.clear();
}

void RezultatCifrat::Elibereaza() {
    Finalizeaza();
    setActive(false);
    setAt(QSql::BeforeFirstRow);
}

bool RezultatCifrat::Eroare(int cod, QSqlError::ErrorType tip) {
    // Extended codes keep the primary code in the low byte; for example, 267 & 0xff gives 11,
    // which is SQLITE_CORRUPT, and that selects the damage message.
    const int principal = cod & 0xff;
    const QString text =
        principal == SQLITE_CORRUPT || principal == SQLITE_NOTADB ? DriverCifrat::MesajDeteriorat() : QString();
    sqlite3* baza = driver_ ? driver_->Baza() : nullptr;
    setLastError(
        QSqlError(text, baza ? QString::fromUtf8(sqlite3_errmsg(baza)) : QString(), tip, QString::number(cod)));
    return false;
}

bool RezultatCifrat::prepare(const QString& sql) {
    // Any earlier statement is finalized first, so a result holds at most one compiled statement.
    Finalizeaza();
    setSelect(false);
    setAt(QSql::BeforeFirstRow);
    if (!driver_ || !driver_->Baza()) {
        setLastError(
            QSqlError(QStringLiteral("Conexiunea la registru este inchisa."), QString(), QSqlError::ConnectionError));
        return false;
    }
    const QByteArray text = sql.toUtf8();
    const char* rest = nullptr;
    const int cod =
        sqlite3_prepare_v2(driver_->Baza(), text.constData(), static_cast<int>(text.size()), &instructiune_, &rest);
    if (cod != SQLITE_OK) return Eroare(cod, QSqlError::StatementError);
    // rest points past the first statement. "SELECT 1; SELECT 2" is refused, while "SELECT 1;  "
    // passes. Text with no statement leaves instructiune_ null, and exec then reports it as not
    // prepared.
    if (instructiune_ && rest && !QByteArray(rest).trimmed().isEmpty()) {
        Finalizeaza();
        setLastError(QSqlError(QStringLiteral("O interogare ruleaza o singura instructiune SQL."), QString(),
                               QSqlError::StatementError));
        return false;
    }
    return true;
}

bool RezultatCifrat::reset(const QString& sql) { return prepare(sql) && exec(); }

bool RezultatCifrat::exec() {
    // Rows, the last row and the change count from a previous run are cleared, so re-executing
    // starts fresh.
    setActive(false);
    setAt(QSql::BeforeFirstRow);
    randuri_.clear();
    ultimul_.clear();
    modificate_ = -1;
    if (!instructiune_) {
        setLastError(
            QSqlError(QStringLiteral("Instructiunea nu este pregatita."), QString(), QSqlError::StatementError));
        return false;
    }
    // The statement is rewound and its old values dropped before Leaga binds the new ones.
    sqlite3_reset(instructiune_);
    sqlite3_clear_bindings(instructiune_);
    pas_ = Pas::Nimic;
    // Stepping here makes a write finish inside exec; for a query, the first row is left pending
    // for fetchNext.
    if (!Leaga() || !Paseste()) return false;
    const bool cuRanduri = sqlite3_column_count(instructiune_) > 0;
    // The change count is taken only for statements with no result columns; for a SELECT it stays
    // -1.
    if (!cuRanduri) modificate_ = sqlite3_changes(driver_->Baza());
    setSelect(cuRanduri);
    setActive(true);
    return true;
}

bool RezultatCifrat::Leaga() {
    const QList<QVariant>& valori = boundValues();
    const int asteptate = sqlite3_bind_parameter_count(instructiune_);
    // The counts must match exactly; for example, VALUES(?,?) with one bound value fails here
    // before any step.
    if (valori.size() != asteptate) {
        setLastError(QSqlError(
            QStringLiteral("Instructiunea asteapta %1 valori, a primit %2.").arg(asteptate).arg(valori.size()),
            QString(), QSqlError::StatementError));
        return false;
    }
    // SQLite numbers its parameters from 1, while Qt's list starts at 0.
    for (int i = 0; i < asteptate; ++i)
        if (!LeagaValoarea(i + 1, valori[i])) return false;
    return true;
}

bool RezultatCifrat::LeagaValoarea(int index, const QVariant& valoare) {
    const int cod =
        EsteNula(valoare) ? sqlite3_bind_null(instructiune_, index) : LeagaNenul(instructiune_, index, valoare);
    // Eroare records the error and returns false, so a failed bind yields false.
    return cod == SQLITE_OK || Eroare(cod, QSqlError::StatementError);
}

// One step: onto a row (not shown yet) or to the end.
bool RezultatCifrat::Paseste() {
    const int cod = sqlite3_step(instructiune_);
    if (cod == SQLITE_ROW) {
        pas_ = Pas::RandInAsteptare;
        return true;
    }
    pas_ = Pas::Terminat;
    // Any code other than ROW or DONE, such as busy or corrupt, ends the statement; Stop rewinds
    // it and records the error.
    return cod == SQLITE_DONE || Stop(cod);
}

bool RezultatCifrat::Stop(int cod) {
    sqlite3_reset(instructiune_);
    return Eroare(cod, QSqlError::StatementError);
}

bool RezultatCifrat::fetchNext() {
    // After previous() or a backward seek, the next row is already kept and is shown without
    // stepping.
    if (!isForwardOnly() && at() + 1 < randuri_.size()) {
        setAt(at() + 1);
        return true;
    }
    if (!instructiune_ || pas_ == Pas::Nimic || pas_ == Pas::Terminat) return false;
    // From PeRand a new step is needed; from RandInAsteptare the row stepped earlier is shown as
    // it is.
    if (pas_ == Pas::PeRand && (!Paseste() || pas_ == Pas::Terminat)) return false;
    pas_ = Pas::PeRand;
    // The copy is taken now because the next step replaces SQLite's current row.
    if (!isForwardOnly()) randuri_.append(RandulCurent());
    setAt(at() + 1);
    return true;
}

bool RezultatCifrat::fetch(int i) {
    if (i < 0) return false;
    if (!isForwardOnly() && i < randuri_.size()) {
        setAt(i);
        return true;
    }
    // Past the kept rows, the position moves to the last kept row and then steps forward one row
    // at a time: with 3 kept rows, fetch(5) sets at() to 2 and calls fetchNext three times.
    if (!isForwardOnly()) setAt(static_cast<int>(randuri_.size()) - 1);
    if (i < at()) return false;
    while (at() < i)
        if (!fetchNext()) return false;
    return true;
}

// fetch(0) reuses a kept row; when forward-only it fails once the query has moved past row 0.
bool RezultatCifrat::fetchFirst() { return at() == QSql::BeforeFirstRow ? fetchNext() : fetch(0); }

bool RezultatCifrat::fetchLast() {
    if (!isForwardOnly()) {
        // Running out of rows makes fetch return false as expected; only a recorded error counts
        // as failure.
        if (!fetch(std::numeric_limits<int>::max()) && lastError().isValid()) return false;
        if (randuri_.isEmpty()) return false;
        setAt(static_cast<int>(randuri_.size()) - 1);
        return true;
    }
    // Forward-only keeps no rows, so each passed row is copied; once the step reaches the end,
    // SQLite no longer holds it, and data() reads it from ultimul_.
    QList<QVariant> ultimul = pas_ == Pas::PeRand ? RandulCurent() : QList<QVariant>();
    while (fetchNext()) ultimul = RandulCurent();
    // A negative at() means no row was reached: the result is empty.
    if (lastError().isValid() || at() < 0) return false;
    ultimul_ = ultimul;
    return true;
}

QVariant RezultatCifrat::Coloana(int i) const {
    // The value comes from SQLite's current row and is valid only while the statement stands on
    // it.
    if (!instructiune_ || i < 0 || i >= sqlite3_column_count(instructiune_)) return QVariant();
    switch (sqlite3_column_type(instructiune_, i)) {
        case SQLITE_INTEGER: return QVariant(static_cast<qlonglong>(sqlite3_column_int64(instructiune_, i)));
        case SQLITE_FLOAT: return QVariant(sqlite3_column_double(instructiune_, i));
        case SQLITE_BLOB: {
            const char* octeti = static_cast<const char*>(sqlite3_column_blob(instructiune_, i));
            return QVariant(QByteArray(octeti, sqlite3_column_bytes(instructiune_, i)));
        }
        case SQLITE_TEXT: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(instructiune_, i));
            return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(instructiune_, i)));
        }
        default: return QVariant();
    }
}

QList<QVariant> RezultatCifrat::RandulCurent() const {
    QList<QVariant> rand;
    const int coloane = sqlite3_column_count(instructiune_);
    rand.reserve(coloane);
    for (int i = 0; i < coloane; ++i) rand.append(Coloana(i));
    return rand;
}

QVariant RezultatCifrat::data(int i) {
    // QList::value gives an empty row for an out-of-range position, so the column value is then a
    // null QVariant.
    if (!isForwardOnly()) return randuri_.value(at()).value(i);
    if (pas_ == Pas::PeRand) return Coloana(i);
    return ultimul_.value(i);
}

bool RezultatCifrat::isNull(int i) {
    // On a live row, the type is read directly without converting the value.
    if (isForwardOnly() && pas_ == Pas::PeRand)
        return i < 0 || i >= sqlite3_column_count(instructiune_) ||
               sqlite3_column_type(instructiune_, i) == SQLITE_NULL;
    return data(i).isNull();
}

// SQLite cannot count rows without stepping through them all.
int RezultatCifrat::size() { return -1; }

int RezultatCifrat::numRowsAffected() { return modificate_; }

QSqlRecord RezultatCifrat::record() const {
    QSqlRecord r;
    if (!instructiune_) return r;
    for (int i = 0; i < sqlite3_column_count(instructiune_); ++i)
        r.append(QSqlField(QString::fromUtf8(sqlite3_column_name(instructiune_, i)),
                           TipDeclarat(sqlite3_column_decltype(instructiune_, i))));
    return r;
}

QVariant RezultatCifrat::lastInsertId() const {
    sqlite3* baza = driver_ ? driver_->Baza() : nullptr;
    const sqlite3_int64 id = baza ? sqlite3_last_insert_rowid(baza) : 0;
    // A rowid of 0 is returned as a null QVariant.
    return id ? QVariant(static_cast<qlonglong>(id)) : QVariant();
}

void RezultatCifrat::detachFromResultSet() {
    // The statement is rewound and marked done, so further fetches return false while it can still
    // be executed again.
    if (instructiune_) sqlite3_reset(instructiune_);
    pas_ = Pas::Terminat;
    ultimul_.clear();
}
