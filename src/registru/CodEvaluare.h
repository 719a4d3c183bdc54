// A version's answers and results as the register keeps them, as compact texts, and the checks
// of an answer and of results against the grid. Plain C++ (no Qt), so that a fuzz target reads
// them alone. Internal to src/registru; the SQL rows they sit in are RandEvaluare's.
//
// Answers: one text per section, "/" between sections, one digit per question: the variant
// chosen (a grid has at most 8), "0" for a question not answered yet.
// Results: ";" between sections, each "points,maximum,percentage,completed,letter"; the
// percentage is the float's shortest exact text, the letter has "%", "," and ";" written as
// %XX.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Evaluare.h"
#include "core/Fisa.h"
#include "core/Model.h"

namespace CodEvaluare {

std::vector<std::string> Desparte(const std::string& text, char separator);
std::string Uneste(const std::vector<std::string>& parti, char separator);

std::string CodRaspunsuri(const Fisa& fisa);
// The variant recorded for question i of section j (0 when none is).
int VariantaDin(const std::vector<std::string>& sectiuni, int j, int i);

// A results text as the sections' results; false with the reason (for the user, Romanian, lower
// case, no full stop) when it does not have the register's shape. The letters are the text's.
bool CitesteRezultate(std::string_view cod, std::vector<RezultatSectiune>& rezultate, std::string& motiv);
// The same, raising SqlRegistru::EroareRegistru.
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

// SqlRegistru::EroareRegistru when the grid has no such section, or no such answer.
void VerificaSectiune(const TipulGrila& g, std::int16_t sectiune);
void VerificaRaspuns(const TipulGrila& g, std::int16_t sectiune, std::int16_t intrebare, std::int16_t varianta);

}  // namespace CodEvaluare
