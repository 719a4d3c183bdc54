// libFuzzer target: any byte sequence as resa.dat either loads, respecting the model's
// limits, or stops with one of the reader's errors, at an offset inside the file, leaving
// no section loaded. Scoring a loaded section raises at most its overflow error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/Erori.h"
#include "core/FisierDate.h"
#include "core/ScorSectiune.h"
#include "core/Text1252.h"

namespace {

// The input goes through a real file, as the program reads it; in memory when possible.
const std::string& CaleFisier() {
    static const std::string cale = [] {
        std::error_code ec;
        const std::filesystem::path memorie = "/dev/shm";
        const auto dosar = std::filesystem::is_directory(memorie, ec) && access(memorie.c_str(), W_OK) == 0
                               ? memorie
                               : std::filesystem::temp_directory_path();
        return (dosar / ("fuzz_resa_" + std::to_string(getpid()) + ".dat")).string();
    }();
    static const bool curatat = [] { return std::atexit([] { std::remove(cale.c_str()); }) == 0; }();
    (void)curatat;
    return cale;
}

void Verifica(bool conditie, const char* ce) {
    if (!conditie) {
        std::fprintf(stderr, "fuzz_citeste_intrebari: %s\n", ce);
        std::abort();
    }
}

void VerificaText(const std::string& text) {
    const auto octeti = Text1252::DinUtf8(text);
    Verifica(octeti.has_value(), "a loaded text is not Windows-1252 in UTF-8");
    Verifica(octeti->size() <= static_cast<std::size_t>(FisierDate::LungimeMaximaText), "a text over 500 bytes");
}

// One grid for every run, so that loads into a grid that held an earlier file are fuzzed too.
TipulGrila& Grila() {
    static TipulGrila* grila = new TipulGrila();
    return *grila;
}

void VerificaIncarcarea() {
    TipulGrila& grila = Grila();
    Verifica(grila.NrSectiuni >= 0 && grila.NrSectiuni <= NrMaximSectiuni, "NrSectiuni out of range");
    for (std::int16_t k = 0; k < grila.NrSectiuni; ++k) {
        TipulSectiune& s = grila.Sectiuni[k];
        Verifica(s.NrIntrebari <= NrMaximIntrebari, "NrIntrebari above 21");
        VerificaText(s.Titlu);
        for (std::int16_t j = 0; j < s.NrIntrebari; ++j) {
            const TipulIntrebare& q = s.Intrebari[j];
            Verifica(q.NrVariante <= NrMaximVariante, "NrVariante above 8");
            VerificaText(q.Text);
            for (std::int16_t v = 0; v < q.NrVariante; ++v) VerificaText(q.Variante[v].Text);
        }
        try {
            ScorSectiune::CalculeazaRezultate(s);
        } catch (const EroareRulare& e) {
            Verifica(e.Numar() == Erori::Overflow, "scoring raised an error other than overflow");
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* date, std::size_t marime) {
    std::FILE* f = std::fopen(CaleFisier().c_str(), "wb");
    Verifica(f != nullptr, "cannot write the temporary file");
    Verifica(std::fwrite(date, 1, marime, f) == marime, "cannot write the temporary file");
    std::fclose(f);

    try {
        FisierDate::CitesteIntrebari(CaleFisier(), Grila());
    } catch (const EroareRulare& e) {
        const int n = e.Numar();
        Verifica(n == Erori::Overflow || n == Erori::IndiceInAfaraLimitelor || n == Erori::TipIncompatibil ||
                     n == Erori::SfarsitDeFisier,
                 "the reader raised an error that is not its own");
        Verifica(e.Offset() >= 0 && e.Offset() <= static_cast<std::int64_t>(marime), "error offset outside the file");
        Verifica(Grila().NrSectiuni == 0, "a failed load left sections");
        return 0;
    }
    VerificaIncarcarea();
    return 0;
}
