/*
 * Opens the team register on PostgreSQL and sends assessments to it. Deschide reads the connection
 * string, opens Qt's QPSQL connection, prepares the schema (migrating it only for Init) and points
 * an evaluator's search path at his read schema. The resulting Stare is shared by the register,
 * its CorecturiEchipa and its lazily built JurnalEchipa. PrimesteLot turns packages into one JSON
 * batch for a server function, reusing one prepared statement, and falls back to
 * package-by-package sends when a batch fails as a whole. Grids the server accepted during this
 * session are remembered, so their snapshots are not sent again.
 */
#include "registru/echipa/RegistruEchipa.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

#include <libpq-fe.h>

#include "registru/AmprentaSha256.h"
#include "registru/ColoaneVersiune.h"
#include "registru/echipa/ConexiuneEchipa.h"
#include "registru/echipa/JurnalEchipa.h"
#include "registru/echipa/SchemaEchipa.h"
#include "registru/echipa/SchemaJurnalEchipa.h"
#include "registru/InstantaneuGrila.h"
#include "registru/RandEvaluare.h"
#include "registru/StareRegistru.h"

using namespace SqlRegistru;

namespace {

// The person's fields and search keys go under their columns' names.
QJsonObject ObiectVersiune(const PachetEvaluare::Versiune& v) {
    QJsonObject o{{"numar", v.Numar},
                  {"inceputa", Q(v.Inceputa)},
                  {"modificata", Q(v.Modificata)},
                  {"raspunsuri", Q(v.Raspunsuri)},
                  {"rezultate", Q(v.Rezultate)}};
    // Names and values are paired by index, so ColoaneVersiune's PersoanaSiChei list and
    // RandEvaluare::ValoriPersoana must give the same columns in the same order; each value is
    // sent as text.
    const std::vector<const char*> coloane = ColoaneVersiune::Nume(ColoaneVersiune::Parte::PersoanaSiChei);
    const std::vector<QVariant> valori = RandEvaluare::ValoriPersoana(v.Persoana);
    for (std::size_t i = 0; i < coloane.size(); ++i) o.insert(QLatin1String(coloane[i]), valori[i].toString());
    // The request and its reason go only with a version that names a correction request.
    if (!v.Cerere.empty()) {
        o.insert("cerere", Q(v.Cerere));
        o.insert("motiv", Q(v.Motiv));
    }
    return o;
}

QJsonObject ObiectDocument(const DocumentEvaluare& d) {
    // The document's type goes as its enum's integer value.
    return QJsonObject{{"versiune", d.Versiune},        {"tip", static_cast<int>(d.Tip)}, {"cale", Q(d.Cale)},
                       {"imprimanta", Q(d.Imprimanta)}, {"momentul", Q(d.Momentul)},      {"amprenta", Q(d.Amprenta)}};
}

// The package as the server's function takes it; the grid's snapshot only when the server may
// not have it yet (only an administrator's send registers it; an evaluator's grid must be).
QJsonObject Obiect(const PachetEvaluare& p, bool cuGrila) {
    QJsonObject o{{"id", Q(p.Id)}};
    // A deleted package carries only its id and deletion moment; its versions and documents are
    // not sent.
    if (p.Stearsa) {
        o.insert("stearsa", true);
        o.insert("stearsa_la", Q(p.StearsaLa));
    } else {
        QJsonArray versiuni, documente;
        for (const PachetEvaluare::Versiune& v : p.Versiuni) versiuni.append(ObiectVersiune(v));
        for (const DocumentEvaluare& d : p.Documente) documente.append(ObiectDocument(d));
        // The grid's fingerprint goes with every package that is not deleted.
        o.insert("grila", Q(p.Grila));
        if (cuGrila) o.insert("instantaneu", Q(p.Instantaneu));
        o.insert("creata", Q(p.Creata));
        o.insert("versiuni", versiuni);
        o.insert("documente", documente);
    }
    return o;
}

// A batch the server could not take as a whole because of what one of its packages holds (a
// text JSON cannot carry to it, a batch too large): each package goes on its own instead.
bool DeTrimisPeRand(const std::string& sqlstate) {
    // rfind at position 0 tests the prefix: any SQLSTATE of class 22 (data exception), e.g. 22P02,
    // or PreaMare.
    return sqlstate.rfind("22", 0) == 0 || sqlstate == SchemaEchipa::PreaMare;
}

// The version named by the server's "versiunea N difera".
std::string NumarVersiune(const QString& text) {
    const QRegularExpressionMatch gasit = QRegularExpression(QStringLiteral("versiunea (\\d+)")).match(text);
    // Gives "?" when the server's text names no version.
    return gasit.hasMatch() ? gasit.captured(1).toStdString() : "?";
}

std::string NumeEvaluare(const PachetEvaluare& p) {
    // A package without versions is named by its id alone; otherwise by the person in its latest
    // version.
    if (p.Versiuni.empty()) return "Evaluarea " + p.Id;
    const TipulDatePersoana& o = p.Versiuni.back().Persoana;
    return "Evaluarea " + o.Nume + " " + o.Prenume + " (" + p.Id + ")";
}

std::string MesajRefuz(const PachetEvaluare& p, const std::string& sqlstate, const QString& motiv,
                       const std::string& loc) {
    const std::string nume = NumeEvaluare(p);
    if (sqlstate == SchemaEchipa::Conflict)
        return nume + ", versiunea " + NumarVersiune(motiv) + ", difera de cea din registrul echipei.";
    if (sqlstate == SchemaEchipa::AltExpeditor)
        return nume + " a fost trimisa in " + loc + " de alt utilizator; nu poate fi schimbata de acesta.";
    if (sqlstate == SchemaEchipa::GrilaFalsa) return nume + ": grila ei nu corespunde amprentei trimise.";
    if (sqlstate == SchemaEchipa::GrilaLipsa)
        return nume + ": grila ei (amprenta " + p.Grila + ") nu este inregistrata in " + loc +
               "; administratorul o inregistreaza cu \"grila registru grila adauga\".";
    if (sqlstate == SchemaEchipa::DocumentOrfan)
        return nume + ": un document al ei apartine unei versiuni care nu este in " + loc + ".";
    // Any other refusal quotes the server's reason after the assessment's name.
    return nume + " nu a fost primita de " + loc + ": " + motiv.toStdString();
}

// A login that may not read the tables (an evaluator) reads his own rows under their names in
// the schema the server keeps for him (SchemaEchipa): it goes first in his search path.
void CitesteCaEvaluator(const QSqlDatabase& db) {
    QSqlQuery q = Executa(db,
                          "SELECT to_regclass('public.versiuni') IS NOT NULL"
                          " AND NOT has_table_privilege('public.versiuni', 'SELECT')"
                          " AND to_regnamespace('talvenor_citire') IS NOT NULL"
                          " AND has_schema_privilege('talvenor_citire', 'USAGE')");
    // Applies only to a login that cannot select from public.versiuni yet may use talvenor_citire;
    // the SET lasts for the session, so unqualified names then resolve to that schema first.
    if (q.next() && q.value(0).toBool()) ExecutaDirect(db, "SET search_path = talvenor_citire, public");
}

}  // namespace

