// The questionnaire records: a section holds its questions, a question its answer variants,
// all in fixed-size arrays embedded in the parent record.
//
// Texts are std::string in UTF-8. Texts read from the data file are Windows-1252 bytes that
// the reader converts to UTF-8 (see Text1252.h); texts typed by the user arrive in UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "TablouFix.h"

constexpr int NrMaximSectiuni = 11;
constexpr int NrMaximIntrebari = 21;
constexpr int NrMaximVariante = 8;
constexpr int NrRanduriSectiuni = 8;  // section rows of the main window

struct TipulVarianta {
    std::string Text;
    std::int16_t Punctaj = 0;
};

struct TipulIntrebare {
    std::int16_t VariantaAleasa = 0;
    std::string Text;
    std::int16_t NrVariante = 0;
    TablouFix<TipulVarianta, NrMaximVariante> Variante;
};

struct TipulSectiune {
    std::int16_t NrIntrebari = 0;
    std::string Titlu;
    TablouFix<TipulIntrebare, NrMaximIntrebari> Intrebari;
    std::int16_t Punctaj = 0;
    std::int16_t PunctajMaxim = 0;
    float Procent = 0.0f;
};
