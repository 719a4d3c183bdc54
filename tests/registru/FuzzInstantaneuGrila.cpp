// libFuzzer target: a grid snapshot as a register may hold it. It is either refused, leaving
// the grid as it was, or read into the records' limits and written back to a text that reads
// to the same grid; scoring its sections raises at most the overflow error.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/Erori.h"
#include "core/ScorSectiune.h"
#include "registru/InstantaneuGrila.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    const std::string text(reinterpret_cast<const char*>(date), marime);
    TipulGrila grila;
    if (!InstantaneuGrila::Citeste(text, grila)) {
        if (grila.NrSectiuni != 0) __builtin_trap();
        return 0;
    }
    if (grila.NrSectiuni < 0 || grila.NrSectiuni > NrMaximSectiuni) __builtin_trap();
    const std::string scris = InstantaneuGrila::Scrie(grila);
    TipulGrila recitita;
    if (!InstantaneuGrila::Citeste(scris, recitita) || InstantaneuGrila::Scrie(recitita) != scris) __builtin_trap();
    for (std::int16_t j = 0; j < grila.NrSectiuni; ++j) {
        try {
            ScorSectiune::CalculeazaRezultate(grila.Sectiuni[j]);
        } catch (const EroareRulare& e) {
            if (e.Numar() != Erori::Overflow) __builtin_trap();
        }
    }
    return 0;
}
