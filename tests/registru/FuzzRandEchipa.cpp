// libFuzzer target: a team register's row as the coordinator's commands read it, the results
// text and the grid snapshot of its assessment (the bytes up to the first NUL, the rest). The
// snapshot is read, the results decoded and checked against it; a row either reads with every
// section inside its grid and every percentage in 0..100, or is refused with a reason. Nothing
// throws, and text written from either is defused.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ScorSectiune.h"
#include "core/TextSigur.h"
#include "registru/CodEvaluare.h"
#include "registru/InstantaneuGrila.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    const std::string text(reinterpret_cast<const char*>(date), marime);
    const std::size_t nul = text.find('\0');
    const std::string rezultate = text.substr(0, nul);
    const std::string instantaneu = nul == std::string::npos ? "" : text.substr(nul + 1);
    TipulGrila grila;
    if (!InstantaneuGrila::Citeste(instantaneu, grila)) return 0;
    std::vector<RezultatSectiune> citite;
    std::string motiv;
    if (!CodEvaluare::CitesteSiVerifica(rezultate, grila, citite, motiv)) {
        if (motiv.empty()) __builtin_trap();
        return 0;
    }
    if (citite.size() > static_cast<std::size_t>(grila.NrSectiuni)) __builtin_trap();
    for (const RezultatSectiune& r : citite) {
        if (r.Sectiune < 0 || r.Sectiune >= grila.NrSectiuni) __builtin_trap();
        if (!(r.Procent >= 0.0f && r.Procent <= 100.0f)) __builtin_trap();
        if (r.Litera != ScorSectiune::LiteraSectiune(grila.Sectiuni[r.Sectiune].Titlu)) __builtin_trap();
        // What a list writes of the row: its percentage and its letter, defused.
        (void)ScorSectiune::TextProcent(r.Procent, ",");
        if (!TextSigur::EsteSigur(TextSigur::Curata(r.Litera))) __builtin_trap();
    }
    return 0;
}
