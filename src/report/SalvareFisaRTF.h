// The completed sheet as an RTF document.
//
// A small builder appends one piece of RTF syntax per call to the buffer it is given; it
// keeps no formatting state of its own, so the order of calls is the layout.
// ConstruiesteFisa composes the whole sheet from a sheet passed in; GenereazaFisa also
// writes it.
//
// Texts are UTF-8 throughout: the buffer holds UTF-8 and only InOcteti1252 converts it to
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

#include "core/Fisa.h"
#include "core/Model.h"

namespace SalvareFisaRTF {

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

// Appends to the document it was given (DocumentRTF, the document being built).
// IncepeDocument replaces the document whole, every other routine appends.
class ConstructorRTF {
public:
    explicit ConstructorRTF(std::string& document) : document_(document) {}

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

    std::string& Document() { return document_; }

private:
    std::string& document_;
};

// The bytes a file holds for a UTF-8 document: Windows-1252, with "\uN?" escapes for the
// rest (an invalid UTF-8 sequence counts as U+FFFD).
std::string InOcteti1252(std::string_view utf8);

// ---- The sheet ----

// The signature of a finalised version, which its sheet shows on its last line ("Semnat: cine,
// momentul, semnificatie, amprenta 3f2a9c01..."). Plain values: the register reads them, the
// caller formats the time for its reader.
struct SemnaturaFisa {
    std::string Cine;
    std::string Momentul;      // local time, as the caller shows it
    std::string Semnificatie;  // what the signature declares
    std::string Amprenta;      // the version's content fingerprint (hex); its first 16 characters show
};

// The whole sheet as an RTF document (UTF-8) from the person record and sections
// 0..NrSectiuni-1 of fisa. separatorZecimal is the decimal separator of the percentages
// ("," or "." usually). Nothing in the document depends on the time, so two calls on the
// same sheet give identical documents. The first form replaces the buffer's content
// (reusing its memory).
void ConstruiesteFisa(const Fisa& fisa, const std::string& separatorZecimal, std::string& document);
std::string ConstruiesteFisa(const Fisa& fisa, const std::string& separatorZecimal);
// The same sheet with the signature's line after the summary table. Without a signature it is
// the sheet above, byte for byte.
void ConstruiesteFisa(const Fisa& fisa, const std::string& separatorZecimal, std::string& document,
                      const SemnaturaFisa* semnatura);

// The bytes of the sheet's file: InOcteti1252(ConstruiesteFisa(...)).
std::string OctetiFisa(const Fisa& fisa, const std::string& separatorZecimal);
std::string OctetiFisa(const Fisa& fisa, const std::string& separatorZecimal, const SemnaturaFisa* semnatura);

// Builds the sheet and writes it to path whole or not at all (ScriereAtomica::ScrieFisier,
// whose errors it raises: 76, 75, 61, 57, 51 with a detail text naming the file and the
// cause); an existing file at path is left untouched on failure. It once wrote the
// program's one global sheet; it now writes the sheet passed in, and gives the bytes written.
std::string GenereazaFisa(const Fisa& fisa, const std::string& path, const std::string& separatorZecimal);
std::string GenereazaFisa(const Fisa& fisa, const std::string& path, const std::string& separatorZecimal,
                          const SemnaturaFisa* semnatura);
// The signature's line: "Semnat: cine, momentul, semnificatie, amprenta <16 hex>...".
void ScrieSemnatura(ConstructorRTF& d, const SemnaturaFisa& semnatura);

// The parts of the sheet, each appended through the builder.
void ScrieSectiune(ConstructorRTF& d, const TipulSectiune& sectiune, const std::string& separatorZecimal);
void ScrieIntrebare(ConstructorRTF& d, const TipulIntrebare& intrebare);
void ScrieRezultatSectiune(ConstructorRTF& d, const TipulSectiune& sectiune, const std::string& separatorZecimal);
void ScrieSituatiaCentralizata(ConstructorRTF& d, const Fisa& fisa, const std::string& separatorZecimal);
// The section's percentage text with "%", padded with spaces to the 8 characters of its
// table column and appended as it is (no leading space, no escaping). A text of 8
// characters fills the column alone; a longer one is written whole.
void ScrieCelulaProcent(ConstructorRTF& d, const TipulSectiune& sectiune, const std::string& separatorZecimal);

// A section title in capitals: ASCII letters, and the letters of Windows-1252 by that code
// page's own case pairs (e to E with accents, s and z with caron, oe, y with diaeresis);
// every other character is kept as it is.
std::string TitluMajuscule(std::string_view titlu);

}  // namespace SalvareFisaRTF
