// A version's row as the register reads and writes it: the columns a list reads and the rows
// they come from, the summary and the current version read from a row, the person record's
// values. The texts inside a row are CodEvaluare's. Internal to src/registru.
#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <string>
#include <vector>

#include "core/Evaluare.h"
#include "core/Fisa.h"

namespace RandEvaluare {

// The columns CitesteRezumat reads, in its order, of versiuni v, then the fingerprint of the
// assessment's grid from evaluari e (set when the program starts, for statements run after). A
// statement may add columns after them, from IndexGrila + 1 on.
extern const char* const ColoaneRezumat;
constexpr int IndexGrila = 14;
// The rows they are read from: each version joined to its assessment.
extern const char* const DinVersiuni;
// One version, by assessment and number.
extern const char* const VersiuneaData;

// The row q is on; false with the reason when its results cannot be read (the other fields are
// read all the same, so that the row can be named).
bool CitesteRezumat(const QSqlQuery& q, RezumatEvaluare& r, std::string& motiv);
// The same, raising SqlRegistru::EroareRegistru.
RezumatEvaluare CitesteRezumat(const QSqlQuery& q);
// The fingerprint of the grid of the row q is on (column IndexGrila).
std::string AmprentaGrilei(const QSqlQuery& q);
// The values of ColoaneVersiune::Parte::PersoanaSiChei: the person's eight fields, then the
// folded name, first name and "name first-name".
std::vector<QVariant> ValoriPersoana(const TipulDatePersoana& p);
bool PersoaneEgale(const TipulDatePersoana& a, const TipulDatePersoana& b);

// The columns of a document's row, in the order CitesteDocument reads them, and the row q is on.
extern const char* const ColoaneDocument;
DocumentEvaluare CitesteDocument(const QSqlQuery& q);

// An assessment's current version: its number, state, grid, answers and results.
struct Curenta {
    int versiune = 0;
    bool completa = false;
    std::string grila;
    std::string raspunsuri, rezultate;
};
Curenta CitesteCurenta(const QSqlDatabase& db, const std::string& id);

}  // namespace RandEvaluare
