// Screenshots of the office's figures on a few hundred generated assessments, and the same
// figures printed to a PDF, for looking at them under a real X server:
//   xvfb-run -a -s "-screen 0 1024x768x24" talvenor_captura_situatie <folder>
// Not a test.
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

#include <cstdio>
#include <tuple>

#include "SesiuneaTestului.h"
#include "windows/Sesiune.h"
#include "print/DesenRaport.h"
#include "registru/birou/SituatieBirou.h"
#include "windows/Aplicatie.h"
#include "windows/frmSituatie.h"

namespace {

// Name tables read as Nume[p % 16] and Prenume[(p / 16) % 10]; for p = 20 that gives Dumitru
// Maria.
const char* const Nume[] = {"Popescu", "Ionescu", "Stefanescu", "Taranu", "Dumitru", "Stan",  "Gheorghe", "Rusu",
                            "Matei",   "Lazar",   "Dobre",      "Enache", "Toma",    "Marin", "Radu",     "Vasile"};
const char* const Prenume[] = {"Ion",   "Maria", "Elena",    "Vasile", "Ana",
                               "Mihai", "Ioana", "Gheorghe", "Andrei", "Cristina"};
const char* const Evaluatori[] = {"Ana Pop", "Dan Vlad", "Irina Costea", "Mihai Barbu", "Sorina Nita"};
// One letter per section for the eight sections, used both in the results and in the titles' keys.
const char* const Litere[] = {"A", "B", "C", "D", "E", "F", "G", "H"};

// Linear congruential generator with a fixed seed, so every run generates the same assessments. It
// returns bits from 16 up, modulo n, giving 0..n-1; n must be positive.
unsigned stare = 12345;
int Aleator(int n) {
    stare = stare * 1103515245u + 12345u;
    return static_cast<int>((stare >> 16) % static_cast<unsigned>(n));
}

// 150 generated persons with one to four assessments each, followed by the two namesakes.
std::vector<RezumatEvaluare> Generate() {
    std::vector<RezumatEvaluare> lista;
    for (int p = 0; p < 150; ++p) {
        // evaluari is 1..4, varsta 20..79, baza 20..69.
        const int evaluari = 1 + Aleator(4), varsta = 20 + Aleator(60), baza = 20 + Aleator(50);
        // trend is -8..12 and is added once per earlier assessment, so a person's scores drift up
        // or down over time.
        const int trend = Aleator(21) - 8;
        for (int e = 0; e < evaluari; ++e) {
            RezumatEvaluare r;
            r.Id = std::to_string(p) + "-" + std::to_string(e);
            // Nine draws in ten are nonzero and give a complete assessment; the rest stay in
            // progress.
            r.Stare = Aleator(10) ? StareEvaluare::Completa : StareEvaluare::InLucru;
            // The year is 2024 plus e or e + 1, capped at 2: e = 0 gives 2024 or 2025, and e = 3
            // still gives 2026.
            const int luna = 1 + Aleator(12), an = 2024 + std::min(2, e + Aleator(2));
            char data[40];
            std::snprintf(data, sizeof data, "%02d.%02d.%04d", 1 + Aleator(28), luna, an);
            std::string nume = Nume[p % 16], prenume = Prenume[(p / 16) % 10];
            // Holds for p = 5, 42, 79 and 116, so four persons have their last assessment with the
            // names swapped.
            if (p % 37 == 5 && e == evaluari - 1) std::swap(nume, prenume);  // typed the other way round
            // The age grows with the years since 2024, so one person's assessments show consistent
            // ages.
            r.Persoana = {nume,
                          prenume,
                          std::to_string(varsta + (an - 2024)),
                          "Str. Lunga nr. " + std::to_string(p),
                          "",
                          data,
                          Evaluatori[(p + e) % 5],
                          "asistent social"};
            // Modified stamp set to the first of January of the assessment's year.
            r.Modificata = std::to_string(an) + "-01-01T00:00:00.000Z";
            for (int s = 0; s < 8; ++s) {
                // Clamped to 0..100; e.g. baza 40, s = 2, trend 5, e = 1 give 51 before the noise
                // of -7..7.
                const float procent =
                    static_cast<float>(std::clamp(baza + s * 3 + trend * e + Aleator(15) - 7, 0, 100));
                // The third field is the percent divided by 5 and truncated (77 gives 15) out of
                // 20; the last field is true only for complete assessments.
                r.Rezultate.push_back({static_cast<std::int16_t>(s), Litere[s], static_cast<std::int16_t>(procent / 5),
                                       20, procent, r.Stare == StareEvaluare::Completa});
            }
            lista.push_back(r);
        }
    }
    // Namesakes: one of 54 years in Str. Morii, one of 23 in Str. Pacii, a year apart.
    for (const auto& [id, varsta, adresa, data, procent] :
         {std::tuple{"morar-1", "54", "Str. Morii 3", "10.03.2025", 20.0f},
          std::tuple{"morar-2", "23", "Str. Pacii 8", "12.02.2026", 77.0f}}) {
        // Each namesake has the same percent in all eight sections, 20 for the older and 77 for
        // the younger.
        RezumatEvaluare r;
        r.Id = id;
        r.Stare = StareEvaluare::Completa;
        r.Persoana = {"Morar", "Ion", varsta, adresa, "", data, "Ana Pop", "asistent social"};
        for (int s = 0; s < 8; ++s)
            r.Rezultate.push_back({static_cast<std::int16_t>(s), Litere[s], 1, 20, procent, true});
        lista.push_back(r);
    }
    return lista;
}

// Waits 500 ms here before grabbing the screen.
void Captura(const QString& folder, const QString& nume) {
    QTest::qWait(500);
    QGuiApplication::primaryScreen()->grabWindow(0).save(folder + QLatin1Char('/') + nume + QStringLiteral(".png"));
}

}  // namespace

