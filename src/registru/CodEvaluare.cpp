/*
 * Turns a version's answers and section results into the compact texts the register stores, reads
 * them back, and checks them against the assessment grid. CodRezultate joins one CodRezultat entry
 * per section with ';'. CitesteRezultate splits the text again through Urmatoarea and parses each
 * number with Numar. VerificaRezultate then bounds each section's points and percentage by the
 * grid and takes the letter from the grid. For answers, CodRaspunsuri writes one digit per
 * question with '/' between sections, and VariantaDin reads one digit from Desparte's pieces.
 * VerificaSectiune and VerificaRaspuns throw EroareRegistru instead of returning a reason.
 */
#include "registru/CodEvaluare.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cstdio>

#include "core/ScorSectiune.h"
#include "registru/EroareRegistru.h"

using SqlRegistru::EroareRegistru;

namespace CodEvaluare {

namespace {

// Only '%', ',' and ';' are escaped: the last two separate fields and sections, and '%' marks an
// escape. For example "a,b" becomes "a%2Cb".
std::string CodLitera(const std::string& litera) {
    std::string cod;
    for (char c : litera) {
        if (c == '%' || c == ',' || c == ';') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            cod += hex;
        } else {
            cod += c;
        }
    }
    return cod;
}

std::string LiteraDin(const std::string& cod) {
    std::string litera;
    for (std::size_t i = 0; i < cod.size(); ++i) {
        unsigned octet = 0;
        const char* hex = cod.data() + i + 1;
        // A '%' is decoded only when two hex digits follow it, and from_chars must stop after
        // exactly two characters. Otherwise the '%' is kept as it stands, so a trailing "%4" stays
        // "%4".
        if (cod[i] == '%' && i + 2 < cod.size() && std::isxdigit(static_cast<unsigned char>(hex[0])) &&
            std::from_chars(hex, hex + 2, octet, 16).ptr == hex + 2) {
            litera += static_cast<char>(octet);
            i += 2;
        } else {
            litera += cod[i];
        }
    }
    return litera;
}

std::string CodRezultat(const RezultatSectiune& r) {
    char procent[32];
    // to_chars with no precision writes the shortest text that reads back as the same float, so
    // Numar restores Procent exactly.
    const auto scris = std::to_chars(procent, procent + sizeof procent, r.Procent);
    return std::to_string(r.Punctaj) + ',' + std::to_string(r.PunctajMaxim) + ',' + std::string(procent, scris.ptr) +
           ',' + (r.Completata ? '1' : '0') + ',' + CodLitera(r.Litera);
}

// The next part of text up to the separator (or the end), moving past it.
std::string_view Urmatoarea(std::string_view& text, char separator) {
    // When there is no separator, find gives npos and the min clamps it, so the part is the whole
    // rest. Removing at most size() empties the text instead of overrunning it. For example "3,5"
    // gives "3" and leaves "5".
    const std::size_t sfarsit = std::min(text.find(separator), text.size());
    const std::string_view parte = text.substr(0, sfarsit);
    text.remove_prefix(std::min(sfarsit + 1, text.size()));
    return parte;
}

template <typename T>
bool Numar(std::string_view text, T& valoare) {
    const auto citit = std::from_chars(text.data(), text.data() + text.size(), valoare);
    // The whole text must be consumed, so "12x", "" and an out-of-range value all fail.
    return citit.ec == std::errc() && citit.ptr == text.data() + text.size();
}

}  // namespace

