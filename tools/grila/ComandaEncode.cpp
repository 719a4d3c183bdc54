// grila encode GRID.txt OUT.dat
#include <iostream>

#include "grila/Comenzi.h"
#include "grila/SursaGrila.h"

int ComandaEncode(const std::vector<std::string>& argumente) {
    // Exactly two arguments, the source text and the output path; any other count prints the
    // usage.
    if (argumente.size() != 2) return grila::Utilizare("encode GRID.txt OUT.dat");
    std::string sursa;
    if (!grila::CitesteFisier(argumente[0], sursa)) return 1;
    try {
        const grila::Grila g = grila::CitesteSursa(sursa);
        // Parsing and this check both throw EroareSursa, so a grid failing either is never
        // written; the exit is 0 only after a successful write.
        grila::VerificaCompletabila(g);
        return grila::ScrieFisier(argumente[1], grila::ScrieFisierDate(g)) ? 0 : 1;
    } catch (const grila::EroareSursa& e) {
        std::cerr << argumente[0] << ": " << e.what() << "\n";
        return 1;
    }
}