// The base class takes the state first, so Intern() already refers to it when the CorecturiEchipa
// built here keeps its reference.
RegistruEchipa::RegistruEchipa(std::unique_ptr<Stare> stare)
    : CititorRegistru(std::move(stare)), corecturi_(std::make_unique<CorecturiEchipa>(Intern())) {}

CorecturiEchipa& RegistruEchipa::Corecturi() { return *corecturi_; }
RegistruEchipa::~RegistruEchipa() = default;

RegistruEchipa::Deschidere RegistruEchipa::Deschide(const std::string& conexiune, Scop scop, Optiuni optiuni) {
    const ConexiuneEchipa::Sir sir = ConexiuneEchipa::Citeste(conexiune);
    // An unusable string ends here, before any connection is named or opened.
    if (!sir.Eroare.empty()) return Deschidere{nullptr, sir.Eroare};
    auto stare = std::make_unique<Stare>();
    stare->cale = sir.Descriere;
    stare->loc = ConexiuneEchipa::Loc(sir.Descriere);
    stare->echipa = true;
    stare->optiuni = std::move(optiuni);
    // Schema changes are allowed only when opening for Init.
    stare->migreaza = scop == Scop::Init;
    stare->conexiune = Stare::NumeConexiune();
    // pg_advisory_xact_lock holds its lock until the surrounding transaction ends, so each holder
    // waits for the previous one's commit or rollback.
    stare->blocareSchema = "SELECT pg_advisory_xact_lock(7243051)";
    Stare& s = *stare;
    const bool deschis = s.Protejat([&] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), s.conexiune);
        // addDatabase gives an invalid database when Qt has no QPSQL driver.
        if (!db.isValid())
            throw EroareRegistru{"Driverul PostgreSQL al bibliotecii Qt lipseste (pachetul libqt6sql6-psql); " + s.loc +
                                 " nu poate fi folosit."};
        db.setConnectOptions(Q(sir.Optiuni));
        // The driver's text goes through MesajDeschidere, which takes the string's password out of
        // whatever libpq quotes.
        if (!db.open())
            throw EroareRegistru{ConexiuneEchipa::MesajDeschidere(sir.Optiuni, sir.Descriere,
                                                                  db.lastError().databaseText().toStdString())};
        // A send is recorded here as done once the server has committed it: a commit must
        // not be reported before it is durable, whatever the server's own default.
        ExecutaDirect(db, "SET synchronous_commit = on");
        // PregatesteSchema decides here whether the register is read-only; a read-only one is
        // never migrated.
        s.doarCitire = s.PregatesteSchema(db);
        if (s.migreaza && !s.doarCitire) {
            // The security statements and the journal schema go in one transaction, so a failure
            // leaves neither half applied; client_min_messages is lowered only for that
            // transaction.
            Tranzactie t(db, "BEGIN");
            ExecutaDirect(db, "SET LOCAL client_min_messages = warning");
            for (const char* instructiune : SchemaEchipa::Securitate()) ExecutaDirect(db, instructiune);
            SchemaJurnalEchipa::Aplica(db);
            t.Confirma();
        }
        // Runs after any migration, so the read schema it looks for may already exist.
        CitesteCaEvaluator(db);
        return true;
    });
    Deschidere d;
    // On failure no register is made; the message is whatever Protejat left in ultimaEroare.
    if (!deschis) {
        d.Mesaj = s.ultimaEroare;
        return d;
    }
    if (s.doarCitire) d.Mesaj = MesajDoarCitire(s.loc);
    // A read-only notice and a connection warning are joined with a space; neither stops the
    // register from being returned.
    if (const std::string a = ConexiuneEchipa::AvertismentConexiune(s.Legatura(), sir); !a.empty())
        d.Mesaj += (d.Mesaj.empty() ? "" : " ") + a;
    d.Registrul.reset(new RegistruEchipa(std::move(stare)));
    return d;
}

