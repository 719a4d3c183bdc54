#include "registru/local/CutieIesire.h"

#include <QSqlQuery>

#include <map>
#include <utility>

#include "registru/AmprentaSha256.h"
#include "registru/ColoaneVersiune.h"
#include "registru/RandEvaluare.h"
#include "registru/StareRegistru.h"
#include "registru/local/JurnalLocal.h"

using namespace SqlRegistru;
using ColoaneVersiune::CampPersoana;
using ColoaneVersiune::CampuriPersoana;
using ColoaneVersiune::Lista;
using ColoaneVersiune::Parte;

CutieIesire::CutieIesire(CititorRegistru::Stare& stare) : s_(stare) {}

namespace {

// The complete versions not sent yet.
const char* const VersiuniNetrimise =
    " FROM versiuni v WHERE v.stare = 1 AND NOT EXISTS (SELECT 1 FROM trimiteri t"
    " WHERE t.evaluare = v.evaluare AND t.versiune = v.versiune)";

// The statements that read packages, prepared once for a batch, and the grids' snapshots and
// fingerprints read once for it (an office has a grid or two; a batch has many assessments).
class CitirePachete {
public:
    explicit CitirePachete(const QSqlDatabase& db)
        : stergere_(Pregateste(db, "SELECT stearsa FROM stergeri WHERE evaluare = ?")),
          evaluare_(Pregateste(db, "SELECT grila, creata FROM evaluari WHERE id = ?")),
          grila_(Pregateste(db, "SELECT instantaneu FROM grile WHERE amprenta = ?")),
          versiuni_(Pregateste(db, TextSql{"SELECT v.versiune, v.curenta, v.inceputa, v.modificata, ",
                                           Lista(Parte::Persoana, "v.").c_str(), ", v.raspunsuri, v.rezultate",
                                           VersiuniNetrimise, " AND v.evaluare = ? ORDER BY v.versiune"}
                                       .c_str())),
          documente_(
              Pregateste(db, TextSql{"SELECT ", RandEvaluare::ColoaneDocument,
                                     " FROM documente WHERE trimis = 0 AND evaluare = ? ORDER BY momentul, versiune"}
                                 .c_str())),
          cereri_(Pregateste(db, "SELECT id, versiune, motiv_local FROM cereri_corectura"
                                 " WHERE evaluare = ? AND stare = 'deschisa' AND motiv_local <> ''")) {}

    PachetEvaluare Citeste(const std::string& id) {
        PachetEvaluare p;
        p.Id = id;
        Ruleaza(stergere_, std::vector<QVariant>{Q(id)});
        if (stergere_.next()) {
            p.Stearsa = true;
            p.StearsaLa = S(stergere_.value(0));
            stergere_.finish();
            return p;
        }
        Ruleaza(evaluare_, std::vector<QVariant>{Q(id)});
        if (!evaluare_.next()) return p;  // deleted meanwhile, never sent: nothing to send
        const std::string grila = S(evaluare_.value(0));
        p.Creata = S(evaluare_.value(1));
        evaluare_.finish();
        const auto& [amprenta, instantaneu] = Grila(grila);
        p.Grila = amprenta;
        p.Instantaneu = instantaneu;
        CitesteVersiuni(p);
        CitesteDocumentele(p);
        LeagaCererile(p);
        return p;
    }

private:
    // The grid's snapshot and the SHA-256 the team register knows it by.
    const std::pair<std::string, std::string>& Grila(const std::string& cheie) {
        auto gasita = grile_.find(cheie);
        if (gasita != grile_.end()) return gasita->second;
        Ruleaza(grila_, std::vector<QVariant>{Q(cheie)});
        if (!grila_.next()) throw EroareRegistru{"Grila " + cheie + " lipseste din registru."};
        std::string instantaneu = S(grila_.value(0));
        grila_.finish();
        std::string amprenta = AmprentaSha256::Octeti(instantaneu);
        return grile_.emplace(cheie, std::make_pair(std::move(amprenta), std::move(instantaneu))).first->second;
    }

