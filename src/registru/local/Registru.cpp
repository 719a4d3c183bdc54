#include "registru/local/Registru.h"

#include <QDir>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <map>
#include <utility>
#include <filesystem>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/ScorSectiune.h"
#include "core/TextSigur.h"
#include "registru/AmprentaSha256.h"
#include "registru/CodEvaluare.h"
#include "registru/ColoaneVersiune.h"
#include "registru/FoldereXdg.h"
#include "registru/InstantaneuGrila.h"
#include "registru/SchemaRegistru.h"
#include "registru/local/CaleRegistru.h"
#include "registru/local/CheieEvaluator.h"
#include "registru/local/CutieIesire.h"
#include "registru/local/DriverCifrat.h"
#include "registru/local/JurnalLocal.h"
#include "registru/local/SecretRegistru.h"
#include "registru/local/SigilareRegistru.h"
#include "registru/RandEvaluare.h"
#include "registru/StareRegistru.h"

using namespace SqlRegistru;
using namespace CodEvaluare;
using namespace RandEvaluare;
using ColoaneVersiune::CampPersoana;
using ColoaneVersiune::CampuriPersoana;
using ColoaneVersiune::Lista;
using ColoaneVersiune::Parte;
using ColoaneVersiune::Semne;

namespace {

// ---- The file and its folders ----

// Only the owner may read the register (health data): the file is made 0600 by the path's
// check before SQLite opens it (SQLite gives its journal files the mode of the database), and
// a file of the user's that others may read is narrowed to 0600.
void RestrangeAccesul(const std::string& cale) {
    for (const char* sufix : {"", "-wal", "-shm"}) {
        const std::string fisier = cale + sufix;
        struct stat st {};
        if (::stat(fisier.c_str(), &st) == 0 && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::chmod(fisier.c_str(), 0600);
    }
}

bool CompletataPeRand(const Fisa& fisa, std::int16_t j) {
    return j < NrMaximSectiuniFolosite && fisa.EsteCompletata(j);
}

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

void Configureaza(const QSqlDatabase& db, long long paginiMaxime) {
    // A write-ahead journal: readers never wait for a writer, and a kill or power cut at
    // any moment leaves the last committed transaction whole. FULL makes each commit
    // durable when it returns.
    Executa(db, "PRAGMA journal_mode = WAL");
    Executa(db, "PRAGMA synchronous = FULL");
    Executa(db, "PRAGMA foreign_keys = ON");
    // Deleted rows are overwritten, so that an erased person does not linger in free pages.
    Executa(db, "PRAGMA secure_delete = ON");
    if (paginiMaxime > 0) {
        // A pragma takes no bound value; the number is the program's own.
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA max_page_count = %1").arg(paginiMaxime))) throw EroareSql{q.lastError()};
    }
}

// Whether the file at cale holds a register written in the clear: one that a secret does not
// open (a missing or empty file is made sealed). Told from its first bytes, before anything
// opens it, so that it is left as it is.
bool ScrisNecifrat(const std::string& cale) {
    std::error_code eroare;
    return SigilareRegistru::CeContine(cale) == SigilareRegistru::Continut::Necifrat &&
           std::filesystem::file_size(cale, eroare) != 0;
}

std::string MesajNecifrat(const std::string& cale) {
    return LocRegistru(cale) + " nu este sigilat (este scris necifrat) si nu se deschide cu o cheie.";
}

// Said after the cause when a register opened without a secret could not be read and its first
// bytes are not SQLite's: a sealed register looks so without its key (as a damaged one does).
std::string LamurireSigilat(const std::string& cale) {
    if (SigilareRegistru::CeContine(cale) != SigilareRegistru::Continut::Sigilat) return {};
    return " Daca este un registru sigilat (cifrat), se deschide doar cu cheia lui.";
}

// The connection: through SQLCipher with the register's secret, through Qt's SQLite driver
// without one.
QSqlDatabase AdaugaConexiunea(const QString& nume, const SecretRegistru* secret) {
    if (!secret) return QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nume);
    auto* driver = new DriverCifrat;
    driver->SeteazaSecretul(secret->Copie());
    return QSqlDatabase::addDatabase(driver, nume);
}

}  // namespace

