// One evaluator's computer in the concurrency test: fills its own register with complete
// assessments, waits until the starting file appears (so that every copy sends at once),
// sends them to the team register and prints how many it sent.
//
//   trimite_evaluari REGISTRU.sqlite CONEXIUNE NUMAR PORNIRE
#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>

#include "AjutorRegistru.h"
#include "registru/local/Registru.h"
#include "registru/echipa/TrimitereEchipa.h"

int main(int argc, char** argv) {
    QCoreApplication aplicatie(argc, argv);
    if (argc != 5) {
        std::cerr << "trimite_evaluari REGISTRU.sqlite CONEXIUNE NUMAR PORNIRE\n";
        return 2;
    }
    const std::string cale = argv[1], conexiune = argv[2], pornire = argv[4];
    const int numar = std::stoi(argv[3]);
    {
        auto d = Registru::Deschide(cale);
        if (!d.Registrul) {
            std::cerr << d.Mesaj << '\n';
            return 1;
        }
        d.Registrul->SeteazaAutorul(Registru::Autor(conexiune));
        for (int i = 0; i < numar; ++i)
            if (!d.Registrul->InregistreazaFisaCompleta(
                    AjutorRegistru::FisaCompleta("Pop", cale + " " + std::to_string(i), i % 3), "")) {
                std::cerr << d.Registrul->UltimaEroare() << '\n';
                return 1;
            }
    }
    std::cout << "gata" << std::endl;
    while (!std::filesystem::exists(pornire)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const TrimitereEchipa::Rezultat r = TrimitereEchipa::Trimite(cale, conexiune);
    std::cout << r.Trimise << std::endl;
    if (!r.Reusita) std::cerr << r.Mesaj << '\n';
    return r.Reusita ? 0 : 1;
}
