// Scoring of one section and the text forms of results. Every routine works on the
// section or value passed in; none keeps state.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Model.h"

namespace ScorSectiune {

// Computes Punctaj, PunctajMaxim and Procent of the section passed in (it once worked on
// "the current section"; the caller now names it). A section whose maximum is 0 scores 0 %.
void CalculeazaRezultate(TipulSectiune& s);

// The points of the chosen variants (an unanswered question counts its first variant).
std::int16_t PunctajSectiune(const TipulSectiune& s);
// The sum of every question's highest points.
std::int16_t PunctajMaximSectiune(const TipulSectiune& s);
// punctaj as a percentage of maxim (0 when maxim is 0); the product punctaj x 100 is
// checked 16-bit arithmetic like every other result.
float ProcentSectiune(std::int16_t punctaj, std::int16_t maxim);

// Whether a grid accepts the answer to its question: the index of one of the question's
// variants, or 0 for a question without variants (it stays unanswered, worth 0 points). The
// one rule for every way an answer enters: the questionnaire, an answers file, a register.
bool RaspunsAcceptat(const TipulIntrebare& q, long long varianta);

// The highest points among the question's variants (slot 0 when it has none).
std::int16_t PunctajMaximIntrebare(const TipulIntrebare& q);

// x rounded to two decimals, halves to even; overflow beyond about +-327.67.
float Rotunjeste2(float x);

// "12", "0", "-3".
std::string TextPunctaj(std::int16_t punctaj);

// Rotunjeste2(procent) with at most 7 significant digits, no trailing zeros and no trailing
// separator, written with the given decimal separator: "66,67", "12,5", "100", "0".
// No "%" is appended.
std::string TextProcent(float procent, const std::string& separator);

// The letter that names a section: the first character of its title as it stands (a leading
// space included; the whole UTF-8 sequence of a letter outside ASCII, one byte of an invalid
// one), as the sheet's summary table heads the section. Empty for an empty title. Every place
// that names a section by its letter (the sheet, the register, the windows) takes it from here.
std::string LiteraSectiune(std::string_view titlu);

}  // namespace ScorSectiune