    void CitesteVersiuni(PachetEvaluare& p) {
        Ruleaza(versiuni_, std::vector<QVariant>{Q(p.Id)});
        while (versiuni_.next()) {
            PachetEvaluare::Versiune v;
            v.Numar = versiuni_.value(0).toInt();
            v.Inceputa = S(versiuni_.value(2));
            v.Modificata = S(versiuni_.value(3));
            int i = 4;
            for (const CampPersoana& c : CampuriPersoana) v.Persoana.*c.camp = S(versiuni_.value(i++));
            v.Raspunsuri = S(versiuni_.value(i++));
            v.Rezultate = S(versiuni_.value(i));
            p.Versiuni.push_back(std::move(v));
        }
    }

    // The documents not sent: those of the versions in the package, and those made from a
    // version sent before.
    void CitesteDocumentele(PachetEvaluare& p) {
        Ruleaza(documente_, std::vector<QVariant>{Q(p.Id)});
        while (documente_.next()) p.Documente.push_back(RandEvaluare::CitesteDocument(documente_));
    }

    // A request whose correction was started here goes with the last version of the package
    // made after the version it concerns: the one that answers it.
    void LeagaCererile(PachetEvaluare& p) {
        if (p.Versiuni.empty()) return;
        Ruleaza(cereri_, std::vector<QVariant>{Q(p.Id)});
        while (cereri_.next()) {
            PachetEvaluare::Versiune& ultima = p.Versiuni.back();
            if (ultima.Numar <= cereri_.value(1).toInt() || !ultima.Cerere.empty()) continue;
            ultima.Cerere = S(cereri_.value(0));
            ultima.Motiv = S(cereri_.value(2));
        }
    }

    QSqlQuery stergere_, evaluare_, grila_, versiuni_, documente_, cereri_;
    std::map<std::string, std::pair<std::string, std::string>> grile_;
};

}  // namespace

std::optional<std::vector<std::string>> CutieIesire::DeTrimis() {
    return s_.Protejat([&]() -> std::optional<std::vector<std::string>> {
        QSqlQuery q = Executa(
            s_.Baza(), TextSql{"SELECT evaluare FROM (SELECT v.evaluare AS evaluare, MIN(v.modificata) AS momentul",
                               VersiuniNetrimise,
                               " GROUP BY v.evaluare UNION ALL SELECT evaluare, MIN(momentul) FROM documente"
                               " WHERE trimis = 0 GROUP BY evaluare UNION ALL SELECT evaluare, stearsa"
                               " FROM stergeri) x GROUP BY evaluare ORDER BY MIN(momentul), evaluare"});
        std::vector<std::string> iduri;
        while (q.next()) iduri.push_back(S(q.value(0)));
        return iduri;
    });
}

std::optional<long long> CutieIesire::NumaraNetrimise() {
    return s_.Protejat([&]() -> std::optional<long long> {
        // Assessments, as a send counts them: one with a complete version not sent, one with a
        // document of a version already sent (a document of a version not sent goes with it),
        // one deleted after it was sent; each once, however many of these it has.
        QSqlQuery q =
            Executa(s_.Baza(), TextSql{"SELECT COUNT(*) FROM (SELECT v.evaluare", VersiuniNetrimise,
                                       " UNION SELECT d.evaluare FROM documente d WHERE d.trimis = 0 AND EXISTS"
                                       " (SELECT 1 FROM trimiteri t WHERE t.evaluare = d.evaluare"
                                       " AND t.versiune = d.versiune) UNION SELECT evaluare FROM stergeri) x"});
        return q.next() ? q.value(0).toLongLong() : 0;
    });
}

std::optional<PachetEvaluare> CutieIesire::Pachet(const std::string& id) {
    auto pachete = Pachete({id});
    if (!pachete) return std::nullopt;
    return std::move(pachete->front());
}

std::optional<std::vector<PachetEvaluare>> CutieIesire::Pachete(const std::vector<std::string>& iduri) {
    return s_.Protejat([&]() -> std::optional<std::vector<PachetEvaluare>> {
        const QSqlDatabase db = s_.Baza();
        // One read transaction: a save between two of its statements cannot leave a
        // document without its version in a package.
        Tranzactie citire(db, "BEGIN");
        std::vector<PachetEvaluare> pachete;
        {
            CitirePachete citite(db);
            for (const std::string& id : iduri) pachete.push_back(citite.Citeste(id));
        }
        citire.Confirma();
        return pachete;
    });
}

