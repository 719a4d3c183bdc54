#include "registru/Registru.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <fcntl.h>
#include <initializer_list>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include <QSqlDriver>
#include <libpq-fe.h>

#include "core/Text1252.h"
#include "registru/CaleRegistru.h"
#include "registru/ConexiuneEchipa.h"
#include "registru/InstantaneuGrila.h"
#include "registru/PliereText.h"
#include "registru/SchemaRegistru.h"

namespace {

// A statement that failed, carried to the public operation that reports it.
struct EroareSql {
    QSqlError eroare;
};
// A refusal of the register's own (an unknown id, an answer outside the grid, read-only).
struct EroareRegistru {
    std::string mesaj;
};

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QVariant& valoare) { return valoare.toString().toStdString(); }

// The text of a statement joined from the program's own pieces (column lists, conditions, a
// dialect's fragments). It takes no std::string, so nothing a user typed can become part of
// it: every value goes bound to a "?".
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

QSqlQuery Pregateste(const QSqlDatabase& db, const char* sql) {
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QString::fromLatin1(sql))) throw EroareSql{q.lastError()};
    return q;
}

template <typename Valori>
void Ruleaza(QSqlQuery& q, const Valori& valori) {
    int i = 0;
    for (const QVariant& v : valori) q.bindValue(i++, v);
    if (!q.exec()) throw EroareSql{q.lastError()};
}

QSqlQuery Executa(const QSqlDatabase& db, const char* sql, std::initializer_list<QVariant> valori = {}) {
    QSqlQuery q = Pregateste(db, sql);
    Ruleaza(q, valori);
    return q;
}

QSqlQuery Executa(const QSqlDatabase& db, const TextSql& sql, std::initializer_list<QVariant> valori = {}) {
    return Executa(db, sql.c_str(), valori);
}

// A statement that takes no values, unprepared: PostgreSQL prepares neither transaction
// control nor the statements that build tables.
void ExecutaDirect(const QSqlDatabase& db, const char* sql) {
    QSqlQuery q(db);
    if (!q.exec(QString::fromLatin1(sql))) throw EroareSql{q.lastError()};
}

// One write transaction. BEGIN IMMEDIATE takes the write lock at once, so that two copies of
// the program writing together wait for each other (up to the busy timeout) instead of one
// failing when it turns from reading to writing.
class Tranzactie {
public:
    explicit Tranzactie(const QSqlDatabase& db, const char* inceput = "BEGIN IMMEDIATE") : db_(db) {
        ExecutaDirect(db_, inceput);
    }
    ~Tranzactie() {
        if (activa_) QSqlQuery(db_).exec(QStringLiteral("ROLLBACK"));
    }
    Tranzactie(const Tranzactie&) = delete;
    Tranzactie& operator=(const Tranzactie&) = delete;
    void Confirma() {
        ExecutaDirect(db_, "COMMIT");
        activa_ = false;
    }

private:
    QSqlDatabase db_;
    bool activa_ = true;
};

std::string Loc(const std::string& cale) { return "Registrul de evaluari (" + cale + ")"; }

// What differs between a computer's register (SQLite) and the team's (PostgreSQL). Rows reach
// the team register only by being added (its role may not change or delete one), so there a
// version stops being the current one when a later version of the assessment arrives, not by
// its "curenta" flag, and a deleted assessment is one named in stergeri.
struct Dialect {
    const char* inceputScriere;   // starts a write transaction
    const char* curente;          // the current versions still in the register, of versiuni v
    const char* existente;        // the assessments still in the register, of versiuni v
    const char* versiuneCurenta;  // the number of the current version of evaluari e
    const char* trimisa;          // whether version v was sent to the team register
    const char* blocareSchema;    // keeps two copies from changing the schema at once
    const char* numaraToate;      // counts the current versions (one per assessment kept)
    const char* blocareEvaluare;  // one writer at a time for the assessment bound to it
};

const Dialect DialectLocal{"BEGIN IMMEDIATE",
                           "v.curenta = 1",
                           "1 = 1",
                           "e.versiune_curenta",
                           "EXISTS (SELECT 1 FROM trimiteri t WHERE t.evaluare = v.evaluare"
                           " AND t.versiune = v.versiune)",
                           nullptr,  // BEGIN IMMEDIATE locks already
                           "SELECT COUNT(*) FROM versiuni v WHERE v.curenta = 1",
                           nullptr};

const Dialect DialectEchipa{
    "BEGIN",
    "v.curenta = 1 AND NOT EXISTS (SELECT 1 FROM versiuni w WHERE w.evaluare = v.evaluare"
    " AND w.versiune > v.versiune) AND NOT EXISTS (SELECT 1 FROM stergeri d WHERE d.evaluare = v.evaluare)",
    "NOT EXISTS (SELECT 1 FROM stergeri d WHERE d.evaluare = v.evaluare)",
    "(SELECT MAX(w.versiune) FROM versiuni w WHERE w.evaluare = e.id)", "1 = 1",
    "SELECT pg_advisory_xact_lock(7243051)",
    // Without reading the versions: every assessment has one current version
    // (the deletions are few: each one looks its assessment up, not the other way round).
    "SELECT (SELECT COUNT(*) FROM evaluari) - (SELECT COUNT(*) FROM stergeri d"
    " WHERE EXISTS (SELECT 1 FROM evaluari e WHERE e.id = d.evaluare))",
    "SELECT pg_advisory_xact_lock(7243052, hashtext(?))"};

// The user's message for a failure of the database; SQLite's result code is the driver's
// native code (extended codes keep the primary one in their low byte).
std::string MesajEroare(const QSqlError& eroare, const std::string& cale) {
    bool numar = false;
    const int cod = eroare.nativeErrorCode().toInt(&numar) & 0xff;
    switch (numar ? cod : -1) {
        case 5:  // SQLITE_BUSY
        case 6:  // SQLITE_LOCKED
            return Loc(cale) + " este folosit de alta copie a programului.";
        case 8:  // SQLITE_READONLY
            return Loc(cale) + " se poate doar citi.";
        case 10:  // SQLITE_IOERR
            return "Eroare de citire sau scriere in " + Loc(cale) + ".";
        case 11:  // SQLITE_CORRUPT
        case 26:  // SQLITE_NOTADB
            return Loc(cale) + " este deteriorat.";
        case 13:  // SQLITE_FULL
            return "Discul este plin: " + Loc(cale) + " nu mai poate fi scris.";
        case 14:  // SQLITE_CANTOPEN
            return Loc(cale) + " nu poate fi deschis.";
        default: return Loc(cale) + " nu poate fi folosit: " + eroare.text().toStdString();
    }
}

std::string MesajDoarCitire(const std::string& loc) {
    return loc + " a fost scris de o versiune mai noua a programului; se poate doar citi.";
}

// ---- The file and its folders ----

