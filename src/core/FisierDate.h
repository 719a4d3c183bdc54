// The questionnaire data file: its reader, which gives a grid, and the scrambling of its
// texts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Model.h"

namespace FisierDate {

// The shifts the data file's texts are scrambled with, one per kind of text. Each maps
// every printable ASCII character (32..126) to a stored byte from 128 to 255, so a stored
// text never holds a quote, a comma, CR or LF.
constexpr std::int16_t DeplasareTitlu = -101;
constexpr std::int16_t DeplasareIntrebare = -113;
constexpr std::int16_t DeplasareVarianta = -127;

constexpr int LungimeMaximaText = 500;  // the reader's work buffer

// Fills grila from the data file at path and sets its NrSectiuni (it once filled the
// program's one section array; it now fills the grid it is given). Raises EroareRulare
// (53 file not found / 75 opening error, 62 input past end, 6 overflow, 9 out of range,
// 13 a number field that is not a number) with the byte offset where reading stopped;
// every slot is emptied first and NrSectiuni stays 0 after a failed load. Line ends may be
// CR LF, CR or LF; an unquoted text loses the spaces at its end. A grid loaded again
// reuses the memory of its texts.
void CitesteIntrebari(const std::string& path, TipulGrila& grila);

// The same into a new grid.
TipulGrila CitesteIntrebari(const std::string& path);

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

}  // namespace FisierDate
