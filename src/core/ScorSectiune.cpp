/*
 * Scores one section from its answers and turns results into text. CalculeazaRezultate chains
 * PunctajSectiune, PunctajMaximSectiune and ProcentSectiune, all summing through Numere16, so a
 * total outside 16 bits raises the overflow error instead of wrapping. Rotunjeste2 and TextProcent
 * then give the percentage its displayed form.
 */
#include "core/ScorSectiune.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/Erori.h"
#include "core/Numere16.h"
#include "core/Text1252.h"

namespace ScorSectiune {

std::int16_t PunctajSectiune(const TipulSectiune& s) {
    std::int16_t punctaj = 0;
    for (std::int16_t i = 0; i < s.NrIntrebari; ++i) {
        const TipulIntrebare& q = s.Intrebari[i];
        // The chosen index goes through TablouFix, so an answer outside 0..7 raises error 9 rather
        // than reading a stray slot.
        punctaj = Numere16::Aduna(punctaj, q.Variante[q.VariantaAleasa].Punctaj);
    }
    return punctaj;
}

std::int16_t PunctajMaximSectiune(const TipulSectiune& s) {
    std::int16_t maxim = 0;
    for (std::int16_t i = 0; i < s.NrIntrebari; ++i)
        maxim = Numere16::Aduna(maxim, PunctajMaximIntrebare(s.Intrebari[i]));
    return maxim;
}

float ProcentSectiune(std::int16_t punctaj, std::int16_t maxim) {
    // A section that cannot score anything (maximum 0) is completed at 0 %.
    if (maxim == 0) return 0.0f;
    // Example: 2 points of 3 gives 200 / 3 = 66.666...; a score of 328 already overflows here,
    // since 32800 exceeds 32767.
    const std::int16_t sutimi = Numere16::Inmulteste(punctaj, 100);
    return static_cast<float>(static_cast<double>(sutimi) / static_cast<double>(maxim));
}

void CalculeazaRezultate(TipulSectiune& s) {
    // The stored results are cleared first, so that an overflow half way leaves zeros, not
    // the results of an earlier pass.
    s.Punctaj = 0;
    s.PunctajMaxim = 0;
    s.Procent = 0.0f;
    s.Punctaj = PunctajSectiune(s);
    s.PunctajMaxim = PunctajMaximSectiune(s);
    s.Procent = ProcentSectiune(s.Punctaj, s.PunctajMaxim);
}

bool RaspunsAcceptat(const TipulIntrebare& q, long long varianta) {
    // With NrVariante 0 the bound becomes 1, so only index 0 is accepted.
    return varianta >= 0 && varianta < std::max<long long>(q.NrVariante, 1);
}

std::int16_t PunctajMaximIntrebare(const TipulIntrebare& q) {
    std::int16_t maxim = q.Variante[0].Punctaj;
    for (std::int16_t v = 1; v < q.NrVariante; ++v) {
        if (q.Variante[v].Punctaj > maxim) maxim = q.Variante[v].Punctaj;
    }
    return maxim;
}

float Rotunjeste2(float x) {
    const double t = static_cast<double>(x) * 100.0;
    double n = std::floor(t);
    const double rest = t - n;
    // Ties go to the even hundredth: 0.125 gives t 12.5 with n 12 even, kept, so 0.12; 0.375 gives
    // n 37, odd, raised to 38, so 0.38.
    if (rest > 0.5 || (rest == 0.5 && std::fmod(n, 2.0) != 0.0)) n += 1.0;
    // NaN fails both comparisons and is an overflow too.
    if (!(n >= INT16_MIN && n <= INT16_MAX)) throw EroareRulare(Erori::Overflow, "procent in afara domeniului");
    return static_cast<float>(static_cast<double>(static_cast<std::int16_t>(n)) / 100.0);
}

std::string TextPunctaj(std::int16_t punctaj) { return std::to_string(punctaj); }

std::string TextProcent(float procent, const std::string& separator) {
    const float rotunjit = Rotunjeste2(procent);
    char buffer[32];
    // Precision 7 in general format drops trailing zeros, and the point itself when nothing
    // follows it: 100 gives "100", 12.5 gives "12.5".
    const auto rezultat = std::to_chars(buffer, buffer + sizeof buffer, rotunjit, std::chars_format::general, 7);
    std::string text(buffer, rezultat.ptr);
    const auto punct = text.find('.');
    if (punct != std::string::npos) text.replace(punct, 1, separator);
    return text;
}

std::string LiteraSectiune(std::string_view titlu) {
    if (titlu.empty()) return {};
    std::size_t lungime = 0;
    Text1252::UrmatorulCod(titlu, lungime);
    return std::string(titlu.substr(0, lungime));
}

}  // namespace ScorSectiune
