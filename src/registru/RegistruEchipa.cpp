/*
 * Connects to the team register's PostgreSQL server through Qt's QPSQL driver and sends it
 * assessment packages. Deschide parses the connection string, opens a named connection, turns on
 * synchronous commit, prepares or checks the schema and, when asked, runs SchemaEchipa's security
 * statements; only after all of that succeeds is a RegistruEchipa built around the Stare. Primeste
 * turns a package into compact JSON, passes it to the server's receiving function as one
 * statement, and sorts the resulting SQLSTATE into a result that tells the caller whether to go
 * on. grilePrimite_ is the only state kept between sends, so a grid already sent has its snapshot
 * left out of later packages.
 */
#include "registru/RegistruEchipa.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

#include <libpq-fe.h>

#include "registru/CodEvaluare.h"
#include "registru/ColoaneVersiune.h"
#include "registru/ConexiuneEchipa.h"
#include "registru/SchemaEchipa.h"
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
    // Pairs the i-th column name with the i-th value, so Nume and ValoriPersoana must list the
    // same columns in the same order; the server function reads each field back under that column
    // name.
    const std::vector<const char*> coloane = ColoaneVersiune::Nume(ColoaneVersiune::Parte::PersoanaSiChei);
    const std::vector<QVariant> valori = CodEvaluare::ValoriPersoana(v.Persoana);
    for (std::size_t i = 0; i < coloane.size(); ++i) o.insert(QLatin1String(coloane[i]), valori[i].toString());
    return o;
}

QJsonObject ObiectDocument(const DocumentEvaluare& d) {
    return QJsonObject{{"versiune", d.Versiune},        {"tip", static_cast<int>(d.Tip)}, {"cale", Q(d.Cale)},
                       {"imprimanta", Q(d.Imprimanta)}, {"momentul", Q(d.Momentul)},      {"amprenta", Q(d.Amprenta)}};
}

// The package as the server's function takes it; the grid's snapshot only when the server may
// not have it yet.
QString Json(const PachetEvaluare& p, bool cuGrila) {
    QJsonObject o{{"id", Q(p.Id)}};
    // A deleted package carries only its id and deletion time: the server records the deletion for
    // an assessment it already has and returns before it reads any version or document.
    if (p.Stearsa) {
        o.insert("stearsa", true);
        o.insert("stearsa_la", Q(p.StearsaLa));
    } else {
        QJsonArray versiuni, documente;
        for (const PachetEvaluare::Versiune& v : p.Versiuni) versiuni.append(ObiectVersiune(v));
        for (const DocumentEvaluare& d : p.Documente) documente.append(ObiectDocument(d));
        o.insert("grila", Q(p.Grila));
        // Without the snapshot the server finds the grid by its fingerprint alone, and refuses the
        // package when none is stored.
        if (cuGrila) o.insert("instantaneu", Q(p.Instantaneu));
        o.insert("creata", Q(p.Creata));
        o.insert("versiuni", versiuni);
        o.insert("documente", documente);
    }
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// The SQLSTATEs after which no other package can go either.
bool OpresteTrimiterea(const std::string& sqlstate) {
    // Looks only at the two-character class: 08 connection, 57 operator intervention, 53
    // resources, 42 syntax or access, 28 authorization, 3F schema, 25 transaction state, 40
    // rollback, 55 prerequisite state, 58 system and XX internal errors stop all sending, as does
    // an empty code. Any other class, such as the server function's own codes, leaves the next
    // packages free to go.
    const std::string clasa = sqlstate.substr(0, 2);
    return sqlstate.empty() || clasa == "08" || clasa == "57" || clasa == "53" || clasa == "42" || clasa == "28" ||
           clasa == "3F" || clasa == "25" || clasa == "40" || clasa == "55" || clasa == "58" || clasa == "XX";
}

// The version named by the server's "versiunea N difera".
std::string NumarVersiune(const QString& text) {
    // A server text holding "versiunea 3 difera" gives "3"; a text without that phrase gives "?".
    const QRegularExpressionMatch gasit = QRegularExpression(QStringLiteral("versiunea (\\d+)")).match(text);
    return gasit.hasMatch() ? gasit.captured(1).toStdString() : "?";
}

std::string NumeEvaluare(const PachetEvaluare& p) {
    if (p.Versiuni.empty()) return "Evaluarea " + p.Id;
    const TipulDatePersoana& o = p.Versiuni.back().Persoana;
    return "Evaluarea " + o.Nume + " " + o.Prenume + " (" + p.Id + ")";
}

std::string MesajRefuz(const PachetEvaluare& p, const std::string& sqlstate, const QSqlError& eroare,
                       const std::string& loc) {
    const std::string nume = NumeEvaluare(p);
    // Each known server code gets its own sentence; any other refusal falls back to the server's
    // own text after the assessment's name.
    if (sqlstate == SchemaEchipa::Conflict)
        return nume + ", versiunea " + NumarVersiune(eroare.databaseText()) + ", difera de cea din registrul echipei.";
    if (sqlstate == SchemaEchipa::AltExpeditor)
        return nume + " a fost trimisa in " + loc + " de alt utilizator; nu poate fi schimbata de acesta.";
    if (sqlstate == SchemaEchipa::GrilaFalsa) return nume + ": grila ei nu corespunde amprentei trimise.";
    if (sqlstate == SchemaEchipa::DocumentOrfan)
        return nume + ": un document al ei apartine unei versiuni care nu este in " + loc + ".";
    return nume + " nu a fost primita de " + loc + ": " + eroare.databaseText().toStdString();
}

}  // namespace

