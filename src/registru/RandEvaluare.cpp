/*
 * Reads and binds the version rows that the register's queries share. It holds the summary column
 * list and its FROM fragments, the readers that turn a positioned QSqlQuery into a summary, a
 * document or a current version, and the person values bound for writing. Each reader goes by
 * column index, so it depends on the order of its matching column list. CampuriPersoana fixes both
 * the column order of the person fields and how two persons are compared.
 */
#include "registru/RandEvaluare.h"

#include <algorithm>

#include "registru/CodEvaluare.h"
#include "registru/ColoaneVersiune.h"
#include "registru/PliereText.h"
#include "registru/SqlRegistru.h"

using ColoaneVersiune::CampPersoana;
using ColoaneVersiune::CampuriPersoana;
using ColoaneVersiune::Lista;
using ColoaneVersiune::Parte;
using namespace SqlRegistru;

namespace RandEvaluare {

namespace {
const std::string coloaneRezumat = "v.evaluare, v.versiune, v.stare, v.inceputa, v.modificata, " +
                                   Lista(Parte::Persoana, "v.") + ", v.rezultate, e.grila";
}  // namespace
const char* const ColoaneRezumat = coloaneRezumat.c_str();

const char* const DinVersiuni = " FROM versiuni v JOIN evaluari e ON e.id = v.evaluare";
const char* const VersiuneaData =
    " FROM versiuni v JOIN evaluari e ON e.id = v.evaluare WHERE v.evaluare = ? AND v.versiune = ?";

bool CitesteRezumat(const QSqlQuery& q, RezumatEvaluare& r, std::string& motiv) {
    r.Id = S(q.value(0));
    r.Versiune = q.value(1).toInt();
    r.Stare = q.value(2).toInt() == 1 ? StareEvaluare::Completa : StareEvaluare::InLucru;
    r.Inceputa = S(q.value(3));
    r.Modificata = S(q.value(4));
    // Person fields start at index 5 in CampuriPersoana's order, the same order Lista used to
    // build ColoaneRezumat. Afterwards i stands on v.rezultate, just before the grid at
    // IndexGrila.
    int i = 5;
    for (const CampPersoana& c : CampuriPersoana) r.Persoana.*c.camp = S(q.value(i++));
    return CodEvaluare::CitesteRezultate(q.value(i).toString().toStdString(), r.Rezultate, motiv);
}

RezumatEvaluare CitesteRezumat(const QSqlQuery& q) {
    RezumatEvaluare r;
    std::string motiv;
    // The reason is dropped here, and a damaged results text becomes a register refusal.
    if (!CitesteRezumat(q, r, motiv)) throw EroareRegistru{"Rezultatele unei evaluari din registru sunt deteriorate."};
    return r;
}

std::string AmprentaGrilei(const QSqlQuery& q) { return S(q.value(IndexGrila)); }

std::vector<QVariant> ValoriPersoana(const TipulDatePersoana& p) {
    std::vector<QVariant> valori;
    for (const CampPersoana& c : CampuriPersoana) valori.emplace_back(Q(p.*c.camp));
    // The three folded search keys come after the raw fields: "Ștefan" and "Ana" give stefan, ana
    // and "stefan ana".
    valori.emplace_back(Q(PliereText::Pliaza(p.Nume)));
    valori.emplace_back(Q(PliereText::Pliaza(p.Prenume)));
    valori.emplace_back(Q(PliereText::Pliaza(p.Nume + " " + p.Prenume)));
    return valori;
}

bool PersoaneEgale(const TipulDatePersoana& a, const TipulDatePersoana& b) {
    // The folded keys are not compared, since they follow from Nume and Prenume.
    return std::all_of(CampuriPersoana.begin(), CampuriPersoana.end(),
                       [&](const CampPersoana& c) { return a.*c.camp == b.*c.camp; });
}

const char* const ColoaneDocument = "versiune, tip, cale, imprimanta, momentul, amprenta";

DocumentEvaluare CitesteDocument(const QSqlQuery& q) {
    return {q.value(0).toInt(), q.value(1).toInt() == 1 ? TipDocument::Tiparit : TipDocument::Salvat,
            S(q.value(2)),      S(q.value(3)),
            S(q.value(4)),      S(q.value(5))};
}

Curenta CitesteCurenta(const QSqlDatabase& db, const std::string& id) {
    QSqlQuery q = Executa(db,
                          "SELECT e.versiune_curenta, v.stare, e.grila, v.raspunsuri, v.rezultate FROM evaluari e"
                          " JOIN versiuni v ON v.evaluare = e.id AND v.versiune = e.versiune_curenta WHERE e.id = ?",
                          {Q(id)});
    // The join is inner, so no row comes back both for an unknown id and for an assessment whose
    // current version row is absent.
    if (!q.next()) throw EroareRegistru{"Evaluarea " + id + " nu exista in registru."};
    return {q.value(0).toInt(), q.value(1).toInt() == 1, S(q.value(2)), S(q.value(3)), S(q.value(4))};
}

}  // namespace RandEvaluare
