// The register's costs that a user feels: one answer recorded durably (the click that
// must not wait), and, on a register of 100,000 assessments, the CSV export, the first page
// of the register window and a page of a name filter.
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

#include "core/FunctiiGenerale.h"
#include "registru/ExportCsv.h"
#include "registru/PliereText.h"
#include "registru/Registru.h"

namespace fs = std::filesystem;

namespace {

constexpr int NrEvaluari = 100000;
constexpr int NrSectiuniGrila = 8;

fs::path FolderLucru() {
    static const fs::path folder = [] {
        std::string model = (fs::temp_directory_path() / "bench-registru-XXXXXX").string();
        if (::mkdtemp(model.data()) == nullptr) std::abort();
        std::atexit([] { fs::remove_all(FolderLucru()); });
        return fs::path(model);
    }();
    return folder;
}

// Eight sections of five questions with four variants each, as large as the shipped grid.
TipulGrila Grila() {
    TipulGrila g;
    g.NrSectiuni = NrSectiuniGrila;
    for (std::int16_t j = 0; j < g.NrSectiuni; ++j) {
        TipulSectiune& s = g.Sectiuni[j];
        s.Titlu = std::string(1, static_cast<char>('A' + j)) + ". Sectiunea " + std::to_string(j + 1);
        s.NrIntrebari = 5;
        for (std::int16_t i = 0; i < s.NrIntrebari; ++i) {
            TipulIntrebare& q = s.Intrebari[i];
            q.Text = "Intrebarea " + std::to_string(i + 1) + " a sectiunii";
            q.NrVariante = 4;
            for (std::int16_t k = 0; k < q.NrVariante; ++k) {
                q.Variante[k].Text = "Varianta " + std::to_string(k);
                q.Variante[k].Punctaj = k;
            }
        }
    }
    return g;
}

const char* const Nume[] = {"Popescu",  "Ionescu", "Ștefănescu", "Țăranu", "Dumitru", "Stan",    "Gheorghe", "Rusu",
                            "Munteanu", "Matei",   "Constantin", "Marin",  "Lungu",   "Diaconu", "Nistor",   "Barbu"};
const char* const Prenume[] = {"Ion",    "Maria",    "Elena",   "Gheorghe", "Vasile",  "Ana", "Ioana",  "Mihai",
                               "Andrei", "Cristina", "Nicolae", "Florin",   "Adriana", "Dan", "Ștefan", "Alexandra"};

// A register of NrEvaluari complete assessments, filled once per run. The rows go in
// through a connection of the benchmark's own, in one transaction: a hundred thousand
// durable commits would take minutes and measure nothing the user waits for.
const std::string& RegistruMare() {
    static const std::string cale = [] {
        const std::string fisier = (FolderLucru() / "mare.sqlite").string();
        auto d = Registru::Deschide(fisier);
        if (!d.Registrul) std::abort();
        Fisa fisa(Grila());
        const std::string id = *d.Registrul->InregistreazaFisaCompleta(fisa, "grila");
        d.Registrul.reset();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("umplere"));
            db.setDatabaseName(QString::fromStdString(fisier));
            db.open();
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            db.transaction();
            QSqlQuery e(db), v(db), r(db);
            e.prepare(QStringLiteral("INSERT INTO evaluari VALUES (?, 'grila', 1, ?)"));
            v.prepare(
                QStringLiteral("INSERT INTO versiuni VALUES (?, 1, 1, 1, ?, ?, ?, ?, '47', 'Str. Lunga 3',"
                               " 'locomotor', '12.03.2026', 'Ana Pop', 'asistent social', ?, ?, ?)"));
            r.prepare(QStringLiteral("INSERT INTO rezultate VALUES (?, 1, ?, ?, ?, 15, ?, 1)"));
            for (int n = 0; n < NrEvaluari; ++n) {
                const QString idNou = QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
                const QString moment = QString::fromStdString(PliereText::MomentUtc(1700000000000LL + 60000LL * n));
                const std::string nume = Nume[n % 16], prenume = Prenume[(n / 16) % 16];
                e.addBindValue(idNou);
                e.addBindValue(moment);
                e.exec();
                for (const QVariant& x :
                     {QVariant(idNou), QVariant(moment), QVariant(moment), QVariant(QString::fromStdString(nume)),
                      QVariant(QString::fromStdString(prenume)),
                      QVariant(QString::fromStdString(PliereText::Pliaza(nume))),
                      QVariant(QString::fromStdString(PliereText::Pliaza(prenume))),
                      QVariant(QString::fromStdString(PliereText::Pliaza(nume + " " + prenume)))})
                    v.addBindValue(x);
                v.exec();
                for (int j = 0; j < NrSectiuniGrila; ++j) {
                    const int punctaj = (n + j) % 16;
                    r.addBindValue(idNou);
                    r.addBindValue(j);
                    r.addBindValue(QString(QLatin1Char(static_cast<char>('A' + j))));
                    r.addBindValue(punctaj);
                    r.addBindValue(static_cast<double>(FunctiiGenerale::ProcentSectiune(punctaj, 15)));
                    r.exec();
                }
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("umplere"));
        (void)id;
        return fisier;
    }();
    return cale;
}

std::unique_ptr<Registru> DeschideMare() {
    auto d = Registru::Deschide(RegistruMare());
    if (!d.Registrul) std::abort();
    return std::move(d.Registrul);
}

// One answer, one durable transaction; the variant alternates so that each one writes.
void BM_InregistreazaRaspuns(benchmark::State& state) {
    auto d = Registru::Deschide((FolderLucru() / "raspunsuri.sqlite").string());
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
BENCHMARK(BM_InregistreazaRaspuns)->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_ExportCsv(benchmark::State& state) {
    auto registru = DeschideMare();
    const std::string fisier = (FolderLucru() / "export.csv").string();
    for (auto _ : state) {
        std::string mesaj;
        if (!ExportCsv::Exporta(*registru, fisier, ",", mesaj)) state.SkipWithError(mesaj.c_str());
    }
    state.SetItemsProcessed(state.iterations() * NrEvaluari);
    state.counters["randuri_pe_s"] =
        benchmark::Counter(static_cast<double>(state.iterations() * NrEvaluari), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

// The register window's first rows, unfiltered and for a name typed in the search box.
void BM_PrimaPagina(benchmark::State& state, const char* filtru) {
    auto registru = DeschideMare();
    for (auto _ : state) {
        auto pagina = registru->Cauta(filtru, 50, 0);
        if (!pagina || pagina->empty()) state.SkipWithError("no rows");
        benchmark::DoNotOptimize(pagina);
    }
}
BENCHMARK_CAPTURE(BM_PrimaPagina, toate, "")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimaPagina, filtru_frecvent, "ion")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PrimaPagina, filtru_rar, "stefanescu alexandra")->Unit(benchmark::kMillisecond);

void BM_Numara(benchmark::State& state) {
    auto registru = DeschideMare();
    for (auto _ : state) benchmark::DoNotOptimize(registru->Numara("stefan"));
}
BENCHMARK(BM_Numara)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
