// One statement of a DriverCifrat connection, behind a QSqlQuery.
//
// prepare() compiles one SQL statement (a text of two is refused); exec() binds the values
// (positional: the driver says it has no named placeholders, so Qt turns them into positional
// ones) and runs it up to its first row, so that a write is done when exec() returns. Values
// bind by type: a null QVariant, a null QString or a null QByteArray as NULL, integers and
// booleans as 64-bit integers, double and float as reals, QByteArray as a blob, anything else
// as its text. Columns read back as qlonglong, double,
// QString, QByteArray, or a null QVariant.
//
// Forward-only (as the register reads) the row is read from SQLite where it stands; otherwise
// every row fetched is kept, so that previous(), first() and seek() go back over them without
// running the statement again. size() is not known (-1).
//
// A page that fails its check (SQLITE_CORRUPT, SQLITE_NOTADB) stops the statement with a damage
// message: the rows of that page are not returned.
#pragma once

#include <QList>
#include <QPointer>
#include <QSqlError>
#include <QSqlResult>
#include <QVariant>

struct sqlite3_stmt;
class DriverCifrat;

class RezultatCifrat : public QSqlResult {
public:
    explicit RezultatCifrat(const DriverCifrat* driver);
    ~RezultatCifrat() override;

    // The connection closes: the statement goes, the query stays with nothing to give.
    void Elibereaza();

protected:
    bool prepare(const QString& sql) override;
    bool exec() override;
    bool reset(const QString& sql) override;
    QVariant data(int i) override;
    bool isNull(int i) override;
    bool fetch(int i) override;
    bool fetchNext() override;
    bool fetchFirst() override;
    bool fetchLast() override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;
    void detachFromResultSet() override;

private:
    // Where the statement stands: not run, stepped onto a row not yet shown, on the row shown, done.
    enum class Pas { Nimic, RandInAsteptare, PeRand, Terminat };

    bool Leaga();
    bool LeagaValoarea(int index, const QVariant& valoare);
    bool Paseste();
    bool Stop(int cod);
    bool Eroare(int cod, QSqlError::ErrorType tip);
    QVariant Coloana(int i) const;
    QList<QVariant> RandulCurent() const;
    void Finalizeaza();

    QPointer<DriverCifrat> driver_;
    sqlite3_stmt* instructiune_ = nullptr;
    Pas pas_ = Pas::Nimic;
    int modificate_ = -1;
    QList<QList<QVariant>> randuri_;  // kept when not forward-only
    QList<QVariant> ultimul_;         // the last row, once fetchLast stepped past it
};