// Creates the missing folders of the path, each with mode 0700.
void CreeazaFoldere(const std::filesystem::path& folder) {
    std::filesystem::path cale;
    for (const auto& parte : folder) {
        cale /= parte;
        struct stat st {};
        if (::mkdir(cale.c_str(), 0700) == 0 || (::stat(cale.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) continue;
        throw EroareRegistru{"Folderul registrului de evaluari (" + cale.string() + ") nu poate fi creat."};
    }
}

// Only the owner may read the register (health data): a file the program creates is made
// with mode 0600 before SQLite opens it (SQLite gives its journal files the mode of the
// database), and a file of the user's that others may read is narrowed to 0600.
void RestrangeAccesul(const std::string& cale) {
    for (const char* sufix : {"", "-wal", "-shm"}) {
        const std::string fisier = cale + sufix;
        struct stat st {};
        if (::stat(fisier.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::chmod(fisier.c_str(), 0600);
    }
}

void PregatesteFisierul(const std::string& cale) {
    CreeazaFoldere(std::filesystem::path(cale).parent_path());
    const int fd = ::open(cale.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);  // otherwise SQLite's own open reports the cause
    RestrangeAccesul(cale);
}

// ---- Rows ----

const char* const ColoaneRezumat =
    "v.evaluare, v.versiune, v.stare, v.inceputa, v.modificata, v.nume, v.prenume, v.varsta, v.adresa,"
    " v.tip_handicap, v.data_evaluarii, v.evaluator, v.functie_evaluator, v.rezultate";

// One version, by assessment and number.
const char* const VersiuneaData = " FROM versiuni v WHERE v.evaluare = ? AND v.versiune = ?";

// ---- The answers and results of a version, as the texts its row keeps ----
//
// Answers: one text per section, "/" between sections, one digit per question: the variant
// chosen (a grid has at most 8), "0" for a question not answered yet.
// Results: ";" between sections, each "points,maximum,percentage,completed,letter"; the
// percentage is the float's shortest exact text, the letter has "%", "," and ";" written as
// %XX.

std::vector<std::string> Desparte(const std::string& text, char separator) {
    std::vector<std::string> parti;
    std::size_t inceput = 0;
    for (std::size_t sfarsit; (sfarsit = text.find(separator, inceput)) != std::string::npos; inceput = sfarsit + 1)
        parti.push_back(text.substr(inceput, sfarsit - inceput));
    parti.push_back(text.substr(inceput));
    return parti;
}

std::string Uneste(const std::vector<std::string>& parti, char separator) {
    std::string text;
    for (std::size_t i = 0; i < parti.size(); ++i) {
        if (i > 0) text += separator;
        text += parti[i];
    }
    return text;
}

std::string CodRaspunsuri(const Fisa& fisa) {
    std::vector<std::string> sectiuni;
    for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j) {
        std::string cifre;
        for (std::int16_t i = 0; i < fisa.Sectiuni[j].NrIntrebari; ++i)
            cifre += static_cast<char>('0' + fisa.Sectiuni[j].Intrebari[i].VariantaAleasa);
        sectiuni.push_back(cifre);
    }
    return Uneste(sectiuni, '/');
}

int VariantaDin(const std::vector<std::string>& sectiuni, int j, int i) {
    if (j >= static_cast<int>(sectiuni.size()) || i >= static_cast<int>(sectiuni[j].size())) return 0;
    return sectiuni[j][i] - '0';
}

std::string CodLitera(const std::string& litera) {
    std::string cod;
    for (char c : litera) {
        if (c == '%' || c == ',' || c == ';') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            cod += hex;
        } else {
            cod += c;
        }
    }
    return cod;
}

std::string LiteraDin(const std::string& cod) {
    std::string litera;
    for (std::size_t i = 0; i < cod.size(); ++i) {
        if (cod[i] == '%' && i + 2 < cod.size()) {
            litera += static_cast<char>(std::stoi(cod.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            litera += cod[i];
        }
    }
    return litera;
}

std::string CodRezultat(const RezultatSectiune& r) {
    char procent[32];
    const auto scris = std::to_chars(procent, procent + sizeof procent, r.Procent);
    return std::to_string(r.Punctaj) + ',' + std::to_string(r.PunctajMaxim) + ',' + std::string(procent, scris.ptr) +
           ',' + (r.Completata ? '1' : '0') + ',' + CodLitera(r.Litera);
}

// The next part of text up to the separator (or the end), moving past it.
std::string_view Urmatoarea(std::string_view& text, char separator) {
    const std::size_t sfarsit = std::min(text.find(separator), text.size());
    const std::string_view parte = text.substr(0, sfarsit);
    text.remove_prefix(std::min(sfarsit + 1, text.size()));
    return parte;
}

template <typename T>
bool Numar(std::string_view text, T& valoare) {
    const auto citit = std::from_chars(text.data(), text.data() + text.size(), valoare);
    return citit.ec == std::errc() && citit.ptr == text.data() + text.size();
}

// Read for every row of a list or an export, so without a copy of any part.
std::vector<RezultatSectiune> CitesteRezultate(std::string_view cod) {
    std::vector<RezultatSectiune> rezultate;
    rezultate.reserve(NrRanduriSectiuni);
    while (!cod.empty()) {
        std::string_view intrare = Urmatoarea(cod, ';');
        RezultatSectiune r;
        r.Sectiune = static_cast<std::int16_t>(rezultate.size());
        const bool bun = Numar(Urmatoarea(intrare, ','), r.Punctaj) &&
                         Numar(Urmatoarea(intrare, ','), r.PunctajMaxim) && Numar(Urmatoarea(intrare, ','), r.Procent);
        const std::string_view completata = Urmatoarea(intrare, ',');
        if (!bun || (completata != "0" && completata != "1"))
            throw EroareRegistru{"Rezultatele unei evaluari din registru sunt deteriorate."};
        r.Completata = completata == "1";
        r.Litera = LiteraDin(std::string(intrare));
        rezultate.push_back(std::move(r));
    }
    return rezultate;
}

std::string CodRezultate(const std::vector<RezultatSectiune>& rezultate) {
    std::vector<std::string> intrari;
    for (const RezultatSectiune& r : rezultate) intrari.push_back(CodRezultat(r));
    return Uneste(intrari, ';');
}

// The first character of a section's title, as the sheet names the section.
std::string Litera(const std::string& titlu) {
    std::size_t pos = 0;
    if (!titlu.empty()) Text1252::UrmatorulCod(titlu, pos);
    return titlu.substr(0, pos);
}

RezultatSectiune RezultatDin(std::int16_t j, const TipulSectiune& s, bool completata) {
    return {j, Litera(s.Titlu), s.Punctaj, s.PunctajMaxim, s.Procent, completata};
}

RezumatEvaluare CitesteRezumat(const QSqlQuery& q) {
    RezumatEvaluare r;
    r.Id = S(q.value(0));
    r.Versiune = q.value(1).toInt();
    r.Stare = q.value(2).toInt() == 1 ? StareEvaluare::Completa : StareEvaluare::InLucru;
    r.Inceputa = S(q.value(3));
    r.Modificata = S(q.value(4));
    TipulDatePersoana& p = r.Persoana;
    const std::pair<int, std::string*> campuri[] = {
        {5, &p.Nume},        {6, &p.Prenume}, {7, &p.Varsta},           {8, &p.Adresa},
        {9, &p.TipHandicap}, {10, &p.Data},   {11, &p.NumePrenumeComp}, {12, &p.FuncLocMunca}};
    for (const auto& [i, camp] : campuri) *camp = S(q.value(i));
    r.Rezultate = CitesteRezultate(q.value(13).toString().toStdString());
    return r;
}

std::vector<QVariant> ValoriPersoana(const TipulDatePersoana& p) {
    return {Q(p.Nume),
            Q(p.Prenume),
            Q(p.Varsta),
            Q(p.Adresa),
            Q(p.TipHandicap),
            Q(p.Data),
            Q(p.NumePrenumeComp),
            Q(p.FuncLocMunca),
            Q(PliereText::Pliaza(p.Nume)),
            Q(PliereText::Pliaza(p.Prenume)),
            Q(PliereText::Pliaza(p.Nume + " " + p.Prenume))};
}

bool PersoaneEgale(const TipulDatePersoana& a, const TipulDatePersoana& b) {
    return a.Nume == b.Nume && a.Prenume == b.Prenume && a.Varsta == b.Varsta && a.Adresa == b.Adresa &&
           a.TipHandicap == b.TipHandicap && a.Data == b.Data && a.NumePrenumeComp == b.NumePrenumeComp &&
           a.FuncLocMunca == b.FuncLocMunca;
}

bool CompletataPeRand(const Fisa& fisa, std::int16_t j) { return j < NrRanduriSectiuni && fisa.EsteCompletata(j); }

// A time-ordered UUID (version 7): the milliseconds since the epoch in its first 48 bits,
// random bits after them, so that the order of the ids is the order the assessments were
// started in.
std::string IdNou(long long ms) {
    QByteArray octeti = QUuid::createUuid().toRfc4122();
    for (int i = 0; i < 6; ++i) octeti[i] = static_cast<char>((ms >> (40 - 8 * i)) & 0xff);
    octeti[6] = static_cast<char>((octeti[6] & 0x0f) | 0x70);
    octeti[8] = static_cast<char>((octeti[8] & 0x3f) | 0x80);
    return QUuid::fromRfc4122(octeti).toString(QUuid::WithoutBraces).toStdString();
}

std::atomic<int> numarConexiuni{0};

}  // namespace

// ---- State of one open register ----

struct Registru::Stare {
    std::string cale;  // the file, or the team register's description
    std::string loc;   // how the user's messages name the register
    const Dialect* dialect = &DialectLocal;
    bool echipa = false;
    QString conexiune;
    Optiuni optiuni;
    bool doarCitire = false;
    std::string ultimaEroare;
    bool anuntat = false;
    std::map<std::string, std::unique_ptr<TipulGrila>> grile;  // snapshots read, by fingerprint
    std::set<std::string> grilePrimite;  // grids known to be here (a package need not bring them again)

    ~Stare() {
        {
            QSqlDatabase db = QSqlDatabase::database(conexiune, false);
            if (db.isValid()) db.close();
        }
        QSqlDatabase::removeDatabase(conexiune);
    }

    QSqlDatabase Baza() const { return QSqlDatabase::database(conexiune, false); }

    long long Ms() const { return optiuni.Ceas ? optiuni.Ceas() : QDateTime::currentMSecsSinceEpoch(); }
    std::string Acum() const { return PliereText::MomentUtc(Ms()); }

    void Raporteaza(std::string mesaj) { ultimaEroare = std::move(mesaj); }

    // Runs f, turning every failure into the register's message and the empty result.
    template <typename F>
    auto Protejat(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const EroareSql& e) {
            Raporteaza(Mesaj(e.eroare));
        } catch (const EroareRegistru& e) {
            Raporteaza(e.mesaj);
        } catch (const std::exception& e) {
            Raporteaza(loc + " nu poate fi folosit: " + e.what());
        }
        return {};
    }

    // Runs f in one write transaction; true once it is committed.
    template <typename F>
    bool Scrie(F&& f) {
        return Protejat([&] {
            if (doarCitire) throw EroareRegistru{MesajDoarCitire(loc)};
            QSqlDatabase db = Baza();
            Tranzactie t(db, dialect->inceputScriere);
            f(db);
            t.Confirma();
            return true;
        });
    }

    std::string Mesaj(const QSqlError& eroare) const {
        if (!echipa) return MesajEroare(eroare, cale);
        // Every error the server sends carries a SQLSTATE; one without comes from the
        // client's side of a connection that broke.
        const std::string sqlstate = eroare.nativeErrorCode().toStdString();
        return ConexiuneEchipa::MesajEroare(sqlstate, eroare.databaseText().toStdString(), cale,
                                            sqlstate.empty() || LegaturaPierduta());
    }

    // Whether the server is gone (the driver's own connection is broken).
    bool LegaturaPierduta() const {
        const QSqlDatabase db = Baza();
        if (!db.isValid() || !db.isOpen()) return true;
        const QVariant h = db.driver()->handle();
        if (!h.isValid() || qstrcmp(h.typeName(), "PGconn*") != 0) return false;
        PGconn* legatura = *static_cast<PGconn* const*>(h.constData());
        return legatura == nullptr || PQstatus(legatura) == CONNECTION_BAD;
    }

    const TipulGrila& Grila(const QSqlDatabase& db, const std::string& amprenta);
    void Configureaza(const QSqlDatabase& db);
    int VersiuneaSchemei(const QSqlDatabase& db);
    void Migreaza(const QSqlDatabase& db);
    // Brings an older schema up to date (when the options allow it); true when it is newer
    // than this program's, so that the register may only be read.
    bool PregatesteSchema(const QSqlDatabase& db);
    // The grid, the assessment and the versions of a package (each added when not here).
    void PrimesteVersiunile(const QSqlDatabase& db, const PachetEvaluare& p, const std::string& acum);
};

bool Registru::Stare::PregatesteSchema(const QSqlDatabase& db) {
    const int versiune = VersiuneaSchemei(db);
    if (versiune > SchemaRegistru::VersiuneCurenta()) return true;
    if (versiune < SchemaRegistru::VersiuneCurenta()) {
        if (!optiuni.ActualizeazaSchema)
            throw EroareRegistru{loc +
                                 " nu este pregatit pentru aceasta versiune a programului: administratorul lui"
                                 " trebuie sa ruleze \"grila registru init\"."};
        Migreaza(db);
    }
    return false;
}

const TipulGrila& Registru::Stare::Grila(const QSqlDatabase& db, const std::string& amprenta) {
    auto gasita = grile.find(amprenta);
    if (gasita != grile.end()) return *gasita->second;
    QSqlQuery q = Executa(db, "SELECT instantaneu FROM grile WHERE amprenta = ?", {Q(amprenta)});
    auto grila = std::make_unique<TipulGrila>();
    if (!q.next() || !InstantaneuGrila::Citeste(S(q.value(0)), *grila))
        throw EroareRegistru{"Grila " + amprenta + " nu se poate citi din " + loc + "."};
    return *grile.emplace(amprenta, std::move(grila)).first->second;
}

void Registru::Stare::Configureaza(const QSqlDatabase& db) {
    // A write-ahead journal: readers never wait for a writer, and a kill or power cut at
    // any moment leaves the last committed transaction whole. FULL makes each commit
    // durable when it returns.
    Executa(db, "PRAGMA journal_mode = WAL");
    Executa(db, "PRAGMA synchronous = FULL");
    Executa(db, "PRAGMA foreign_keys = ON");
    // Deleted rows are overwritten, so that an erased person does not linger in free pages.
    Executa(db, "PRAGMA secure_delete = ON");
    if (optiuni.PaginiMaxime > 0) {
        // A pragma takes no bound value; the number is the program's own.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(optiuni.PaginiMaxime)))
            throw EroareSql{q.lastError()};
    }
}

int Registru::Stare::VersiuneaSchemei(const QSqlDatabase& db) {
    if (!db.tables().contains(QStringLiteral("schema_registru"))) return 0;
    QSqlQuery q = Executa(db, "SELECT versiune FROM schema_registru");
    return q.next() ? q.value(0).toInt() : 0;
}

// Each migration in its own transaction, after reading the version again under the write
// lock: another copy of the program may have done it meanwhile.
void Registru::Stare::Migreaza(const QSqlDatabase& db) {
    for (const SchemaRegistru::Migrare& m : SchemaRegistru::Migrari()) {
        Tranzactie t(db, dialect->inceputScriere);
        if (dialect->blocareSchema) Executa(db, dialect->blocareSchema);
        if (VersiuneaSchemei(db) >= m.Versiune) continue;
        for (const char* instructiune : m.Instructiuni) ExecutaDirect(db, instructiune);
        Executa(db, "UPDATE schema_registru SET versiune = ?", {m.Versiune});
        t.Confirma();
    }
}

// ---- Opening ----

std::string Registru::CaleImplicita() {
    QString date = qEnvironmentVariable("XDG_DATA_HOME");
    if (date.isEmpty() || !QDir::isAbsolutePath(date)) date = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(date + QStringLiteral("/talvenor/registru.sqlite")).toStdString();
}

Registru::Registru(std::unique_ptr<Stare> stare) : s_(std::move(stare)) {}
Registru::~Registru() = default;

Registru::Deschidere Registru::Deschide(const std::string& cale) { return Deschide(cale, Optiuni{}); }

Registru::Deschidere Registru::Deschide(const std::string& cale, Optiuni optiuni) {
    const CaleRegistru::Verificare verificare = CaleRegistru::Verifica(cale);
    if (!verificare.Eroare.empty()) return Deschidere{nullptr, verificare.Eroare};
    auto stare = std::make_unique<Stare>();
    stare->cale = cale;
    stare->loc = Loc(cale);
    stare->optiuni = std::move(optiuni);
    stare->conexiune = QStringLiteral("talvenor_registru_%1").arg(++numarConexiuni);
    Stare& s = *stare;
    const QString asteptare = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, s.optiuni.AsteptareMs));
    const bool deschis = s.Protejat([&] {
        PregatesteFisierul(cale);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), s.conexiune);
        if (!db.isValid())
            throw EroareRegistru{"Driverul SQLite al bibliotecii Qt lipseste; " + Loc(cale) + " nu poate fi folosit."};
        // A file the user may not write is read without a journal file made beside it.
        db.setDatabaseName(Q(verificare.DoarCitire ? CaleRegistru::AdresaDoarCitire(cale) : cale));
        db.setConnectOptions(asteptare + (verificare.DoarCitire ? ";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI" : ""));
        if (!db.open()) throw EroareSql{db.lastError()};
        s.Configureaza(db);
        if (s.PregatesteSchema(db)) {
            // Kept as a connection that may write, so that closing it removes its journal files.
            Executa(db, "PRAGMA query_only = 1");
            s.doarCitire = true;
        }
        RestrangeAccesul(cale);
        return true;
    });
    return Deschis(std::move(stare), deschis);
}

