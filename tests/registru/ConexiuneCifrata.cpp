/*
 * Opens Qt SQL connections through DriverCifrat with either a key or a password, each under a
 * unique connection name, and derives test keys from a seed. The two public constructors build the
 * driver and pass it to the one that registers and opens the connection. The destructor closes and
 * removes the connection by name. Baza and Driver look the connection up again by that name on
 * each call.
 */
#include "ConexiuneCifrata.h"

#include <atomic>

#include "registru/local/DriverCifrat.h"
#include "registru/local/SecretRegistru.h"

namespace ConexiuneCifrata {

QByteArray Cheie(int saminta) {
    QByteArray cheie(DriverCifrat::LungimeCheie, '\0');
    // Each byte is saminta*37 + i*11 truncated to char, so equal seeds give equal keys. Seed 1
    // starts 37, 48, 59.
    for (int i = 0; i < cheie.size(); ++i) cheie[i] = static_cast<char>(saminta * 37 + i * 11);
    return cheie;
}

std::shared_ptr<const SecretRegistru> Secret(int saminta) {
    return std::make_shared<const SecretRegistru>(SecretRegistru::Cheie(Cheie(saminta)));
}

namespace {

DriverCifrat* CuCheia(const QByteArray& cheie) {
    auto* driver = new DriverCifrat;
    driver->SeteazaCheia(cheie);
    return driver;
}

DriverCifrat* CuParola(const Parola& parola) {
    auto* driver = new DriverCifrat;
    driver->SeteazaParola(parola.text);
    return driver;
}

}  // namespace

Conexiune::Conexiune(const std::filesystem::path& cale, const QByteArray& cheie, const QString& optiuni)
    : Conexiune(cale, CuCheia(cheie), optiuni) {}

Conexiune::Conexiune(const std::filesystem::path& cale, const Parola& parola, const QString& optiuni)
    : Conexiune(cale, CuParola(parola), optiuni) {}

Conexiune::Conexiune(const std::filesystem::path& cale, DriverCifrat* driver, const QString& optiuni) {
    // The atomic counter gives every instance its own name ("cifrata-1", "cifrata-2", ...), even
    // across threads.
    static std::atomic<int> numar{0};
    nume_ = QStringLiteral("cifrata-%1").arg(++numar);
    // QSqlDatabase takes ownership of a driver passed to addDatabase, so the driver is never
    // deleted here.
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, nume_);
    db.setDatabaseName(QString::fromStdString(cale.string()));
    db.setConnectOptions(optiuni);
    // A failed open does not throw; deschisa_ and eroare_ record the outcome for the test to
    // check.
    deschisa_ = db.open();
    eroare_ = db.lastError();
}

Conexiune::~Conexiune() {
    // false looks the connection up without opening it. It is closed before removeDatabase drops
    // the name.
    QSqlDatabase::database(nume_, false).close();
    QSqlDatabase::removeDatabase(nume_);
}

QSqlDatabase Conexiune::Baza() const { return QSqlDatabase::database(nume_, false); }

// The static_cast holds because every connection made here was registered with a DriverCifrat.
DriverCifrat& Conexiune::Driver() const { return *static_cast<DriverCifrat*>(Baza().driver()); }

}  // namespace ConexiuneCifrata
