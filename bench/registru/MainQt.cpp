// The main of the register's benchmarks that read through Qt SQL: a core application first,
// which Qt's drivers need, then Google Benchmark's own steps.
#include <benchmark/benchmark.h>

#include <QCoreApplication>

int main(int argc, char** argv) {
    QCoreApplication aplicatie(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