Registru::Deschidere Registru::Deschis(std::unique_ptr<Stare> stare, bool deschis) {
    Deschidere d;
    if (!deschis) {
        d.Mesaj = stare->ultimaEroare;
        return d;
    }
    if (stare->doarCitire) d.Mesaj = MesajDoarCitire(stare->loc);
    d.Registrul.reset(new Registru(std::move(stare)));
    return d;
}

Registru::Deschidere Registru::DeschideEchipa(const std::string& conexiune) {
    return DeschideEchipa(conexiune, Optiuni{});
}

Registru::Deschidere Registru::DeschideEchipa(const std::string& conexiune, Optiuni optiuni) {
    const ConexiuneEchipa::Sir sir = ConexiuneEchipa::Citeste(conexiune);
    if (!sir.Eroare.empty()) return Deschidere{nullptr, sir.Eroare};
    auto stare = std::make_unique<Stare>();
    stare->cale = sir.Descriere;
    stare->loc = ConexiuneEchipa::Loc(sir.Descriere);
    stare->dialect = &DialectEchipa;
    stare->echipa = true;
    stare->optiuni = std::move(optiuni);
    stare->conexiune = QStringLiteral("talvenor_registru_%1").arg(++numarConexiuni);
    Stare& s = *stare;
    const bool deschis = s.Protejat([&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), s.conexiune);
        if (!db.isValid())
            throw EroareRegistru{"Driverul PostgreSQL al bibliotecii Qt lipseste (pachetul libqt6sql6-psql); " + s.loc +
                                 " nu poate fi folosit."};
        db.setConnectOptions(Q(sir.Optiuni));
        if (!db.open())
            throw EroareRegistru{ConexiuneEchipa::MesajDeschidere(sir.Optiuni, sir.Descriere,
                                                                  db.lastError().databaseText().toStdString())};
        // A send is recorded here as done once the server has committed it: a commit must
        // not be reported before it is durable, whatever the server's own default.
        ExecutaDirect(db, "SET synchronous_commit = on");
        s.doarCitire = s.PregatesteSchema(db);
        return true;
    });
    return Deschis(std::move(stare), deschis);
}

