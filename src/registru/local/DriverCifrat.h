// A Qt SQL driver over SQLCipher 4, for the laptop's register sealed at rest: every page of the
// file and of its write-ahead journal is encrypted and authenticated with a 32-byte key the
// program holds. Added to Qt through QSqlDatabase::addDatabase(new DriverCifrat, name).
//
// The key is handed over with SeteazaCheia before open(), or a passphrase with SeteazaParola
// (see SecretRegistru); open() gives it to SQLCipher before anything is read and wipes every
// copy of it the driver made. It never appears in a message. SchimbaSecretul seals an open
// register with another key or passphrase.
//
// open() refuses, with a message in the program's language, a key missing or not 32 bytes long,
// a passphrase SecretRegistru refuses (an empty one, for instance), an SQLite library that does
// not encrypt (one that answers no cipher version, or lacks SQLCipher's key calls: the file
// would be written in the clear), and a file the key does not open (another key, or not a register);
// such a file is left as it was. These refusals carry no SQLite code, so that the register shows
// their text as it is. A page whose check fails later is reported as damage by the statement that
// reads it (see RezultatCifrat), with SQLite's code.
//
// The connection options are those of Qt's own SQLite driver, so that the register's opening
// reads the same on both: QSQLITE_BUSY_TIMEOUT=<ms> (5000 when not given), QSQLITE_OPEN_READONLY,
// QSQLITE_OPEN_URI. Journal mode, synchronous and the rest stay pragmas the register runs.
//
// Only this SQLite library may open the register's file: two SQLite libraries holding one file
// in one process do not see each other's locks.
#pragma once

#include <QList>
#include <QSqlDriver>
#include <QSqlError>

#include <string>

#include "registru/Rezultat.h"
#include "registru/local/SecretRegistru.h"

struct sqlite3;
class RezultatCifrat;

class DriverCifrat : public QSqlDriver {
public:
    static constexpr int LungimeCheie = SecretRegistru::LungimeCheie;

    explicit DriverCifrat(QObject* parinte = nullptr);
    ~DriverCifrat() override;

    // The raw key (LungimeCheie bytes) the next open() uses; the caller wipes its own copy.
    void SeteazaCheia(const QByteArray& cheie);
    // The passphrase the next open() gives SQLCipher's own derivation; the caller wipes its copy.
    void SeteazaParola(const QString& parola);
    // The key or passphrase the next open() uses, as it is held.
    void SeteazaSecretul(SecretRegistru secret);

    // Seals the open register with nou instead of vechi, rewriting every page. vechi must open
    // the file (tried first on a reading connection of its own); when it does not, or nou is
    // refused, the file is left as it was. A key and a passphrase may take each other's place.
    // This connection goes on with nou; any other connection to the file is closed first.
    Rezultat<void> SchimbaSecretul(const SecretRegistru& vechi, const SecretRegistru& nou);

    bool open(const QString& cale, const QString& utilizator, const QString& parola, const QString& gazda, int port,
              const QString& optiuni) override;
    void close() override;
    bool hasFeature(DriverFeature functie) const override;
    QSqlResult* createResult() const override;
    bool beginTransaction() override;
    bool commitTransaction() override;
    bool rollbackTransaction() override;
    QStringList tables(QSql::TableType tip) const override;
    QString escapeIdentifier(const QString& nume, IdentifierType tip) const override;

    // Whether secret opens the sealed file at cale: its first page read on a connection of its
    // own, read-only, nothing written. False also for a file in the clear or one that is not there.
    static bool SecretulDeschide(const std::string& cale, const SecretRegistru& secret);

    sqlite3* Baza() const { return baza_; }
    // What a statement reports when a page fails its check.
    static QString MesajDeteriorat();

private:
    friend class RezultatCifrat;

    bool Refuza(const QString& mesaj, int cod);
    bool DaCheia();
    bool DaParola();
    bool VerificaCifrul();
    bool VerificaCheia();
    bool ExecutaControl(const char* sql, QSqlError::ErrorType tip);
    void StergeCheia();
    void Inregistreaza(RezultatCifrat* rezultat);
    void Uita(RezultatCifrat* rezultat);

    sqlite3* baza_ = nullptr;
    SecretRegistru secret_;
    QList<RezultatCifrat*> rezultate_;
};
