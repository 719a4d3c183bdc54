// The team register's costs: a thousand assessments sent from a computer to a server on the
// same machine (each in its own durable transaction there), and the first page, the count and
// a name's page of a team register of 100,000 assessments.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "EchipaMare.h"
#include "RegistruMare.h"
#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/TrimitereEchipa.h"

namespace fs = std::filesystem;

namespace {

constexpr int NrDeTrimis = 1000;

// A computer's register holding a thousand complete assessments not sent yet, made once.
const fs::path& RegistruDeTrimis() {
    static const fs::path cale = [] {
        const fs::path fisier = RegistruMare::FolderLucru() / "de-trimis.sqlite";
        auto d = Registru::Deschide(fisier.string());
        if (!d.Registrul) std::abort();
        for (int n = 0; n < NrDeTrimis; ++n)
            if (!d.Registrul->InregistreazaFisaCompleta(RegistruMare::FisaCompleta(n), "grila")) std::abort();
        return fisier;
    }();
    return cale;
}

void BM_Trimite1000(benchmark::State& state) {
    const fs::path copie = RegistruMare::FolderLucru() / "trimite.sqlite";
    for (auto _ : state) {
        state.PauseTiming();
        fs::copy_file(RegistruDeTrimis(), copie, fs::copy_options::overwrite_existing);
        const std::string conexiune = EchipaMare::RegistruNou();
        state.ResumeTiming();
        const TrimitereEchipa::Rezultat r = TrimitereEchipa::Trimite(copie.string(), conexiune);
        if (r.Trimise != NrDeTrimis) state.SkipWithError(r.Mesaj.c_str());
    }
    state.counters["evaluari_pe_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * NrDeTrimis), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Trimite1000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The team view's first rows: the register opened, counted and its first page read.
void BM_EchipaPrimaPagina(benchmark::State& state, const char* filtru) {
    const std::string& conexiune = EchipaMare::Conexiune();
    for (auto _ : state) {
        auto d = RegistruEchipa::Deschide(conexiune, RegistruEchipa::Scop::Citire);
        if (!d.Registrul) state.SkipWithError(d.Mesaj.c_str());
        benchmark::DoNotOptimize(d.Registrul->Numara(filtru));
        auto pagina = d.Registrul->Cauta(filtru, 50, 0);
        if (!pagina || pagina->empty()) state.SkipWithError("no rows");
    }
}
BENCHMARK_CAPTURE(BM_EchipaPrimaPagina, toate, "")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EchipaPrimaPagina, filtru_frecvent, "ion")->Unit(benchmark::kMillisecond)->UseRealTime();

// The parts of it: the count, and the first page alone, on a connection kept open.
void BM_EchipaParte(benchmark::State& state, bool numara) {
    auto d = RegistruEchipa::Deschide(EchipaMare::Conexiune(), RegistruEchipa::Scop::Init);
    for (auto _ : state) {
        if (numara)
            benchmark::DoNotOptimize(d.Registrul->Numara(""));
        else
            benchmark::DoNotOptimize(d.Registrul->Cauta("", 50, 0));
    }
}
BENCHMARK_CAPTURE(BM_EchipaParte, numara, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_EchipaParte, prima_pagina, false)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
