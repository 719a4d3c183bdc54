// The register window over 100,000 assessments: the time from the click to its first rows
// on screen, and from a key typed in the search box to the filtered rows; and over a team
// register of 100,000, the time from the click on the team's view to its first rows.
//
// The program opens its register only sealed, through the opening flow: the session is given a
// key source that holds the key the large register is sealed with, as the desktop's keyring
// would.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTableView>

#include "EchipaMare.h"
#include "RegistruMare.h"
#include "windows/Aplicatie.h"
#include "windows/IndicatorAsteptare.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/ModelEvaluari.h"
#include "windows/RegistruProgram.h"
#include "windows/Sesiune.h"
#include "windows/frmRegistru.h"

namespace {

// The session of the benchmark's application.
Sesiune& S() { return static_cast<Aplicatie*>(QCoreApplication::instance())->Sesiunea(); }

// The program's registers, named by a settings file of the benchmark's: the large one (sealed),
// or a new one on this computer and the large team register.
void PornesteRegistrul(bool echipa = false) {
    S().Registrul().Opreste();
    const QString config = QString::fromStdString((RegistruMare::FolderLucru() / "config").string());
    QDir().mkpath(config + QStringLiteral("/talvenor"));
    QFile setari(config + QStringLiteral("/talvenor/talvenor.conf"));
    if (!setari.open(QIODevice::WriteOnly)) std::abort();
    if (echipa)
        setari.write(("[registru]\ncale=" + (RegistruMare::FolderLucru() / "gol.sqlite").string() + "\nechipa=\"" +
                      EchipaMare::Conexiune() + "\"\n")
                         .c_str());
    else
        setari.write(("[registru]\ncale=" + RegistruMare::CaleSigilata() + "\n").c_str());
    setari.close();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    S().SeteazaSursaChei(std::make_unique<RegistruMare::CheieFixa>());
    S().Registrul().Porneste(S().Cheile(), S().Interlocutorul(), nullptr);
    S().FisaCurenta().IncarcaGrila(RegistruMare::Grila());
    if (!S().Registrul().Activ()) std::abort();
}

void BM_FereastraPrimeleRanduri(benchmark::State& state) {
    PornesteRegistrul();
    for (auto _ : state) {
        FunctiiGenerale::DeschideRegistrul(S());
        frmRegistru& fereastra = Ferestre::Instanta<frmRegistru>(S());
        QCoreApplication::processEvents();
        if (fereastra.model->rowCount() == 0) state.SkipWithError("no rows");
        fereastra.tblEvaluari->viewport()->repaint();
        state.PauseTiming();
        Ferestre::Inchide(S(), Ferestre::Id::frmRegistru);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FereastraPrimeleRanduri)->Unit(benchmark::kMillisecond)->UseRealTime();

// One more letter of a name typed in the search box, the rows filtered and drawn.
void BM_FereastraTastaInCautare(benchmark::State& state) {
    PornesteRegistrul();
    FunctiiGenerale::DeschideRegistrul(S());
    frmRegistru& fereastra = Ferestre::Instanta<frmRegistru>(S());
    const QString texte[] = {QStringLiteral("p"), QStringLiteral("po"), QStringLiteral("pop"), QStringLiteral("pope")};
    int n = 0;
    for (auto _ : state) {
        fereastra.txtCauta->setText(texte[n++ % 4]);
        QCoreApplication::processEvents();
        fereastra.tblEvaluari->viewport()->repaint();
    }
    Ferestre::Inchide(S(), Ferestre::Id::frmRegistru);
}
BENCHMARK(BM_FereastraTastaInCautare)->Unit(benchmark::kMillisecond)->UseRealTime();

// The click on the team's view: the team register opened, counted and its first rows drawn.
void BM_FereastraEchipaPrimeleRanduri(benchmark::State& state) {
    PornesteRegistrul(true);
    FunctiiGenerale::DeschideRegistrul(S());
    frmRegistru& fereastra = Ferestre::Instanta<frmRegistru>(S());
    QCoreApplication::processEvents();
    for (auto _ : state) {
        fereastra.imgEchipa_Click();
        // The team register answers on its own thread.
        while (fereastra.asteptare->Activ()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        if (fereastra.model->rowCount() == 0) state.SkipWithError("no rows");
        fereastra.tblEvaluari->viewport()->repaint();
        state.PauseTiming();
        fereastra.imgMele_Click();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    Ferestre::Inchide(S(), Ferestre::Id::frmRegistru);
}
BENCHMARK(BM_FereastraEchipaPrimeleRanduri)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    Aplicatie aplicatie(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    S().Registrul().Opreste();
    return 0;
}
