// Completed sheets for the print tests and benchmarks, built by the program's own sheet
// writer: the RTF bytes exactly as the program writes them to a file.
#pragma once

#include <string>

#include "core/Fisa.h"

namespace FiseDeProba {

// Four sections titled "A. Exemplu unu" .. "D. Exemplu patru" at 66.666..., 100, 0 and
// 50.5 %, the first with one question of three variants (the second chosen), under a comma
// decimal separator. The person's surname holds a character outside Windows-1252.
std::string ExempluLucrat();

// The largest sheet the program can make: 8 sections of 21 questions of 8 variants, every
// title, question and variant text lungimeText characters long.
std::string FisaMaxima(int lungimeText = 500);

// The sheets of ExempluLucrat / FisaMaxima as values, for callers that write them themselves.
Fisa FisaExempluLucrat();
Fisa FisaMaximaCaFisa(int lungimeText = 500);

}  // namespace FiseDeProba
