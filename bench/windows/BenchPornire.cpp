// Start-up cost of the program: the time from process start to the splash on screen,
// and the resident memory once the main window is shown.
//
// Every iteration starts this executable again as a child that does what the program
// does (its application object and Main) and reports back through a pipe, so the
// measure includes loading the program and the Qt libraries. The child uses the
// resa.dat beside the executable and the current Qt platform (offscreen when no display).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

#include <benchmark/benchmark.h>

#include "windows/Aplicatie.h"
#include "windows/Sesiune.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmDate.h"
#include "windows/frmMain.h"
#include "windows/frmSplash.h"

extern char** environ;

namespace {

constexpr const char* ModSplash = "--copil-splash";
constexpr const char* ModMemorie = "--copil-memorie";

std::string Executabil;

// Reports once, at the first paint of a window: it is on screen then.
class LaPrimaPictare : public QObject {
public:
    LaPrimaPictare(QWidget* w, std::function<void()> actiune) : actiune_(std::move(actiune)) {
        w->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint && actiune_) {
            auto actiune = std::move(actiune_);
            actiune_ = nullptr;
            QTimer::singleShot(0, actiune);
        }
        return false;
    }

private:
    std::function<void()> actiune_;
};

long RezidentKb() {
    QFile stare(QStringLiteral("/proc/self/status"));
    if (!stare.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& rand : stare.readAll().split('\n'))
        if (rand.startsWith("VmRSS:")) return rand.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void Raspunde(const std::string& text) {
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    std::_Exit(0);
}

// A child that never gets its window on screen gives up instead of hanging the benchmark.
void LimitaDeTimp() {
    QTimer::singleShot(20000, [] { Raspunde("timeout"); });
}

int CopilSplash(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    Sesiune& sesiune = aplicatie.Sesiunea();
    LimitaDeTimp();
    FunctiiGenerale::Main(sesiune);
    LaPrimaPictare pictare(&Ferestre::Instanta<frmSplash>(sesiune), [] { Raspunde("splash"); });
    return aplicatie.exec();
}

int CopilMemorie(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    Sesiune& sesiune = aplicatie.Sesiunea();
    LimitaDeTimp();
    FunctiiGenerale::Main(sesiune);
    Ferestre::Instanta<frmSplash>(sesiune).tmrWait_Timer();
    frmDate& date = Ferestre::Instanta<frmDate>(sesiune);
    for (QLineEdit* e :
         {date.txtNume, date.txtPrenume, date.txtVarsta, date.txtNumePrenumeComp, date.txtFuncLocMunca, date.txtData})
        e->setText(QStringLiteral("x"));
    date.txtAdresa->setPlainText(QStringLiteral("x"));
    date.txtTipHandicap->setPlainText(QStringLiteral("x"));
    LaPrimaPictare pictare(&Ferestre::Instanta<frmMain>(sesiune), [] { Raspunde(std::to_string(RezidentKb())); });
    QTimer::singleShot(0, [&date] { date.imgOK_Click(); });
    return aplicatie.exec();
}

// Starts the child in mod and returns its one line of answer.
std::string RuleazaCopil(const char* mod) {
    int tub[2];
    if (pipe(tub) != 0) return {};
    posix_spawn_file_actions_t actiuni;
    posix_spawn_file_actions_init(&actiuni);
    posix_spawn_file_actions_adddup2(&actiuni, tub[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actiuni, tub[0]);
    std::string program = Executabil;
    char* argumente[] = {program.data(), const_cast<char*>(mod), nullptr};
    pid_t pid = 0;
    const int eroare = posix_spawn(&pid, program.c_str(), &actiuni, nullptr, argumente, environ);
    posix_spawn_file_actions_destroy(&actiuni);
    close(tub[1]);
    std::string raspuns;
    if (eroare == 0) {
        char bucata[256];
        ssize_t n;
        while (raspuns.find('\n') == std::string::npos && (n = read(tub[0], bucata, sizeof bucata)) > 0)
            raspuns.append(bucata, static_cast<std::size_t>(n));
        waitpid(pid, nullptr, 0);
    }
    close(tub[0]);
    return raspuns.substr(0, raspuns.find('\n'));
}

void BM_PornireLaSplash(benchmark::State& state) {
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string raspuns = RuleazaCopil(ModSplash);
        const auto durata = std::chrono::steady_clock::now() - start;
        if (raspuns != "splash") {
            state.SkipWithError("the child did not show the splash");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(durata).count());
    }
}
BENCHMARK(BM_PornireLaSplash)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MemorieCuFereastraPrincipala(benchmark::State& state) {
    long kb = 0;
    for (auto _ : state) {
        kb = std::atol(RuleazaCopil(ModMemorie).c_str());
        if (kb <= 0) {
            state.SkipWithError("the child did not report its memory");
            break;
        }
    }
    state.counters["rezident_MB"] = static_cast<double>(kb) / 1024.0;
}
BENCHMARK(BM_MemorieCuFereastraPrincipala)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], ModSplash) == 0) return CopilSplash(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], ModMemorie) == 0) return CopilMemorie(argc, argv);
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char cale[4096];
    const ssize_t n = readlink("/proc/self/exe", cale, sizeof cale - 1);
    Executabil = n > 0 ? std::string(cale, static_cast<std::size_t>(n)) : std::string(argv[0]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