RegistruEchipa::Primire RegistruEchipa::Primeste(const PachetEvaluare& p) {
    // A one-package batch; an empty answer means PrimesteLot has already reported the failure.
    const std::vector<PrimireLot> primite = PrimesteLot({p});
    if (primite.empty()) return Primire::Esec;
    // A refusal or conflict of the single package goes into UltimaEroare, since PrimesteLot only
    // returns it in its result.
    if (primite[0].primire != Primire::Primit) Intern().Raporteaza(primite[0].mesaj);
    return primite[0].primire;
}

std::vector<RegistruEchipa::PrimireLot> RegistruEchipa::PrimesteLot(const std::vector<PachetEvaluare>& pachete) {
    Stare& s = Intern();
    s.ultimaEroare.clear();
    // A read-only register refuses before anything is built.
    if (s.doarCitire) {
        s.Raporteaza(MesajDoarCitire(s.loc));
        return {};
    }
    // With no packages, no statement is run.
    if (pachete.empty()) return {};
    QJsonArray lot;
    std::vector<std::string> grileNoi;
    for (const PachetEvaluare& p : pachete) {
        // The snapshot goes with the first package whose grid was neither accepted earlier in this
        // session nor already carried in this batch; e.g. three packages on one new grid send it
        // once, with the first.
        const bool cuGrila = !p.Stearsa && !p.Versiuni.empty() &&
                             std::find(grilePrimite_.begin(), grilePrimite_.end(), p.Grila) == grilePrimite_.end() &&
                             std::find(grileNoi.begin(), grileNoi.end(), p.Grila) == grileNoi.end();
        if (cuGrila) grileNoi.push_back(p.Grila);
        lot.append(Obiect(p, cuGrila));
    }
    // The prepared statement is made once per register and reused for every batch; a failed
    // prepare is dropped, so the next call prepares again.
    if (!lot_) {
        lot_ = std::make_unique<QSqlQuery>(s.Baza());
        lot_->setForwardOnly(true);
        if (!lot_->prepare(QStringLiteral("SELECT rezultat, cod, mesaj FROM public.talvenor_primeste_lot(CAST(? AS jsonb))"))) {
            s.Raporteaza(s.Mesaj(lot_->lastError()));
            lot_.reset();
            return {};
        }
    }
    lot_->bindValue(0, QString::fromUtf8(QJsonDocument(lot).toJson(QJsonDocument::Compact)));
    if (!lot_->exec()) {
        const QSqlError eroare = lot_->lastError();
        // finish releases the statement's result so the cached query can run again.
        lot_->finish();
        const std::string sqlstate = eroare.nativeErrorCode().toStdString();
        // Only a data exception or PreaMare may be one package's fault; anything else, or a lost
        // connection, fails the whole send.
        if (!DeTrimisPeRand(sqlstate) || s.LegaturaPierduta()) {
            s.Raporteaza(s.Mesaj(eroare));
            return {};
        }
        // A lone package failing this way is refused with its reason, not counted as a failed
        // send.
        if (pachete.size() == 1)
            return {PrimireLot{Primire::Refuzat, MesajRefuz(pachete[0], sqlstate, eroare.databaseText(), s.loc)}};
        std::vector<PrimireLot> primite;
        // Each package goes on its own; a grid accepted with an earlier one is in grilePrimite_ by
        // then, so a later package on that grid does not carry the snapshot again. One failed send
        // empties the whole answer.
        for (const PachetEvaluare& p : pachete) {
            std::vector<PrimireLot> una = PrimesteLot({p});
            if (una.empty()) return {};
            primite.push_back(std::move(una[0]));
        }
        return primite;
    }
    std::vector<PrimireLot> primite;
    // One result row per package, in the order sent; at most pachete.size() rows are read.
    for (std::size_t i = 0; lot_->next() && i < pachete.size(); ++i) {
        const QString rezultat = lot_->value(0).toString();
        const std::string sqlstate = lot_->value(1).toString().toStdString();
        PrimireLot primire;
        // Any result other than primit or conflict is a refusal.
        primire.primire = rezultat == QLatin1String("primit")     ? Primire::Primit
                          : rezultat == QLatin1String("conflict") ? Primire::Conflict
                                                                  : Primire::Refuzat;
        if (primire.primire == Primire::Primit) {
            // Only once committed: a package refused leaves no grid behind.
            const PachetEvaluare& p = pachete[i];
            if (!p.Stearsa && !p.Versiuni.empty() &&
                std::find(grilePrimite_.begin(), grilePrimite_.end(), p.Grila) == grilePrimite_.end())
                grilePrimite_.push_back(p.Grila);
        } else {
            // A conflict gets a message too, worded from the row's code and text.
            primire.mesaj = MesajRefuz(pachete[i], sqlstate, lot_->value(2).toString(), s.loc);
        }
        primite.push_back(std::move(primire));
    }
    lot_->finish();
    // Fewer rows than packages fails the whole batch rather than leaving some packages without an
    // answer.
    if (primite.size() != pachete.size()) {
        s.Raporteaza(s.loc + " nu a raspuns pentru fiecare evaluare trimisa.");
        return {};
    }
    return primite;
}