RegistruEchipa::RegistruEchipa(std::unique_ptr<Stare> stare) : CititorRegistru(std::move(stare)) {}

RegistruEchipa::Deschidere RegistruEchipa::Deschide(const std::string& conexiune) {
    return Deschide(conexiune, Optiuni{});
}

RegistruEchipa::Deschidere RegistruEchipa::Deschide(const std::string& conexiune, Optiuni optiuni) {
    const ConexiuneEchipa::Sir sir = ConexiuneEchipa::Citeste(conexiune);
    if (!sir.Eroare.empty()) return Deschidere{nullptr, sir.Eroare};
    auto stare = std::make_unique<Stare>();
    stare->cale = sir.Descriere;
    stare->loc = ConexiuneEchipa::Loc(sir.Descriere);
    stare->echipa = true;
    stare->optiuni = std::move(optiuni);
    stare->conexiune = Stare::NumeConexiune();
    // The lock lasts until the end of the transaction it runs in, so clients opening at the same
    // moment change the schema one after another.
    stare->blocareSchema = "SELECT pg_advisory_xact_lock(7243051)";
    Stare& s = *stare;
    // When the setup does not report success, the message left in ultimaEroare is returned and no
    // register is made.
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
        if (s.optiuni.ActualizeazaSchema && !s.doarCitire) {
            // The security statements share one transaction, so a failure in any of them leaves
            // none applied; SET LOCAL limits the quieter messages to that transaction, hiding
            // notices from statements such as DROP POLICY IF EXISTS.
            Tranzactie t(db, "BEGIN");
            ExecutaDirect(db, "SET LOCAL client_min_messages = warning");
            for (const char* instructiune : SchemaEchipa::Securitate()) ExecutaDirect(db, instructiune);
            t.Confirma();
        }
        return true;
    });
    Deschidere d;
    if (!deschis) {
        d.Mesaj = s.ultimaEroare;
        return d;
    }
    if (s.doarCitire) d.Mesaj = MesajDoarCitire(s.loc);
    if (const std::string a = ConexiuneEchipa::AvertismentConexiune(s.Legatura(), sir); !a.empty())
        d.Mesaj += (d.Mesaj.empty() ? "" : " ") + a;
    // Uses new rather than make_unique because the constructor is private.
    d.Registrul.reset(new RegistruEchipa(std::move(stare)));
    return d;
}

RegistruEchipa::Primire RegistruEchipa::Primeste(const PachetEvaluare& p) {
    Stare& s = Intern();
    s.ultimaEroare.clear();
    if (s.doarCitire) {
        s.Raporteaza(MesajDoarCitire(s.loc));
        return Primire::Esec;
    }
    // True when this object has no record of the grid reaching the server, as for the first
    // package of each grid after the register is opened.
    const bool cuGrila = std::find(grilePrimite_.begin(), grilePrimite_.end(), p.Grila) == grilePrimite_.end();
    QSqlQuery q(s.Baza());
    if (!q.prepare(QStringLiteral("SELECT public.talvenor_primeste(CAST(? AS jsonb))"))) {
        s.Raporteaza(s.Mesaj(q.lastError()));
        return Primire::Esec;
    }
    q.addBindValue(Json(p, cuGrila));
    if (q.exec()) {
        // Only once committed: a package refused leaves no grid behind.
        if (!p.Stearsa && !p.Versiuni.empty() && cuGrila) grilePrimite_.push_back(p.Grila);
        return Primire::Primit;
    }
    const std::string sqlstate = q.lastError().nativeErrorCode().toStdString();
    // A lost connection stops the sending even when the code is one the server function raises.
    if (OpresteTrimiterea(sqlstate) || s.LegaturaPierduta()) {
        s.Raporteaza(s.Mesaj(q.lastError()));
        return Primire::Esec;
    }
    s.Raporteaza(MesajRefuz(p, sqlstate, q.lastError(), s.loc));
    // Only a version conflict gets its own result; every other refusal lets the caller go on with
    // the next package.
    return sqlstate == SchemaEchipa::Conflict ? Primire::Conflict : Primire::Refuzat;
}

std::function<void()> RegistruEchipa::Anulator() {
    PGconn* legatura = Intern().Legatura();
    if (!legatura) return {};
    // Made here, on the connection's thread; PQcancel itself may run on any thread.
    std::shared_ptr<PGcancel> anulare(PQgetCancel(legatura), PQfreeCancel);
    if (!anulare) return {};
    // The lambda shares ownership of the cancel object, so it can still be called after the
    // connection closes; PQfreeCancel runs when the last copy is dropped.
    return [anulare] {
        char eroare[256];
        PQcancel(anulare.get(), eroare, sizeof eroare);
    };
}
