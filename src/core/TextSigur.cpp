#include "core/TextSigur.h"

namespace TextSigur {

namespace {

bool Interzis(char32_t cod, Randuri randuri) {
    if (cod < 0x20) return !(randuri == Randuri::Pastrate && (cod == '\r' || cod == '\n'));
    return (cod >= 0x7F && cod <= 0x9F) || (cod >= 0x202A && cod <= 0x202E) || (cod >= 0x2066 && cod <= 0x2069) ||
           cod == 0x200E || cod == 0x200F || cod == 0x061C;
}

// The length of the valid UTF-8 sequence at i and its code point; 0 for an invalid one
// (overlong forms, surrogates and values past U+10FFFF are invalid).
std::size_t Secventa(std::string_view t, std::size_t i, char32_t& cod) {
    const auto o = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned char c = o(i);
    std::size_t n = 0;
    char32_t minim = 0;
    if (c < 0x80) {
        cod = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 2, cod = c & 0x1F, minim = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, cod = c & 0x0F, minim = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, cod = c & 0x07, minim = 0x10000;
    } else {
        return 0;
    }
    if (i + n > t.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((o(i + k) & 0xC0) != 0x80) return 0;
        cod = (cod << 6) | (o(i + k) & 0x3F);
    }
    if (cod < minim || cod > 0x10FFFF || (cod >= 0xD800 && cod <= 0xDFFF)) return 0;
    return n;
}

// The next sequence from i on that is not kept (a forbidden character, or bytes that are not
// UTF-8): its position, and its length in lungime (1 for a stray byte); npos when none is.
std::size_t UrmatorulInterzis(std::string_view utf8, std::size_t i, Randuri randuri, std::size_t& lungime) {
    while (i < utf8.size()) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        if (c >= 0x20 && c < 0x7F) {
            ++i;
            continue;
        }
        char32_t cod = 0;
        const std::size_t n = Secventa(utf8, i, cod);
        if (n == 0 || Interzis(cod, randuri)) {
            lungime = n ? n : 1;
            return i;
        }
        i += n;
    }
    return std::string_view::npos;
}

}  // namespace

bool EsteSigur(std::string_view utf8, Randuri randuri) {
    std::size_t lungime = 0;
    return UrmatorulInterzis(utf8, 0, randuri, lungime) == std::string_view::npos;
}

void Adauga(std::string& out, std::string_view utf8, Randuri randuri) {
    std::size_t bun = 0;  // the start of the run not appended yet
    std::size_t lungime = 0;
    for (std::size_t i; (i = UrmatorulInterzis(utf8, bun, randuri, lungime)) != std::string_view::npos;) {
        out.append(utf8.data() + bun, i - bun);
        out += Inlocuitor;
        bun = i + lungime;
    }
    out.append(utf8.data() + bun, utf8.size() - bun);
}

std::string Curata(std::string_view utf8, Randuri randuri) {
    std::string out;
    out.reserve(utf8.size());
    Adauga(out, utf8, randuri);
    return out;
}

}  // namespace TextSigur
