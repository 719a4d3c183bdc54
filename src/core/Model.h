// The questionnaire records: a section holds its questions, a question its answer variants,
// all in fixed-size arrays embedded in the parent record; a grid holds its sections.
//
// Texts are std::string in UTF-8. Texts read from the data file are Windows-1252 bytes that
// the reader converts to UTF-8 (see Text1252.h); texts typed by the user arrive in UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "TablouFix.h"

// The slots of a grid's section array, as the data file's records hold them.
constexpr int NrMaximSectiuni = 11;
constexpr int NrMaximIntrebari = 21;
constexpr int NrMaximVariante = 8;
// The most sections a grid the program works with may have (of the NrMaximSectiuni slots): a
// grid with more is refused; a sheet's completion flags and the register's results are sized
// by it, and the main window has a row for each.
constexpr int NrMaximSectiuniFolosite = 8;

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

// A questionnaire grid as one data file gives it: sections 0 .. NrSectiuni-1 are in use.
// The answer and result fields of its records stay at zero; a sheet made from the grid
// (Fisa.h) carries its own copy of the records and fills them in.
struct TipulGrila {
    TablouFix<TipulSectiune, NrMaximSectiuni> Sectiuni;
    std::int16_t NrSectiuni = 0;
};
