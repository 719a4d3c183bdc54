/*
 * Converts between Windows-1252 bytes and UTF-8. Single bytes map to code points through
 * CodUnicode (a table only for 0x80..0x9F, identity elsewhere) and back through Octet. AdaugaCod
 * writes a code point as UTF-8 and UrmatorulCod reads one with full validation; AdaugaUtf8 and
 * DinUtf8 build the two whole-text directions on them.
 */
#include "core/Text1252.h"

namespace Text1252 {

namespace {

// Code points of bytes 0x80..0x9F; the five undefined bytes keep their C1 value.
constexpr char32_t kZona80[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr char32_t kInlocuitor = 0xFFFD;

bool EsteContinuare(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

char32_t CodUnicode(unsigned char octet) {
    if (octet >= 0x80 && octet <= 0x9F) return kZona80[octet - 0x80];
    return octet;
}

std::optional<unsigned char> Octet(char32_t cod) {
    // Below 0x80 and in 0xA0..0xFF the code point equals the byte; any other value is searched in
    // the table, whose index i stands for byte 0x80 + i.
    if (cod < 0x80 || (cod >= 0xA0 && cod <= 0xFF)) return static_cast<unsigned char>(cod);
    for (int i = 0; i < 32; ++i) {
        if (kZona80[i] == cod) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

void AdaugaCod(std::string& out, char32_t cod) {
    // Values past U+10FFFF and surrogate halves cannot be written as UTF-8, so they become U+FFFD.
    if (cod > 0x10FFFF || (cod >= 0xD800 && cod <= 0xDFFF)) cod = kInlocuitor;
    if (cod < 0x80) {
        out.push_back(static_cast<char>(cod));
    } else if (cod < 0x800) {
        // Example: U+00E9 is below 0x800, giving 0xC0 | 3 = C3 and 0x80 | 0x29 = A9.
        out.push_back(static_cast<char>(0xC0 | (cod >> 6)));
        out.push_back(static_cast<char>(0x80 | (cod & 0x3F)));
    } else if (cod < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cod >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cod >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cod & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cod >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cod >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cod >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cod & 0x3F)));
    }
}

void AdaugaUtf8(std::string& out, std::string_view octeti1252) {
    std::size_t i = 0;
    const std::size_t n = octeti1252.size();
    while (i < n) {
        // Runs of ASCII are copied whole.
        std::size_t j = i;
        while (j < n && static_cast<unsigned char>(octeti1252[j]) < 0x80) ++j;
        out.append(octeti1252.data() + i, j - i);
        if (j == n) break;
        AdaugaCod(out, CodUnicode(static_cast<unsigned char>(octeti1252[j])));
        i = j + 1;
    }
}

// pos must be below utf8.size(), since the first byte is read unchecked. Lead bytes C0, C1 and
// F5..FF never start a sequence, and the minimum for each length rejects overlong forms, so every
// non-shortest encoding gives U+FFFD.
char32_t UrmatorulCod(std::string_view utf8, std::size_t& pos) {
    const auto octet = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char c = octet(pos);
    int lungime;
    char32_t cod;
    char32_t minim;
    if (c < 0x80) {
        ++pos;
        return c;
    } else if (c >= 0xC2 && c <= 0xDF) {
        lungime = 2;
        cod = c & 0x1F;
        minim = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        lungime = 3;
        cod = c & 0x0F;
        minim = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        lungime = 4;
        cod = c & 0x07;
        minim = 0x10000;
    } else {
        ++pos;
        return kInlocuitor;
    }
    // A sequence cut off by the end of the text also skips only its lead byte, so the bytes after
    // it are decoded on their own.
    if (pos + lungime > utf8.size()) {
        ++pos;
        return kInlocuitor;
    }
    for (int k = 1; k < lungime; ++k) {
        const unsigned char u = octet(pos + k);
        if (!EsteContinuare(u)) {
            ++pos;
            return kInlocuitor;
        }
        cod = (cod << 6) | (u & 0x3F);
    }
    if (cod < minim || cod > 0x10FFFF || (cod >= 0xD800 && cod <= 0xDFFF)) {
        ++pos;
        return kInlocuitor;
    }
    pos += lungime;
    return cod;
}

std::optional<std::string> DinUtf8(std::string_view utf8, std::size_t* pozitieEroare) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    std::size_t index = 0;
    while (pos < utf8.size()) {
        const char32_t cod = UrmatorulCod(utf8, pos);
        // An invalid sequence is not the character U+FFFD itself, and neither is in 1252.
        const auto octet = (cod == kInlocuitor) ? std::nullopt : Octet(cod);
        if (!octet) {
            // The index counts code points, not bytes, since it grows once per decoded character.
            if (pozitieEroare) *pozitieEroare = index;
            return std::nullopt;
        }
        out.push_back(static_cast<char>(*octet));
        ++index;
    }
    return out;
}

}  // namespace Text1252
