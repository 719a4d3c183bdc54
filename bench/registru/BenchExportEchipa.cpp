// The coordinator's exports of a team register of 100,000 assessments: the CSV file of the
// register (written as the command and the window write it) and the reading the statistics
// export starts with. Besides the time, each reports how much the process's peak resident
// memory grew (peak_rss_crestere_mb) and the peak itself (peak_rss_mb). The peak is a high-water
// mark of the whole process: run one benchmark a process (--benchmark_filter) for the growth to
// be that benchmark's alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <filesystem>

#include "EchipaMare.h"
#include "RegistruMare.h"
#include "registru/birou/ExportCsv.h"
#include "registru/birou/ExportStatistica.h"
#include "registru/echipa/RegistruEchipa.h"

namespace fs = std::filesystem;

namespace {

double PeakRssMb() {
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return static_cast<double>(r.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

std::unique_ptr<RegistruEchipa> Deschide(benchmark::State& state) {
    auto d = RegistruEchipa::Deschide(EchipaMare::Conexiune(), RegistruEchipa::Scop::Citire);
    if (!d.Registrul) state.SkipWithError(d.Mesaj.c_str());
    return std::move(d.Registrul);
}

void Memorie(benchmark::State& state, double inainte) {
    const double dupa = PeakRssMb();
    state.counters["peak_rss_mb"] = dupa;
    state.counters["peak_rss_crestere_mb"] = dupa - inainte;
}

void BM_ExportCsvEchipa100000(benchmark::State& state) {
    auto registru = Deschide(state);
    if (!registru) return;
    const fs::path fisier = RegistruMare::FolderLucru() / "export-echipa.csv";
    const double inainte = PeakRssMb();
    for (auto _ : state) {
        const Rezultat<void> scris = ExportCsv::Exporta(*registru, fisier.string(), ",");
        if (!scris) state.SkipWithError(scris.Mesaj().c_str());
    }
    Memorie(state, inainte);
    state.counters["fisier_mb"] = static_cast<double>(fs::file_size(fisier)) / (1024.0 * 1024.0);
}
BENCHMARK(BM_ExportCsvEchipa100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CitesteStatisticaEchipa100000(benchmark::State& state) {
    auto registru = Deschide(state);
    if (!registru) return;
    const double inainte = PeakRssMb();
    std::size_t evaluari = 0;
    for (auto _ : state) {
        ExportStatistica::Date date;
        if (!ExportStatistica::Citeste(*registru, date)) state.SkipWithError(registru->UltimaEroare().c_str());
        evaluari = date.Evaluari.size();
    }
    Memorie(state, inainte);
    state.counters["evaluari"] = static_cast<double>(evaluari);
}
BENCHMARK(BM_CitesteStatisticaEchipa100000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