// ---- Opening ----

std::string Registru::CaleImplicita() { return FoldereXdg::Cale(FoldereXdg::Folder::Date, "talvenor/registru.sqlite"); }

Registru::Registru(std::unique_ptr<Stare> stare)
    : CititorRegistru(std::move(stare)),
      iesire_(std::make_unique<CutieIesire>(Intern())),
      corecturi_(std::make_unique<CorecturiLocale>(Intern())),
      autor_(JurnalLocal::Autor("")) {
    iesire_->SeteazaAutorul(autor_);
}
Registru::~Registru() = default;

CutieIesire& Registru::Iesire() { return *iesire_; }
CorecturiLocale& Registru::Corecturi() { return *corecturi_; }

const char* Registru::ConditieTrimisa() const {
    return "EXISTS (SELECT 1 FROM trimiteri t WHERE t.evaluare = v.evaluare AND t.versiune = v.versiune)";
}

Registru::Deschidere Registru::Deschide(const std::string& cale) { return Deschide(cale, Optiuni{}); }

Registru::Deschidere Registru::Deschide(const std::string& cale, Optiuni optiuni) {
    const CaleRegistru::Verificare verificare = CaleRegistru::Verifica(cale);
    if (!verificare.Eroare.empty()) return Deschidere{nullptr, verificare.Eroare};
    const bool cuSecret = optiuni.Secret != nullptr;
    const bool cuParola = cuSecret && !optiuni.Secret->EsteCheie();
    if (cuSecret && ScrisNecifrat(cale)) return Deschidere{nullptr, MesajNecifrat(cale)};
    auto stare = std::make_unique<Stare>();
    stare->cale = cale;
    stare->loc = LocRegistru(cale);
    stare->optiuni = std::move(optiuni);
    stare->conexiune = Stare::NumeConexiune();
    stare->inceputScriere = "BEGIN IMMEDIATE";
    stare->migreaza = true;
    Stare& s = *stare;
    const QString asteptare = QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(0, s.optiuni.AsteptareMs));
    const bool deschis = s.Protejat([&] {
        QSqlDatabase db = AdaugaConexiunea(s.conexiune, s.optiuni.Secret.get());
        if (!db.isValid())
            throw EroareRegistru{"Driverul SQLite al bibliotecii Qt lipseste; " + LocRegistru(cale) +
                                 " nu poate fi folosit."};
        // A file the user may not write is read without a journal file made beside it.
        db.setDatabaseName(Q(verificare.DoarCitire ? CaleRegistru::AdresaDoarCitire(cale) : cale));
        db.setConnectOptions(asteptare + (verificare.DoarCitire ? ";QSQLITE_OPEN_READONLY;QSQLITE_OPEN_URI" : ""));
        const bool deschisa = db.open();
        // The register keeps no copy of its secret while it is open.
        s.optiuni.Secret.reset();
        if (!deschisa) throw EroareSql{db.lastError()};
        Configureaza(db, s.optiuni.PaginiMaxime);
        if (s.PregatesteSchema(db)) {
            // Kept as a connection that may write, so that closing it removes its journal files.
            Executa(db, "PRAGMA query_only = 1");
            s.doarCitire = true;
        } else if (!verificare.DoarCitire) {
            SchemaRegistru::IndexeazaZilele(db);
            JurnalLocal::Pregateste(db);
        }
        RestrangeAccesul(cale);
        return true;
    });
    Deschidere d = Deschis(std::move(stare), deschis);
    if (!d.Registrul && !cuSecret) d.Mesaj += LamurireSigilat(cale);
    if (d.Registrul) d.Registrul->cuParola_ = cuParola;
    return d;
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

// ---- Writing ----