// Read for every row of a list or an export, so without a copy of any part.
bool CitesteRezultate(std::string_view cod, std::vector<RezultatSectiune>& rezultate, std::string& motiv) {
    rezultate.clear();
    rezultate.reserve(NrMaximSectiuniFolosite);
    // An empty text gives zero sections and true. A trailing ';' adds no empty section.
    while (!cod.empty()) {
        std::string_view intrare = Urmatoarea(cod, ';');
        RezultatSectiune r;
        // A section's number is its position in the text, clamped to fit int16.
        r.Sectiune = static_cast<std::int16_t>(std::min<std::size_t>(rezultate.size(), INT16_MAX));
        const bool bun = Numar(Urmatoarea(intrare, ','), r.Punctaj) &&
                         Numar(Urmatoarea(intrare, ','), r.PunctajMaxim) && Numar(Urmatoarea(intrare, ','), r.Procent);
        // A missing field is an empty view, which Numar rejects. After four fields, whatever
        // remains of the entry is the escaped letter.
        const std::string_view completata = Urmatoarea(intrare, ',');
        if (!bun || (completata != "0" && completata != "1")) {
            motiv = "rezultatele sectiunii " + std::to_string(rezultate.size() + 1) + " nu au forma registrului";
            return false;
        }
        // The count limit is checked after parsing, so a malformed entry reports its shape first.
        if (rezultate.size() >= NrMaximSectiuni) {
            motiv = "rezultatele au mai multe sectiuni decat poate avea o grila";
            return false;
        }
        r.Completata = completata == "1";
        r.Litera = LiteraDin(std::string(intrare));
        rezultate.push_back(std::move(r));
    }
    return true;
}

std::vector<RezultatSectiune> CitesteRezultate(std::string_view cod) {
    std::vector<RezultatSectiune> rezultate;
    std::string motiv;
    // The detailed reason is dropped; the caller gets one generic message.
    if (!CitesteRezultate(cod, rezultate, motiv))
        throw EroareRegistru{"Rezultatele unei evaluari din registru sunt deteriorate."};
    return rezultate;
}

namespace {

// The smallest and largest points a section of the grid can give (in int: 21 questions of
// 16-bit points do not overflow it).
std::pair<int, int> DomeniuPunctaj(const TipulSectiune& s) {
    // Sums each question's lowest and highest variant points. For example, variants {0,2} and
    // {1,3} give {1,5}.
    int minim = 0, maxim = 0;
    for (std::int16_t i = 0; i < s.NrIntrebari; ++i) {
        const TipulIntrebare& q = s.Intrebari[i];
        int mic = q.Variante[0].Punctaj, mare = mic;
        for (std::int16_t v = 1; v < q.NrVariante; ++v) {
            mic = std::min<int>(mic, q.Variante[v].Punctaj);
            mare = std::max<int>(mare, q.Variante[v].Punctaj);
        }
        minim += mic;
        maxim += mare;
    }
    return {minim, maxim};
}

}  // namespace

bool VerificaRezultate(const TipulGrila& g, std::vector<RezultatSectiune>& rezultate, std::string& motiv) {
    // This keeps g.Sectiuni indexing within the array.
    if (g.NrSectiuni < 0 || g.NrSectiuni > NrMaximSectiuni) {
        motiv = "grila evaluarii nu se poate citi";
        return false;
    }
    // Because Sectiune is a position, this check keeps every r.Sectiune below NrSectiuni.
    if (rezultate.size() > static_cast<std::size_t>(g.NrSectiuni)) {
        motiv = "rezultatele au " + std::to_string(rezultate.size()) + " sectiuni, grila evaluarii " +
                std::to_string(g.NrSectiuni);
        return false;
    }
    for (RezultatSectiune& r : rezultate) {
        const std::string sectiunea = "sectiunii " + std::to_string(r.Sectiune + 1);
        // NaN fails both comparisons.
        if (!(r.Procent >= 0.0f && r.Procent <= 100.0f)) {
            motiv = "procentul " + sectiunea + " este in afara domeniului 0..100";
            return false;
        }
        const TipulSectiune& s = g.Sectiuni[r.Sectiune];
        const auto [minim, maxim] = DomeniuPunctaj(s);
        // A section not scored yet keeps 0 points of a maximum 0.
        if (r.Punctaj < std::min(minim, 0) || r.Punctaj > std::max(maxim, 0) || r.PunctajMaxim < 0 ||
            r.PunctajMaxim > std::max(maxim, 0)) {
            motiv = "punctajul " + sectiunea + " este in afara grilei evaluarii";
            return false;
        }
        r.Litera = ScorSectiune::LiteraSectiune(s.Titlu);
    }
    return true;
}

