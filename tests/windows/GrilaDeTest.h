// Small grids written for the window tests and benchmarks, in the data file's format with
// every text scrambled by the shift of its kind.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace GrilaDeTest {

struct Intrebare {
    std::string text;
    std::vector<std::pair<std::string, int>> variante;  // text, points
};

struct Sectiune {
    std::string titlu;
    std::vector<Intrebare> intrebari;
};

// The data file's text of the sections.
std::string Continut(const std::vector<Sectiune>& sectiuni);

// Writes the sections to path as a data file.
void Scrie(const std::string& path, const std::vector<Sectiune>& sectiuni);

// Writes raw bytes to path.
void ScrieOcteti(const std::string& path, const std::string& octeti);

// The grid most tests use:
//   0 "Autonomie personala": 3 questions, maxima 1, 1 and 1 (the last with 8 variants);
//   1 "Locuinta": 1 question whose best variant is the first (2 points);
//   2 "Timp liber": 1 question whose variants are all worth 0.
std::vector<Sectiune> Standard();

// n sections of one question with two variants each.
std::vector<Sectiune> Sectiuni(int n);

}  // namespace GrilaDeTest
