// grila check [IN.dat]: counts, warnings, and status 1 for a grid no sheet can be made from
#include <algorithm>
#include <iostream>

#include "core/Model.h"
#include "grila/Comenzi.h"

namespace {

// The range of a section's points over every choice of answers, with the extremes of the
// running sums the results computation goes through.
struct Interval {
    long long minim = 0;
    long long maxim = 0;
    long long sumaMinima = 0;  // lowest running sum
    long long sumaMaxima = 0;  // highest running sum
};

Interval IntervalPuncte(const TipulSectiune& s) {
    Interval r;
    for (std::int16_t i = 0; i < s.NrIntrebari; ++i) {
        const TipulIntrebare& q = s.Intrebari[i];
        long long mic = q.Variante[0].Punctaj;
        long long mare = mic;
        for (std::int16_t v = 1; v < q.NrVariante; ++v) {
            mic = std::min<long long>(mic, q.Variante[v].Punctaj);
            mare = std::max<long long>(mare, q.Variante[v].Punctaj);
        }
        r.minim += mic;
        r.maxim += mare;
        r.sumaMinima = std::min(r.sumaMinima, r.minim);
        r.sumaMaxima = std::max(r.sumaMaxima, r.maxim);
    }
    return r;
}

std::string NumeSectiune(const TipulGrila& grila, std::int16_t k) {
    return "sectiunea " + std::to_string(k + 1) + " (\"" + grila.Sectiuni[k].Titlu + "\")";
}

int Avertismente(const TipulGrila& grila) {
    int n = 0;
    const auto avertizeaza = [&n](const std::string& mesaj) {
        std::cout << "avertisment: " << mesaj << "\n";
        ++n;
    };
    if (grila.NrSectiuni > NrMaximSectiuniFolosite) {
        avertizeaza(std::to_string(grila.NrSectiuni) + " sectiuni; fereastra principala are " +
                    std::to_string(NrMaximSectiuniFolosite) + " randuri, iar programul refuza fisierul");
    }
    for (std::int16_t k = 0; k < grila.NrSectiuni; ++k) {
        const Interval r = IntervalPuncte(grila.Sectiuni[k]);
        if (r.sumaMinima < INT16_MIN || r.sumaMaxima > INT16_MAX || r.minim < -327 || r.maxim > 327) {
            avertizeaza(NumeSectiune(grila, k) + ": punctajul poate fi intre " + std::to_string(r.minim) + " si " +
                        std::to_string(r.maxim) + " si depaseste aritmetica pe 16 biti (procentul cere -327..327)");
        } else if (r.maxim == 0) {
            avertizeaza(NumeSectiune(grila, k) + ": punctajul maxim este 0, sectiunea va avea mereu 0%");
        }
    }
    return n;
}

// What makes the program refuse the grid or never finish a sheet: no section at all, or a
// section without questions (it never reaches its results, so no sheet could be saved).
int Refuzuri(const TipulGrila& grila) {
    int n = 0;
    const auto eroare = [&n](const std::string& mesaj) {
        std::cerr << "eroare: " << mesaj << "\n";
        ++n;
    };
    if (grila.NrSectiuni <= 0) eroare("grila nu are nicio sectiune; programul refuza fisierul");
    for (std::int16_t k = 0; k < grila.NrSectiuni; ++k) {
        if (grila.Sectiuni[k].NrIntrebari <= 0)
            eroare(NumeSectiune(grila, k) + ": nu are intrebari; o fisa cu ea nu poate fi completata");
    }
    return n;
}

}  // namespace

int ComandaCheck(const std::vector<std::string>& argumente) {
    if (argumente.size() > 1) return grila::Utilizare("check [IN.dat]");
    const std::string intrare = grila::DateIntrare(argumente);
    TipulGrila g;
    if (!grila::IncarcaDate(intrare, g)) return 1;
    long long intrebari = 0;
    long long variante = 0;
    for (std::int16_t k = 0; k < g.NrSectiuni; ++k) {
        const TipulSectiune& s = g.Sectiuni[k];
        for (std::int16_t j = 0; j < s.NrIntrebari; ++j) {
            ++intrebari;
            variante += std::max<std::int16_t>(s.Intrebari[j].NrVariante, 0);
        }
    }
    std::cout << intrare << ": " << g.NrSectiuni << " sectiuni, " << intrebari << " intrebari, " << variante
              << " variante\n";
    Avertismente(g);
    return Refuzuri(g) == 0 ? 0 : 1;
}
