#include <cstdio>
#include <cstring>
#include <exception>

#include "core/DateProgram.h"
#include "windows/Aplicatie.h"
#include "windows/FunctiiGenerale.h"
#include "windows/RegistruProgram.h"
#include "windows/Sesiune.h"

namespace {

// --version and --help are answered before the application object exists, so they need no
// display. Returns -1 when the arguments ask for neither.
int OptiuneLinieComanda(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("talvenor %s\n", DateProgram::Versiune());
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf(
                "Utilizare: talvenor [--version | --help]\n\n"
                "Grila de evaluare a integrarii sociale a persoanelor adulte cu handicap.\n"
                "Fisierul de date resa.dat este citit din folderul programului sau din %s\n"
                "fata de acesta.\n"
                "Vezi man talvenor.\n",
                DateProgram::FolderInstalat);
            return 0;
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (const int cod = OptiuneLinieComanda(argc, argv); cod >= 0) return cod;
    Aplicatie aplicatie(argc, argv);
    // The register's connection closes while the application still exists.
    QObject::connect(&aplicatie, &QCoreApplication::aboutToQuit,
                     [&aplicatie] { aplicatie.Sesiunea().Registrul().Opreste(); });
    try {
        FunctiiGenerale::Main(aplicatie.Sesiunea());
    } catch (...) {
        return aplicatie.TerminaCuEroare(std::current_exception());
    }
    const int cod = aplicatie.exec();
    return aplicatie.CodIesire() != 0 ? aplicatie.CodIesire() : cod;
}
