// Start-up cost of the program: the time from process start to the splash on screen,
// and the resident memory once the main window is shown.
//
// Every iteration starts this executable again as a child that does what the program
// does (its application object and Main) and reports back through a pipe, so the
// measure includes loading the program and the Qt libraries. The child uses the
// resa.dat beside the executable and the current Qt platform (offscreen when no display).
//
// With the register: the time from process start to the person data window on screen, the
// register of 100,000 opened on the way as the program opens it (sealed, through the opening
// flow): with the key from a fixed-key source standing for the desktop's keyring, or with the
// password typed in the password window (SQLCipher derives the key from it); against a start
// whose settings turn the register off. The splash's wait is skipped in all three.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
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

#include "RegistruMare.h"
#include "registru/local/SigilareRegistru.h"
#include "windows/Aplicatie.h"
#include "windows/Sesiune.h"
#include "windows/FunctiiGenerale.h"
#include "windows/frmDate.h"
#include "windows/frmMain.h"
#include "windows/frmParola.h"
#include "windows/frmSplash.h"

extern char** environ;

namespace {

constexpr const char* ModSplash = "--copil-splash";
constexpr const char* ModMemorie = "--copil-memorie";
constexpr const char* ModRegistru = "--copil-registru";
constexpr const char* ParolaRegistrului = "parola registrului de proba";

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

// The password window, when the opening asks it, answered with the register's password.
void RaspundeLaParola(Sesiune& sesiune) {
    frmParola* parola = Ferestre::DacaExista<frmParola>(sesiune);
    if (parola == nullptr) return;
    parola->txtParola->setText(QString::fromUtf8(ParolaRegistrului));
    parola->imgOK_Click();
}

// argv[2]: "fara" (the settings turn the register off), "cheie" or "parola".
int CopilRegistru(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    Sesiune& sesiune = aplicatie.Sesiunea();
    sesiune.SeteazaSursaChei(std::make_unique<RegistruMare::CheieFixa>(std::strcmp(argv[2], "parola") == 0));
    LimitaDeTimp();
    FunctiiGenerale::Main(sesiune);
    LaPrimaPictare pictare(&Ferestre::Instanta<frmDate>(sesiune), [] { Raspunde("date"); });
    QTimer::singleShot(0, [&sesiune] {
        Ferestre::Instanta<frmSplash>(sesiune).tmrWait_Timer();
        RaspundeLaParola(sesiune);
    });
    return aplicatie.exec();
}

// Starts the child in mod (with one more argument when given) and returns its one line of answer.
std::string RuleazaCopil(const char* mod, const char* argument = nullptr) {
    int tub[2];
    if (pipe(tub) != 0) return {};
    posix_spawn_file_actions_t actiuni;
    posix_spawn_file_actions_init(&actiuni);
    posix_spawn_file_actions_adddup2(&actiuni, tub[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actiuni, tub[0]);
    std::string program = Executabil;
    char* argumente[] = {program.data(), const_cast<char*>(mod), const_cast<char*>(argument), nullptr};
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

// The settings of a start with the register, in a folder of their own named by XDG_CONFIG_HOME
// (the program's data beside them): the register of 100,000 sealed with the key, or a copy sealed
// with the password, or none.
void PregatesteSetarile(const std::string& fel) {
    namespace fs = std::filesystem;
    const fs::path folder = RegistruMare::FolderLucru() / ("pornire-" + fel);
    fs::create_directories(folder / "config" / "talvenor");
    std::string cale = RegistruMare::CaleSigilata();
    if (fel == "parola") {
        cale = (folder / "registru.sqlite").string();
        if (!fs::exists(cale)) {
            fs::copy_file(RegistruMare::Cale(), cale);
            if (!SigilareRegistru::Sigileaza(cale, SecretRegistru::Parola(QString::fromUtf8(ParolaRegistrului))))
                std::abort();
        }
    }
    QFile setari(QString::fromStdString((folder / "config" / "talvenor" / "talvenor.conf").string()));
    if (!setari.open(QIODevice::WriteOnly)) std::abort();
    setari.write((fel == "fara" ? std::string("[registru]\nactiv=false\n") : "[registru]\ncale=" + cale + "\n").c_str());
    setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder / "date").c_str(), 1);
}

void BM_PornireCuRegistrul(benchmark::State& state, const char* fel) {
    PregatesteSetarile(fel);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const std::string raspuns = RuleazaCopil(ModRegistru, fel);
        const auto durata = std::chrono::steady_clock::now() - start;
        if (raspuns != "date") {
            state.SkipWithError(("the child did not show the person data window: " + raspuns).c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(durata).count());
    }
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DATA_HOME");
}
BENCHMARK_CAPTURE(BM_PornireCuRegistrul, fara_registru, "fara")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_PornireCuRegistrul, sigilat_cheie, "cheie")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_PornireCuRegistrul, sigilat_parola, "parola")->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], ModSplash) == 0) return CopilSplash(argc, argv);
    if (argc > 1 && std::strcmp(argv[1], ModMemorie) == 0) return CopilMemorie(argc, argv);
    if (argc > 2 && std::strcmp(argv[1], ModRegistru) == 0) return CopilRegistru(argc, argv);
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
