#include <exception>

#include "windows/Aplicatie.h"
#include "windows/FunctiiGenerale.h"

int main(int argc, char** argv) {
    Aplicatie aplicatie(argc, argv);
    try {
        FunctiiGenerale::Main();
    } catch (...) {
        return Aplicatie::TerminaCuEroare(std::current_exception());
    }
    const int cod = aplicatie.exec();
    return Aplicatie::CodIesire() != 0 ? Aplicatie::CodIesire() : cod;
}