bool CitesteSiVerifica(std::string_view cod, const TipulGrila& g, std::vector<RezultatSectiune>& rezultate,
                       std::string& motiv) {
    // Because of the short-circuit, verification runs only on a parsed list, and motiv holds the
    // first failure.
    return CitesteRezultate(cod, rezultate, motiv) && VerificaRezultate(g, rezultate, motiv);
}

std::string CodRezultate(const std::vector<RezultatSectiune>& rezultate) {
    std::vector<std::string> intrari;
    for (const RezultatSectiune& r : rezultate) intrari.push_back(CodRezultat(r));
    // No results give "", which CitesteRezultate reads back as zero sections.
    return Uneste(intrari, ';');
}

std::vector<std::string> Desparte(const std::string& text, char separator) {
    std::vector<std::string> parti;
    std::size_t inceput = 0;
    // Empty pieces are kept: "a//b" gives "a", "", "b", and "" gives one empty piece.
    for (std::size_t sfarsit; (sfarsit = text.find(separator, inceput)) != std::string::npos; inceput = sfarsit + 1)
        parti.push_back(text.substr(inceput, sfarsit - inceput));
    parti.push_back(text.substr(inceput));
    return parti;
}

std::string Uneste(const std::vector<std::string>& parti, char separator) {
    std::string text;
    for (std::size_t i = 0; i < parti.size(); ++i) {
        if (i > 0) text += separator;
        text += parti[i];
    }
    return text;
}

std::string CodRaspunsuri(const Fisa& fisa) {
    std::vector<std::string> sectiuni;
    for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j) {
        std::string cifre;
        for (std::int16_t i = 0; i < fisa.Sectiuni[j].NrIntrebari; ++i)
            cifre += static_cast<char>('0' + fisa.Sectiuni[j].Intrebari[i].VariantaAleasa);
        sectiuni.push_back(cifre);
    }
    return Uneste(sectiuni, '/');
}

int VariantaDin(const std::vector<std::string>& sectiuni, int j, int i) {
    // A section or question missing from the text reads as 0 (not answered).
    if (j >= static_cast<int>(sectiuni.size()) || i >= static_cast<int>(sectiuni[j].size())) return 0;
    return sectiuni[j][i] - '0';
}

RezultatSectiune RezultatDin(std::int16_t j, const TipulSectiune& s, bool completata) {
    return {j, ScorSectiune::LiteraSectiune(s.Titlu), s.Punctaj, s.PunctajMaxim, s.Procent, completata};
}

void VerificaSectiune(const TipulGrila& g, std::int16_t sectiune) {
    // The message counts sections from 1.
    if (sectiune < 0 || sectiune >= g.NrSectiuni)
        throw EroareRegistru{"Sectiunea " + std::to_string(sectiune + 1) + " nu exista in grila evaluarii."};
}

void VerificaRaspuns(const TipulGrila& g, std::int16_t sectiune, std::int16_t intrebare, std::int16_t varianta) {
    VerificaSectiune(g, sectiune);
    const TipulSectiune& s = g.Sectiuni[sectiune];
    // The question's bounds are checked before Intrebari is indexed.
    if (intrebare < 0 || intrebare >= s.NrIntrebari || !ScorSectiune::RaspunsAcceptat(s.Intrebari[intrebare], varianta))
        throw EroareRegistru{"Raspunsul nu exista in grila evaluarii (sectiunea " + std::to_string(sectiune + 1) +
                             ", intrebarea " + std::to_string(intrebare + 1) + ")."};
}

}  // namespace CodEvaluare
