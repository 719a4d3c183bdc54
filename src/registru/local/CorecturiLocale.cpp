/*
 * Reads, counts and stores correction requests in the register's cereri_corectura table, and
 * records the reason typed here when a correction begins. Reads run through the shared state's
 * Protejat and writes through Scrie, both on the connection from s_.Baza(). Pastreaza upserts the
 * server's rows and keeps motiv_local only while the stored and incoming versiune agree.
 * IncepeCorectura sets motiv_local only on a request that is still open.
 */
#include "registru/local/CorecturiLocale.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

#include "registru/StareRegistru.h"

using namespace SqlRegistru;

// Holds a reference to the register's state, which must outlive this object.
CorecturiLocale::CorecturiLocale(CititorRegistru::Stare& stare) : s_(stare) {}

std::optional<std::vector<CerereCorectura>> CorecturiLocale::Lista(bool doarDeschise) {
    return s_.Protejat([&]() -> std::optional<std::vector<CerereCorectura>> {
        // Filters are passed as SQL fragments over the alias c with bound parameters; "1 = 1"
        // selects every row.
        if (doarDeschise) return CereriCorectura::Citeste(s_.Baza(), "c.stare = ?", {CereriCorectura::StareDeschisa});
        return CereriCorectura::Citeste(s_.Baza(), "1 = 1", {});
    });
}

std::optional<std::vector<CerereCorectura>> CorecturiLocale::DeschiseAle(const std::string& evaluare) {
    return s_.Protejat([&]() -> std::optional<std::vector<CerereCorectura>> {
        return CereriCorectura::Citeste(s_.Baza(), "c.evaluare = ? AND c.stare = ?",
                                        {evaluare, CereriCorectura::StareDeschisa});
    });
}

std::optional<long long> CorecturiLocale::NumaraDeschise() {
    return s_.Protejat([&]() -> std::optional<long long> {
        QSqlQuery q = Executa(s_.Baza(), "SELECT COUNT(*) FROM cereri_corectura WHERE stare = ?",
                              {Q(CereriCorectura::StareDeschisa)});
        // COUNT(*) yields one row; the 0 covers a query that produced none.
        return q.next() ? q.value(0).toLongLong() : 0;
    });
}

namespace {

// An upsert keyed on id. Every column comes from the server except motiv_local, which the CASE
// keeps when the stored cereri_corectura.versiune equals excluded.versiune and clears to ''
// otherwise.
const char* const Pastrare =
    "INSERT INTO cereri_corectura (id, evaluare, versiune, comentariu, sectiuni, autor, expeditor, creata, stare,"
    " versiune_raspuns, motiv_raspuns, corectata_la, inchisa_la, motiv_inchidere)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT (id) DO UPDATE SET"
    " evaluare = excluded.evaluare, comentariu = excluded.comentariu, sectiuni = excluded.sectiuni,"
    " autor = excluded.autor, expeditor = excluded.expeditor, creata = excluded.creata, stare = excluded.stare,"
    " versiune_raspuns = excluded.versiune_raspuns, motiv_raspuns = excluded.motiv_raspuns,"
    " corectata_la = excluded.corectata_la, inchisa_la = excluded.inchisa_la,"
    " motiv_inchidere = excluded.motiv_inchidere,"
    " motiv_local = CASE WHEN cereri_corectura.versiune = excluded.versiune THEN cereri_corectura.motiv_local"
    " ELSE '' END, versiune = excluded.versiune";

// The order matches Pastrare's fourteen placeholders. A VersiuneRaspuns of zero or less is bound
// as a null integer, so the column is NULL when no version answered.
std::vector<QVariant> Valori(const CerereCorectura& c) {
    return {Q(c.Id),         Q(c.Evaluare),    c.Versiune,   Q(c.Comentariu),
            Q(c.Sectiuni),   Q(c.Autor),       Q(c.Expeditor), Q(c.Creata),
            Q(c.Stare),      c.VersiuneRaspuns > 0 ? QVariant(c.VersiuneRaspuns) : QVariant(QMetaType::fromType<int>()),
            Q(c.MotivRaspuns), Q(c.CorectataLa), Q(c.InchisaLa), Q(c.MotivInchidere)};
}

// One line a person typed: no control character, none that reorders what is shown.
bool TextBun(const std::string& text) {
    const QString t = QString::fromStdString(text);
    // Blank or whitespace-only text is refused, and length is counted in QString UTF-16 units
    // against LungimeMotiv.
    if (t.trimmed().isEmpty() || t.size() > CereriCorectura::LungimeMotiv) return false;
    // Other_Control covers newlines and tabs, and Other_Format covers invisible marks such as
    // bidirectional overrides, so the reason stays one visible line.
    return std::none_of(t.begin(), t.end(), [](QChar c) {
        return c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
}

}  // namespace

bool CorecturiLocale::Pastreaza(const std::vector<CerereCorectura>& cereri) {
    // An empty list succeeds without opening a write.
    if (cereri.empty()) return true;
    return s_.Scrie([&](const QSqlDatabase& db) {
        QSqlQuery q = Pregateste(db, Pastrare);
        // One prepared statement is rerun for each row inside a single Scrie call.
        for (const CerereCorectura& c : cereri) Ruleaza(q, Valori(c));
    });
}

bool CorecturiLocale::IncepeCorectura(const std::string& idCerere, const std::string& text) {
    // Cleared first so a stale message from an earlier call is not left behind.
    s_.ultimaEroare.clear();
    if (!TextBun(text)) {
        s_.Raporteaza("Motivul corecturii trebuie sa fie un rand de cel mult 300 de caractere.");
        return false;
    }
    bool gasita = false;
    const bool scris = s_.Scrie([&](const QSqlDatabase& db) {
        // The stored value is MotivCitat of the id and text, not the bare text. The stare
        // condition makes a closed or unknown request change nothing.
        QSqlQuery q = Executa(db, "UPDATE cereri_corectura SET motiv_local = ? WHERE id = ? AND stare = ?",
                              {Q(CereriCorectura::MotivCitat(idCerere, text)), Q(idCerere),
                               Q(CereriCorectura::StareDeschisa)});
        gasita = q.numRowsAffected() == 1;
    });
    // A write that succeeded but changed no row is reported as a request no longer open; a failed
    // write keeps whatever Scrie reported.
    if (scris && !gasita) s_.Raporteaza("Cererea de corectura " + CereriCorectura::IdScurt(idCerere) +
                                        " nu mai este deschisa pe acest calculator.");
    return scris && gasita;
}
