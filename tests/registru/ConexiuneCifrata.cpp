#include "ConexiuneCifrata.h"

#include <atomic>

#include "registru/local/DriverCifrat.h"

namespace ConexiuneCifrata {

QByteArray Cheie(int saminta) {
    QByteArray cheie(DriverCifrat::LungimeCheie, '\0');
    for (int i = 0; i < cheie.size(); ++i) cheie[i] = static_cast<char>(saminta * 37 + i * 11);
    return cheie;
}

Conexiune::Conexiune(const std::filesystem::path& cale, const QByteArray& cheie, const QString& optiuni) {
    static std::atomic<int> numar{0};
    nume_ = QStringLiteral("cifrata-%1").arg(++numar);
    auto* driver = new DriverCifrat;
    driver->SeteazaCheia(cheie);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, nume_);
    db.setDatabaseName(QString::fromStdString(cale.string()));
    db.setConnectOptions(optiuni);
    deschisa_ = db.open();
    eroare_ = db.lastError();
}

Conexiune::~Conexiune() {
    QSqlDatabase::database(nume_, false).close();
    QSqlDatabase::removeDatabase(nume_);
}

QSqlDatabase Conexiune::Baza() const { return QSqlDatabase::database(nume_, false); }

}  // namespace ConexiuneCifrata
