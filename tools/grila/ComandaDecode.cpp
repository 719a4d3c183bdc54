// grila decode [IN.dat]
#include <iostream>

#include "grila/Comenzi.h"
#include "grila/SursaGrila.h"

int ComandaDecode(const std::vector<std::string>& argumente) {
    // At most one argument, the input; any more prints the usage instead of decoding.
    if (argumente.size() > 1) return grila::Utilizare("decode [IN.dat]");
    const std::string intrare = grila::DateIntrare(argumente);
    TipulGrila g;
    if (!grila::IncarcaDate(intrare, g)) return 1;
    try {
        // Turning the grid back into source text can throw EroareSursa, reported after the input's
        // name with exit 1.
        std::cout << grila::ScrieSursa(g);
        return 0;
    } catch (const grila::EroareSursa& e) {
        std::cerr << intrare << ": " << e.what() << "\n";
        return 1;
    }
}