bool Registru::Echipa() const { return s_->echipa; }

const std::string& Registru::Cale() const { return s_->cale; }
bool Registru::DoarCitire() const { return s_->doarCitire; }
const std::string& Registru::UltimaEroare() const { return s_->ultimaEroare; }

std::string Registru::MesajDeAfisat() {
    if (s_->anuntat || s_->ultimaEroare.empty()) return {};
    s_->anuntat = true;
    return s_->ultimaEroare;
}

std::string Registru::Amprenta(std::string_view octeti) {
    return QCryptographicHash::hash(QByteArray::fromRawData(octeti.data(), static_cast<qsizetype>(octeti.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::optional<std::string> Registru::AmprentaFisier(const std::string& cale) {
    QFile fisier(Q(cale));
    if (!fisier.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&fisier)) return std::nullopt;
    return hash.result().toHex().toStdString();
}

// ---- Writing ----

namespace {

struct Curenta {
    int versiune = 0;
    bool completa = false;
    std::string grila;
    std::string raspunsuri, rezultate;
};

Curenta CitesteCurenta(const QSqlDatabase& db, const std::string& id, const Dialect& dialect) {
    QSqlQuery q = Executa(db,
                          TextSql{"SELECT ", dialect.versiuneCurenta,
                                  ", v.stare, e.grila, v.raspunsuri, v.rezultate FROM evaluari e JOIN versiuni v"
                                  " ON v.evaluare = e.id AND v.versiune = ",
                                  dialect.versiuneCurenta, " WHERE e.id = ?"},
                          {Q(id)});
    if (!q.next()) throw EroareRegistru{"Evaluarea " + id + " nu exista in registru."};
    return {q.value(0).toInt(), q.value(1).toInt() == 1, S(q.value(2)), S(q.value(3)), S(q.value(4))};
}

void Atinge(const QSqlDatabase& db, const std::string& id, int versiune, const std::string& acum) {
    Executa(db, "UPDATE versiuni SET modificata = ? WHERE evaluare = ? AND versiune = ?", {Q(acum), Q(id), versiune});
}

// The version a change goes to: the current one while it is in progress; a new one, copied
// from it, when it is complete.
int VersiunePentruSchimbare(const QSqlDatabase& db, const std::string& id, const Curenta& c, const std::string& acum) {
    if (!c.completa) return c.versiune;
    const int noua = c.versiune + 1;
    Executa(db,
            "INSERT INTO versiuni (evaluare, versiune, curenta, stare, inceputa, modificata, nume, prenume, varsta,"
            " adresa, tip_handicap, data_evaluarii, evaluator, functie_evaluator, cheie_nume, cheie_prenume,"
            " cheie_cautare, raspunsuri, rezultate) SELECT evaluare, ?, 1, 0, ?, ?, nume, prenume, varsta, adresa,"
            " tip_handicap, data_evaluarii, evaluator, functie_evaluator, cheie_nume, cheie_prenume, cheie_cautare,"
            " raspunsuri, rezultate"
            " FROM versiuni WHERE evaluare = ? AND versiune = ?",
            {noua, Q(acum), Q(acum), Q(id), c.versiune});
    Executa(db, "UPDATE versiuni SET curenta = 0 WHERE evaluare = ? AND versiune = ?", {Q(id), c.versiune});
    Executa(db, "UPDATE evaluari SET versiune_curenta = ? WHERE id = ?", {noua, Q(id)});
    return noua;
}

void ScriePersoana(const QSqlDatabase& db, const std::string& id, int versiune, const TipulDatePersoana& p) {
    QSqlQuery q = Pregateste(db,
                             "UPDATE versiuni SET nume = ?, prenume = ?, varsta = ?, adresa = ?, tip_handicap = ?,"
                             " data_evaluarii = ?, evaluator = ?, functie_evaluator = ?, cheie_nume = ?,"
                             " cheie_prenume = ?, cheie_cautare = ? WHERE evaluare = ? AND versiune = ?");
    int i = 0;
    for (const QVariant& v : ValoriPersoana(p)) q.bindValue(i++, v);
    q.bindValue(i++, Q(id));
    q.bindValue(i, versiune);
    if (!q.exec()) throw EroareSql{q.lastError()};
}

// The answers and results of a version, and the time of the change.
void ScrieCoduri(const QSqlDatabase& db, const std::string& id, int versiune, const std::string& raspunsuri,
                 const std::string& rezultate, const std::string& acum) {
    Executa(db, "UPDATE versiuni SET raspunsuri = ?, rezultate = ?, modificata = ? WHERE evaluare = ? AND versiune = ?",
            {Q(raspunsuri), Q(rezultate), Q(acum), Q(id), versiune});
}

void ScrieGrila(const QSqlDatabase& db, const std::string& amprenta, const TipulGrila& grila, const std::string& acum) {
    QSqlQuery q = Executa(db, "SELECT 1 FROM grile WHERE amprenta = ?", {Q(amprenta)});
    if (q.next()) return;
    Executa(db, "INSERT INTO grile (amprenta, instantaneu, inregistrata) VALUES (?, ?, ?)",
            {Q(amprenta), Q(InstantaneuGrila::Scrie(grila)), Q(acum)});
}

void VerificaSectiune(const TipulGrila& g, std::int16_t sectiune) {
    if (sectiune < 0 || sectiune >= g.NrSectiuni)
        throw EroareRegistru{"Sectiunea " + std::to_string(sectiune + 1) + " nu exista in grila evaluarii."};
}

void VerificaRaspuns(const TipulGrila& g, std::int16_t sectiune, std::int16_t intrebare, std::int16_t varianta) {
    VerificaSectiune(g, sectiune);
    const TipulSectiune& s = g.Sectiuni[sectiune];
    if (intrebare < 0 || intrebare >= s.NrIntrebari || varianta < 0 || varianta >= s.Intrebari[intrebare].NrVariante)
        throw EroareRegistru{"Raspunsul nu exista in grila evaluarii (sectiunea " + std::to_string(sectiune + 1) +
                             ", intrebarea " + std::to_string(intrebare + 1) + ")."};
}

}  // namespace

std::optional<std::string> Registru::IncepeEvaluare(const Fisa& fisa, const std::string& amprentaGrila) {
    std::string id;
    const bool scris = s_->Scrie([&](const QSqlDatabase& db) {
        TipulGrila grila;
        grila.Sectiuni = fisa.Sectiuni;
        grila.NrSectiuni = fisa.NrSectiuni;
        const std::string amprenta = amprentaGrila.empty() ? Amprenta(InstantaneuGrila::Scrie(grila)) : amprentaGrila;
        const std::string acum = s_->Acum();
        ScrieGrila(db, amprenta, grila, acum);
        std::vector<RezultatSectiune> rezultate;
        for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j)
            rezultate.push_back(RezultatDin(j, fisa.Sectiuni[j], CompletataPeRand(fisa, j)));
        id = IdNou(s_->Ms());
        Executa(db, "INSERT INTO evaluari (id, grila, versiune_curenta, creata) VALUES (?, ?, 1, ?)",
                {Q(id), Q(amprenta), Q(acum)});
        Executa(db,
                "INSERT INTO versiuni (evaluare, versiune, curenta, stare, inceputa, modificata, nume, prenume,"
                " varsta, adresa, tip_handicap, data_evaluarii, evaluator, functie_evaluator, cheie_nume,"
                " cheie_prenume, cheie_cautare, raspunsuri, rezultate)"
                " VALUES (?, 1, 1, 0, ?, ?, '', '', '', '', '', '', '', '', '', '', '', ?, ?)",
                {Q(id), Q(acum), Q(acum), Q(CodRaspunsuri(fisa)), Q(CodRezultate(rezultate))});
        ScriePersoana(db, id, 1, fisa.DatePersoana);
    });
    if (!scris) return std::nullopt;
    return id;
}

std::optional<std::string> Registru::InregistreazaFisaCompleta(const Fisa& fisa, const std::string& amprentaGrila) {
    std::optional<std::string> id = IncepeEvaluare(fisa, amprentaGrila);
    if (!id) return std::nullopt;
    if (!MarcheazaCompleta(*id)) {
        Sterge(*id);
        return std::nullopt;
    }
    return id;
}

bool Registru::InregistreazaPersoana(const std::string& id, const TipulDatePersoana& persoana) {
    return s_->Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id, *s_->dialect);
        QSqlQuery q = Executa(db, TextSql{"SELECT ", ColoaneRezumat, VersiuneaData}, {Q(id), c.versiune});
        if (q.next() && PersoaneEgale(CitesteRezumat(q).Persoana, persoana)) return;
        const std::string acum = s_->Acum();
        const int versiune = VersiunePentruSchimbare(db, id, c, acum);
        ScriePersoana(db, id, versiune, persoana);
        Atinge(db, id, versiune, acum);
    });
}

