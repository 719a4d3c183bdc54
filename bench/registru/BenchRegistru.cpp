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

#include "registru/ExportCsv.h"
#include "registru/PliereText.h"
#include "registru/Registru.h"

namespace fs = std::filesystem;

namespace {

constexpr int NrEvaluari = 100000;
constexpr int NrSectiuniGrila = 8;

// A scratch folder, removed at exit.
const fs::path& FolderLucru() {
    static const fs::path* folder = [] {
        std::string model = (fs::temp_directory_path() / "bench-registru-XXXXXX").string();
        if (::mkdtemp(model.data()) == nullptr) std::abort();
        std::atexit([] { fs::remove_all(FolderLucru()); });
        return new fs::path(model);  // kept until after the exit handler
    }();
    return *folder;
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

// A sheet on Grila() with answers that vary with n, every section scored and completed.
Fisa FisaCompleta(int n) {
    Fisa fisa(Grila());
    fisa.DatePersoana = {"Model",     std::to_string(n), "47",      "Str. Lunga 3",
                         "locomotor", "12.03.2026",      "Ana Pop", "asistent social"};
    for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j) {
        for (std::int16_t i = 0; i < fisa.Sectiuni[j].NrIntrebari; ++i)
            fisa.Sectiuni[j].Intrebari[i].VariantaAleasa = static_cast<std::int16_t>((n + i * j) % 4);
        fisa.CalculeazaRezultate(j);
        fisa.MarcheazaCompletata(j, true);
    }
    return fisa;
}

// A register of NrEvaluari complete assessments, filled once per run: sixteen sheets
// recorded through the register, then copied under other names by a connection of the
// benchmark's own, in one transaction (a hundred thousand durable commits would take
// minutes and measure nothing the user waits for).
const std::string& RegistruMare() {
    static const std::string cale = [] {
        const std::string fisier = (FolderLucru() / "mare.sqlite").string();
        std::vector<QString> modele;
        {
            auto d = Registru::Deschide(fisier);
            if (!d.Registrul) std::abort();
            for (int n = 0; n < 16; ++n)
                modele.push_back(
                    QString::fromStdString(*d.Registrul->InregistreazaFisaCompleta(FisaCompleta(n), "grila")));
        }
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("umplere"));
            db.setDatabaseName(QString::fromStdString(fisier));
            db.open();
            QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = OFF"));
            db.transaction();
            QSqlQuery e(db), v(db);
            e.prepare(QStringLiteral("INSERT INTO evaluari VALUES (?, 'grila', 1, ?)"));
            v.prepare(QStringLiteral(
                "INSERT INTO versiuni SELECT ?, 1, 1, 1, ?, ?, ?, ?, varsta, adresa, tip_handicap, data_evaluarii,"
                " evaluator, functie_evaluator, ?, ?, ?, raspunsuri, rezultate FROM versiuni WHERE evaluare = ?"));
            for (int n = 0; n < NrEvaluari; ++n) {
                const QString id = QStringLiteral("00000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'));
                const QString moment = QString::fromStdString(PliereText::MomentUtc(1700000000000LL + 60000LL * n));
                const std::string nume = Nume[n % 16], prenume = Prenume[(n / 16) % 16];
                e.addBindValue(id);
                e.addBindValue(moment);
                if (!e.exec()) std::abort();
                v.addBindValue(id);
                v.addBindValue(moment);
                v.addBindValue(moment);
                v.addBindValue(QString::fromStdString(nume));
                v.addBindValue(QString::fromStdString(prenume));
                v.addBindValue(QString::fromStdString(PliereText::Pliaza(nume)));
                v.addBindValue(QString::fromStdString(PliereText::Pliaza(prenume)));
                v.addBindValue(QString::fromStdString(PliereText::Pliaza(nume + " " + prenume)));
                v.addBindValue(modele[n % 16]);
                if (!v.exec()) std::abort();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("umplere"));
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
BENCHMARK(BM_InregistreazaRaspuns)->Iterations(3000)->Unit(benchmark::kMillisecond);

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

// The same text built in memory only: the export without its write to disk.
void BM_ExportCsvInMemorie(benchmark::State& state) {
    auto registru = DeschideMare();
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
