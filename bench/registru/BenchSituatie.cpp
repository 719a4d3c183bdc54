// The office's figures and the statistics export over 100,000 assessments: a year's figures
// as the window shows them after the click (the register read, then computed), on the
// computer's register (in the clear and sealed) and on the team's; the computing alone; each statistics CSV; the
// likely duplicates among 100,000 persons.
#include <benchmark/benchmark.h>

#include "EchipaMare.h"
#include "RegistruMare.h"
#include "registru/birou/ExportStatistica.h"
#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/birou/SituatieBirou.h"

namespace {

SituatieBirou::Parametri AnulCurent() {
    SituatieBirou::Parametri p;
    p.Intervalul = {20260101, 20261231};
    p.Azi = 20261214;
    return p;
}

void Figuri(benchmark::State& state, CititorRegistru& registru) {
    for (auto _ : state) {
        std::vector<RezumatEvaluare> evaluari;
        if (!SituatieBirou::Citeste(registru, evaluari)) state.SkipWithError(registru.UltimaEroare().c_str());
        SituatieBirou::Parametri p = AnulCurent();
        p.Titluri = SituatieBirou::Titluri(SituatieBirou::Grile(registru, evaluari));
        const SituatieBirou::Situatie s = SituatieBirou::Calculeaza(evaluari, p);
        state.counters["evaluari"] = static_cast<double>(s.Evaluari);
    }
}

void BM_FiguriAnLocal(benchmark::State& state, bool sigilat) { Figuri(state, *RegistruMare::Deschide(sigilat)); }
BENCHMARK_CAPTURE(BM_FiguriAnLocal, simplu, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_FiguriAnLocal, sigilat, true)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FiguriAnEchipa(benchmark::State& state) {
    auto d = RegistruEchipa::Deschide(EchipaMare::Conexiune(), RegistruEchipa::Scop::Citire);
    if (!d.Registrul) {
        state.SkipWithError(d.Mesaj.c_str());
        return;
    }
    Figuri(state, *d.Registrul);
}
BENCHMARK(BM_FiguriAnEchipa)->Unit(benchmark::kMillisecond)->UseRealTime();

const ExportStatistica::Date& DateMari() {
    static const ExportStatistica::Date date = [] {
        ExportStatistica::Date d;
        if (!ExportStatistica::Citeste(*RegistruMare::Deschide(), d)) std::abort();
        return d;
    }();
    return date;
}

void BM_DoarCalculul(benchmark::State& state) {
    const std::vector<RezumatEvaluare>& evaluari = DateMari().Evaluari;
    for (auto _ : state) benchmark::DoNotOptimize(SituatieBirou::Calculeaza(evaluari, AnulCurent()));
}
BENCHMARK(BM_DoarCalculul)->Unit(benchmark::kMillisecond)->UseRealTime();

void Csv(benchmark::State& state, std::string (*scrie)(const ExportStatistica::Date&, const ExportStatistica::Optiuni&),
         bool pseudonim) {
    const ExportStatistica::Date& d = DateMari();
    const ExportStatistica::Optiuni o{pseudonim, std::string(32, 'k')};
    for (auto _ : state) benchmark::DoNotOptimize(scrie(d, o));
    state.counters["evaluari_pe_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * static_cast<long long>(d.Evaluari.size())),
                           benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(Csv, lung, &ExportStatistica::CsvLung, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Csv, lat, &ExportStatistica::CsvLat, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Csv, lung_pseudonim, &ExportStatistica::CsvLung, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Csv, lat_pseudonim, &ExportStatistica::CsvLat, true)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100,000 persons, each with its own name (two generated words), age and address; one in fifty
// typed again the other way round.
std::vector<RezumatEvaluare> Persoane() {
    const char* const silabe[] = {"ma", "ri", "po", "pes", "cu", "io", "nes", "stan", "lu", "ra",
                                  "du", "vi", "ol", "ta",  "ne", "se", "mi",  "ha",   "il", "do"};
    const auto cuvant = [&](int n) {
        std::string c;
        for (int i = 0; i < 4; ++i, n /= 20) c += silabe[n % 20];
        c[0] = static_cast<char>(c[0] - 'a' + 'A');
        return c;
    };
    std::vector<RezumatEvaluare> lista;
    for (int n = 0; n < 100000; ++n) {
        RezumatEvaluare r;
        r.Id = std::to_string(n);
        r.Persoana = {cuvant(n),
                      cuvant(n * 7 + 3),
                      std::to_string(20 + n % 60),
                      "Str. " + cuvant(n * 3) + " " + std::to_string(n % 97),
                      "",
                      "10.03.2025",
                      "Ana Pop",
                      ""};
        lista.push_back(r);
        if (n % 50 == 0) std::swap(r.Persoana.Nume, r.Persoana.Prenume), lista.push_back(r);
    }
    return lista;
}

void BM_Duplicate100000(benchmark::State& state) {
    const std::vector<RezumatEvaluare> persoane = Persoane();
    std::size_t perechi = 0;
    for (auto _ : state) perechi = SituatieBirou::Duplicate(persoane).size();
    state.counters["perechi"] = static_cast<double>(perechi);
}
BENCHMARK(BM_Duplicate100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
