/*
 * Seals a plaintext register in place. The public Sigileaza checks the secret and the file's
 * header, then takes REGISTRU.sigilare.lock. The internal Sigileaza first removes a leftover copy,
 * then for a plaintext runs Migreaza: it checks for assessment locks, opens the plaintext with an
 * exclusive lock, attaches and exports into a new keyed file, and compares row counts read back
 * through DriverCifrat. It then syncs the copy, links the old name and renames the copy over the
 * register. The plaintext connection stays open, holding its lock, until the rename is done;
 * TermineVechiul then overwrites the old name, and DeschideSigilat checks that the secret opens
 * the result.
 */
#include "registru/local/SigilareRegistru.h"

#include <sqlcipher/sqlite3.h>

#include <QLockFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "registru/StareRegistru.h"
#include "registru/local/DriverCifrat.h"

namespace fs = std::filesystem;

namespace SigilareRegistru {

namespace {

// Appended to failures that leave the plaintext register untouched at its path.
const char MesajRamas[] = " Registrul a ramas necifrat si intreg.";

using Randuri = std::map<std::string, long long>;  // rows per table, and the schema's version

// Deleter for the unique_ptr, so every early return closes the plaintext connection;
// sqlite3_close_v2 also accepts a null pointer.
struct InchideBaza {
    void operator()(sqlite3* baza) const { sqlite3_close_v2(baza); }
};
using Baza = std::unique_ptr<sqlite3, InchideBaza>;

void Anunta(const Urmarire& urmarire, Pas pas) {
    if (urmarire) urmarire(pas);
}

// A bare file name has an empty parent path, so "." makes the folder operations act on the current
// directory.
std::string Folder(const std::string& cale) {
    const fs::path folder = fs::path(cale).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

std::string TextSqlite(sqlite3* baza) { return baza ? sqlite3_errmsg(baza) : std::string(); }

// ---- Files ----

bool Sincronizeaza(const std::string& cale, int moduri) {
    // Opens read-only, adding the caller's flags (O_DIRECTORY for a folder), and fsyncs. On a
    // directory this makes a create, link, rename or unlink inside it durable.
    const int fd = ::open(cale.c_str(), moduri | O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool bine = ::fsync(fd) == 0;
    ::close(fd);
    return bine;
}
bool SincronizeazaFolder(const std::string& cale) { return Sincronizeaza(Folder(cale), O_DIRECTORY); }

bool Exista(const std::string& cale) {
    struct stat st {};
    return ::lstat(cale.c_str(), &st) == 0;
}

// Removes a file, when it is there; false when it stays.
bool Elimina(const std::string& cale) { return ::unlink(cale.c_str()) == 0 || errno == ENOENT; }

// Tries the file and SQLite's -journal, -wal and -shm beside it, each even after one fails. The
// result is false if any of them stays.
bool EliminaCuJurnale(const std::string& cale) {
    bool bine = true;
    for (const char* sufix : {"", "-journal", "-wal", "-shm"}) bine = Elimina(cale + sufix) && bine;
    return bine;
}

// The same device and inode means two names for one file, as when the hard link made by
// Inlocuieste still points at the register.
bool AcelasiFisier(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// Writes 64 KiB blocks of zeros with pwrite at growing offsets, with one progress call per write.
// Example: a 150,000-byte file takes writes of 65,536, 65,536 and 18,928 bytes; a short write only
// advances the offset by n. An empty file writes nothing and is only fsynced.
bool ScrieZerouri(int fd, off_t marime, const Urmarire& urmarire) {
    static const std::vector<char> zerouri(1 << 16, '\0');
    for (off_t scris = 0; scris < marime;) {
        const size_t bucata = static_cast<size_t>(std::min<off_t>(marime - scris, zerouri.size()));
        const ssize_t n = ::pwrite(fd, zerouri.data(), bucata, scris);
        if (n <= 0) return false;
        scris += n;
        Anunta(urmarire, Pas::InSuprascriere);
    }
    return ::fsync(fd) == 0;
}

// Overwrites the file's bytes with zeros, on the disk, then removes it.
bool Suprascrie(const std::string& cale, const Urmarire& urmarire) {
    const int fd = ::open(cale.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
    // A file that is already gone counts as overwritten.
    if (fd < 0) return errno == ENOENT;
    struct stat st {};
    const bool scris = ::fstat(fd, &st) == 0 && ScrieZerouri(fd, st.st_size, urmarire);
    ::close(fd);
    // The zeros are on the disk before the unlink, and the folder sync makes the removal itself
    // durable.
    return scris && Elimina(cale) && SincronizeazaFolder(cale);
}

// The plaintext's second name beside a register: overwritten when it is all that is left of the
// plaintext; only unlinked when it is the register itself (a migration stopped before the rename).
bool CurataVechiul(const std::string& cale, const Urmarire& urmarire) {
    const std::string vechi = CaleVeche(cale);
    if (!Exista(vechi)) return true;
    // Here the old name is still the register itself, so overwriting would destroy the only copy;
    // only the extra name is removed.
    if (AcelasiFisier(vechi, cale)) return Elimina(vechi) && SincronizeazaFolder(cale);
    return Suprascrie(vechi, urmarire);
}

// ---- Another copy of the program ----

// An assessment's lock beside the register (REGISTRU.ID.lock) that a running copy holds.
bool EvaluareBlocata(const std::string& cale) {
    const fs::path registru(cale);
    const std::string inceput = registru.filename().string() + ".";
    const std::string alNostru = registru.filename().string() + ".sigilare.lock";
    std::error_code eroare;
    // With an error_code, a folder that cannot be read yields no entries, and the register counts
    // as free.
    for (const fs::directory_entry& intrare : fs::directory_iterator(Folder(cale), eroare)) {
        const std::string nume = intrare.path().filename().string();
        // Probes only names that start with the register's file name and a dot and end in .lock,
        // skipping this migration's own lock. Example: beside reg.db, reg.db.7.lock is probed and
        // reg.db.sigilare.lock is not.
        if (nume.rfind(inceput, 0) != 0 || nume.size() < 5 || nume.compare(nume.size() - 5, 5, ".lock") != 0 ||
            nume == alNostru)
            continue;
        QLockFile blocare(QString::fromStdString(intrare.path().string()));
        blocare.setStaleLockTime(0);
        // tryLock(0) returns at once; a lock it cannot take means a running copy holds that
        // assessment.
        if (!blocare.tryLock(0)) return true;
    }
    return false;
}

std::string MesajAltaCopie() {
    return "Registrul este deschis in alta copie a programului; nu a fost sigilat. Inchideti cealalta copie si "
           "porniti programul din nou.";
}

// ---- The plaintext ----

int Executa(sqlite3* baza, const char* sql) { return sqlite3_exec(baza, sql, nullptr, nullptr, nullptr); }

// Returns the first column of the first row, or nothing when the statement does not prepare or
// gives no row, so callers can tell a count of 0 from a failure.
std::optional<long long> Numar(sqlite3* baza, const std::string& sql) {
    sqlite3_stmt* q = nullptr;
    std::optional<long long> numar;
    if (sqlite3_prepare_v2(baza, sql.c_str(), -1, &q, nullptr) == SQLITE_OK && sqlite3_step(q) == SQLITE_ROW)
        numar = sqlite3_column_int64(q, 0);
    sqlite3_finalize(q);
    return numar;
}

// Table names from the file's own catalog, sorted by name; a failed prepare gives an empty list.
std::vector<std::string> Tabele(sqlite3* baza) {
    std::vector<std::string> nume;
    sqlite3_stmt* q = nullptr;
    if (sqlite3_prepare_v2(baza, "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", -1, &q,
                           nullptr) == SQLITE_OK)
        while (sqlite3_step(q) == SQLITE_ROW)
            nume.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(q, 0)));
    sqlite3_finalize(q);
    return nume;
}

// The register's tables, each with the statement that counts its rows: the names are the
// program's own, never read from the file. A table the program did not make (a file written by
// another tool, or by a newer version) is only checked to be there on both sides.
struct TabelRegistru {
    const char* nume;
    const char* numarare;
};
constexpr TabelRegistru TabeleRegistru[] = {
    {"documente", "SELECT count(*) FROM documente"}, {"evaluari", "SELECT count(*) FROM evaluari"},
    {"grile", "SELECT count(*) FROM grile"},         {"schema_registru", "SELECT count(*) FROM schema_registru"},
    {"stergeri", "SELECT count(*) FROM stergeri"},   {"trimiteri", "SELECT count(*) FROM trimiteri"},
    {"versiuni", "SELECT count(*) FROM versiuni"},   {"jurnal", "SELECT count(*) FROM jurnal"},
    {"proprietati", "SELECT count(*) FROM proprietati"}, {"corecturi", "SELECT count(*) FROM corecturi"},
    {"cereri_corectura", "SELECT count(*) FROM cereri_corectura"},
};
// Stored as the count of a table not in TabeleRegistru, so the two sides match just by both having
// it.
constexpr long long DoarPrezent = -1;

// Linear lookup by name; nullptr for a table the program does not know.
const char* Numarare(const std::string& tabel) {
    for (const TabelRegistru& t : TabeleRegistru)
        if (tabel == t.nume) return t.numarare;
    return nullptr;
}

// Every table's rows and the schema's version; nothing when one cannot be counted.
std::optional<Randuri> NumaraNecifrat(sqlite3* baza) {
    Randuri randuri;
    for (const std::string& tabel : Tabele(baza)) {
        const char* numarare = Numarare(tabel);
        // An unknown table gets DoarPrezent, a present value, so only a failed count of a known
        // table gives up.
        const auto numar = numarare ? Numar(baza, numarare) : DoarPrezent;
        if (!numar) return std::nullopt;
        randuri[tabel] = *numar;
    }
    const auto versiune = Numar(baza, "PRAGMA user_version");
    if (!versiune) return std::nullopt;
    // The key starts with a space, unlike the program's own table names, so the schema's version
    // sits in the same map and is compared with the rows.
    randuri[" user_version"] = *versiune;
    return randuri;
}

// The plaintext opened in rollback mode, its file locked for this connection alone until it
// closes: no other copy reads or writes it until the sealed copy has taken its place. Leaving
// write-ahead mode needs the file to itself: a copy that has the register open refuses it.
Rezultat<Baza> DeschideNecifrat(const std::string& cale) {
    sqlite3* bruta = nullptr;
    // Without SQLITE_OPEN_CREATE a missing file fails here instead of being created empty.
    const int cod = sqlite3_open_v2(cale.c_str(), &bruta, SQLITE_OPEN_READWRITE, nullptr);
    Baza baza(bruta);
    if (cod != SQLITE_OK) return Rezultat<Baza>::Esec("Registrul " + cale + " nu poate fi deschis." + MesajRamas);
    sqlite3_busy_timeout(baza.get(), 2000);
    // SQLite reads the file only on the first statement, so a file that is not a database shows up
    // here; & 0xff drops the extended error bits.
    if ((Executa(baza.get(), "SELECT count(*) FROM sqlite_master") & 0xff) == SQLITE_NOTADB)
        return Rezultat<Baza>::Esec("Fisierul " + cale + " nu este un registru; nu a fost sigilat.");
    // Leaving WAL mode fails, or leaves the mode unchanged, while another connection has the file
    // open, so the mode is read back. EXCLUSIVE locking mode plus an empty BEGIN EXCLUSIVE/COMMIT
    // takes the write lock and keeps it until the connection closes. Any failure is reported as
    // another copy holding the register.
    if (Executa(baza.get(), "PRAGMA journal_mode = DELETE") != SQLITE_OK ||
        Numar(baza.get(), "SELECT count(*) FROM pragma_journal_mode WHERE journal_mode = 'delete'") != 1 ||
        Executa(baza.get(), "PRAGMA locking_mode = EXCLUSIVE") != SQLITE_OK ||
        Executa(baza.get(), "BEGIN EXCLUSIVE") != SQLITE_OK || Executa(baza.get(), "COMMIT") != SQLITE_OK)
        return Rezultat<Baza>::Esec(MesajAltaCopie());
    return Rezultat<Baza>(std::move(baza));
}

// ---- The sealed copy ----

// An empty file of the owner's alone: SQLite gives its journal the file's mode.
bool CreeazaGol(const std::string& cale) {
    // O_EXCL fails if the path already exists, which the leftover removal in Sigileaza prevents.
    // Mode 0600 is set before SQLCipher writes anything.
    const int fd = ::open(cale.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

// The secret's bytes are bound, never written into the statement: a raw key as x'<hex>', a
// passphrase as it is, which SQLCipher derives the key from with the new file's salt.
int Ataseaza(sqlite3* baza, const std::string& copie, const SecretRegistru& secret) {
    sqlite3_stmt* q = nullptr;
    int cod = sqlite3_prepare_v2(baza, "ATTACH DATABASE ?1 AS sigilat KEY ?2", -1, &q, nullptr);
    if (cod == SQLITE_OK) {
        sqlite3_bind_text(q, 1, copie.c_str(), -1, SQLITE_TRANSIENT);
        // The length is passed explicitly because the bytes carry no terminator. SQLITE_STATIC
        // holds because the secret outlives the statement, which is finalized below.
        sqlite3_bind_text(q, 2, secret.Octeti(), secret.Lungime(), SQLITE_STATIC);
        cod = sqlite3_step(q) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(baza);
    }
    sqlite3_finalize(q);
    return cod;
}

// Returning 0 lets the export go on; a non-zero value would interrupt it.
int LaPas(void* urmarire) {
    Anunta(*static_cast<const Urmarire*>(urmarire), Pas::InExport);
    return 0;
}

// sqlcipher_export copies the schema and the rows, not the schema's version: it is set apart.
int Exporta(sqlite3* baza, const Urmarire& urmarire) {
    // The handler runs every 1000 virtual machine steps. The const_cast only carries the pointer
    // through void*, and LaPas reads it back as const.
    sqlite3_progress_handler(baza, 1000, &LaPas, const_cast<Urmarire*>(&urmarire));
    int cod = Executa(baza, "SELECT sqlcipher_export('sigilat')");
    sqlite3_progress_handler(baza, 0, nullptr, nullptr);
    const auto versiune = Numar(baza, "PRAGMA main.user_version");
    if (cod == SQLITE_OK && versiune)
        cod = Executa(baza, ("PRAGMA sigilat.user_version = " + std::to_string(*versiune)).c_str());
    return cod;
}

Rezultat<void> ScrieCopia(sqlite3* baza, const std::string& cale, const SecretRegistru& secret,
                          const Urmarire& urmarire) {
    const std::string copie = CaleCopie(cale);
    if (!CreeazaGol(copie))
        return Rezultat<void>::Esec("Copia sigilata a registrului nu poate fi scrisa in folderul " + Folder(cale) +
                                    "." + MesajRamas);
    int cod = Ataseaza(baza, copie, secret);
    if (cod == SQLITE_OK) cod = Exporta(baza, urmarire);
    // The message is taken before DETACH, which would replace it. The copy is detached on success
    // and failure alike, so its file is closed before it is removed or renamed.
    const std::string text = TextSqlite(baza);
    Executa(baza, "DETACH DATABASE sigilat");
    if (cod == SQLITE_OK) return {};
    EliminaCuJurnale(copie);
    return Rezultat<void>::Esec("Copia sigilata a registrului nu a putut fi scrisa (" + text + ")." + MesajRamas);
}

std::optional<long long> NumarQt(const QSqlDatabase& db, const QString& sql) {
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next()) return std::nullopt;
    return q.value(0).toLongLong();
}

std::optional<Randuri> NumaraCifrat(const QSqlDatabase& db) {
    Randuri randuri;
    QSqlQuery tabele(db);
    if (!tabele.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name")))
        return std::nullopt;
    while (tabele.next()) {
        const std::string tabel = tabele.value(0).toString().toStdString();
        const char* numarare = Numarare(tabel);
        // Uses the same name lookup as NumaraNecifrat, so registers with the same rows give equal
        // maps.
        const auto numar = numarare ? NumarQt(db, QString::fromLatin1(numarare)) : DoarPrezent;
        if (!numar) return std::nullopt;
        randuri[tabel] = *numar;
    }
    const auto versiune = NumarQt(db, QStringLiteral("PRAGMA user_version"));
    if (!versiune) return std::nullopt;
    randuri[" user_version"] = *versiune;
    return randuri;
}

// The sealed file opened with the key through the program's driver, read-only; what fn gives,
// or the driver's message when the key does not open it.
template <typename Functie>
auto CuCifrat(const std::string& cale, const SecretRegistru& secret, Functie fn) -> Rezultat<decltype(fn(QSqlDatabase()))> {
    using Tip = decltype(fn(QSqlDatabase()));
    // Uses the register reader's connection name. removeDatabase is called after the block, once
    // the QSqlDatabase handle is destroyed.
    const QString nume = CititorRegistru::Stare::NumeConexiune();
    std::optional<Rezultat<Tip>> rezultat;
    {
        // addDatabase takes ownership of the driver; the driver gets its own copy of the secret,
        // which it wipes itself.
        auto* driver = new DriverCifrat;
        driver->SeteazaSecretul(secret.Copie());
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nume);
        db.setDatabaseName(QString::fromStdString(cale));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (db.open())
            rezultat.emplace(fn(db));
        else
            rezultat.emplace(Rezultat<Tip>::Esec(db.lastError().driverText().toStdString()));
        db.close();
    }
    QSqlDatabase::removeDatabase(nume);
    return std::move(*rezultat);
}

Rezultat<void> Compara(sqlite3* baza, const std::string& cale, const SecretRegistru& secret) {
    const auto necifrat = NumaraNecifrat(baza);
    const auto cifrat = CuCifrat(CaleCopie(cale), secret, NumaraCifrat);
    // Passes only when both counts succeeded, the secret opened the copy, and every table, count
    // and version matches. Otherwise the copy is deleted and the plaintext stays as it was.
    if (necifrat && cifrat && *cifrat && **cifrat == *necifrat) return {};
    EliminaCuJurnale(CaleCopie(cale));
    return Rezultat<void>::Esec("Copia sigilata a registrului nu are toate randurile lui; a fost stearsa." +
                                std::string(MesajRamas));
}

// ---- The steps ----

Rezultat<void> Inlocuieste(const std::string& cale, const Urmarire& urmarire) {
    const std::string copie = CaleCopie(cale);
    // The copy's bytes and its folder entry reach the disk before anything points the register's
    // path at it.
    if (!Sincronizeaza(copie, 0) || !SincronizeazaFolder(cale))
        return Rezultat<void>::Esec("Copia sigilata a registrului nu a putut fi scrisa pe disc." +
                                    std::string(MesajRamas));
    Anunta(urmarire, Pas::Sincronizat);
    // The second name keeps the plaintext's inode reachable after the rename, so its bytes can
    // still be overwritten. link fails if the name exists, which CurataVechiul clears beforehand.
    if (::link(cale.c_str(), CaleVeche(cale).c_str()) != 0 || !SincronizeazaFolder(cale))
        return Rezultat<void>::Esec("Registrul nu poate fi pastrat sub alt nume pana la sigilare." +
                                    std::string(MesajRamas));
    Anunta(urmarire, Pas::Legat);
    // Journal files of the plaintext would be read as the sealed register's.
    if (!Elimina(cale + "-journal") || !Elimina(cale + "-wal") || !Elimina(cale + "-shm") ||
        ::rename(copie.c_str(), cale.c_str()) != 0 || !SincronizeazaFolder(cale))
        return Rezultat<void>::Esec("Registrul sigilat nu a putut lua locul celui necifrat." + std::string(MesajRamas));
    Anunta(urmarire, Pas::Inlocuit);
    return {};
}

Rezultat<void> Migreaza(const std::string& cale, const SecretRegistru& secret, const Urmarire& urmarire) {
    // Checked before the plaintext is opened, so a held assessment stops the migration before
    // anything is written.
    if (EvaluareBlocata(cale)) return Rezultat<void>::Esec(MesajAltaCopie());
    Rezultat<Baza> baza = DeschideNecifrat(cale);
    if (!baza) return Rezultat<void>::Esec(baza.Mesaj());
    Anunta(urmarire, Pas::Blocat);
    if (auto scris = ScrieCopia(baza->get(), cale, secret, urmarire); !scris) return scris;
    Anunta(urmarire, Pas::Exportat);
    if (auto comparat = Compara(baza->get(), cale, secret); !comparat) return comparat;
    Anunta(urmarire, Pas::Comparat);
    if (auto inlocuit = Inlocuieste(cale, urmarire); !inlocuit) {
        // Before the rename the old name still points at the register, so only that name is
        // removed and the plaintext stays whole at its path.
        if (AcelasiFisier(CaleVeche(cale), cale)) Elimina(CaleVeche(cale));
        return inlocuit;
    }
    (*baza).reset();  // the lock goes with the old file's last connection
    return {};
}

Rezultat<void> TermineVechiul(const std::string& cale, const Urmarire& urmarire) {
    if (!CurataVechiul(cale, urmarire))
        return Rezultat<void>::Esec("Registrul a fost sigilat, dar fisierul lui necifrat " + CaleVeche(cale) +
                                    " nu a putut fi sters; programul il sterge la urmatoarea pornire.");
    Anunta(urmarire, Pas::Suprascris);
    return {};
}

Rezultat<void> DeschideSigilat(const std::string& cale, const SecretRegistru& secret) {
    auto deschis = CuCifrat(cale, secret, [](const QSqlDatabase&) { return true; });
    if (deschis) return {};
    return Rezultat<void>::Esec("Registrul este sigilat, dar cheia data nu il deschide: " + deschis.Mesaj());
}

Rezultat<void> Sigileaza(const std::string& cale, const SecretRegistru& secret, const Urmarire& urmarire,
                         Continut continut) {
    // A copy left by a stopped migration is removed in every state and never read as the register.
    if (!EliminaCuJurnale(CaleCopie(cale)))
        return Rezultat<void>::Esec("Copia ramasa de la o sigilare oprita (" + CaleCopie(cale) +
                                    ") nu poate fi stearsa." + MesajRamas);
    if (continut == Continut::Necifrat) {
        // A leftover old name is cleared first so that link in Inlocuieste can create it again.
        if (!CurataVechiul(cale, {}))
            return Rezultat<void>::Esec("Fisierul " + CaleVeche(cale) + " nu poate fi sters." + MesajRamas);
        if (auto migrat = Migreaza(cale, secret, urmarire); !migrat) return migrat;
    }
    // Also runs for a register that is already sealed, overwriting a plaintext a migration left
    // under the old name after its rename.
    if (auto terminat = TermineVechiul(cale, urmarire); !terminat) return terminat;
    return DeschideSigilat(cale, secret);
}

}  // namespace

std::string CaleCopie(const std::string& cale) { return cale + ".sigilare-nou"; }
std::string CaleVeche(const std::string& cale) { return cale + ".sigilare-vechi"; }

Continut CeContine(const std::string& cale) {
    const int fd = ::open(cale.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return Continut::Lipseste;
    char antet[16] = {};
    const ssize_t citit = ::pread(fd, antet, sizeof antet, 0);
    ::close(fd);
    // An empty file counts as plaintext, and any other header as sealed: a 10-byte file is taken
    // as sealed. The 16-byte compare includes the literal's terminating NUL.
    if (citit == 0) return Continut::Necifrat;
    return citit == 16 && std::memcmp(antet, "SQLite format 3", 16) == 0 ? Continut::Necifrat : Continut::Sigilat;
}

Rezultat<void> Sigileaza(const std::string& cale, const QByteArray& cheie, const Urmarire& urmarire) {
    if (cheie.size() != DriverCifrat::LungimeCheie)
        return Rezultat<void>::Esec("Cheia registrului nu are " + std::to_string(DriverCifrat::LungimeCheie) +
                                    " de octeti; registrul nu a fost sigilat.");
    return Sigileaza(cale, SecretRegistru::Cheie(cheie), urmarire);
}

Rezultat<void> Sigileaza(const std::string& cale, const SecretRegistru& secret, const Urmarire& urmarire) {
    if (!secret.Refuz().isEmpty())
        return Rezultat<void>::Esec(secret.Refuz().toStdString() + " Registrul nu a fost sigilat.");
    const Continut continut = CeContine(cale);
    if (continut == Continut::Lipseste)
        return Rezultat<void>::Esec("Registrul " + cale + " nu exista; nu este nimic de sigilat.");
    // Taken after the content check; tryLock(0) fails at once when another sealing holds it.
    QLockFile blocare(QString::fromStdString(cale + ".sigilare.lock"));
    blocare.setStaleLockTime(0);
    if (!blocare.tryLock(0)) return Rezultat<void>::Esec(MesajAltaCopie());
    return Sigileaza(cale, secret, urmarire, continut);
}

Rezultat<void> Sigileaza(const std::string& cale, const BrelocRegistru::CheieRegistru& cheie,
                         const Urmarire& urmarire) {
    // The key is copied into a QByteArray, and that copy is wiped after sealing; the
    // SecretRegistru built from it wipes its own bytes.
    QByteArray octeti(reinterpret_cast<const char*>(cheie.Valoare().data()), static_cast<int>(cheie.Valoare().size()));
    Rezultat<void> rezultat = Sigileaza(cale, octeti, urmarire);
    explicit_bzero(octeti.data(), static_cast<size_t>(octeti.size()));
    return rezultat;
}

}  // namespace SigilareRegistru
