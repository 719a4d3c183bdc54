// libFuzzer target: a version's answers and results as a team register may hold them (a first
// line of answers, the rest results), read as the register reads them. Anything either reads
// back or is refused with the register's own error; no answer read and accepted lies outside
// the grid.
#include <cstddef>
#include <cstdint>
#include <string>

#include "AjutorRegistru.h"
#include "registru/CodEvaluare.h"
#include "registru/EroareRegistru.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const TipulGrila grila = AjutorRegistru::Grila();
    const std::string text(reinterpret_cast<const char*>(date), marime);
    const std::size_t linie = text.find('\n');
    const std::string raspunsuri = text.substr(0, linie);
    const std::string rezultate = linie == std::string::npos ? "" : text.substr(linie + 1);
    try {
        for (const RezultatSectiune& r : CodEvaluare::CitesteRezultate(rezultate))
            CodEvaluare::VerificaSectiune(grila, r.Sectiune);
    } catch (const SqlRegistru::EroareRegistru&) {}
    const auto sectiuni = CodEvaluare::Desparte(raspunsuri, '/');
    for (std::size_t j = 0; j < sectiuni.size(); ++j) {
        for (std::size_t i = 0; i < sectiuni[j].size(); ++i) {
            const int varianta = CodEvaluare::VariantaDin(sectiuni, static_cast<int>(j), static_cast<int>(i));
            try {
                CodEvaluare::VerificaRaspuns(grila, static_cast<std::int16_t>(j), static_cast<std::int16_t>(i),
                                             static_cast<std::int16_t>(varianta));
            } catch (const SqlRegistru::EroareRegistru&) {
                continue;
            }
            const TipulIntrebare& q =
                grila.Sectiuni[static_cast<std::int16_t>(j)].Intrebari[static_cast<std::int16_t>(i)];
            if (varianta < 0 || (varianta >= q.NrVariante && varianta != 0)) __builtin_trap();
        }
    }
    return 0;
}
