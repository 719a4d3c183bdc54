// General state and helpers: the person record, the program folder, the pending action,
// the scoring of a section and the text forms of results.
#pragma once

#include <cstdint>
#include <string>

#include "Model.h"

namespace FunctiiGenerale {

// The person record of the sheet (eight separate texts, UTF-8).
struct TipulDatePersoana {
    std::string Nume;
    std::string Prenume;
    std::string Varsta;
    std::string Adresa;
    std::string TipHandicap;
    std::string Data;
    std::string NumePrenumeComp;
    std::string FuncLocMunca;
};
extern TipulDatePersoana DatePersoana;

struct Punct {
    std::int32_t x = 0;
    std::int32_t y = 0;
};

extern std::string CaleAplicatie;      // the program's folder followed by "/"
extern Punct PozitieCursor;            // cursor position while a window is dragged
extern std::string ComandaConfirmare;  // the pending action of the yes/no box
extern std::int16_t PrimaAfisare;      // 1 until the splash timer first fires

// Computes Punctaj, PunctajMaxim and Procent of section SectiuneCurenta. A section whose
// maximum is 0 scores 0 %.
void CalculeazaRezultate();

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

}  // namespace FunctiiGenerale
