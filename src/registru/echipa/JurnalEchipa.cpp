/*
 * Runs the journal and key statements on the team register's connection, through the register's
 * shared CititorRegistru::Stare. Every public call goes through Apel, which clears the last error,
 * runs the work under the state's Protejat and rewords the server functions' own refusals
 * (SQLSTATE starting with TV) as their first line. Citeste takes one read-only snapshot of rows,
 * keys, version fingerprints and deletions. The static Verifica then checks that snapshot through
 * lookups built over it, recomputing fingerprints and key validity here. SemnaturaVersiuniiCurente
 * makes the same kind of check for one assessment's latest version.
 */
#include "registru/echipa/JurnalEchipa.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

#include "registru/AmprentaSha256.h"
#include "registru/ColoaneVersiune.h"
#include "registru/StareRegistru.h"
#include "registru/echipa/ConexiuneEchipa.h"

using namespace SqlRegistru;

namespace {

// The row's fields go under the names the server's talvenor_primeste_jurnal reads from its jsonb
// batch; the moment the server received a row (Primit) is not sent.
QJsonObject Obiect(const RandJurnal& r) {
    return QJsonObject{{"registru", Q(r.Registru)},
                       {"nr", r.Nr},
                       {"evaluare", Q(r.Evaluare)},
                       {"versiune", r.Versiune},
                       {"actiune", Q(r.Actiune)},
                       {"cine", Q(r.Cine)},
                       {"momentul", Q(r.Momentul)},
                       {"motiv", Q(r.Motiv)},
                       {"semnificatie", Q(r.Semnificatie)},
                       {"amprenta", Q(r.Amprenta)},
                       {"cheie", Q(r.Cheie)},
                       {"anterior", Q(r.Anterior)},
                       {"hash", Q(r.Hash)},
                       {"semnatura", Q(r.Semnatura)}};
}

// A row as the server holds it, with the moment it received it.
RandJurnal Rand(const QSqlQuery& q) {
    // Column 14 is the coalesce(primit, '') that Citeste selects right after RandJurnal::Coloane,
    // so a row never stamped gets an empty Primit.
    RandJurnal r = RandJurnal::Citeste(q);
    r.Primit = S(q.value(14));
    return r;
}

JurnalEchipa::CheieEvaluator Cheie(const QSqlQuery& q) {
    // Columns in the order Citeste selects them: login, public key, added, and revoked (empty
    // while valid).
    return {S(q.value(0)), S(q.value(1)), S(q.value(2)), S(q.value(3))};
}

// A statement of the server's journal functions: a refusal of theirs (SQLSTATE TV...) said in
// their words, any other failure as the register says it.
template <typename F>
auto Apel(CititorRegistru::Stare& s, F&& f) -> decltype(f()) {
    s.ultimaEroare.clear();
    return s.Protejat([&]() -> decltype(f()) {
        try {
            return f();
        } catch (const EroareSql& e) {
            // Only SQLSTATEs starting with TV are rewritten; any other EroareSql is rethrown
            // untouched, for Protejat to word as the register does.
            if (e.eroare.nativeErrorCode().startsWith(QLatin1String("TV")))
                throw EroareRegistru{ConexiuneEchipa::PrimaLinie(e.eroare.databaseText().toStdString())};
            throw;
        }
    });
}

}  // namespace

JurnalEchipa::JurnalEchipa(CititorRegistru::Stare& stare) : s_(stare) {}

std::optional<JurnalEchipa::Pozitie> JurnalEchipa::PozitiaLantului(const std::string& registru) {
    return Apel(s_, [&]() -> std::optional<Pozitie> {
        QSqlQuery q = Executa(s_.Baza(), "SELECT nr, hash FROM public.talvenor_jurnal_pozitie(?)", {Q(registru)});
        // No row at all is reported as an error, never read as an empty chain.
        if (!q.next()) throw EroareRegistru{s_.loc + " nu a spus unde este jurnalul acestui registru."};
        return Pozitie{q.value(0).toLongLong(), S(q.value(1))};
    });
}

std::optional<JurnalEchipa::Primire> JurnalEchipa::Primeste(const std::vector<RandJurnal>& randuri) {
    // The whole batch goes as one compact JSON array in a single statement; the server answers how
    // many rows it took and, when it stopped, why.
    QJsonArray lot;
    for (const RandJurnal& r : randuri) lot.append(Obiect(r));
    return Apel(s_, [&]() -> std::optional<Primire> {
        QSqlQuery q = Executa(s_.Baza(), "SELECT primite, mesaj FROM public.talvenor_primeste_jurnal(CAST(? AS jsonb))",
                              {QString::fromUtf8(QJsonDocument(lot).toJson(QJsonDocument::Compact))});
        if (!q.next()) throw EroareRegistru{s_.loc + " nu a raspuns pentru randurile jurnalului trimise."};
        // Primite counts accepted rows from the batch's start; e.g. 5 sent and Primite 3 leaves
        // rows 4 and 5 unsent, with Refuz giving the reason row 4 was refused.
        return Primire{static_cast<std::size_t>(q.value(0).toLongLong()), S(q.value(1))};
    });
}

