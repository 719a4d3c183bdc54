#include <exception>

#include "windows/Aplicatie.h"
#include "windows/FunctiiGenerale.h"
#include "windows/RegistruProgram.h"

int main(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    // The register's connection closes while the application still exists.
    QObject::connect(&aplicatie, &QCoreApplication::aboutToQuit, &RegistruProgram::Opreste);
    try {
        FunctiiGenerale::Main();
    } catch (...) {
        return Aplicatie::TerminaCuEroare(std::current_exception());
    }
    const int cod = aplicatie.exec();
    return Aplicatie::CodIesire() != 0 ? Aplicatie::CodIesire() : cod;
}
