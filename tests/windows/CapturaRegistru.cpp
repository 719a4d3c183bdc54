// Screenshots of the register window holding a few hundred assessments (long names, long
// evaluators' names, several assessments of a person) and of one person's change over time, as
// charts and as a table, for looking at them under a real X server:
//   XDG_DATA_HOME=$(mktemp -d) XDG_CONFIG_HOME=$(mktemp -d)
//     xvfb-run -a -s "-screen 0 1024x768x24" talvenor_captura_registru <folder>
// (one command line).
// Uses the resa.dat beside the executable. Not a test.
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTableView>
#include <QTest>

#include <cstdio>
#include <string>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "registru/local/Registru.h"
#include "windows/Aplicatie.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/ModelEvaluari.h"
#include "windows/RegistruProgram.h"
#include "windows/frmEvolutie.h"
#include "windows/frmRegistru.h"

namespace {

const char* const Nume[] = {"Gheorghiu-Dumitrescu", "Popescu",    "Constantinescu-Popa", "Stan",
                            "Ionescu",              "Dumitrescu", "Vasilescu-Marinescu", "Rusu"};
const char* const Prenume[] = {"Maria Magdalena", "Ion", "Ana-Maria", "Gheorghe Cristian", "Elena", "Andrei"};
const char* const Evaluatori[] = {"Ionescu-Popa Mihaela", "Dan Vlad", "Constantinescu Irina", "Sorina Nita"};

unsigned stare = 12345;
int Aleator(int n) {
    stare = stare * 1103515245u + 12345u;
    return static_cast<int>((stare >> 16) % static_cast<unsigned>(n));
}

void Captura(const QString& folder, const QString& nume) {
    QTest::qWait(400);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + nume + QStringLiteral(".png"));
}

// Three hundred complete assessments of 48 persons over three years, answered at random.
void Umple(Registru& registru, const Fisa& model) {
    for (int i = 0; i < 300; ++i) {
        Fisa fisa = model;
        const int p = i % 48;
        fisa.DatePersoana.Nume = Nume[p % 8];
        fisa.DatePersoana.Prenume = Prenume[p / 8];
        fisa.DatePersoana.Varsta = std::to_string(20 + p);
        fisa.DatePersoana.NumePrenumeComp = Evaluatori[i % 4];
        char data[40];
        std::snprintf(data, sizeof data, "%02d.%02d.%04d", 1 + Aleator(28), 1 + Aleator(12), 2024 + i * 3 / 300);
        fisa.DatePersoana.Data = data;
        for (std::int16_t s = 0; s < fisa.NrSectiuni; ++s) {
            TipulSectiune& sectiune = fisa.Sectiuni[s];
            for (int q = 0; q < sectiune.NrIntrebari; ++q)
                if (sectiune.Intrebari[q].NrVariante > 0)
                    sectiune.Intrebari[q].VariantaAleasa =
                        static_cast<std::int16_t>(Aleator(sectiune.Intrebari[q].NrVariante));
            fisa.CalculeazaRezultate(s);
            fisa.MarcheazaCompletata(s, true);
        }
        registru.InregistreazaFisaCompleta(fisa, "");
    }
}

}  // namespace

int main(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    QDir().mkpath(folder);
    Registru* registru = PornesteCuRegistrul();
    if (!registru) return 1;
    Umple(*registru, Sesiunea().FisaCurenta());
    FunctiiGenerale::DeschideRegistrul(Sesiunea());
    frmRegistru& r = Ferestre::Instanta<frmRegistru>(Sesiunea());
    r.tblEvaluari->selectRow(2);
    Captura(folder, QStringLiteral("registru"));
    r.imgEvolutie_Click();
    Captura(folder, QStringLiteral("evolutie"));
    frmEvolutie& e = Ferestre::Instanta<frmEvolutie>(Sesiunea());
    e.imgDate_Click();
    Captura(folder, QStringLiteral("evolutie-date"));
    FunctiiGenerale::InchideProgram(Sesiunea());
    Sesiunea().Registrul().Opreste();
    return 0;
}