std::optional<std::string> JurnalEchipa::AdaugaCheie(const std::string& login, const std::string& cheie) {
    return Apel(s_, [&]() -> std::optional<std::string> {
        QSqlQuery q = Executa(s_.Baza(), "SELECT public.talvenor_adauga_cheie(?, ?)", {Q(login), Q(cheie)});
        q.next();
        return S(q.value(0));
    });
}

std::optional<std::string> JurnalEchipa::RevocaCheie(const std::string& login, const std::string& amprenta,
                                                     const std::string& deLa) {
    return Apel(s_, [&]() -> std::optional<std::string> {
        // An empty deLa is bound as SQL NULL rather than as empty text.
        QSqlQuery q = Executa(s_.Baza(), "SELECT public.talvenor_revoca_cheie(?, ?, ?)",
                              {Q(login), Q(amprenta), deLa.empty() ? QVariant() : QVariant(Q(deLa))});
        q.next();
        return S(q.value(0));
    });
}

namespace {

// The versions the signed rows name, each one's fingerprint from its own columns.
void CitesteAmprentele(const QSqlDatabase& db, JurnalEchipa::Continut& c) {
    // The select list and the count must agree: the person columns with the w. prefix, then
    // raspunsuri and rezultate, hence the + 2.
    const std::string persoana = ColoaneVersiune::Lista(ColoaneVersiune::Parte::Persoana, "w.");
    const int coloane = static_cast<int>(ColoaneVersiune::Nume(ColoaneVersiune::Parte::Persoana).size()) + 2;
    QSqlQuery q =
        Executa(db, TextSql{"SELECT w.evaluare, w.versiune, ", persoana.c_str(), ", w.raspunsuri, w.rezultate",
                            " FROM public.versiuni w WHERE EXISTS (SELECT 1 FROM public.jurnal j"
                            " WHERE j.evaluare = w.evaluare AND j.versiune = w.versiune"
                            " AND j.actiune IN ('finalizeaza', 'corecteaza'))"});
    while (q.next()) {
        std::vector<std::string> valori;
        // Values start at column 2, after evaluare and versiune, and reach
        // AmprentaSha256::Versiune in select order.
        for (int i = 0; i < coloane; ++i) valori.push_back(S(q.value(2 + i)));
        // Keyed by (evaluare, versiune), so Verifica can look up the version each signed row
        // names.
        c.Amprente[{S(q.value(0)), q.value(1).toInt()}] = AmprentaSha256::Versiune(valori);
    }
}

}  // namespace

