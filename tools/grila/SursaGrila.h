// The readable source of a grid and its translation to and from the data file.
//
// One line per section, question and answer variant, in order:
//
//   sectiune: TITLU
//     intrebare: TEXT
//       varianta PUNCTE: TEXT
//
// Blank lines and lines starting with # are ignored; indentation is free. A text runs from
// after the colon to the end of the line without the spaces around it; a text that must
// keep spaces at its ends is written between double quotes, which are then removed.
// The source is UTF-8; every text must fit in Windows-1252 and in its kind's shift.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/Model.h"

namespace grila {

// A mistake in the source: the line (from 1) and what was expected.
class EroareSursa : public std::runtime_error {
public:
    EroareSursa(int linie, const std::string& mesaj);
    int Linie() const noexcept { return linie_; }

private:
    int linie_;
};

// Texts here are already scrambled (the bytes stored in the data file).
struct VariantaSursa {
    std::string text;
    std::int16_t puncte = 0;
};
struct IntrebareSursa {
    std::string text;
    std::vector<VariantaSursa> variante;
};
struct SectiuneSursa {
    std::string titlu;
    std::vector<IntrebareSursa> intrebari;
    int linie = 0;  // where the section begins in the source
};
using Grila = std::vector<SectiuneSursa>;

// Reads a readable source; raises EroareSursa at the first mistake.
Grila CitesteSursa(std::string_view sursa);

// Refuses (EroareSursa) a grid no sheet can be made from: one without sections, or with a
// section without questions, which could never reach its results.
void VerificaCompletabila(const Grila& grila);

// The data file bytes of a grid: every text quoted, every field ended by "," or CR LF.
std::string ScrieFisierDate(const Grila& grila);

// The readable source of a loaded grid (sections 0 .. NrSectiuni-1). Raises EroareSursa
// (line 0) for a text that cannot stand on one line.
std::string ScrieSursa(const TipulGrila& grila);

}  // namespace grila
