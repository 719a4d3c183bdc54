// Checked 16-bit signed arithmetic: a result outside -32768..32767 raises the overflow error.
// Nothing ever wraps around.
#pragma once

#include <cstdint>

#include "Erori.h"

namespace Numere16 {

inline std::int16_t Verifica(long long valoare) {
    if (valoare < INT16_MIN || valoare > INT16_MAX) throw EroareRulare(Erori::Overflow);
    return static_cast<std::int16_t>(valoare);
}

inline std::int16_t Aduna(std::int16_t a, std::int16_t b) { return Verifica(static_cast<long long>(a) + b); }
inline std::int16_t Scade(std::int16_t a, std::int16_t b) { return Verifica(static_cast<long long>(a) - b); }
inline std::int16_t Inmulteste(std::int16_t a, std::int16_t b) { return Verifica(static_cast<long long>(a) * b); }

}  // namespace Numere16
