// The sheet for a maximal questionnaire: 8 sections x 21 questions x 8 variants, every text
// 500 characters long (a few of them outside ASCII, a few braces to escape).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "core/Fisa.h"
#include "report/SalvareFisaRTF.h"

namespace {

std::string Text500(int samanta) {
    std::string text;
    while (text.size() < 490) {
        text += "Cuvant ";
        text += static_cast<char>('a' + samanta % 26);
        text += (samanta++ % 7 == 0) ? "\xC3\xA9{x} " : " ";
    }
    text.resize(500, 'z');
    return text;
}

Fisa FisaMaxima() {
    Fisa fisa;
    int samanta = 0;
    for (int j = 0; j < NrMaximSectiuniFolosite; ++j) {
        auto& s = fisa.Sectiuni[j];
        s.Titlu = Text500(samanta++);
        s.NrIntrebari = NrMaximIntrebari;
        for (int i = 0; i < NrMaximIntrebari; ++i) {
            auto& q = s.Intrebari[i];
            q.Text = Text500(samanta++);
            q.NrVariante = NrMaximVariante;
            q.VariantaAleasa = static_cast<std::int16_t>(i % NrMaximVariante);
            for (int v = 0; v < NrMaximVariante; ++v) q.Variante[v].Text = Text500(samanta++);
        }
        s.Procent = 100.0f * static_cast<float>(j) / 7.0f;
    }
    fisa.NrSectiuni = NrMaximSectiuniFolosite;
    fisa.DatePersoana = {Text500(1), Text500(2), "45", Text500(3), Text500(4), "01.02.2024", Text500(5), Text500(6)};
    return fisa;
}

void ConstruiesteFisaMaxima(benchmark::State& state) {
    const Fisa fisa = FisaMaxima();
    std::string document;  // one buffer for every pass, as a caller that keeps it would
    for (auto _ : state) {
        SalvareFisaRTF::ConstruiesteFisa(fisa, ",", document);
        benchmark::DoNotOptimize(document.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(ConstruiesteFisaMaxima)->Unit(benchmark::kMillisecond);

// The whole call as the save dialog makes it: build, convert, write, flush, rename.
void GenereazaFisaMaxima(benchmark::State& state) {
    const Fisa fisa = FisaMaxima();
    std::string folder = (std::filesystem::temp_directory_path() / "bench-fisa-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp");
        return;
    }
    std::string cale = folder + "/fisa.rtf";
    for (auto _ : state) SalvareFisaRTF::GenereazaFisa(fisa, cale, ",");
    std::filesystem::remove_all(folder);
}
BENCHMARK(GenereazaFisaMaxima)->Unit(benchmark::kMillisecond);

void ConversieWindows1252(benchmark::State& state) {
    const std::string document = SalvareFisaRTF::ConstruiesteFisa(FisaMaxima(), ",");
    for (auto _ : state) benchmark::DoNotOptimize(SalvareFisaRTF::InOcteti1252(document));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document.size()));
}
BENCHMARK(ConversieWindows1252)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
