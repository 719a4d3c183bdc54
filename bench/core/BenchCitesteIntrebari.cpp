// Load speed of the data file reader on a maximal file (11 x 21 x 8 slots, every text 500
// characters, about 1 MB), and what the load allocates: the texts and nothing else.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "core/FisierDate.h"
#include "core/Model.h"

// Every allocation through operator new is counted. (GCC cannot see that the replaced
// operator new below allocates with malloc.)
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
namespace {
std::atomic<long long> Alocari{0};
}

void* operator new(std::size_t marime) {
    Alocari.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(marime ? marime : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr long long kTexte = NrMaximSectiuni * (1 + NrMaximIntrebari * (1 + NrMaximVariante));

std::string Text(int n, std::int16_t shift) {
    std::string text(FisierDate::LungimeMaximaText, ' ');
    for (int i = 0; i < FisierDate::LungimeMaximaText; ++i) text[i] = static_cast<char>(33 + (n * 7 + i * 13) % 94);
    return "\"" + *FisierDate::CodificaText(text, shift) + "\"";
}

// The maximal file, written once.
const std::string& FisierMaximal(std::uintmax_t& marime) {
    static const std::string cale = [] {
        const auto p = std::filesystem::temp_directory_path() / ("bench_resa_" + std::to_string(getpid()) + ".dat");
        std::ofstream out(p, std::ios::binary);
        int n = 0;
        for (int s = 0; s < NrMaximSectiuni; ++s) {
            out << Text(n++, FisierDate::DeplasareTitlu) << "," << NrMaximIntrebari << "\r\n";
            for (int q = 0; q < NrMaximIntrebari; ++q) {
                out << Text(n++, FisierDate::DeplasareIntrebare) << "," << NrMaximVariante << "\r\n";
                for (int v = 0; v < NrMaximVariante; ++v) {
                    out << Text(n++, FisierDate::DeplasareVarianta) << "," << (s * 100 + q * 10 + v - 300) << "\r\n";
                }
            }
        }
        return p.string();
    }();
    marime = std::filesystem::file_size(cale);
    return cale;
}

// Steady state: the program loads once, so the first load is reported as a counter too.
void BM_CitesteIntrebari(benchmark::State& state) {
    std::uintmax_t marime = 0;
    const std::string& cale = FisierMaximal(marime);

    auto grila = std::make_unique<TipulGrila>();
    const long long inainte = Alocari.load();
    FisierDate::CitesteIntrebari(cale, *grila);
    const long long primaIncarcare = Alocari.load() - inainte;
    if (grila->NrSectiuni != NrMaximSectiuni) state.SkipWithError("the maximal file did not load whole");
    if (primaIncarcare > kTexte) state.SkipWithError("the load allocates more than its texts");

    const long long start = Alocari.load();
    for (auto _ : state) {
        FisierDate::CitesteIntrebari(cale, *grila);
        benchmark::DoNotOptimize(grila->Sectiuni);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(marime));
    state.counters["octeti_fisier"] = static_cast<double>(marime);
    state.counters["texte"] = static_cast<double>(kTexte);
    state.counters["alocari_prima_incarcare"] = static_cast<double>(primaIncarcare);
    state.counters["alocari_per_incarcare"] =
        benchmark::Counter(static_cast<double>(Alocari.load() - start), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CitesteIntrebari)->Unit(benchmark::kMicrosecond);

// Every load into a model fresh from program start (texts allocated anew each time).
void BM_CitesteIntrebariModelNou(benchmark::State& state) {
    std::uintmax_t marime = 0;
    const std::string& cale = FisierMaximal(marime);
    long long alocari = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto grila = std::make_unique<TipulGrila>();
        const long long inainte = Alocari.load();
        state.ResumeTiming();
        FisierDate::CitesteIntrebari(cale, *grila);
        alocari += Alocari.load() - inainte;
        state.PauseTiming();
        grila.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(marime));
    state.counters["alocari_per_incarcare"] =
        benchmark::Counter(static_cast<double>(alocari), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CitesteIntrebariModelNou)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
