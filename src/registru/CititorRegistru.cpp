#include "registru/CititorRegistru.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>

#include "core/DataCalendar.h"
#include "core/TextSigur.h"
#include "registru/CodEvaluare.h"
#include "registru/ColoaneVersiune.h"
#include "registru/PliereText.h"
#include "registru/RandEvaluare.h"
#include "registru/StareRegistru.h"

using namespace SqlRegistru;
using namespace CodEvaluare;
using namespace RandEvaluare;

CititorRegistru::CititorRegistru(std::unique_ptr<Stare> stare) : s_(std::move(stare)) {}
CititorRegistru::~CititorRegistru() = default;

const char* CititorRegistru::ConditieTrimisa() const { return "1 = 1"; }

bool CititorRegistru::Echipa() const { return s_->echipa; }
const std::string& CititorRegistru::Cale() const { return s_->cale; }
bool CititorRegistru::DoarCitire() const { return s_->doarCitire; }
const std::string& CititorRegistru::UltimaEroare() const { return s_->ultimaEroare; }
const std::vector<RandOmis>& CititorRegistru::RanduriOmise() const { return s_->omise; }

std::string CititorRegistru::MesajDeAfisat() {
    if (s_->anuntat || s_->ultimaEroare.empty()) return {};
    s_->anuntat = true;
    return s_->ultimaEroare;
}

// ---- Reading ----

