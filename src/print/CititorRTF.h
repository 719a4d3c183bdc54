// The RTF reader under the rich-text control: turns the bytes of an RTF file into
// paragraphs of formatted text runs. Plain C++ (no Qt), so that it can be fuzzed on its own.
//
// Understood: groups, \par, \pard, \plain, \b, \i, \ul, \v, \ql/\qc/\qr/\qj, \f with the font
// table, \fs, \uN with \ucN fallbacks skipped, \'hh in the declared code page (or the font's
// character set), \\, \{, \}, \line, \tab and the usual special characters. Unknown control
// words are ignored; \* destinations and the known non-text destinations (colour table,
// style sheet, info, pictures, headers, ...) are skipped with their whole group.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace CititorRTF {

enum class Aliniere : std::uint8_t { Stanga, Centru, Dreapta, Justificat };

enum class FamilieFont : std::uint8_t { Oarecare, Serif, FaraSerif, Monospatiu, Script, Decorativ, Simbol };

constexpr int MarimeImplicita = 24;  // half-points: 12 pt

struct FormatCaracter {
    int font = 0;                          // the number given by \f
    int jumatatiPuncte = MarimeImplicita;  // \fs
    bool aldin = false;
    bool cursiv = false;
    bool subliniat = false;

    bool operator==(const FormatCaracter& o) const {
        return font == o.font && jumatatiPuncte == o.jumatatiPuncte && aldin == o.aldin && cursiv == o.cursiv &&
               subliniat == o.subliniat;
    }
    bool operator!=(const FormatCaracter& o) const { return !(*this == o); }
};

// A run of text with one format. Text is UTF-16 (as the text layout wants it); paragraph
// marks are never part of it, a manual line break is U+2028.
struct Fragment {
    std::u16string text;
    FormatCaracter format;
};

struct Paragraf {
    Aliniere aliniere = Aliniere::Stanga;
    std::vector<Fragment> fragmente;
    // The character format at the paragraph mark: gives an empty paragraph its height.
    FormatCaracter formatMarcaj;
};

struct Font {
    int numar = 0;
    std::string nume;  // UTF-8, without the closing ';'
    FamilieFont familie = FamilieFont::Oarecare;
    int setCaractere = 0;  // \fcharset
};

struct Document {
    std::vector<Font> fonturi;
    int fontImplicit = 0;  // \deff
    int paginaCod = 1252;  // \ansicpg
    // Every paragraph ended by \par, then the text after the last \par if there is any.
    std::vector<Paragraf> paragrafe;

    const Font* CautaFont(int numar) const;
};

// Reads a whole RTF file. Nothing when the bytes are not RTF (they must open with "{\rtf")
// or nest groups deeper than AdancimeMaxima. Any other input yields a document: unbalanced
// braces, cut-off escapes and unknown words are tolerated. Time and memory are linear in
// the input.
std::optional<Document> Citeste(std::string_view octeti);

constexpr int AdancimeMaxima = 4096;

// The Unicode character of a byte in a single-byte code page (1250 and 1252 are known; any
// other page is read as 1252).
char16_t CaracterDinPagina(int paginaCod, unsigned char octet);

}  // namespace CititorRTF