namespace {

void Atinge(const QSqlDatabase& db, const std::string& id, int versiune, const std::string& acum) {
    Executa(db, "UPDATE versiuni SET modificata = ? WHERE evaluare = ? AND versiune = ?", {Q(acum), Q(id), versiune});
}

// A new version, copied from the current one, becomes the current one.
int VersiuneNoua(const QSqlDatabase& db, const std::string& id, const Curenta& c, const std::string& acum) {
    const int noua = c.versiune + 1;
    Executa(db,
            TextSql{"INSERT INTO versiuni (", Lista(Parte::Toate).c_str(), ") SELECT evaluare, ?, 1, 0, ?, ?, ",
                    Lista(Parte::Continut).c_str(), " FROM versiuni WHERE evaluare = ? AND versiune = ?"},
            {noua, Q(acum), Q(acum), Q(id), c.versiune});
    Executa(db, "UPDATE versiuni SET curenta = 0 WHERE evaluare = ? AND versiune = ?", {Q(id), c.versiune});
    Executa(db, "UPDATE evaluari SET versiune_curenta = ? WHERE id = ?", {noua, Q(id)});
    return noua;
}

// The version a change goes to: the current one while it is in progress; a new one, copied
// from it, when it is complete. A signed version is changed only through a correction, which
// states its reason (Registru::DeschideCorectura).
int VersiunePentruSchimbare(const QSqlDatabase& db, const std::string& id, const Curenta& c, const std::string& acum) {
    if (!c.completa) return c.versiune;
    if (JurnalLocal::Semnatura(db, id, c.versiune))
        throw EroareRegistru{"Evaluarea " + id +
                             " este finalizata si semnata: se poate schimba doar printr-o corectura, cu motivul"
                             " ei."};
    const int noua = VersiuneNoua(db, id, c, acum);
    // A correction not signed yet goes on into the new version, with its reason.
    if (const std::optional<std::string> motiv = JurnalLocal::MotivCorectura(db, id, c.versiune))
        JurnalLocal::DeschideCorectura(db, id, noua, *motiv);
    return noua;
}

void ScriePersoana(const QSqlDatabase& db, const std::string& id, int versiune, const TipulDatePersoana& p) {
    QSqlQuery q = Pregateste(db, TextSql{"UPDATE versiuni SET ", Lista(Parte::PersoanaSiChei, "", " = ?").c_str(),
                                         " WHERE evaluare = ? AND versiune = ?"}
                                     .c_str());
    std::vector<QVariant> valori = ValoriPersoana(p);
    valori.insert(valori.end(), {Q(id), versiune});
    Ruleaza(q, valori);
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

}  // namespace

std::optional<std::string> Registru::IncepeEvaluare(const Fisa& fisa, const std::string& amprentaGrila) {
    return Inregistreaza(fisa, amprentaGrila, StareEvaluare::InLucru);
}

// A sheet brought in complete is written complete in the one transaction: nothing can leave
// it half way, offered as unfinished.
std::optional<std::string> Registru::InregistreazaFisaCompleta(const Fisa& fisa, const std::string& amprentaGrila) {
    return Inregistreaza(fisa, amprentaGrila, StareEvaluare::Completa);
}

std::optional<std::string> Registru::Inregistreaza(const Fisa& fisa, const std::string& amprentaGrila,
                                                   StareEvaluare stare) {
    std::string id;
    const bool scris = Intern().Scrie([&](const QSqlDatabase& db) {
        TipulGrila grila;
        grila.Sectiuni = fisa.Sectiuni;
        grila.NrSectiuni = fisa.NrSectiuni;
        const std::string amprenta =
            amprentaGrila.empty() ? AmprentaSha256::Octeti(InstantaneuGrila::Scrie(grila)) : amprentaGrila;
        const std::string acum = Intern().Acum();
        ScrieGrila(db, amprenta, grila, acum);
        std::vector<RezultatSectiune> rezultate;
        for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j)
            rezultate.push_back(RezultatDin(j, fisa.Sectiuni[j], CompletataPeRand(fisa, j)));
        id = IdNou(Intern().Ms());
        Executa(db, "INSERT INTO evaluari (id, grila, versiune_curenta, creata) VALUES (?, ?, 1, ?)",
                {Q(id), Q(amprenta), Q(acum)});
        QSqlQuery q = Pregateste(db, TextSql{"INSERT INTO versiuni (", Lista(Parte::Toate).c_str(), ") VALUES (",
                                             Semne(Parte::Toate).c_str(), ")"}
                                         .c_str());
        std::vector<QVariant> valori{Q(id), 1, 1, static_cast<int>(stare), Q(acum), Q(acum)};
        for (const QVariant& v : ValoriPersoana(fisa.DatePersoana)) valori.push_back(v);
        valori.insert(valori.end(), {Q(CodRaspunsuri(fisa)), Q(CodRezultate(rezultate))});
        Ruleaza(q, valori);
        JurnalLocal::Adauga(db, Rand(id, 1, RandJurnal::Incepe));
        if (stare == StareEvaluare::Completa) JurnalLocal::Adauga(db, Rand(id, 1, RandJurnal::Completeaza));
    });
    if (!scris) return std::nullopt;
    return id;
}

