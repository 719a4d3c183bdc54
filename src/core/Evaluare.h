// What a register holds of an assessment, as plain values: a list's summary of a version, its
// sections' results, its versions, its documents, its evaluator, and a row a reading left out.
// The register (src/registru) reads and writes them; the office's figures, the exports and the
// windows use them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Fisa.h"
#include "core/Model.h"

enum class StareEvaluare : int { InLucru = 0, Completa = 1 };

// A section's results as the sheet shows them.
struct RezultatSectiune {
    std::int16_t Sectiune = 0;
    std::string Litera;  // the first character of the section's title
    std::int16_t Punctaj = 0;
    std::int16_t PunctajMaxim = 0;
    float Procent = 0.0f;
    bool Completata = false;
};

// A grid assessments were filled on, as the register keeps it (its snapshot under its
// fingerprint): read once per register and shared by every assessment that names it.
struct GrilaInregistrata {
    std::string Amprenta;
    TipulGrila Grila;
};

// One assessment in a list: its current version (or, in Evolutie, its last complete one).
struct RezumatEvaluare {
    std::string Id;
    int Versiune = 1;
    StareEvaluare Stare = StareEvaluare::InLucru;
    std::string Inceputa;    // when this version was started, UTC ("2026-12-13T14:05:00.000Z")
    std::string Modificata;  // its last change, UTC
    TipulDatePersoana Persoana;
    std::vector<RezultatSectiune> Rezultate;  // one per section of the grid, in order
    // The grid it was filled on: its sections' titles and letters, its questions (every
    // assessment a list gives has one; the letters of Rezultate are its titles' first characters).
    std::shared_ptr<const GrilaInregistrata> Grila;
    // Whether this version was sent to the team register (in Cauta only; every assessment
    // read from the team register was).
    bool Trimisa = false;
};

struct VersiuneEvaluare {
    int Versiune = 1;
    StareEvaluare Stare = StareEvaluare::InLucru;
    std::string Inceputa, Modificata;
};

// An assessment a reading left out because its row cannot be used (results of another shape,
// a percentage outside 0..100, points its grid cannot give, a grid that does not read).
struct RandOmis {
    std::string Id;
    std::string Nume;   // "name first-name" as the row gives them (empty when it gives none)
    std::string Motiv;  // why, for the user: Romanian, lower case, no full stop
};
// "Evaluarea ID (Nume Prenume) a fost lasata deoparte: motiv.", with control characters and
// direction marks of the name defused (it goes to a terminal or a window).
std::string TextRandOmis(const RandOmis& omis);

enum class TipDocument : int { Salvat = 0, Tiparit = 1 };

struct DocumentEvaluare {
    int Versiune = 1;
    TipDocument Tip = TipDocument::Salvat;
    std::string Cale;        // the file saved
    std::string Imprimanta;  // the printer
    std::string Momentul;    // UTC
    std::string Amprenta;    // SHA-256 (hex) of the bytes saved
};

struct Evaluator {
    std::string NumePrenume;  // TipulDatePersoana::NumePrenumeComp
    std::string Functie;      // TipulDatePersoana::FuncLocMunca
};
