// The register's costs that a user feels: one answer recorded durably (the click that
// must not wait), and, on a register of 100,000 assessments, the CSV export, the first page
// of the register window and a page of a name filter; each that a sealed register changes
// also on the same register sealed with a keyring's raw key ("sigilat" beside "simplu"),
// and the opening of the register at start-up, in the clear, sealed with a key, and sealed
// with a password (whose key SQLCipher derives at each opening).
//
// The registers live in the system's temporary folder, so the fsync of each commit is that
// disk's.
#include <benchmark/benchmark.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "registru/birou/ExportCsv.h"
#include "registru/PliereText.h"
#include "RegistruMare.h"
#include "registru/local/Registru.h"
#include "registru/local/SecretRegistru.h"

using namespace RegistruMare;

namespace {

Registru::Optiuni OptiuniParola() {
    Registru::Optiuni optiuni;
    optiuni.Secret = std::make_shared<const SecretRegistru>(SecretRegistru::Parola(QStringLiteral("parola de banc")));
    return optiuni;
}

// One answer, one durable transaction; the variant alternates so that each one writes.
void BM_InregistreazaRaspuns(benchmark::State& state, bool sigilat) {
    auto d = sigilat ? Registru::Deschide((FolderLucru() / "raspunsuri-sigilat.sqlite").string(), OptiuniSigilate())
                     : Registru::Deschide((FolderLucru() / "raspunsuri.sqlite").string());
    Registru& registru = *d.Registrul;
    const std::string id = *registru.IncepeEvaluare(Fisa(Grila()), "grila");
    std::vector<double> ms;
    int n = 0;
    for (auto _ : state) {
        const auto inceput = std::chrono::steady_clock::now();
        const bool scris = registru.InregistreazaRaspuns(id, static_cast<std::int16_t>(n % NrSectiuniGrila),
                                                         static_cast<std::int16_t>(n % 5),
                                                         static_cast<std::int16_t>(1 + (n / 40) % 3));
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - inceput).count());
        if (!scris) state.SkipWithError(registru.UltimaEroare().c_str());
        ++n;
    }
    std::sort(ms.begin(), ms.end());
    state.counters["mediana_ms"] = ms[ms.size() / 2];
    state.counters["p95_ms"] = ms[ms.size() * 95 / 100];
}
BENCHMARK_CAPTURE(BM_InregistreazaRaspuns, simplu, false)->Iterations(3000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_InregistreazaRaspuns, sigilat, true)->Iterations(3000)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state, bool sigilat) {
    auto registru = RegistruMare::Deschide(sigilat);
    const std::string fisier = (FolderLucru() / "export.csv").string();
    for (auto _ : state) {
        const Rezultat<void> scris = ExportCsv::Exporta(*registru, fisier, ",");
        if (!scris) state.SkipWithError(scris.Mesaj().c_str());
    }
    state.SetItemsProcessed(state.iterations() * NrEvaluari);
    state.counters["randuri_pe_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * NrEvaluari), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_ExportCsv, simplu, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ExportCsv, sigilat, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same text built in memory only: the export without its write to disk.
void BM_ExportCsvInMemorie(benchmark::State& state) {
    auto registru = RegistruMare::Deschide();
    for (auto _ : state) {
        std::string csv;
        if (!ExportCsv::Construieste(*registru, ",", csv)) state.SkipWithError(registru->UltimaEroare().c_str());
        benchmark::DoNotOptimize(csv);
    }
    state.counters["randuri_pe_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * NrEvaluari), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportCsvInMemorie)->Unit(benchmark::kMillisecond)->UseRealTime();

// The register window's first rows, unfiltered and for a name typed in the search box.
void BM_PrimaPagina(benchmark::State& state, const char* filtru, bool sigilat) {
    auto registru = RegistruMare::Deschide(sigilat);
    for (auto _ : state) {
        auto pagina = registru->Cauta(filtru, 50, 0);
        if (!pagina || pagina->empty()) state.SkipWithError("no rows");
        benchmark::DoNotOptimize(pagina);
    }
}
BENCHMARK_CAPTURE(BM_PrimaPagina, toate, "", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimaPagina, toate_sigilat, "", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimaPagina, filtru_frecvent, "ion", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimaPagina, filtru_frecvent_sigilat, "ion", true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimaPagina, filtru_rar, "stefanescu alexandra", false)->Unit(benchmark::kMillisecond);

// What the register adds to the program's start-up: opening the register of 100,000 (its
// schema checked), in the clear and sealed with a raw key; and a register sealed with a
// password, whose key is derived anew at each opening whatever the register's size.
enum class Sigiliu { Niciunul, Cheie, Parola };

std::string CaleDeschidere(Sigiliu sigiliu) {
    if (sigiliu == Sigiliu::Niciunul) return Cale();
    if (sigiliu == Sigiliu::Cheie) return CaleSigilata();
    static const std::string cale = [] {
        const std::string fisier = (FolderLucru() / "parola.sqlite").string();
        auto d = Registru::Deschide(fisier, OptiuniParola());
        if (!d.Registrul || !d.Registrul->IncepeEvaluare(FisaCompleta(1), "grila")) std::abort();
        return fisier;
    }();
    return cale;
}

void BM_DeschideRegistrul(benchmark::State& state, Sigiliu sigiliu) {
    const std::string cale = CaleDeschidere(sigiliu);
    for (auto _ : state) {
        Registru::Optiuni optiuni = sigiliu == Sigiliu::Cheie    ? OptiuniSigilate()
                                    : sigiliu == Sigiliu::Parola ? OptiuniParola()
                                                                 : Registru::Optiuni{};
        auto d = Registru::Deschide(cale, std::move(optiuni));
        if (!d.Registrul) {
            state.SkipWithError(d.Mesaj.c_str());
            break;
        }
        benchmark::DoNotOptimize(d.Registrul.get());
    }
}
BENCHMARK_CAPTURE(BM_DeschideRegistrul, simplu, Sigiliu::Niciunul)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeschideRegistrul, sigilat, Sigiliu::Cheie)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeschideRegistrul, parola, Sigiliu::Parola)->Unit(benchmark::kMillisecond);

// The register window's total under its table (assessments and persons the filter finds),
// which it reads with its first page.
void BM_Numara(benchmark::State& state, const char* filtru, bool sigilat) {
    auto registru = RegistruMare::Deschide(sigilat);
    for (auto _ : state) {
        benchmark::DoNotOptimize(registru->Numara(filtru));
        benchmark::DoNotOptimize(registru->NumaraPersoane(filtru));
    }
}
BENCHMARK_CAPTURE(BM_Numara, stefan, "stefan", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Numara, toate, "", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Numara, toate_sigilat, "", true)->Unit(benchmark::kMillisecond);

// What the register window says is not yet sent to the team register, and the list a send
// starts from, when none of the 100,000 was sent.
void BM_Netrimise(benchmark::State& state, bool lista) {
    auto registru = RegistruMare::Deschide();
    for (auto _ : state) {
        if (lista)
            benchmark::DoNotOptimize(registru->Iesire().DeTrimis());
        else
            benchmark::DoNotOptimize(registru->Iesire().NumaraNetrimise());
    }
}
BENCHMARK_CAPTURE(BM_Netrimise, numara, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Netrimise, de_trimis, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
