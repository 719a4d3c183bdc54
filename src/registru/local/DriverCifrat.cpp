#include "registru/local/DriverCifrat.h"

#include <sqlcipher/sqlite3.h>

#include <QSqlQuery>
#include <QStringList>

#include <cstring>
#include <string>
#include <utility>

#include "registru/local/RezultatCifrat.h"

// SQLCipher's own calls for a passphrase and for sealing anew. The plain SQLite has neither:
// declared weak, they are null there and the driver refuses as for a library that does not
// encrypt.
extern "C" {
__attribute__((weak)) int sqlite3_key_v2(sqlite3* baza, const char* numeBaza, const void* cheie, int lungime);
__attribute__((weak)) int sqlite3_rekey_v2(sqlite3* baza, const char* numeBaza, const void* cheie, int lungime);
}

namespace {

struct OptiuniDeschidere {
    int asteptareMs = 5000;
    int moduri = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
};

OptiuniDeschidere CitesteOptiunile(const QString& text) {
    OptiuniDeschidere o;
    for (const QString& bucata : text.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString optiune = bucata.trimmed();
        if (optiune.startsWith(QLatin1String("QSQLITE_BUSY_TIMEOUT="))) {
            bool numar = false;
            const int ms = optiune.mid(optiune.indexOf(QLatin1Char('=')) + 1).toInt(&numar);
            if (numar) o.asteptareMs = ms;
        } else if (optiune == QLatin1String("QSQLITE_OPEN_READONLY")) {
            o.moduri = (o.moduri & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        } else if (optiune == QLatin1String("QSQLITE_OPEN_URI")) {
            o.moduri |= SQLITE_OPEN_URI;
        }
    }
    return o;
}

// PRAGMA key = "x'<64 hex digits>'" in buf: a raw key, used as it is, with no derivation.
void ScrieComandaCheii(const SecretRegistru& cheie, char* buf) {
    static const char inceput[] = "PRAGMA key = \"";
    std::memcpy(buf, inceput, sizeof inceput - 1);
    char* p = buf + sizeof inceput - 1;
    std::memcpy(p, cheie.Octeti(), static_cast<std::size_t>(cheie.Lungime()));
    std::memcpy(p + cheie.Lungime(), "\"", 2);
}

QString MesajFaraCifru() {
    return QStringLiteral(
        "Biblioteca SQLite incarcata nu cifreaza (SQLCipher lipseste); registrul nu este deschis, ca sa nu fie "
        "scris necifrat.");
}

// SQLCipher writes its own lines on stderr for a key that does not open a file ("hmac check
// failed"); the program says that in its own words. The level is the library's, reset when a key
// is given, so it is set again on each connection once its key is in.
void TaceJurnalulCifrului(sqlite3* baza) { sqlite3_exec(baza, "PRAGMA cipher_log_level = NONE", nullptr, nullptr, nullptr); }

QString TextSqlite(sqlite3* baza) { return baza ? QString::fromUtf8(sqlite3_errmsg(baza)) : QString(); }

// Whether secret opens the file at cale: page 1 read on a reading connection of its own, which
// writes nothing. The SQLite code of the reading.
int IncearcaSecretul(const char* cale, const SecretRegistru& secret) {
    sqlite3* baza = nullptr;
    int cod = sqlite3_open_v2(cale, &baza, SQLITE_OPEN_READONLY, nullptr);
    if (cod == SQLITE_OK) cod = sqlite3_key_v2(baza, "main", secret.Octeti(), secret.Lungime());
    if (cod == SQLITE_OK) TaceJurnalulCifrului(baza);
    if (cod == SQLITE_OK) cod = sqlite3_exec(baza, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_close_v2(baza);
    return cod;
}

std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

DriverCifrat::DriverCifrat(QObject* parinte) : QSqlDriver(parinte) {}

DriverCifrat::~DriverCifrat() {
    close();
    StergeCheia();
}

QString DriverCifrat::MesajDeteriorat() {
    return QStringLiteral(
        "Registrul este deteriorat: o pagina a fisierului nu trece verificarea de integritate "
        "(a fost schimbata); randurile ei nu se citesc.");
}

void DriverCifrat::SeteazaCheia(const QByteArray& cheie) { secret_ = SecretRegistru::Cheie(cheie); }

void DriverCifrat::SeteazaParola(const QString& parola) { secret_ = SecretRegistru::Parola(parola); }

bool DriverCifrat::SecretulDeschide(const std::string& cale, const SecretRegistru& secret) {
    if (!secret.Refuz().isEmpty() || !sqlite3_key_v2) return false;
    return IncearcaSecretul(cale.c_str(), secret) == SQLITE_OK;
}

void DriverCifrat::SeteazaSecretul(SecretRegistru secret) { secret_ = std::move(secret); }

void DriverCifrat::StergeCheia() { secret_.Sterge(); }

bool DriverCifrat::open(const QString& cale, const QString&, const QString&, const QString&, int,
                        const QString& optiuni) {
    if (isOpen()) close();
    const OptiuniDeschidere o = CitesteOptiunile(optiuni);
    if (!secret_.Refuz().isEmpty()) return Refuza(secret_.Refuz(), SQLITE_OK);
    const int cod = sqlite3_open_v2(cale.toUtf8().constData(), &baza_, o.moduri, nullptr);
    if (cod != SQLITE_OK) return Refuza(QStringLiteral("Registrul nu poate fi deschis."), cod);
    sqlite3_extended_result_codes(baza_, 1);
    sqlite3_busy_timeout(baza_, o.asteptareMs);
    if (!DaCheia()) return false;
    TaceJurnalulCifrului(baza_);
    if (!VerificaCifrul() || !VerificaCheia()) return false;
    setOpen(true);
    setOpenError(false);
    return true;
}

// Closes what was opened and reports mesaj; with cod SQLITE_OK the error carries no SQLite code
// and no SQLite text.
bool DriverCifrat::Refuza(const QString& mesaj, int cod) {
    const QString textBaza = cod == SQLITE_OK ? QString() : TextSqlite(baza_);
    const QString codNativ = cod == SQLITE_OK ? QString() : QString::number(cod);
    setLastError(QSqlError(mesaj, textBaza, QSqlError::ConnectionError, codNativ));
    setOpenError(true);
    sqlite3_close_v2(baza_);
    baza_ = nullptr;
    StergeCheia();
    return false;
}

bool DriverCifrat::DaCheia() {
    if (!secret_.EsteCheie()) return DaParola();
    char comanda[sizeof("PRAGMA key = \"x''\"") + 2 * LungimeCheie];
    ScrieComandaCheii(secret_, comanda);
    StergeCheia();
    const int cod = sqlite3_exec(baza_, comanda, nullptr, nullptr, nullptr);
    explicit_bzero(comanda, sizeof comanda);
    if (cod == SQLITE_OK) return true;
    return Refuza(QStringLiteral("Cheia registrului nu a putut fi data bibliotecii SQLCipher."), cod);
}

// The passphrase goes to SQLCipher with its length, outside any statement.
bool DriverCifrat::DaParola() {
    if (!sqlite3_key_v2) return Refuza(MesajFaraCifru(), SQLITE_OK);
    const int cod = sqlite3_key_v2(baza_, "main", secret_.Octeti(), secret_.Lungime());
    StergeCheia();
    if (cod == SQLITE_OK) return true;
    return Refuza(QStringLiteral("Cheia registrului nu a putut fi data bibliotecii SQLCipher."), cod);
}

// A plain SQLite takes PRAGMA key without a word and would write the file in the clear; SQLCipher
// alone answers cipher_version.
bool DriverCifrat::VerificaCifrul() {
    sqlite3_stmt* q = nullptr;
    bool cifreaza = false;
    if (sqlite3_prepare_v2(baza_, "PRAGMA cipher_version", -1, &q, nullptr) == SQLITE_OK &&
        sqlite3_step(q) == SQLITE_ROW) {
        const unsigned char* versiune = sqlite3_column_text(q, 0);
        cifreaza = versiune != nullptr && *versiune != 0;
    }
    sqlite3_finalize(q);
    if (cifreaza) return true;
    return Refuza(MesajFaraCifru(), SQLITE_OK);
}

// The first read decrypts page 1: another key, or a file that is no register, fails there, and
// nothing is written to the file.
bool DriverCifrat::VerificaCheia() {
    const int cod = sqlite3_exec(baza_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    switch (cod & 0xff) {
        case SQLITE_OK: return true;
        case SQLITE_NOTADB:
            return Refuza(QStringLiteral("Cheia nu deschide registrul: fisierul este cifrat cu alta cheie sau nu este "
                                         "un registru. Fisierul a ramas neschimbat."),
                          SQLITE_OK);
        case SQLITE_CORRUPT: return Refuza(MesajDeteriorat(), cod);
        default: return Refuza(QStringLiteral("Registrul nu poate fi deschis."), cod);
    }
}

Rezultat<void> DriverCifrat::SchimbaSecretul(const SecretRegistru& vechi, const SecretRegistru& nou) {
    using R = Rezultat<void>;
    const char* cale = baza_ ? sqlite3_db_filename(baza_, "main") : nullptr;
    if (!cale || !*cale) return R::Esec("Registrul nu este deschis dintr-un fisier; parola nu a fost schimbata.");
    if (!sqlite3_key_v2 || !sqlite3_rekey_v2) return R::Esec(Utf8(MesajFaraCifru()));
    if (!nou.Refuz().isEmpty()) return R::Esec(Utf8(nou.Refuz()));
    if (!vechi.Refuz().isEmpty() || IncearcaSecretul(cale, vechi) != SQLITE_OK)
        return R::Esec("Parola sau cheia veche nu deschide registrul; registrul a ramas neschimbat.");
    const int cod = sqlite3_rekey_v2(baza_, "main", nou.Octeti(), nou.Lungime());
    if (cod == SQLITE_OK) return R();
    return R::Esec("Parola registrului nu a putut fi schimbata: " + Utf8(TextSqlite(baza_)));
}

void DriverCifrat::close() {
    if (!baza_) return;
    for (RezultatCifrat* rezultat : rezultate_) rezultat->Elibereaza();
    sqlite3_close_v2(baza_);
    baza_ = nullptr;
    setOpen(false);
    setOpenError(false);
}

bool DriverCifrat::hasFeature(DriverFeature functie) const {
    switch (functie) {
        case Transactions:
        case BLOB:
        case Unicode:
        case PreparedQueries:
        case PositionalPlaceholders:
        case LastInsertId:
        case FinishQuery: return true;
        default: return false;
    }
}

QSqlResult* DriverCifrat::createResult() const { return new RezultatCifrat(this); }

void DriverCifrat::Inregistreaza(RezultatCifrat* rezultat) { rezultate_.append(rezultat); }
void DriverCifrat::Uita(RezultatCifrat* rezultat) { rezultate_.removeOne(rezultat); }

bool DriverCifrat::ExecutaControl(const char* sql, QSqlError::ErrorType tip) {
    if (!baza_) return false;
    const int cod = sqlite3_exec(baza_, sql, nullptr, nullptr, nullptr);
    if (cod == SQLITE_OK) return true;
    setLastError(QSqlError(QString(), TextSqlite(baza_), tip, QString::number(cod)));
    return false;
}

bool DriverCifrat::beginTransaction() { return ExecutaControl("BEGIN", QSqlError::TransactionError); }
bool DriverCifrat::commitTransaction() { return ExecutaControl("COMMIT", QSqlError::TransactionError); }
bool DriverCifrat::rollbackTransaction() { return ExecutaControl("ROLLBACK", QSqlError::TransactionError); }

QStringList DriverCifrat::tables(QSql::TableType tip) const {
    QStringList nume;
    if (!baza_) return nume;
    QString conditie;
    if (tip & QSql::Tables) conditie += QStringLiteral("(type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\')");
    if (tip & QSql::Views) conditie += QStringLiteral("%1type = 'view'").arg(conditie.isEmpty() ? "" : " OR ");
    if (tip & QSql::SystemTables)
        conditie += QStringLiteral("%1name LIKE 'sqlite\\_%' ESCAPE '\\'").arg(conditie.isEmpty() ? "" : " OR ");
    if (conditie.isEmpty()) return nume;
    QSqlQuery q(createResult());
    q.setForwardOnly(true);
    q.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE ") + conditie);
    while (q.next()) nume << q.value(0).toString();
    return nume;
}

QString DriverCifrat::escapeIdentifier(const QString& nume, IdentifierType) const {
    if (nume.size() > 1 && nume.startsWith(QLatin1Char('"')) && nume.endsWith(QLatin1Char('"'))) return nume;
    QString citat = nume;
    citat.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + citat + QLatin1Char('"');
}