std::optional<JurnalEchipa::Continut> JurnalEchipa::Citeste() {
    return Apel(s_, [&]() -> std::optional<Continut> {
        const QSqlDatabase db = s_.Baza();
        // One repeatable-read snapshot serves all four reads: rows, keys, versions and deletions
        // come from the same moment, so a row committed between two statements cannot appear
        // without its key or version.
        Tranzactie t(db, "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
        Continut c;
        QSqlQuery randuri = Executa(db, TextSql{"SELECT ", RandJurnal::Coloane,
                                                ", coalesce(primit, '') FROM public.jurnal ORDER BY registru, nr"});
        while (randuri.next()) c.Randuri.push_back(Rand(randuri));
        QSqlQuery chei = Executa(db,
                                 "SELECT login, cheie, adaugata, coalesce(revocata, '')"
                                 " FROM public.chei_evaluatori ORDER BY login, adaugata");
        while (chei.next()) c.Chei.push_back(Cheie(chei));
        // Only versions named by a finalisation or correction row are read and fingerprinted.
        CitesteAmprentele(db, c);
        QSqlQuery sterse = Executa(db, "SELECT evaluare FROM public.stergeri");
        while (sterse.next()) c.Sterse.insert(S(sterse.value(0)));
        t.Confirma();
        return c;
    });
}

namespace {

// A moment without its zone's suffix ("Z" or "+00:00"), so that two compare as times.
std::string Moment(const std::string& text) { return text.substr(0, 23); }

// This login may read the journal and the keys.
bool Citibil(const QSqlDatabase& db) {
    // Both privileges are needed; a missing answer row counts as not readable.
    QSqlQuery drept = Executa(db,
                              "SELECT has_table_privilege('public.jurnal', 'SELECT')"
                              " AND has_table_privilege('public.chei_evaluatori', 'SELECT')");
    return drept.next() && drept.value(0).toBool();
}

}  // namespace

std::optional<bool> JurnalEchipa::PoateCiti() {
    return Apel(s_, [&]() -> std::optional<bool> { return Citibil(s_.Baza()); });
}

std::optional<std::optional<RandJurnal>> JurnalEchipa::SemnaturaVersiuniiCurente(const std::string& evaluare) {
    return Apel(s_, [&]() -> std::optional<std::optional<RandJurnal>> {
        const QSqlDatabase db = s_.Baza();
        // The outer optional is engaged with an empty inner one: nothing to show for this role,
        // distinct from a failed statement, which leaves the outer one empty.
        if (!Citibil(db)) return std::optional<RandJurnal>();
        // Columns 14 and 15 are the registered public key and its revocation moment, matched by
        // signer and stored fingerprint. Candidates are the finalisation and correction rows of
        // the highest version, newest received first, unstamped rows last.
        QSqlQuery q = Executa(db,
                              TextSql{"SELECT ", RandJurnal::Coloane,
                                      ", (SELECT c.cheie FROM public.chei_evaluatori c WHERE c.login = j.cine"
                                      " AND c.amprenta = j.cheie), (SELECT coalesce(c.revocata, '') FROM"
                                      " public.chei_evaluatori c WHERE c.login = j.cine AND c.amprenta = j.cheie)"
                                      " FROM public.jurnal j WHERE j.evaluare = ?"
                                      " AND j.actiune IN ('finalizeaza', 'corecteaza') AND j.versiune ="
                                      " (SELECT max(w.versiune) FROM public.versiuni w WHERE w.evaluare = ?)"
                                      " ORDER BY j.primit DESC NULLS LAST, j.nr DESC"},
                              {Q(evaluare), Q(evaluare)});
        // The newest that checks: a row slipped in past the server's checks does not hide it.
        while (q.next()) {
            RandJurnal r = RandJurnal::Citeste(q);
            const std::string publica = S(q.value(14)), revocata = S(q.value(15));
            // A row is taken only if the registered key's recomputed fingerprint equals the row's,
            // its hash recomputes, its signature checks, and its moment precedes any revocation; a
            // moment equal to the revocation counts as revoked.
            if (SemnaturaJurnal::AmprentaCheii(publica) == r.Cheie && r.Hash == r.HashCalculat() &&
                SemnaturaJurnal::Valida(publica, r.Hash, r.Semnatura) &&
                (revocata.empty() || Moment(r.Momentul) < Moment(revocata)))
                return std::optional<RandJurnal>(std::move(r));
        }
        return std::optional<RandJurnal>();
    });
}

namespace {

// The key that signed a row, among the signer's registered ones.
VerificareJurnal::CheieGasita CheiaSemnatarului(const std::vector<JurnalEchipa::CheieEvaluator>& chei,
                                                const RandJurnal& r) {
    using VerificareJurnal::CheieGasita;
    // The key used is the first one whose login is the row's signer and whose fingerprint,
    // recomputed from the public key, equals the row's.
    for (const JurnalEchipa::CheieEvaluator& k : chei) {
        if (k.Login != r.Cine || SemnaturaJurnal::AmprentaCheii(k.Cheie) != r.Cheie) continue;
        // The same boundary as SemnaturaVersiuniiCurente: a row at or after the revocation moment
        // was signed with a revoked key, and that moment goes into the result.
        if (!k.Revocata.empty() && Moment(r.Momentul) >= Moment(k.Revocata))
            return CheieGasita{CheieGasita::Stare::Revocata, k.Cheie, k.Revocata};
        return CheieGasita{CheieGasita::Stare::Valabila, k.Cheie, {}};
    }
    // A default CheieGasita when the signer has no matching key.
    return CheieGasita{};
}

}  // namespace

VerificareJurnal::Raport JurnalEchipa::Verifica(const Continut& c) {
    // Adapters over the snapshot for VerificareJurnal::Verifica, which asks them for a row's key
    // and for a version's fingerprint.
    const auto cheie = [&](const RandJurnal& r) { return CheiaSemnatarului(c.Chei, r); };
    const auto amprenta = [&](const std::string& evaluare, int versiune) -> std::optional<std::string> {
        const auto gasita = c.Amprente.find({evaluare, versiune});
        // A version absent from the snapshot gives no fingerprint; the set of deleted assessments
        // is passed alongside.
        if (gasita == c.Amprente.end()) return std::nullopt;
        return gasita->second;
    };
    return VerificareJurnal::Verifica(c.Randuri, cheie, amprenta, c.Sterse);
}
