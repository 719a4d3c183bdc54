// scrie_fisa_maxima OUT.rtf: writes the largest sheet (8 sections x 21 questions x 8
// variants, 500-character texts) as the program writes it, for comparing converters.
#include <iostream>

#include "FiseDeProba.h"
#include "report/SalvareFisaRTF.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Utilizare: scrie_fisa_maxima OUT.rtf\n";
        return 2;
    }
    SalvareFisaRTF::GenereazaFisa(FiseDeProba::FisaMaximaCaFisa(500), argv[1], ",");
    return 0;
}