bool Registru::InregistreazaRaspuns(const std::string& id, std::int16_t sectiune, std::int16_t intrebare,
                                    std::int16_t varianta) {
    return s_->Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id, *s_->dialect);
        VerificaRaspuns(s_->Grila(db, c.grila), sectiune, intrebare, varianta);
        std::vector<std::string> sectiuni = Desparte(c.raspunsuri, '/');
        const int aleasa = VariantaDin(sectiuni, sectiune, intrebare);  // none recorded: the first variant
        if (aleasa == varianta) return;
        const std::string acum = s_->Acum();
        const int versiune = VersiunePentruSchimbare(db, id, c, acum);
        sectiuni.resize(std::max<std::size_t>(sectiuni.size(), sectiune + 1));
        sectiuni[sectiune].resize(std::max<std::size_t>(sectiuni[sectiune].size(), intrebare + 1), '0');
        sectiuni[sectiune][intrebare] = static_cast<char>('0' + varianta);
        ScrieCoduri(db, id, versiune, Uneste(sectiuni, '/'), c.rezultate, acum);
    });
}

bool Registru::InregistreazaRezultate(const std::string& id, std::int16_t sectiune, const TipulSectiune& rezultate,
                                      bool completata) {
    return s_->Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id, *s_->dialect);
        const TipulGrila& grila = s_->Grila(db, c.grila);
        VerificaSectiune(grila, sectiune);
        std::vector<RezultatSectiune> toate = CitesteRezultate(c.rezultate);
        for (std::int16_t j = static_cast<std::int16_t>(toate.size()); j < grila.NrSectiuni; ++j)
            toate.push_back(RezultatDin(j, grila.Sectiuni[j], false));
        const RezultatSectiune nou = RezultatDin(sectiune, rezultate, completata);
        const RezultatSectiune& vechi = toate[sectiune];
        if (vechi.Punctaj == nou.Punctaj && vechi.PunctajMaxim == nou.PunctajMaxim && vechi.Procent == nou.Procent &&
            vechi.Completata == nou.Completata)
            return;
        toate[sectiune] = nou;
        toate[sectiune].Litera = Litera(grila.Sectiuni[sectiune].Titlu);
        const std::string acum = s_->Acum();
        const int versiune = VersiunePentruSchimbare(db, id, c, acum);
        ScrieCoduri(db, id, versiune, c.raspunsuri, CodRezultate(toate), acum);
    });
}

