// libFuzzer target: an answers file as "grila registru import" and "grila fisa" read it, on the
// shipped grid. It is either refused with the tool's own message (one line, in its words: no
// text of the JSON library's) or gives a sheet whose answers are all variants of their
// questions. Anything else that escapes the reader stops the run.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "core/Erori.h"
#include "core/FisierDate.h"
#include "grila/Comenzi.h"

// What the tool's main file gives the answers reader, without its command line.
namespace grila {
bool IncarcaDate(const std::string& cale, TipulGrila& grila) {
    try {
        FisierDate::CitesteIntrebari(cale, grila);
        return true;
    } catch (const EroareRulare&) {
        return false;
    }
}
int Utilizare(const char*) { return 2; }
}  // namespace grila

namespace {

const std::string& CaleFisier() {
    static const std::string cale = "/tmp/fuzz_raspunsuri_" + std::to_string(::getpid()) + ".json";
    static const bool curatat = std::atexit([] { std::remove(cale.c_str()); }) == 0;
    (void)curatat;
    return cale;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    static const bool tacut = std::freopen("/dev/null", "w", stderr) != nullptr;
    (void)tacut;
    std::FILE* f = std::fopen(CaleFisier().c_str(), "wb");
    if (!f) return 0;
    std::fwrite(date, 1, marime, f);
    std::fclose(f);
    Fisa fisa;
    std::ostringstream mesaj;
    std::streambuf* const erori = std::cerr.rdbuf(mesaj.rdbuf());
    bool citita = false;
    try {
        citita = grila::FisaDinRaspunsuri(RESA_DAT, CaleFisier(), fisa, "fuzz");
    } catch (const EroareRulare& e) {
        std::cerr.rdbuf(erori);
        if (e.Numar() != Erori::Overflow) __builtin_trap();
        return 0;
    }
    std::cerr.rdbuf(erori);
    if (!citita) {
        const std::string text = mesaj.str();
        if (text.rfind("grila fuzz: ", 0) != 0 || text.find(": [json.exception.") != std::string::npos) __builtin_trap();
        return 0;
    }
    for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j)
        for (std::int16_t i = 0; i < fisa.Sectiuni[j].NrIntrebari; ++i) {
            const TipulIntrebare& q = fisa.Sectiuni[j].Intrebari[i];
            if (q.VariantaAleasa < 0 || (q.VariantaAleasa >= q.NrVariante && q.VariantaAleasa != 0)) __builtin_trap();
        }
    MotivDatePersoanaRefuzate(fisa.DatePersoana);
    return 0;
}
