// Support for the tests of the SQLCipher driver: keys, and a connection of a name of its own
// that closes and leaves Qt's list when it goes.
#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>

#include <filesystem>
#include <memory>

class DriverCifrat;
class SecretRegistru;

namespace ConexiuneCifrata {

// A 32-byte key, a different one for each seed.
QByteArray Cheie(int saminta);

// The register's secret for its options (Registru::Optiuni::Secret): the key of that seed.
std::shared_ptr<const SecretRegistru> Secret(int saminta);

// A passphrase for the connection, in place of a raw key.
struct Parola {
    QString text;
};

class Conexiune {
public:
    Conexiune(const std::filesystem::path& cale, const QByteArray& cheie, const QString& optiuni = QString());
    Conexiune(const std::filesystem::path& cale, const Parola& parola, const QString& optiuni = QString());
    ~Conexiune();
    Conexiune(const Conexiune&) = delete;
    Conexiune& operator=(const Conexiune&) = delete;

    bool Deschisa() const { return deschisa_; }
    // Why open() refused.
    const QSqlError& Eroare() const { return eroare_; }
    QSqlDatabase Baza() const;
    DriverCifrat& Driver() const;

private:
    Conexiune(const std::filesystem::path& cale, DriverCifrat* driver, const QString& optiuni);

    QString nume_;
    bool deschisa_ = false;
    QSqlError eroare_;
};

}  // namespace ConexiuneCifrata