int main(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    const std::vector<RezumatEvaluare> evaluari = Generate();
    SituatieBirou::Parametri p;
    // Dates are written as yyyymmdd integers.
    p.Intervalul = {20250101, 20261231};  // two years
    p.Azi = 20261214;
    const char* const titluri[] = {"A. Autonomie personala", "B. Comunicare", "C. Mobilitate",
                                   "D. Ingrijire",           "E. Educatie",   "F. Munca",
                                   "G. Relatii sociale",     "H. Locuire"};
    // Titles are keyed by the section's index and letter, matching the pairs in the results.
    for (int s = 0; s < 8; ++s) p.Titluri[{s, Litere[s]}] = titluri[s];
    frmSituatie& f = Ferestre::Instanta<frmSituatie>(Sesiunea());
    f.lblRegistru->setText(QStringLiteral("Registrul echipei"));
    // The date fields are set to the same interval as the parameters, so the window shows the
    // range it was computed for.
    f.dtDe->setDate(QDate(2025, 1, 1));
    f.dtPana->setDate(QDate(2026, 12, 31));
    f.AfiseazaSituatia(SituatieBirou::Calculeaza(evaluari, p));
    // Shown as the program shows it: the skin comes with the activation.
    f.show();
    f.activateWindow();
    Captura(folder, QStringLiteral("situatie"));
    // Tab 0 is in the first screenshot; each other tab gets its own, numbered by its index.
    for (int tab : {1, 2, 3, 4, 5}) {
        f.tabListe->setCurrentIndex(tab);
        Captura(folder, QStringLiteral("situatie-lista") + QString::number(tab));
    }
    std::string mesaj;
    // On failure ScriePdf fills mesaj, which is printed and turned into exit code 1.
    if (!DesenRaport::ScriePdf(f.Document(), (folder + QStringLiteral("/situatie.pdf")).toStdString(), mesaj)) {
        std::fprintf(stderr, "%s\n", mesaj.c_str());
        return 1;
    }
    return 0;
}