// A version recorded as sent, in the register's journal.
void CutieIesire::NoteazaTrimiterea(const QSqlDatabase& db, const std::string& id, int versiune,
                                    const std::string& acum) const {
    RandJurnal r;
    r.Evaluare = id;
    r.Versiune = versiune;
    r.Actiune = RandJurnal::Trimite;
    r.Cine = autor_;
    r.Momentul = acum;
    JurnalLocal::Adauga(db, std::move(r));
}

bool CutieIesire::MarcheazaTrimise(const std::vector<PachetEvaluare>& pachete) {
    return s_.Scrie([&](const QSqlDatabase& db) {
        const std::string acum = s_.Acum();
        // Prepared once for the batch, as its reading is (Pachete).
        QSqlQuery stergere = Pregateste(db, "DELETE FROM stergeri WHERE evaluare = ?");
        // Deleted here while it was on its way: its deletion is now to be sent.
        QSqlQuery stearsaPeDrum =
            Pregateste(db,
                       "INSERT INTO stergeri (evaluare, stearsa) SELECT ?, ?"
                       " WHERE NOT EXISTS (SELECT 1 FROM evaluari WHERE id = ?) ON CONFLICT DO NOTHING");
        QSqlQuery trimisa = Pregateste(db,
                                       "INSERT INTO trimiteri (evaluare, versiune, trimisa) SELECT ?, ?, ?"
                                       " WHERE EXISTS (SELECT 1 FROM evaluari WHERE id = ?) ON CONFLICT DO NOTHING");
        QSqlQuery document =
            Pregateste(db,
                       "UPDATE documente SET trimis = 1 WHERE evaluare = ? AND versiune = ? AND tip = ?"
                       " AND momentul = ?");
        for (const PachetEvaluare& p : pachete) {
            if (p.Stearsa) {
                Ruleaza(stergere, std::vector<QVariant>{Q(p.Id)});
                continue;
            }
            Ruleaza(stearsaPeDrum, std::vector<QVariant>{Q(p.Id), Q(acum), Q(p.Id)});
            for (const PachetEvaluare::Versiune& v : p.Versiuni) {
                Ruleaza(trimisa, std::vector<QVariant>{Q(p.Id), v.Numar, Q(acum), Q(p.Id)});
                if (trimisa.numRowsAffected() > 0) NoteazaTrimiterea(db, p.Id, v.Numar, acum);
            }
            for (const DocumentEvaluare& d : p.Documente)
                Ruleaza(document, std::vector<QVariant>{Q(p.Id), d.Versiune, static_cast<int>(d.Tip), Q(d.Momentul)});
        }
    });
}

std::optional<std::vector<std::string>> CutieIesire::RegistreJurnal() {
    return s_.Protejat([&]() -> std::optional<std::vector<std::string>> {
        std::vector<std::string> registre;
        const QSqlDatabase db = s_.Baza();
        if (!db.tables().contains(QStringLiteral("jurnal"))) return registre;
        QSqlQuery q = Executa(db, "SELECT DISTINCT registru FROM jurnal ORDER BY registru");
        while (q.next()) registre.push_back(S(q.value(0)));
        return registre;
    });
}

std::optional<std::vector<RandJurnal>> CutieIesire::RanduriJurnal(const std::string& registru, long long dupa,
                                                                  int cate) {
    return s_.Protejat([&]() -> std::optional<std::vector<RandJurnal>> {
        QSqlQuery q = Executa(s_.Baza(),
                              TextSql{"SELECT ", RandJurnal::Coloane,
                                      " FROM jurnal WHERE registru = ? AND nr > ? ORDER BY nr LIMIT ?"},
                              {Q(registru), dupa, cate});
        std::vector<RandJurnal> randuri;
        while (q.next()) randuri.push_back(RandJurnal::Citeste(q));
        return randuri;
    });
}
