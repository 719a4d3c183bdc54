/*
 * Formats correction requests for the lists and reads them from cereri_corectura. Citeste builds
 * one SELECT from the fixed column list, the caller's condition and a newest-first order, binds
 * the values in order, and turns each row into a request through CitesteRand.
 */
#include "registru/CerereCorectura.h"

#include <QSqlQuery>

#include <algorithm>
#include <QVariant>

#include "registru/SqlRegistru.h"

using namespace SqlRegistru;

namespace CereriCorectura {

// substr stops at the end, so an id shorter than 8 characters comes back whole.
std::string IdScurt(const std::string& id) { return id.substr(0, 8); }

std::string MotivCitat(const std::string& id, const std::string& text) {
    return "Cerere de corectura " + IdScurt(id) + ": " + text;
}

std::vector<std::string> Litere(const std::string& sectiuni) {
    std::vector<std::string> litere;
    std::size_t inceput = 0;
    // Trace "A,C": the comma at 1 closes "A", then no comma is found, so the end at 3 closes "C".
    // Pieces between adjacent commas are empty and skipped, and "" gives no letters.
    while (inceput <= sectiuni.size()) {
        const std::size_t virgula = std::min(sectiuni.find(',', inceput), sectiuni.size());
        if (virgula > inceput) litere.push_back(sectiuni.substr(inceput, virgula - inceput));
        inceput = virgula + 1;
    }
    return litere;
}

std::string TextStare(const CerereCorectura& c) {
    if (c.Stare == StareCorectata)
        return "corectata in versiunea " + std::to_string(c.VersiuneRaspuns) +
               (c.MotivRaspuns.empty() ? "" : ": " + c.MotivRaspuns);
    if (c.Stare == StareInchisa) return "inchisa" + (c.MotivInchidere.empty() ? "" : ": " + c.MotivInchidere);
    // Any other state, the open one included, is shown as stored.
    return c.Stare;
}

namespace {

// The columns read, in CitesteRand's order.
const char* const Coloane =
    "SELECT c.id, c.evaluare, c.versiune, c.comentariu, c.sectiuni, c.autor, c.expeditor, c.creata, c.stare,"
    " c.versiune_raspuns, c.motiv_raspuns, c.corectata_la, c.inchisa_la, c.motiv_inchidere, c.motiv_local,"
    " v.nume, v.prenume FROM cereri_corectura c"
    " LEFT JOIN versiuni v ON v.evaluare = c.evaluare AND v.curenta = 1 WHERE ";

CerereCorectura CitesteRand(const QSqlQuery& q) {
    CerereCorectura c;
    int i = 0;
    c.Id = S(q.value(i++));
    c.Evaluare = S(q.value(i++));
    c.Versiune = q.value(i++).toInt();
    // The order of these reads must follow Coloane's column order exactly, with the two versions
    // read as numbers and the joined name and first name last.
    for (std::string* camp : {&c.Comentariu, &c.Sectiuni, &c.Autor, &c.Expeditor, &c.Creata, &c.Stare})
        *camp = S(q.value(i++));
    c.VersiuneRaspuns = q.value(i++).toInt();
    for (std::string* camp : {&c.MotivRaspuns, &c.CorectataLa, &c.InchisaLa, &c.MotivInchidere, &c.MotivLocal,
                              &c.Nume, &c.Prenume})
        *camp = S(q.value(i++));
    return c;
}

}  // namespace

std::vector<CerereCorectura> Citeste(const QSqlDatabase& db, const char* conditie,
                                     const std::vector<std::string>& valori) {
    // The condition is pasted into the SQL text, while the values are bound as parameters in
    // valori's order. c.id settles ties of creation time.
    QSqlQuery q = Pregateste(db, TextSql{Coloane, conditie, " ORDER BY c.creata DESC, c.id"}.c_str());
    std::vector<QVariant> legate;
    for (const std::string& v : valori) legate.push_back(Q(v));
    Ruleaza(q, legate);
    std::vector<CerereCorectura> cereri;
    while (q.next()) cereri.push_back(CitesteRand(q));
    return cereri;
}

}  // namespace CereriCorectura