namespace {

// "name first-name" of a person record, as a message names the assessment.
std::string NumeDin(const TipulDatePersoana& p) {
    std::string nume = p.Nume;
    if (!p.Prenume.empty()) nume += (nume.empty() ? "" : " ") + p.Prenume;
    return nume;
}

// The row q is on, checked against its assessment's grid; false when it cannot be used, which
// is then named among the rows left out. dinMemorie: only grids read already are used (the
// team register's connection is busy with q).
bool CitesteRand(CititorRegistru::Stare& s, const QSqlQuery& q, bool dinMemorie, RezumatEvaluare& r) {
    std::string motiv;
    if (CitesteRezumat(q, r, motiv)) {
        const std::string amprenta = AmprentaGrilei(q);
        const auto gasita = s.grile.find(amprenta);
        std::shared_ptr<const GrilaInregistrata> grila =
            gasita != s.grile.end() ? gasita->second : dinMemorie ? nullptr : s.GrilaCitita(s.Baza(), amprenta);
        if (!grila)
            motiv = "grila evaluarii nu se poate citi";
        else if (VerificaRezultate(grila->Grila, r.Rezultate, motiv)) {
            r.Grila = std::move(grila);
            return true;
        }
    }
    s.omise.push_back({r.Id, NumeDin(r.Persoana), std::move(motiv)});
    return false;
}

// On the team register, a reading of rows runs in one read-only snapshot whose grids are read
// first: its rows come one at a time over the connection, which meanwhile can read no grid.
// Nothing on a computer's register, where a grid is read when a row first names it.
void InstantaneuEchipa(CititorRegistru::Stare& s, std::optional<Tranzactie>& t) {
    if (!s.echipa) return;
    t.emplace(s.Baza(), "BEGIN ISOLATION LEVEL REPEATABLE READ, READ ONLY");
    s.CitesteGrilele(s.Baza());
}

// cuTrimisa: the query's column after the summary's says whether the version was sent to the
// team register.
std::vector<RezumatEvaluare> CitesteRezumate(CititorRegistru::Stare& s, const TextSql& sql,
                                             const std::vector<QVariant>& valori, bool cuTrimisa = false) {
    std::optional<Tranzactie> instantaneu;
    InstantaneuEchipa(s, instantaneu);
    QSqlQuery q = Pregateste(s.Baza(), sql.c_str());
    Ruleaza(q, valori);
    std::vector<RezumatEvaluare> rezumate;
    while (q.next()) {
        RezumatEvaluare r;
        if (!CitesteRand(s, q, s.echipa, r)) continue;
        if (cuTrimisa) r.Trimisa = q.value(IndexGrila + 1).toBool();
        rezumate.push_back(std::move(r));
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

const std::string& CheieZi();

// A page of the current versions, with whether each was sent: in the order of a column
// (nullptr: none), ties newest first (by the assessment's day, then its last change).
std::vector<RezumatEvaluare> Pagina(CititorRegistru::Stare& s, const char* trimisa, const std::string& filtru, int limita,
                                    int deplasare, const char* coloana, const char* sens) {
    std::vector<QVariant> valori;
    TextSql sql{"SELECT ", ColoaneRezumat, ", ", trimisa, DinVersiuni, " WHERE v.curenta = 1"};
    AdaugaFiltru(sql, filtru, valori);
    sql.Adauga(" ORDER BY ");
    if (coloana) sql.Adauga(coloana).Adauga(sens).Adauga(", ");
    sql.Adauga(CheieZi().c_str()).Adauga(" DESC, v.modificata DESC, v.evaluare DESC LIMIT ? OFFSET ?");
    valori.push_back(std::max(0, limita));
    valori.push_back(std::max(0, deplasare));
    return CitesteRezumate(s, sql, valori, true);
}

}  // namespace

namespace {

QDate DinData(const DataCalendar::Data& d) { return QDate(d.An, d.Luna, d.Ziua); }

}  // namespace

// The common shapes are read by DataCalendar, for this runs for every assessment of a figure or an
// export; Qt's parsers read any other text.
std::string ZiuaEvaluarii(const RezumatEvaluare& r) {
    const std::optional<DataCalendar::Data> simpla = DataCalendar::DataFisei(r.Persoana.Data);
    QDate data =
        simpla ? DinData(*simpla) : QDate::fromString(Q(r.Persoana.Data).trimmed(), QStringLiteral("d.M.yyyy"));
    if (!data.isValid()) {
        const std::optional<DataCalendar::Data> zi = DataCalendar::ZiuaMomentului(r.Inceputa);
        data = zi ? DinData(*zi) : QDateTime::fromString(Q(r.Inceputa), Qt::ISODateWithMs).date();
    }
    if (!data.isValid() || data.year() < 1 || data.year() > 9999) return data.toString(Qt::ISODate).toStdString();
    return DataCalendar::Iso({data.year(), data.month(), data.day()});
}

std::optional<std::vector<RezumatEvaluare>> CititorRegistru::FiseNeterminate() {
    s_->omise.clear();
    return s_->Protejat([&]() -> std::optional<std::vector<RezumatEvaluare>> {
        return CitesteRezumate(
            *s_,
            TextSql{"SELECT ", ColoaneRezumat, DinVersiuni, " WHERE v.stare = 0 AND v.curenta = 1",
                    " ORDER BY v.modificata DESC, v.evaluare DESC"},
            {});
    });
}

std::optional<std::vector<RezumatEvaluare>> CititorRegistru::Cauta(const std::string& filtru, int limita,
                                                                   int deplasare) {
    s_->omise.clear();
    return s_->Protejat([&]() -> std::optional<std::vector<RezumatEvaluare>> {
        return Pagina(*s_, ConditieTrimisa(), filtru, limita, deplasare, nullptr, nullptr);
    });
}

std::optional<long long> CititorRegistru::Numara(const std::string& filtru) {
    s_->omise.clear();
    return s_->Protejat([&]() -> std::optional<long long> {
        std::vector<QVariant> valori;
        TextSql sql{"SELECT COUNT(*) FROM versiuni v WHERE v.curenta = 1"};
        AdaugaFiltru(sql, filtru, valori);
        QSqlQuery q = Pregateste(s_->Baza(), sql.c_str());
        Ruleaza(q, valori);
        return q.next() ? q.value(0).toLongLong() : 0;
    });
}

std::optional<long long> CititorRegistru::NumaraPersoane(const std::string& filtru) {
    s_->omise.clear();
    return s_->Protejat([&]() -> std::optional<long long> {
        std::vector<QVariant> valori;
        TextSql sql{"SELECT COUNT(*) FROM (SELECT DISTINCT v.cheie_nume, v.cheie_prenume FROM versiuni v"
                    " WHERE v.curenta = 1"};
        AdaugaFiltru(sql, filtru, valori);
        sql.Adauga(") p");
        QSqlQuery q = Pregateste(s_->Baza(), sql.c_str());
        Ruleaza(q, valori);
        return q.next() ? q.value(0).toLongLong() : 0;
    });
}

std::optional<std::vector<RezumatEvaluare>> CititorRegistru::Evolutie(const std::string& nume,
                                                                      const std::string& prenume) {
    s_->omise.clear();
    return s_->Protejat([&]() -> std::optional<std::vector<RezumatEvaluare>> {
        auto rezumate = CitesteRezumate(
            *s_,
            TextSql{"SELECT ", ColoaneRezumat, DinVersiuni,
                    " WHERE v.cheie_nume = ? AND v.cheie_prenume = ? AND v.stare = 1 AND ",
                    " EXISTS (SELECT 1 FROM versiuni c WHERE c.evaluare = v.evaluare AND c.curenta = 1)",
                    " AND v.versiune = (SELECT MAX(w.versiune) FROM versiuni w WHERE w.evaluare = v.evaluare"
                    " AND w.stare = 1) ORDER BY v.inceputa"},
            {Q(PliereText::Pliaza(nume)), Q(PliereText::Pliaza(prenume))});
        std::stable_sort(rezumate.begin(), rezumate.end(), [](const RezumatEvaluare& a, const RezumatEvaluare& b) {
            return ZiuaEvaluarii(a) < ZiuaEvaluarii(b);
        });
        return rezumate;
    });
}

std::optional<Evaluator> CititorRegistru::UltimulEvaluator() {
    return s_->Protejat([&]() -> std::optional<Evaluator> {
        QSqlQuery q = Executa(s_->Baza(),
                              TextSql{"SELECT v.evaluator, v.functie_evaluator FROM versiuni v WHERE v.curenta = 1",
                                      " AND (v.evaluator <> '' OR v.functie_evaluator <> '') ORDER BY v.modificata DESC"
                                      " LIMIT 1"});
        if (!q.next()) return Evaluator{};
        return Evaluator{S(q.value(0)), S(q.value(1))};
    });
}

std::optional<std::vector<VersiuneEvaluare>> CititorRegistru::Versiuni(const std::string& id) {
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

std::optional<std::vector<DocumentEvaluare>> CititorRegistru::Documente(const std::string& id) {
    return s_->Protejat([&]() -> std::optional<std::vector<DocumentEvaluare>> {
        QSqlQuery q = Executa(
            s_->Baza(),
            TextSql{"SELECT ", ColoaneDocument, " FROM documente WHERE evaluare = ? ORDER BY momentul, versiune"},
            {Q(id)});
        std::vector<DocumentEvaluare> documente;
        while (q.next()) documente.push_back(CitesteDocument(q));
        return documente;
    });
}

bool CititorRegistru::GrilaEvaluarii(const std::string& id, TipulGrila& grila) {
    return s_->Protejat([&] {
        const QSqlDatabase db = s_->Baza();
        grila = s_->Grila(db, CitesteCurenta(db, id).grila);
        return true;
    });
}

namespace {

struct FisaCitita {
    TipulDatePersoana persoana;
    std::vector<std::string> raspunsuri;  // per section, a digit per question
    std::vector<RezultatSectiune> rezultate;
};

// A version of the assessment on its grid (empty when the grid does not read); EroareRegistru
// naming the assessment when the row cannot be used.
FisaCitita CitesteFisa(const QSqlDatabase& db, const std::string& id, int versiune, const GrilaInregistrata* grila) {
    QSqlQuery q = Executa(db, TextSql{"SELECT ", ColoaneRezumat, VersiuneaData}, {Q(id), versiune});
    if (!q.next()) throw EroareRegistru{"Versiunea " + std::to_string(versiune) + " a evaluarii " + id + " nu exista."};
    RezumatEvaluare r;
    std::string motiv;
    const bool citita = CitesteRezumat(q, r, motiv);
    const std::string nume = NumeDin(r.Persoana);
    const auto refuz = [&](const std::string& cauza) {
        return EroareRegistru{TextSigur::Curata("Evaluarea " + id + (nume.empty() ? "" : " (" + nume + ")") +
                                                " nu se poate citi: " + cauza + ".")};
    };
    if (!citita) throw refuz(motiv);
    if (!grila) throw refuz("grila evaluarii nu se poate citi");
    if (!VerificaRezultate(grila->Grila, r.Rezultate, motiv)) throw refuz(motiv);
    q = Executa(db, "SELECT raspunsuri FROM versiuni WHERE evaluare = ? AND versiune = ?", {Q(id), versiune});
    FisaCitita f{std::move(r.Persoana), Desparte(q.next() ? S(q.value(0)) : "", '/'), std::move(r.Rezultate)};
    try {
        for (std::size_t j = 0; j < f.raspunsuri.size(); ++j)
            for (std::size_t i = 0; i < f.raspunsuri[j].size(); ++i)
                VerificaRaspuns(
                    grila->Grila, static_cast<std::int16_t>(std::min<std::size_t>(j, INT16_MAX)),
                    static_cast<std::int16_t>(std::min<std::size_t>(i, INT16_MAX)),
                    static_cast<std::int16_t>(VariantaDin(f.raspunsuri, static_cast<int>(j), static_cast<int>(i))));
    } catch (const EroareRegistru& e) {
        std::string cauza = e.mesaj;
        if (!cauza.empty()) cauza[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(cauza[0])));
        if (!cauza.empty() && cauza.back() == '.') cauza.pop_back();
        throw refuz(cauza);
    }
    return f;
}

}  // namespace

bool CititorRegistru::IncarcaFisa(const std::string& id, Fisa& fisa, int versiune) {
    return s_->Protejat([&] {
        const QSqlDatabase db = s_->Baza();
        const Curenta c = CitesteCurenta(db, id);
        const std::shared_ptr<const GrilaInregistrata> inregistrata = s_->GrilaCitita(db, c.grila);
        const FisaCitita citita = CitesteFisa(db, id, versiune > 0 ? versiune : c.versiune, inregistrata.get());
        const TipulGrila& grila = inregistrata->Grila;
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
            if (r.Sectiune < NrMaximSectiuniFolosite) fisa.MarcheazaCompletata(r.Sectiune, r.Completata);
        }
        return true;
    });
}

std::optional<int> CititorRegistru::NrMaximSectiuni() {
    s_->omise.clear();
    return s_->Protejat([&]() -> std::optional<int> {
        s_->CitesteGrilele(s_->Baza());
        int maxim = 0;
        for (const auto& [amprenta, grila] : s_->grile)
            if (grila) maxim = std::max<int>(maxim, grila->Grila.NrSectiuni);
        return maxim;
    });
}

// Every statement is forward-only (Pregateste), so that neither engine keeps the rows read: Qt's
// PostgreSQL driver then takes them from the server one at a time. While such a query is open
// the connection can run no other statement (the driver would drop the rest of its rows), so on
// the team register the grids are read before, in the same snapshot (InstantaneuEchipa).
bool CititorRegistru::Parcurge(const std::function<void(RezumatEvaluare&&)>& vizitator) {
    s_->omise.clear();
    return s_->Protejat([&] {
        std::optional<Tranzactie> instantaneu;
        InstantaneuEchipa(*s_, instantaneu);
        QSqlQuery q = Executa(s_->Baza(), TextSql{"SELECT ", ColoaneRezumat, DinVersiuni, " WHERE v.curenta = 1",
                                                  " ORDER BY v.modificata DESC, v.evaluare DESC"});
        while (q.next()) {
            RezumatEvaluare r;
            if (CitesteRand(*s_, q, s_->echipa, r)) vizitator(std::move(r));
        }
        if (q.lastError().isValid()) throw EroareSql{q.lastError()};
        return true;
    });
}

namespace {

// The day of the assessment, newest first by it (see ColoaneVersiune::CheieZi).
const std::string& CheieZi() {
    static const std::string cheie = ColoaneVersiune::CheieZi("v.");
    return cheie;
}

// The age as a number; -1 for a text that is not one (first in ascending order on both engines,
// which place NULL differently).
constexpr const char* CheieVarsta =
    "(CASE WHEN trim(v.varsta) <> '' AND length(trim(v.varsta)) <= 9 AND ltrim(trim(v.varsta), '0123456789') = ''"
    " THEN CAST(trim(v.varsta) AS INTEGER) ELSE -1 END)";

// The ORDER BY of each order, from this fixed list only (nothing the user typed).
const char* ColoanaOrdine(CititorRegistru::Ordine ordine) {
    switch (ordine) {
        case CititorRegistru::Ordine::Nume: return "v.cheie_nume";
        case CititorRegistru::Ordine::Prenume: return "v.cheie_prenume";
        case CititorRegistru::Ordine::Varsta: return CheieVarsta;
        case CititorRegistru::Ordine::Data: return CheieZi().c_str();
        case CititorRegistru::Ordine::Evaluator: return "v.evaluator";
        case CititorRegistru::Ordine::Stare: return "v.stare";
        case CititorRegistru::Ordine::Modificata: break;
    }
    return "v.modificata";
}

}  // namespace

std::optional<std::vector<RezumatEvaluare>> CititorRegistru::Cauta(const std::string& filtru, int limita, int deplasare,
                                                                   Ordine ordine, bool crescator) {
    if (ordine == Ordine::Modificata && !crescator) return Cauta(filtru, limita, deplasare);
    s_->omise.clear();
    return s_->Protejat([&]() -> std::optional<std::vector<RezumatEvaluare>> {
        return Pagina(*s_, ConditieTrimisa(), filtru, limita, deplasare, ColoanaOrdine(ordine),
                      crescator ? " ASC" : " DESC");
    });
}