bool Registru::InregistreazaPersoana(const std::string& id, const TipulDatePersoana& persoana) {
    return Intern().Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id);
        QSqlQuery q = Executa(db, TextSql{"SELECT ", ColoaneRezumat, VersiuneaData}, {Q(id), c.versiune});
        if (q.next() && PersoaneEgale(CitesteRezumat(q).Persoana, persoana)) return;
        const std::string acum = Intern().Acum();
        const int versiune = VersiunePentruSchimbare(db, id, c, acum);
        ScriePersoana(db, id, versiune, persoana);
        Atinge(db, id, versiune, acum);
    });
}

bool Registru::InregistreazaRaspuns(const std::string& id, std::int16_t sectiune, std::int16_t intrebare,
                                    std::int16_t varianta) {
    return Intern().Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id);
        VerificaRaspuns(Intern().Grila(db, c.grila), sectiune, intrebare, varianta);
        std::vector<std::string> sectiuni = Desparte(c.raspunsuri, '/');
        const int aleasa = VariantaDin(sectiuni, sectiune, intrebare);  // none recorded: the first variant
        if (aleasa == varianta) return;
        const std::string acum = Intern().Acum();
        const int versiune = VersiunePentruSchimbare(db, id, c, acum);
        sectiuni.resize(std::max<std::size_t>(sectiuni.size(), sectiune + 1));
        sectiuni[sectiune].resize(std::max<std::size_t>(sectiuni[sectiune].size(), intrebare + 1), '0');
        sectiuni[sectiune][intrebare] = static_cast<char>('0' + varianta);
        ScrieCoduri(db, id, versiune, Uneste(sectiuni, '/'), c.rezultate, acum);
    });
}

bool Registru::InregistreazaRezultate(const std::string& id, std::int16_t sectiune, const TipulSectiune& rezultate,
                                      bool completata) {
    return Intern().Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id);
        const TipulGrila& grila = Intern().Grila(db, c.grila);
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
        toate[sectiune].Litera = ScorSectiune::LiteraSectiune(grila.Sectiuni[sectiune].Titlu);
        const std::string acum = Intern().Acum();
        const int versiune = VersiunePentruSchimbare(db, id, c, acum);
        ScrieCoduri(db, id, versiune, c.raspunsuri, CodRezultate(toate), acum);
    });
}

namespace {

void Completeaza(const QSqlDatabase& db, const std::string& id, const Curenta& c, const RandJurnal& rand) {
    if (c.completa) return;
    Executa(db, "UPDATE versiuni SET stare = 1, modificata = ? WHERE evaluare = ? AND versiune = ?",
            {Q(rand.Momentul), Q(id), c.versiune});
    JurnalLocal::Adauga(db, rand);
}

void ScrieDocument(const QSqlDatabase& db, const std::string& id, const Curenta& c, TipDocument tip,
                   const std::string& cale, const std::string& imprimanta, const std::string& amprenta,
                   const RandJurnal& completare) {
    const std::string& acum = completare.Momentul;
    Executa(db,
            "INSERT INTO documente (evaluare, versiune, tip, cale, imprimanta, momentul, amprenta)"
            " VALUES (?, ?, ?, ?, ?, ?, ?)",
            {Q(id), c.versiune, static_cast<int>(tip), Q(cale), Q(imprimanta), Q(acum), Q(amprenta)});
    Completeaza(db, id, c, completare);
}

}  // namespace

