// The questionnaire and the sheet being filled in: the section array, the position of the
// questionnaire window, the data file reader and the reset that starts a new sheet.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Model.h"

namespace FunctiiBD {

// The shifts the data file's texts are scrambled with, one per kind of text. Each maps
// every printable ASCII character (32..126) to a stored byte from 128 to 255, so a stored
// text never holds a quote, a comma, CR or LF.
constexpr std::int16_t DeplasareTitlu = -101;
constexpr std::int16_t DeplasareIntrebare = -113;
constexpr std::int16_t DeplasareVarianta = -127;

constexpr int LungimeMaximaText = 500;  // the reader's work buffer

extern TablouFix<TipulSectiune, NrMaximSectiuni> Sectiuni;
extern std::int16_t NrSectiuni;
extern std::int16_t SectiuneCurenta;
extern std::int16_t IntrebareCurenta;

// Fills Sectiuni from the data file at path and sets NrSectiuni. Raises EroareRulare
// (53 file not found / 75 opening error, 62 input past end, 6 overflow, 9 out of range,
// 13 a number field that is not a number) with the byte offset where reading stopped;
// NrSectiuni stays 0 after a failed load. Line ends may be CR LF, CR or LF; an unquoted
// text loses the spaces at its end.
void CitesteIntrebari(const std::string& path);

// Unscrambles one stored field: byte c becomes byte c + shift. Returns the raw
// Windows-1252 bytes (the reader converts them to UTF-8). Raises 6 when c + shift leaves
// 0..255 and 9 at the 501st character.
std::string DecodificaText(std::string_view text, std::int16_t shift);

// The inverse of DecodificaText, for the tools that write a data file: byte b of the
// Windows-1252 text is stored as b - shift. Gives nothing when a byte cannot be stored
// (b - shift outside 0..255) or the text is longer than 500 bytes; pozitieEroare then
// gets the index of the byte (500 for a text that is too long).
std::optional<std::string> CodificaText(std::string_view octeti1252, std::int16_t shift,
                                        std::size_t* pozitieEroare = nullptr);

// Starts a new sheet: clears the answers, results, completion flags and five person fields.
void ReseteazaFisa();

// Completion of each section (one flag per main-window row). A section is completed from
// the moment its results page is reached until the next reset; the main window follows
// the flags through the observer.
bool EsteCompletata(std::int16_t sectiune);
void MarcheazaCompletata(std::int16_t sectiune, bool completata);
// Called after every MarcheazaCompletata with the section index and its new state (also
// when the state stays the same, so a row can be brought in line at any time).
void SeteazaObservatorCompletare(std::function<void(std::int16_t, bool)> observator);

// Every loaded section (0 .. NrSectiuni-1) is completed.
bool ToateCompletate();

// Back to the state at program start (tests use it between cases).
void ReseteazaTot();

}  // namespace FunctiiBD
