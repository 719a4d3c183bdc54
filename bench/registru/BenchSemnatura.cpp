// Signing at scale: the evaluator's key unlocked with the limits a real key has (once per
// session of work), one assessment finalised with it (the signature and its journal row, one
// durable transaction), and the journal checked over 10,000 finalised assessments: a computer's
// register through Registru::VerificaJurnalul, and the team's rows of several registers fed
// straight to VerificareJurnal (no server: only the checking is measured).
#include <benchmark/benchmark.h>

#include <sodium.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "RegistruMare.h"
#include "registru/RandJurnal.h"
#include "registru/VerificareJurnal.h"
#include "registru/local/CheieEvaluator.h"
#include "registru/local/Registru.h"

namespace fs = std::filesystem;

namespace {

constexpr int NrSemnate = 10000;
constexpr int NrRegistreEchipa = 5;
const char ParolaCheii[] = "parola evaluatorului";

CheieEvaluator::Limite LimiteMinime() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

// The register at cale (sealed, as the program keeps it) with its evaluator's key beside it.
std::unique_ptr<Registru> RegistruCuCheie(const std::string& cale, CheieEvaluator::Limite limite) {
    auto d = Registru::Deschide(cale, RegistruMare::OptiuniSigilate());
    if (!d.Registrul) std::abort();
    const std::string cheie = CheieEvaluator::Cale(cale);
    if (!CheieEvaluator::Exista(cheie) && !CheieEvaluator::Creeaza(cheie, ParolaCheii, limite)) std::abort();
    return std::move(d.Registrul);
}

std::shared_ptr<const CheieDeblocata> Deblocheaza(const std::string& caleRegistru) {
    auto cheie = CheieEvaluator::Deblocheaza(CheieEvaluator::Cale(caleRegistru), ParolaCheii);
    if (!cheie) std::abort();
    return *cheie;
}

// The key of a real evaluator: made with Argon2id's MODERATE limits, unlocked at each iteration.
void BM_DeblocheazaCheiaModerata(benchmark::State& state) {
    const std::string cale = (RegistruMare::FolderLucru() / "moderata.sqlite").string();
    RegistruCuCheie(cale, CheieEvaluator::Moderate());
    for (auto _ : state) benchmark::DoNotOptimize(Deblocheaza(cale));
}
BENCHMARK(BM_DeblocheazaCheiaModerata)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// One complete assessment finalised with the key unlocked once before: what the user waits for
// after the key's window, on the register's own disk.
void BM_FinalizeazaOEvaluare(benchmark::State& state) {
    const std::string cale = (RegistruMare::FolderLucru() / "moderata.sqlite").string();
    auto registru = RegistruCuCheie(cale, CheieEvaluator::Moderate());
    const auto cheie = Deblocheaza(cale);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto id = registru->InregistreazaFisaCompleta(RegistruMare::FisaCompleta(n++), "grila");
        if (!id) std::abort();
        state.ResumeTiming();
        if (!registru->Finalizeaza(*id, *cheie)) state.SkipWithError(registru->UltimaEroare().c_str());
    }
}
BENCHMARK(BM_FinalizeazaOEvaluare)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(200);

// A sealed register of 10,000 finalised assessments, built once per run in memory-backed storage
// when the system has it (only its reading is measured), with the cheapest key: unlocking it is
// measured above.
const std::string& RegistruSemnat() {
    static const std::string cale = [] {
        fs::path folder = RegistruMare::FolderLucru();
        if (fs::is_directory("/dev/shm")) {
            folder = fs::path("/dev/shm") / RegistruMare::FolderLucru().filename();
            fs::create_directories(folder);
            std::atexit([] { fs::remove_all(fs::path("/dev/shm") / RegistruMare::FolderLucru().filename()); });
        }
        const std::string fisier = (folder / "semnat.sqlite").string();
        auto registru = RegistruCuCheie(fisier, LimiteMinime());
        const auto cheie = Deblocheaza(fisier);
        for (int n = 0; n < NrSemnate; ++n) {
            const auto id = registru->InregistreazaFisaCompleta(RegistruMare::FisaCompleta(n), "grila");
            if (!id || !registru->Finalizeaza(*id, *cheie)) std::abort();
        }
        return fisier;
    }();
    return cale;
}