bool Registru::MarcheazaCompleta(const std::string& id) {
    return Intern().Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id);
        Completeaza(db, id, c, Rand(id, c.versiune, RandJurnal::Completeaza));
    });
}

bool Registru::InregistreazaSalvare(const std::string& id, const std::string& cale, std::string_view octeti) {
    const std::string amprenta = AmprentaSha256::Octeti(octeti);
    return Intern().Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id);
        ScrieDocument(db, id, c, TipDocument::Salvat, cale, "", amprenta,
                      Rand(id, c.versiune, RandJurnal::Completeaza));
    });
}

bool Registru::InregistreazaTiparire(const std::string& id, const std::string& imprimanta) {
    return Intern().Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id);
        ScrieDocument(db, id, c, TipDocument::Tiparit, "", imprimanta, "",
                      Rand(id, c.versiune, RandJurnal::Completeaza));
    });
}

bool Registru::Sterge(const std::string& id) {
    const bool sters = Intern().Scrie([&](const QSqlDatabase& db) {
        CitesteCurenta(db, id);
        // Sent once: the team register is told of the deletion the next time.
        Executa(db,
                "INSERT INTO stergeri (evaluare, stearsa) SELECT ?, ?"
                " WHERE EXISTS (SELECT 1 FROM trimiteri WHERE evaluare = ?) ON CONFLICT DO NOTHING",
                {Q(id), Q(Intern().Acum()), Q(id)});
        for (const char* sql : {"DELETE FROM trimiteri WHERE evaluare = ?", "DELETE FROM documente WHERE evaluare = ?",
                                "DELETE FROM versiuni WHERE evaluare = ?", "DELETE FROM evaluari WHERE id = ?"})
            Executa(db, sql, {Q(id)});
        // The journal keeps the assessment's history, which holds no name: only its id remains.
        JurnalLocal::UitaCorecturile(db, id);
        JurnalLocal::Adauga(db, Rand(id, 0, RandJurnal::Sterge));
    });
    // The journal still holds the pages as they were before; copying it into the database
    // now leaves the erased data nowhere (best effort: another copy reading may hold it).
    if (sters) QSqlQuery(Intern().Baza()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    return sters;
}

// ---- The journal and signing ----

RandJurnal Registru::Rand(const std::string& id, int versiune, const char* actiune) const {
    RandJurnal r;
    r.Evaluare = id;
    r.Versiune = versiune;
    r.Actiune = actiune;
    r.Cine = autor_;
    r.Momentul = Intern().Acum();
    return r;
}

std::string Registru::Autor(const std::string& conexiuneEchipa) { return JurnalLocal::Autor(conexiuneEchipa); }

void Registru::SeteazaAutorul(std::string cine) {
    autor_ = std::move(cine);
    iesire_->SeteazaAutorul(autor_);
}

bool Registru::Finalizeaza(const std::string& id, const CheieDeblocata& cheie) {
    return Intern().Scrie([&](const QSqlDatabase& db) {
        const Curenta c = CitesteCurenta(db, id);
        if (!c.completa)
            throw EroareRegistru{"Evaluarea " + id + " nu este completa: se finalizeaza doar o evaluare completa."};
        if (JurnalLocal::Semnatura(db, id, c.versiune))
            throw EroareRegistru{"Evaluarea " + id + " este deja finalizata si semnata."};
        const std::optional<std::string> motiv = JurnalLocal::MotivCorectura(db, id, c.versiune);
        RandJurnal r = Rand(id, c.versiune, motiv ? RandJurnal::Corecteaza : RandJurnal::Finalizeaza);
        r.Motiv = motiv.value_or("");
        r.Amprenta = JurnalLocal::AmprentaVersiunii(db, id, c.versiune).value_or("");
        JurnalLocal::Adauga(db, std::move(r), &cheie);
    });
}

namespace {

// The reason without the blanks around it; a reason is one line of plain text.
std::string MotivCurat(const std::string& motiv) {
    const std::size_t inceput = motiv.find_first_not_of(" \t");
    if (inceput == std::string::npos) return {};
    return motiv.substr(inceput, motiv.find_last_not_of(" \t") - inceput + 1);
}

}  // namespace

bool Registru::DeschideCorectura(const std::string& id, const std::string& motiv) {
    const std::string curat = MotivCurat(motiv);
    return Intern().Scrie([&](const QSqlDatabase& db) {
        if (curat.empty())
            throw EroareRegistru{"O corectura a unei evaluari finalizate cere motivul ei; fara motiv evaluarea " + id +
                                 " ramane cum a fost semnata."};
        if (Q(curat).toUcs4().size() > 1000 || !TextSigur::EsteSigur(curat))
            throw EroareRegistru{
                "Motivul corecturii trebuie sa fie un singur rand de text, de cel mult 1000 de"
                " caractere."};
        const Curenta c = CitesteCurenta(db, id);
        if (!JurnalLocal::Semnatura(db, id, c.versiune))
            throw EroareRegistru{"Evaluarea " + id + " nu este finalizata: se schimba direct, fara o corectura."};
        const int noua = VersiuneNoua(db, id, c, Intern().Acum());
        JurnalLocal::DeschideCorectura(db, id, noua, curat);
    });
}

bool Registru::SemnaturaVersiunii(const std::string& id, int versiune, std::optional<RandJurnal>& semnatura) {
    return Intern().Protejat([&] {
        const QSqlDatabase db = Intern().Baza();
        semnatura = JurnalLocal::Semnatura(db, id, versiune > 0 ? versiune : CitesteCurenta(db, id).versiune);
        return true;
    });
}

std::optional<VerificareJurnal::Raport> Registru::VerificaJurnalul() {
    const Rezultat<std::string> publica = CheieEvaluator::Publica(CheieEvaluator::Cale(Cale()));
    const std::string amprentaCheii = publica ? SemnaturaJurnal::AmprentaCheii(*publica) : std::string();
    return Intern().Protejat([&]() -> std::optional<VerificareJurnal::Raport> {
        const QSqlDatabase db = Intern().Baza();
        using VerificareJurnal::CheieGasita;
        const auto cheie = [&](const RandJurnal& rand) {
            if (!publica || rand.Cheie != amprentaCheii) return CheieGasita{};
            return CheieGasita{CheieGasita::Stare::Valabila, *publica, {}};
        };
        const auto continut = [&](const std::string& id, int versiune) {
            return JurnalLocal::AmprentaVersiunii(db, id, versiune);
        };
        return VerificareJurnal::Verifica(JurnalLocal::Toate(db), cheie, continut);
    });
}

// ---- The password it is sealed with ----

Rezultat<void> Registru::SchimbaParola(const QString& veche, const QString& noua) {
    if (!cuParola_)
        return Rezultat<void>::Esec(LocRegistru(Cale()) + " nu este sigilat cu o parola; nu are o parola de schimbat.");
    if (noua.toUcs4().size() < SecretRegistru::LungimeMinimaParola)
        return Rezultat<void>::Esec("Parola noua trebuie sa aiba cel putin " +
                                    std::to_string(SecretRegistru::LungimeMinimaParola) + " caractere.");
    auto* driver = dynamic_cast<DriverCifrat*>(Intern().Baza().driver());
    if (!driver) return Rezultat<void>::Esec(LocRegistru(Cale()) + " nu este deschis; parola nu a fost schimbata.");
    return driver->SchimbaSecretul(SecretRegistru::Parola(veche), SecretRegistru::Parola(noua));
}