std::optional<bool> RegistruEchipa::AdaugaGrila(const TipulGrila& grila) {
    Stare& s = Intern();
    s.ultimaEroare.clear();
    return s.Protejat([&]() -> std::optional<bool> {
        const std::string instantaneu = InstantaneuGrila::Scrie(grila);
        // The grid goes as its snapshot text with the SHA-256 fingerprint of that text's bytes;
        // the answer is the function's boolean, and false also when no row comes back.
        QSqlQuery q = Executa(s.Baza(), "SELECT public.talvenor_adauga_grila(?, ?)",
                              {Q(AmprentaSha256::Octeti(instantaneu)), Q(instantaneu)});
        return q.next() && q.value(0).toBool();
    });
}

std::function<void()> RegistruEchipa::Anulator() {
    PGconn* legatura = Intern().Legatura();
    // No connection or no cancel object gives an empty function, which a caller must test before
    // calling it.
    if (!legatura) return {};
    // Made here, on the connection's thread; PQcancel itself may run on any thread.
    std::shared_ptr<PGcancel> anulare(PQgetCancel(legatura), PQfreeCancel);
    if (!anulare) return {};
    return [anulare] {
        char eroare[256];
        // Neither the outcome nor the error text written into the buffer is looked at.
        PQcancel(anulare.get(), eroare, sizeof eroare);
    };
}

JurnalEchipa& RegistruEchipa::Jurnal() {
    // Built on first use over the register's state and kept for the register's lifetime.
    if (!jurnal_) jurnal_ = std::make_unique<JurnalEchipa>(Intern());
    return *jurnal_;
}