void BM_VerificaJurnalulLocal10000(benchmark::State& state) {
    auto d = Registru::Deschide(RegistruSemnat(), RegistruMare::OptiuniSigilate());
    if (!d.Registrul) std::abort();
    for (auto _ : state) {
        const auto raport = d.Registrul->VerificaJurnalul();
        if (!raport || !raport->Intact()) state.SkipWithError("the journal does not check");
        state.counters["randuri"] = raport ? static_cast<double>(raport->Randuri) : 0.0;
    }
}
BENCHMARK(BM_VerificaJurnalulLocal10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The team's rows: NrRegistreEchipa computers' journals of 10,000 rows in all, each assessment
// completed then finalised (every other row signed), chained and signed as a computer writes
// them, with one evaluator's key per computer.
struct RanduriEchipa {
    std::vector<RandJurnal> Randuri;
    std::map<std::string, std::string> Chei;       // public key by fingerprint
    std::map<std::string, std::string> Amprente;   // content fingerprint by assessment
};

RandJurnal RandNou(const std::string& registru, long long nr, const std::string& evaluare, const char* actiune,
                   const std::string& anterior) {
    RandJurnal r;
    r.Registru = registru;
    r.Nr = nr;
    r.Evaluare = evaluare;
    r.Versiune = 1;
    r.Actiune = actiune;
    r.Cine = "evaluator";
    r.Momentul = "2026-12-14T20:05:00.000Z";
    r.Amprenta = std::string(64, 'c');
    r.Anterior = anterior;
    return r;
}

void AdaugaRegistrul(RanduriEchipa& echipa, int k, const CheieDeblocata& cheie) {
    const std::string registru = "registrul-" + std::to_string(k);
    const std::string amprentaCheii = SemnaturaJurnal::AmprentaCheii(cheie.Publica());
    echipa.Chei[amprentaCheii] = cheie.Publica();
    std::string anterior = SemnaturaJurnal::Inceput();
    for (long long nr = 1; nr <= NrSemnate / NrRegistreEchipa; ++nr) {
        const std::string evaluare = registru + "-" + std::to_string((nr + 1) / 2);
        RandJurnal r = RandNou(registru, nr, evaluare, nr % 2 ? RandJurnal::Completeaza : RandJurnal::Finalizeaza,
                               anterior);
        if (r.Semnat()) {
            r.Semnificatie = RandJurnal::SemnificatieSemnatura;
            r.Cheie = amprentaCheii;
        }
        r.Hash = r.HashCalculat();
        if (r.Semnat()) r.Semnatura = cheie.Semneaza(r.Hash);
        echipa.Amprente[evaluare] = r.Amprenta;
        anterior = r.Hash;
        echipa.Randuri.push_back(std::move(r));
    }
}

const RanduriEchipa& Echipa() {
    static const RanduriEchipa echipa = [] {
        RanduriEchipa e;
        for (int k = 0; k < NrRegistreEchipa; ++k) {
            const std::string cale = (RegistruMare::FolderLucru() / ("echipa-" + std::to_string(k) + ".sqlite")).string();
            RegistruCuCheie(cale, LimiteMinime());
            AdaugaRegistrul(e, k, *Deblocheaza(cale));
        }
        return e;
    }();
    return echipa;
}

void BM_VerificaJurnalulEchipei10000(benchmark::State& state) {
    const RanduriEchipa& e = Echipa();
    const VerificareJurnal::CautaCheie cheie = [&e](const RandJurnal& r) {
        VerificareJurnal::CheieGasita g;
        const auto gasita = e.Chei.find(r.Cheie);
        if (gasita == e.Chei.end()) return g;
        g.Stare = VerificareJurnal::CheieGasita::Stare::Valabila;
        g.Publica = gasita->second;
        return g;
    };
    const VerificareJurnal::AmprentaActuala amprenta = [&e](const std::string& evaluare,
                                                             int) -> std::optional<std::string> {
        const auto gasita = e.Amprente.find(evaluare);
        if (gasita == e.Amprente.end()) return std::nullopt;
        return gasita->second;
    };
    for (auto _ : state) {
        const auto raport = VerificareJurnal::Verifica(e.Randuri, cheie, amprenta, {});
        if (!raport.Intact() || raport.Registre != NrRegistreEchipa) state.SkipWithError("the rows do not check");
        state.counters["randuri"] = static_cast<double>(raport.Randuri);
    }
}
BENCHMARK(BM_VerificaJurnalulEchipei10000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
