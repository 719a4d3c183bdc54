// The completed sheet as an RTF document.
//
// A small builder appends one piece of RTF syntax per call to the buffer DocumentRTF; it
// keeps no formatting state of its own, so the order of calls is the layout. GenereazaFisa
// composes the whole sheet from the person record and the loaded sections and writes it.
//
// Texts are UTF-8 throughout: the buffer holds UTF-8 and only ScrieFisier converts it to
// Windows-1252 bytes, writing every character that code page cannot hold as an RTF Unicode
// escape "\uN?" in place (N signed 16-bit; characters above U+FFFF as two escapes, one per
// half of their surrogate pair).
//
// The decimal separator of the percentages is the user's; this module knows no locale, so
// the caller passes it in (the windows give the one of their locale).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Model.h"

namespace SalvareFisaRTF {

// The document being built. IncepeDocument replaces it whole, every other routine appends.
extern std::string DocumentRTF;

// The credit line at the top of every sheet.
extern const char* const LiniaCredit;

// Alignment codes of SeteazaAliniere; any value other than 0 and 1 aligns right.
enum Aliniere : std::int16_t { AliniereStanga = 0, AliniereCentru = 1, AliniereDreapta = 2 };

// Box-drawing characters of AdaugaChenar (indices 0..10).
enum Chenar : std::int16_t {
    ChenarOrizontal = 0,   // U+2500
    ChenarVertical = 1,    // U+2502
    ChenarStangaSus = 2,   // U+250C
    ChenarDreaptaSus = 3,  // U+2510
    ChenarStangaJos = 4,   // U+2514
    ChenarDreaptaJos = 5,  // U+2518
    ChenarTDreapta = 6,    // U+251C
    ChenarTStanga = 7,     // U+2524
    ChenarTJos = 8,        // U+252C
    ChenarTSus = 9,        // U+2534
    ChenarCruce = 10,      // U+253C
};

// ---- The builder ----

void IncepeDocument();                        // the header: code page, fonts, margins, first paragraph
void InchideDocument();                       // "\par}"
void AdaugaText(std::string_view text);       // a space, then the text with \ { } escaped
void SelecteazaFont(std::int16_t font);       // " \fN"
void ParagrafNou();                           // "\par\pard"
void SeteazaAldin(bool activ);                // "\b" / "\b0"
void SeteazaCursiv(bool activ);               // "\i" / "\i0"
void SeteazaAliniere(std::int16_t aliniere);  // "\ql" / "\qc" / "\qr"
void SeteazaMarimeFont(std::int16_t puncte);  // "\fsN" with N twice the size (overflow checked)
void AdaugaChenar(std::int16_t index);        // the box character's escape; nothing outside 0..10

// Writes DocumentRTF to path in Windows-1252, whole or not at all: the bytes go to a
// temporary file in the same folder, which is flushed to disk and renamed over the target.
// On failure the temporary file is removed, an existing file at path is left untouched and
// EroareRulare is raised: 76 when the folder does not exist, 75 when there is no right to
// write (or the existing file is read-only, or path names a folder), 52 for a name the file
// system refuses, 61 when the disk is full, 57 for an input/output error. The detail text
// names the file and the cause. DocumentRTF is unchanged in every case.
void ScrieFisier(const std::string& path);

// The bytes ScrieFisier writes for a UTF-8 text: Windows-1252, with "\uN?" escapes for the
// rest (an invalid UTF-8 sequence counts as U+FFFD).
std::string InOcteti1252(std::string_view utf8);

// ---- The sheet ----

// Builds the whole sheet in DocumentRTF from DatePersoana and sections 0..NrSectiuni-1 and
// writes it to path (ScrieFisier). separatorZecimal is the decimal separator of the
// percentages ("," or "." usually). Every call starts the buffer afresh; nothing in the
// document depends on the time, so two calls on the same sheet write identical files.
void GenereazaFisa(const std::string& path, const std::string& separatorZecimal);

// GenereazaFisa without the write: leaves the finished document in DocumentRTF.
void ConstruiesteFisa(const std::string& separatorZecimal);

// The parts of the sheet, each appended to DocumentRTF.
void ScrieSectiune(const TipulSectiune& sectiune, const std::string& separatorZecimal);
void ScrieIntrebare(const TipulIntrebare& intrebare);
void ScrieRezultatSectiune(const TipulSectiune& sectiune, const std::string& separatorZecimal);
void ScrieSituatiaCentralizata(const std::string& separatorZecimal);
// The section's percentage text with "%", padded with spaces to the 8 characters of its
// table column and appended as it is (no leading space, no escaping). A text of 8
// characters fills the column alone; a longer one is written whole.
void ScrieCelulaProcent(const TipulSectiune& sectiune, const std::string& separatorZecimal);

// A section title in capitals: ASCII letters, and the letters of Windows-1252 by that code
// page's own case pairs (e to E with accents, s and z with caron, oe, y with diaeresis);
// every other character is kept as it is.
std::string TitluMajuscule(std::string_view titlu);

}  // namespace SalvareFisaRTF
