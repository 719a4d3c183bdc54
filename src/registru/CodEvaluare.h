// A version's row as the register keeps it: the columns a list reads, the answers and the
// results as compact texts, the person record's values, and the checks of an answer against
// the grid. Internal to src/registru.
//
// Answers: one text per section, "/" between sections, one digit per question: the variant
// chosen (a grid has at most 8), "0" for a question not answered yet.
// Results: ";" between sections, each "points,maximum,percentage,completed,letter"; the
// percentage is the float's shortest exact text, the letter has "%", "," and ";" written as
// %XX.
#pragma once

#include <QSqlQuery>
#include <QVariant>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fisa.h"
#include "core/Model.h"
#include "registru/CititorRegistru.h"

#include <QSqlDatabase>

namespace CodEvaluare {

// The columns CitesteRezumat reads, in its order, of versiuni v, then the fingerprint of the
// assessment's grid from evaluari e (set when the program starts, for statements run after). A
// statement may add columns after them, from IndexGrila + 1 on.
extern const char* const ColoaneRezumat;
constexpr int IndexGrila = 14;
// The rows they are read from: each version joined to its assessment.
extern const char* const DinVersiuni;
// One version, by assessment and number.
extern const char* const VersiuneaData;

std::vector<std::string> Desparte(const std::string& text, char separator);
std::string Uneste(const std::vector<std::string>& parti, char separator);

std::string CodRaspunsuri(const Fisa& fisa);
// The variant recorded for question i of section j (0 when none is).
int VariantaDin(const std::vector<std::string>& sectiuni, int j, int i);

// A results text as the sections' results; false with the reason (for the user, Romanian, lower
// case, no full stop) when it does not have the register's shape. The letters are the text's.
bool CitesteRezultate(std::string_view cod, std::vector<RezultatSectiune>& rezultate, std::string& motiv);
// The same, raising EroareRegistru.
std::vector<RezultatSectiune> CitesteRezultate(std::string_view cod);
// Whether results fit the grid of their assessment: no more sections than it has, percentages
// in 0..100 (not NaN or infinite), points inside what its questions can give. Each section's
// letter is then the grid's (the first character of its title), never the text's. False with
// the reason otherwise.
bool VerificaRezultate(const TipulGrila& g, std::vector<RezultatSectiune>& rezultate, std::string& motiv);
// Both, as every list reads a row.
bool CitesteSiVerifica(std::string_view cod, const TipulGrila& g, std::vector<RezultatSectiune>& rezultate,
                       std::string& motiv);
std::string CodRezultate(const std::vector<RezultatSectiune>& rezultate);

RezultatSectiune RezultatDin(std::int16_t j, const TipulSectiune& s, bool completata);

// The row q is on; false with the reason when its results cannot be read (the other fields are
// read all the same, so that the row can be named).
bool CitesteRezumat(const QSqlQuery& q, RezumatEvaluare& r, std::string& motiv);
// The same, raising EroareRegistru.
RezumatEvaluare CitesteRezumat(const QSqlQuery& q);
// The fingerprint of the grid of the row q is on (column IndexGrila).
std::string AmprentaGrilei(const QSqlQuery& q);
// The values of ColoaneVersiune::Parte::PersoanaSiChei: the person's eight fields, then the
// folded name, first name and "name first-name".
std::vector<QVariant> ValoriPersoana(const TipulDatePersoana& p);
bool PersoaneEgale(const TipulDatePersoana& a, const TipulDatePersoana& b);

// An assessment's current version: its number, state, grid, answers and results.
struct Curenta {
    int versiune = 0;
    bool completa = false;
    std::string grila;
    std::string raspunsuri, rezultate;
};
Curenta CitesteCurenta(const QSqlDatabase& db, const std::string& id);

void VerificaSectiune(const TipulGrila& g, std::int16_t sectiune);
void VerificaRaspuns(const TipulGrila& g, std::int16_t sectiune, std::int16_t intrebare, std::int16_t varianta);

}  // namespace CodEvaluare