namespace {

void Completeaza(const QSqlDatabase& db, const std::string& id, const Curenta& c, const std::string& acum) {
    if (c.completa) return;
    Executa(db, "UPDATE versiuni SET stare = 1, modificata = ? WHERE evaluare = ? AND versiune = ?",
            {Q(acum), Q(id), c.versiune});
}

void ScrieDocument(const QSqlDatabase& db, const std::string& id, const Curenta& c, TipDocument tip,
                   const std::string& cale, const std::string& imprimanta, const std::string& amprenta,
                   const std::string& acum) {
    Executa(db,
            "INSERT INTO documente (evaluare, versiune, tip, cale, imprimanta, momentul, amprenta)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Q(id), c.versiune, static_cast<int>(tip), Q(cale), Q(imprimanta), Q(acum), Q(amprenta)});
    Completeaza(db, id, c, acum);
}

}  // namespace

bool Registru::MarcheazaCompleta(const std::string& id) {
    return s_->Scrie(
        [&](const QSqlDatabase& db) { Completeaza(db, id, CitesteCurenta(db, id, *s_->dialect), s_->Acum()); });
}

bool Registru::InregistreazaSalvare(const std::string& id, const std::string& cale, std::string_view octeti) {
    const std::string amprenta = Amprenta(octeti);
    return s_->Scrie([&](const QSqlDatabase& db) {
        ScrieDocument(db, id, CitesteCurenta(db, id, *s_->dialect), TipDocument::Salvat, cale, "", amprenta,
                      s_->Acum());
    });
}

bool Registru::InregistreazaTiparire(const std::string& id, const std::string& imprimanta) {
    return s_->Scrie([&](const QSqlDatabase& db) {
        ScrieDocument(db, id, CitesteCurenta(db, id, *s_->dialect), TipDocument::Tiparit, "", imprimanta, "",
                      s_->Acum());
    });
}

bool Registru::Sterge(const std::string& id) {
    const bool sters = s_->Scrie([&](const QSqlDatabase& db) {
        CitesteCurenta(db, id, *s_->dialect);
        // Sent once: the team register is told of the deletion the next time.
        Executa(db,
                "INSERT INTO stergeri (evaluare, stearsa) SELECT ?, ?"
                " WHERE EXISTS (SELECT 1 FROM trimiteri WHERE evaluare = ?) ON CONFLICT DO NOTHING",
                {Q(id), Q(s_->Acum()), Q(id)});
        for (const char* sql : {"DELETE FROM trimiteri WHERE evaluare = ?", "DELETE FROM documente WHERE evaluare = ?",
                                "DELETE FROM versiuni WHERE evaluare = ?", "DELETE FROM evaluari WHERE id = ?"})
            Executa(db, sql, {Q(id)});
    });
    // The journal still holds the pages as they were before; copying it into the database
    // now leaves the erased data nowhere (best effort: another copy reading may hold it).
    if (sters && !s_->echipa) QSqlQuery(s_->Baza()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return sters;
}

// ---- Sending to the team register ----

namespace {

// The complete versions not sent yet.
const char* const VersiuniNetrimise =
    " FROM versiuni v WHERE v.stare = 1 AND NOT EXISTS (SELECT 1 FROM trimiteri t"
    " WHERE t.evaluare = v.evaluare AND t.versiune = v.versiune)";

const char* const ColoaneVersiune =
    "evaluare, versiune, curenta, stare, inceputa, modificata, nume, prenume, varsta, adresa, tip_handicap,"
    " data_evaluarii, evaluator, functie_evaluator, cheie_nume, cheie_prenume, cheie_cautare, raspunsuri, rezultate";

void CitesteVersiuni(const QSqlDatabase& db, PachetEvaluare& p) {
    QSqlQuery q = Executa(db,
                          TextSql{"SELECT v.versiune, v.curenta, v.inceputa, v.modificata, v.nume, v.prenume,"
                                  " v.varsta, v.adresa, v.tip_handicap, v.data_evaluarii, v.evaluator,"
                                  " v.functie_evaluator, v.raspunsuri, v.rezultate",
                                  VersiuniNetrimise, " AND v.evaluare = ? ORDER BY v.versiune"},
                          {Q(p.Id)});
    while (q.next()) {
        PachetEvaluare::Versiune v;
        v.Numar = q.value(0).toInt();
        v.Curenta = q.value(1).toInt() == 1;
        v.Inceputa = S(q.value(2));
        v.Modificata = S(q.value(3));
        TipulDatePersoana& o = v.Persoana;
        for (auto [i, camp] : {std::pair{4, &o.Nume},
                               {5, &o.Prenume},
                               {6, &o.Varsta},
                               {7, &o.Adresa},
                               {8, &o.TipHandicap},
                               {9, &o.Data},
                               {10, &o.NumePrenumeComp},
                               {11, &o.FuncLocMunca}})
            *camp = S(q.value(i));
        v.Raspunsuri = S(q.value(12));
        v.Rezultate = S(q.value(13));
        p.Versiuni.push_back(std::move(v));
    }
}

// The documents not sent: those of the versions in the package, and those made from a version
// sent before.
void CitesteDocumentele(const QSqlDatabase& db, PachetEvaluare& p) {
    QSqlQuery q = Executa(db,
                          "SELECT versiune, tip, cale, imprimanta, momentul, amprenta FROM documente"
                          " WHERE trimis = 0 AND evaluare = ? ORDER BY momentul, versiune",
                          {Q(p.Id)});
    while (q.next())
        p.Documente.push_back({q.value(0).toInt(), q.value(1).toInt() == 1 ? TipDocument::Tiparit : TipDocument::Salvat,
                               S(q.value(2)), S(q.value(3)), S(q.value(4)), S(q.value(5))});
}

// A document is the same one when its assessment, version, kind and moment are. One whose
// version is not here (sent to another team register before) is left out.
void PrimesteDocument(const QSqlDatabase& db, const std::string& id, const DocumentEvaluare& d) {
    Executa(db,
            "INSERT INTO documente (evaluare, versiune, tip, cale, imprimanta, momentul, amprenta)"
            " SELECT ?, ?, ?, ?, ?, ?, ? WHERE NOT EXISTS (SELECT 1 FROM documente WHERE evaluare = ?"
            " AND versiune = ? AND tip = ? AND momentul = ?) AND EXISTS (SELECT 1 FROM versiuni"
            " WHERE evaluare = ? AND versiune = ?)",
            {Q(id), d.Versiune, static_cast<int>(d.Tip), Q(d.Cale), Q(d.Imprimanta), Q(d.Momentul), Q(d.Amprenta),
             Q(id), d.Versiune, static_cast<int>(d.Tip), Q(d.Momentul), Q(id), d.Versiune});
}

void PrimesteVersiunea(const QSqlDatabase& db, const PachetEvaluare& p, const PachetEvaluare::Versiune& v) {
    QSqlQuery q = Pregateste(db, TextSql{"INSERT INTO versiuni (", ColoaneVersiune,
                                         ") VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                                         " ON CONFLICT DO NOTHING"}
                                     .c_str());
    std::vector<QVariant> valori{Q(p.Id), v.Numar, v.Curenta ? 1 : 0, Q(v.Inceputa), Q(v.Modificata)};
    for (QVariant& valoare : ValoriPersoana(v.Persoana)) valori.push_back(std::move(valoare));
    valori.push_back(Q(v.Raspunsuri));
    valori.push_back(Q(v.Rezultate));
    Ruleaza(q, valori);
}

}  // namespace

std::optional<std::vector<std::string>> Registru::DeTrimis() {
    return s_->Protejat([&]() -> std::optional<std::vector<std::string>> {
        QSqlQuery q = Executa(
            s_->Baza(), TextSql{"SELECT evaluare FROM (SELECT v.evaluare AS evaluare, MIN(v.modificata) AS momentul",
                                VersiuniNetrimise,
                                " GROUP BY v.evaluare UNION ALL SELECT evaluare, MIN(momentul) FROM documente"
                                " WHERE trimis = 0 GROUP BY evaluare UNION ALL SELECT evaluare, stearsa"
                                " FROM stergeri) x GROUP BY evaluare ORDER BY MIN(momentul), evaluare"});
        std::vector<std::string> iduri;
        while (q.next()) iduri.push_back(S(q.value(0)));
        return iduri;
    });
}

std::optional<long long> Registru::NumaraNetrimise() {
    return s_->Protejat([&]() -> std::optional<long long> {
        // Every version recorded as sent is a complete one still here (a deletion takes its
        // records with it), so the difference of two counts, each read from an index, gives
        // the complete versions not sent without looking each one up.
        // A document of a version not sent goes with it; one of a version sent counts apart.
        QSqlQuery q =
            Executa(s_->Baza(),
                    "SELECT (SELECT COUNT(*) FROM versiuni WHERE stare = 1) - (SELECT COUNT(*) FROM trimiteri)"
                    " + (SELECT COUNT(*) FROM stergeri) + (SELECT COUNT(*) FROM documente d WHERE"
                    " d.trimis = 0 AND EXISTS (SELECT 1 FROM trimiteri t WHERE t.evaluare = d.evaluare"
                    " AND t.versiune = d.versiune))");
        return q.next() ? q.value(0).toLongLong() : 0;
    });
}

std::optional<PachetEvaluare> Registru::Pachet(const std::string& id) {
    return s_->Protejat([&]() -> std::optional<PachetEvaluare> {
        const QSqlDatabase db = s_->Baza();
        PachetEvaluare p;
        p.Id = id;
        QSqlQuery q = Executa(db, "SELECT stearsa FROM stergeri WHERE evaluare = ?", {Q(id)});
        if (q.next()) {
            p.Stearsa = true;
            p.StearsaLa = S(q.value(0));
            return p;
        }
        q = Executa(db,
                    "SELECT e.grila, e.creata, g.instantaneu FROM evaluari e JOIN grile g ON g.amprenta = e.grila"
                    " WHERE e.id = ?",
                    {Q(id)});
        if (!q.next()) return p;  // deleted meanwhile, never sent: nothing to send
        p.Grila = S(q.value(0));
        p.Creata = S(q.value(1));
        p.Instantaneu = S(q.value(2));
        CitesteVersiuni(db, p);
        CitesteDocumentele(db, p);
        return p;
    });
}

bool Registru::Primeste(const PachetEvaluare& p) {
    const bool primit = s_->Scrie([&](const QSqlDatabase& db) {
        const std::string acum = s_->Acum();
        if (p.Stearsa) {
            Executa(db, "INSERT INTO stergeri (evaluare, stearsa) VALUES (?, ?) ON CONFLICT DO NOTHING",
                    {Q(p.Id), Q(p.StearsaLa)});
            return;
        }
        // Two copies sending one assessment at once take turns: a document is looked for
        // before it is added.
        if (s_->dialect->blocareEvaluare) Executa(db, s_->dialect->blocareEvaluare, {Q(p.Id)});
        if (!p.Versiuni.empty()) s_->PrimesteVersiunile(db, p, acum);
        for (const DocumentEvaluare& d : p.Documente) PrimesteDocument(db, p.Id, d);
    });
    // Only once committed: a transaction rolled back leaves no grid behind.
    if (primit && !p.Stearsa && !p.Versiuni.empty()) s_->grilePrimite.insert(p.Grila);
    return primit;
}

void Registru::Stare::PrimesteVersiunile(const QSqlDatabase& db, const PachetEvaluare& p, const std::string& acum) {
    if (!grilePrimite.count(p.Grila))
        Executa(db, "INSERT INTO grile (amprenta, instantaneu, inregistrata) VALUES (?, ?, ?) ON CONFLICT DO NOTHING",
                {Q(p.Grila), Q(p.Instantaneu), Q(acum)});
    Executa(db,
            "INSERT INTO evaluari (id, grila, versiune_curenta, creata) VALUES (?, ?, ?, ?)"
            " ON CONFLICT DO NOTHING",
            {Q(p.Id), Q(p.Grila), p.Versiuni.back().Numar, Q(p.Creata)});
    for (const PachetEvaluare::Versiune& v : p.Versiuni) PrimesteVersiunea(db, p, v);
}

bool Registru::MarcheazaTrimise(const std::vector<PachetEvaluare>& pachete) {
    return s_->Scrie([&](const QSqlDatabase& db) {
        const std::string acum = s_->Acum();
        for (const PachetEvaluare& p : pachete) {
            if (p.Stearsa) {
                Executa(db, "DELETE FROM stergeri WHERE evaluare = ?", {Q(p.Id)});
                continue;
            }
            // Deleted here while it was on its way: its deletion is now to be sent.
            Executa(db,
                    "INSERT INTO stergeri (evaluare, stearsa) SELECT ?, ?"
                    " WHERE NOT EXISTS (SELECT 1 FROM evaluari WHERE id = ?) ON CONFLICT DO NOTHING",
                    {Q(p.Id), Q(acum), Q(p.Id)});
            for (const PachetEvaluare::Versiune& v : p.Versiuni)
                Executa(db,
                        "INSERT INTO trimiteri (evaluare, versiune, trimisa) SELECT ?, ?, ?"
                        " WHERE EXISTS (SELECT 1 FROM evaluari WHERE id = ?) ON CONFLICT DO NOTHING",
                        {Q(p.Id), v.Numar, Q(acum), Q(p.Id)});
            for (const DocumentEvaluare& d : p.Documente)
                Executa(db,
                        "UPDATE documente SET trimis = 1 WHERE evaluare = ? AND versiune = ? AND tip = ?"
                        " AND momentul = ?",
                        {Q(p.Id), d.Versiune, static_cast<int>(d.Tip), Q(d.Momentul)});
        }
    });
}

// ---- Reading ----

namespace {

// cuTrimisa: the query's last column says whether the version was sent to the team register.
std::vector<RezumatEvaluare> CitesteRezumate(const QSqlDatabase& db, const TextSql& sql,
                                             const std::vector<QVariant>& valori, bool cuTrimisa = false) {
    QSqlQuery q = Pregateste(db, sql.c_str());
    Ruleaza(q, valori);
    std::vector<RezumatEvaluare> rezumate;
    while (q.next()) {
        rezumate.push_back(CitesteRezumat(q));
        if (cuTrimisa) rezumate.back().Trimisa = q.value(14).toBool();
    }
    return rezumate;
}

// " AND v.cheie_cautare LIKE ? ESCAPE '\'" once per word of the filter, and the patterns;
// false for a filter without words.
bool AdaugaFiltru(TextSql& sql, const std::string& filtru, std::vector<QVariant>& valori) {
    for (const std::string& cuvant : PliereText::CuvinteCautare(filtru)) {
        sql.Adauga(" AND v.cheie_cautare LIKE ? ESCAPE '\\'");
        valori.push_back(Q(PliereText::ModelContine(cuvant)));
    }
    return !valori.empty();
}

// A page of the current versions, with whether each was sent: in the order of a column
// (nullptr: none), ties newest first.
std::vector<RezumatEvaluare> Pagina(const QSqlDatabase& db, const Dialect& dialect, const std::string& filtru,
                                    int limita, int deplasare, const char* coloana, const char* sens) {
    std::vector<QVariant> valori;
    TextSql sql{"SELECT ", ColoaneRezumat, ", ", dialect.trimisa, " FROM versiuni v WHERE ", dialect.curente};
    AdaugaFiltru(sql, filtru, valori);
    sql.Adauga(" ORDER BY ");
    if (coloana) sql.Adauga(coloana).Adauga(sens).Adauga(", ");
    sql.Adauga("v.modificata DESC, v.evaluare DESC LIMIT ? OFFSET ?");
    valori.push_back(std::max(0, limita));
    valori.push_back(std::max(0, deplasare));
    return CitesteRezumate(db, sql, valori, true);
}

// The assessment's date for ordering over time: the sheet's own date when it is one
// (dd.mm.yyyy), else the day its version was started.
QDate DataEvaluarii(const RezumatEvaluare& r) {
    const QDate data = QDate::fromString(Q(r.Persoana.Data).trimmed(), QStringLiteral("d.M.yyyy"));
    if (data.isValid()) return data;
    return QDateTime::fromString(Q(r.Inceputa), Qt::ISODateWithMs).date();
}

}  // namespace

std::optional<std::vector<RezumatEvaluare>> Registru::FiseNeterminate() {
    return s_->Protejat([&]() -> std::optional<std::vector<RezumatEvaluare>> {
        return CitesteRezumate(s_->Baza(),
                               TextSql{"SELECT ", ColoaneRezumat, " FROM versiuni v WHERE v.stare = 0 AND ",
                                       s_->dialect->curente, " ORDER BY v.modificata DESC, v.evaluare DESC"},
                               {});
    });
}

std::optional<std::vector<RezumatEvaluare>> Registru::Cauta(const std::string& filtru, int limita, int deplasare) {
    return s_->Protejat([&]() -> std::optional<std::vector<RezumatEvaluare>> {
        return Pagina(s_->Baza(), *s_->dialect, filtru, limita, deplasare, nullptr, nullptr);
    });
}

std::optional<long long> Registru::Numara(const std::string& filtru) {
    return s_->Protejat([&]() -> std::optional<long long> {
        std::vector<QVariant> valori;
        TextSql sql{"SELECT COUNT(*) FROM versiuni v WHERE ", s_->dialect->curente};
        if (!AdaugaFiltru(sql, filtru, valori)) sql = TextSql{s_->dialect->numaraToate};
        QSqlQuery q = Pregateste(s_->Baza(), sql.c_str());
        Ruleaza(q, valori);
        return q.next() ? q.value(0).toLongLong() : 0;
    });
}

std::optional<std::vector<RezumatEvaluare>> Registru::Evolutie(const std::string& nume, const std::string& prenume) {
    return s_->Protejat([&]() -> std::optional<std::vector<RezumatEvaluare>> {
        auto rezumate = CitesteRezumate(
            s_->Baza(),
            TextSql{"SELECT ", ColoaneRezumat,
                    " FROM versiuni v WHERE v.cheie_nume = ? AND v.cheie_prenume = ? AND v.stare = 1 AND ",
                    s_->dialect->existente,
                    " AND v.versiune = (SELECT MAX(w.versiune) FROM versiuni w WHERE w.evaluare = v.evaluare"
                    " AND w.stare = 1) ORDER BY v.inceputa"},
            {Q(PliereText::Pliaza(nume)), Q(PliereText::Pliaza(prenume))});
        std::stable_sort(rezumate.begin(), rezumate.end(), [](const RezumatEvaluare& a, const RezumatEvaluare& b) {
            return DataEvaluarii(a) < DataEvaluarii(b);
        });
        return rezumate;
    });
}

std::optional<Evaluator> Registru::UltimulEvaluator() {
    return s_->Protejat([&]() -> std::optional<Evaluator> {
        QSqlQuery q = Executa(
            s_->Baza(), TextSql{"SELECT v.evaluator, v.functie_evaluator FROM versiuni v WHERE ", s_->dialect->curente,
                                " AND (v.evaluator <> '' OR v.functie_evaluator <> '') ORDER BY v.modificata DESC"
                                " LIMIT 1"});
        if (!q.next()) return Evaluator{};
        return Evaluator{S(q.value(0)), S(q.value(1))};
    });
}

std::optional<std::vector<VersiuneEvaluare>> Registru::Versiuni(const std::string& id) {
    return s_->Protejat([&]() -> std::optional<std::vector<VersiuneEvaluare>> {
        QSqlQuery q = Executa(s_->Baza(),
                              "SELECT versiune, stare, inceputa, modificata FROM versiuni WHERE evaluare = ?"
                              " ORDER BY versiune",
                              {Q(id)});
        std::vector<VersiuneEvaluare> versiuni;
        while (q.next())
            versiuni.push_back({q.value(0).toInt(),
                                q.value(1).toInt() == 1 ? StareEvaluare::Completa : StareEvaluare::InLucru,
                                S(q.value(2)), S(q.value(3))});
        return versiuni;
    });
}

std::optional<std::vector<DocumentEvaluare>> Registru::Documente(const std::string& id) {
    return s_->Protejat([&]() -> std::optional<std::vector<DocumentEvaluare>> {
        QSqlQuery q = Executa(s_->Baza(),
                              "SELECT versiune, tip, cale, imprimanta, momentul, amprenta FROM documente"
                              " WHERE evaluare = ? ORDER BY momentul, versiune",
                              {Q(id)});
        std::vector<DocumentEvaluare> documente;
        while (q.next())
            documente.push_back({q.value(0).toInt(),
                                 q.value(1).toInt() == 1 ? TipDocument::Tiparit : TipDocument::Salvat, S(q.value(2)),
                                 S(q.value(3)), S(q.value(4)), S(q.value(5))});
        return documente;
    });
}

bool Registru::GrilaEvaluarii(const std::string& id, TipulGrila& grila) {
    return s_->Protejat([&] {
        const QSqlDatabase db = s_->Baza();
        grila = s_->Grila(db, CitesteCurenta(db, id, *s_->dialect).grila);
        return true;
    });
}

namespace {

struct FisaCitita {
    TipulDatePersoana persoana;
    std::vector<std::string> raspunsuri;  // per section, a digit per question
    std::vector<RezultatSectiune> rezultate;
};

FisaCitita CitesteFisa(const QSqlDatabase& db, const std::string& id, int versiune, const TipulGrila& grila) {
    QSqlQuery q = Executa(db, TextSql{"SELECT ", ColoaneRezumat, VersiuneaData}, {Q(id), versiune});
    if (!q.next()) throw EroareRegistru{"Versiunea " + std::to_string(versiune) + " a evaluarii " + id + " nu exista."};
    RezumatEvaluare r = CitesteRezumat(q);
    q = Executa(db, "SELECT raspunsuri FROM versiuni WHERE evaluare = ? AND versiune = ?", {Q(id), versiune});
    FisaCitita f{std::move(r.Persoana), Desparte(q.next() ? S(q.value(0)) : "", '/'), std::move(r.Rezultate)};
    for (std::size_t j = 0; j < f.raspunsuri.size(); ++j)
        for (std::size_t i = 0; i < f.raspunsuri[j].size(); ++i)
            VerificaRaspuns(
                grila, static_cast<std::int16_t>(j), static_cast<std::int16_t>(i),
                static_cast<std::int16_t>(VariantaDin(f.raspunsuri, static_cast<int>(j), static_cast<int>(i))));
    for (const RezultatSectiune& rezultat : f.rezultate) VerificaSectiune(grila, rezultat.Sectiune);
    return f;
}

}  // namespace

bool Registru::IncarcaFisa(const std::string& id, Fisa& fisa, int versiune) {
    return s_->Protejat([&] {
        const QSqlDatabase db = s_->Baza();
        const Curenta c = CitesteCurenta(db, id, *s_->dialect);
        const TipulGrila& grila = s_->Grila(db, c.grila);
        const FisaCitita citita = CitesteFisa(db, id, versiune > 0 ? versiune : c.versiune, grila);
        // Everything is read and checked: the sheet changes only now, and its completion
        // subscribers hear of every row.
        fisa.IncarcaGrila(grila);
        fisa.DatePersoana = citita.persoana;
        for (std::size_t j = 0; j < citita.raspunsuri.size(); ++j)
            for (std::size_t i = 0; i < citita.raspunsuri[j].size(); ++i)
                fisa.Sectiuni[static_cast<long long>(j)].Intrebari[static_cast<long long>(i)].VariantaAleasa =
                    static_cast<std::int16_t>(VariantaDin(citita.raspunsuri, static_cast<int>(j), static_cast<int>(i)));
        for (const RezultatSectiune& r : citita.rezultate) {
            TipulSectiune& s = fisa.Sectiuni[r.Sectiune];
            s.Punctaj = r.Punctaj;
            s.PunctajMaxim = r.PunctajMaxim;
            s.Procent = r.Procent;
            if (r.Sectiune < NrRanduriSectiuni) fisa.MarcheazaCompletata(r.Sectiune, r.Completata);
        }
        return true;
    });
}

std::optional<int> Registru::NrMaximSectiuni() {
    return s_->Protejat([&]() -> std::optional<int> {
        const QSqlDatabase db = s_->Baza();
        std::vector<std::string> amprente;
        for (QSqlQuery q = Executa(db, "SELECT DISTINCT grila FROM evaluari"); q.next();)
            amprente.push_back(S(q.value(0)));
        int maxim = 0;
        for (const std::string& amprenta : amprente) maxim = std::max<int>(maxim, s_->Grila(db, amprenta).NrSectiuni);
        return maxim;
    });
}

bool Registru::Parcurge(const std::function<void(const RezumatEvaluare&)>& vizitator) {
    return s_->Protejat([&] {
        QSqlQuery q =
            Executa(s_->Baza(), TextSql{"SELECT ", ColoaneRezumat, " FROM versiuni v WHERE ", s_->dialect->curente,
                                        " ORDER BY v.modificata DESC, v.evaluare DESC"});
        while (q.next()) vizitator(CitesteRezumat(q));
        if (q.lastError().isValid()) throw EroareSql{q.lastError()};
        return true;
    });
}

namespace {

// The ORDER BY of each order, from this fixed list only (nothing the user typed).
const char* ColoanaOrdine(Registru::Ordine ordine) {
    switch (ordine) {
        case Registru::Ordine::Nume: return "v.cheie_nume";
        case Registru::Ordine::Prenume: return "v.cheie_prenume";
        case Registru::Ordine::Varsta: return "v.varsta";
        case Registru::Ordine::Data: return "v.data_evaluarii";
        case Registru::Ordine::Evaluator: return "v.evaluator";
        case Registru::Ordine::Stare: return "v.stare";
        case Registru::Ordine::Modificata: break;
    }
    return "v.modificata";
}

}  // namespace

std::optional<std::vector<RezumatEvaluare>> Registru::Cauta(const std::string& filtru, int limita, int deplasare,
                                                            Ordine ordine, bool crescator) {
    if (ordine == Ordine::Modificata && !crescator) return Cauta(filtru, limita, deplasare);
    return s_->Protejat([&]() -> std::optional<std::vector<RezumatEvaluare>> {
        return Pagina(s_->Baza(), *s_->dialect, filtru, limita, deplasare, ColoanaOrdine(ordine),
                      crescator ? " ASC" : " DESC");
    });
}
