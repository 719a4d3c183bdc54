// The largest sheet (8 sections x 21 questions x 8 variants, 500-character texts) through
// the print path: read the RTF, build the document, lay it out and print every page into a
// PDF file. Goal: the whole path under 1 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "FiseDeProba.h"
#include "print/CititorRTF.h"
#include "print/ControlRTF.h"
#include "print/ImprimantaQt.h"
#include "print/Imprimare.h"

namespace {

const std::string& FisaMaxima() {
    static const std::string rtf = FiseDeProba::FisaMaxima(500);
    return rtf;
}

void TiparestePdf(ControlRTF& rtf, const QString& cale) {
    const auto pdf = ImprimantaQt::FisierPdf(cale);
    Imprimare::TiparesteRTF(*pdf, rtf, Imprimare::MargineStanga, Imprimare::MargineSus, Imprimare::MargineDreapta,
                            Imprimare::MargineJos);
}

// The RTF reader alone.
void BM_CitesteRTF(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(CititorRTF::Citeste(FisaMaxima()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * FisaMaxima().size()));
}
BENCHMARK(BM_CitesteRTF)->Unit(benchmark::kMillisecond);

// Reading and building the text document.
void BM_IncarcaControl(benchmark::State& state) {
    for (auto _ : state) {
        ControlRTF rtf;
        benchmark::DoNotOptimize(rtf.IncarcaRTF(FisaMaxima()));
    }
}
BENCHMARK(BM_IncarcaControl)->Unit(benchmark::kMillisecond);

// The whole path, from the file's bytes to the finished PDF.
void BM_FisaMaximaInPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString cale = dir.filePath(QStringLiteral("fisa.pdf"));
    int pagini = 0;
    for (auto _ : state) {
        ControlRTF rtf;
        rtf.IncarcaRTF(FisaMaxima());
        TiparestePdf(rtf, cale);
    }
    {
        // Count the pages once, outside the timing.
        struct Numarat : ControlRTF {
            int pagini = 0;
            std::int32_t FormateazaInterval(bool r, const FormatareInterval* fr) override {
                if (r && fr) ++pagini;
                return ControlRTF::FormateazaInterval(r, fr);
            }
        } rtf;
        rtf.IncarcaRTF(FisaMaxima());
        TiparestePdf(rtf, cale);
        pagini = rtf.pagini;
    }
    state.counters["pagini"] = pagini;
    state.counters["octeti_rtf"] = static_cast<double>(FisaMaxima().size());
    state.counters["octeti_pdf"] = static_cast<double>(QFile(cale).size());
}
BENCHMARK(BM_FisaMaximaInPdf)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
