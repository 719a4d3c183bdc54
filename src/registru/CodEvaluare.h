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

// The columns CitesteRezumat reads, in its order, of versiuni v (set when the program starts,
// for statements run after).
extern const char* const ColoaneRezumat;
// One version, by assessment and number.
extern const char* const VersiuneaData;

std::vector<std::string> Desparte(const std::string& text, char separator);
std::string Uneste(const std::vector<std::string>& parti, char separator);

std::string CodRaspunsuri(const Fisa& fisa);
// The variant recorded for question i of section j (0 when none is).
int VariantaDin(const std::vector<std::string>& sectiuni, int j, int i);

std::vector<RezultatSectiune> CitesteRezultate(std::string_view cod);
std::string CodRezultate(const std::vector<RezultatSectiune>& rezultate);

RezultatSectiune RezultatDin(std::int16_t j, const TipulSectiune& s, bool completata);

RezumatEvaluare CitesteRezumat(const QSqlQuery& q);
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
