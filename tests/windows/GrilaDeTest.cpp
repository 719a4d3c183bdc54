/*
 * Builds the text of a data file from sections held in memory, then writes it. Each section,
 * question and variant becomes lines ending in CRLF: texts are quoted and shifted back by
 * FisierDate's shift for their kind, while counts and points are written as decimal numbers.
 * Standard and Sectiuni supply the grids that the tests start from.
 */
#include "GrilaDeTest.h"

#include <fstream>
#include <stdexcept>

#include "core/FisierDate.h"

namespace GrilaDeTest {

namespace {

// The stored form of a text: every character moved back by the shift the reader adds.
std::string Codifica(const std::string& text, int shift) {
    std::string rezultat = "\"";
    // The byte is taken as unsigned, and the subtraction wraps modulo 256 when cast back to char.
    // With a shift of 3, for example, "D" is stored as "A".
    for (unsigned char c : text) rezultat += static_cast<char>(c - shift);
    return rezultat + "\"";
}

}  // namespace

// The order is: title, question count, then for each question its text, variant count, and each
// variant's text followed by its points. Sectiuni(1), for example, gives eight lines: the title,
// "1", the question, "2", "Nu", "0", "Da", "1".
std::string Continut(const std::vector<Sectiune>& sectiuni) {
    std::string s;
    const auto camp = [&s](const std::string& valoare) { s += valoare + "\r\n"; };
    for (const Sectiune& sectiune : sectiuni) {
        camp(Codifica(sectiune.titlu, FisierDate::DeplasareTitlu));
        camp(std::to_string(sectiune.intrebari.size()));
        for (const Intrebare& q : sectiune.intrebari) {
            camp(Codifica(q.text, FisierDate::DeplasareIntrebare));
            camp(std::to_string(q.variante.size()));
            for (const auto& [text, puncte] : q.variante) {
                camp(Codifica(text, FisierDate::DeplasareVarianta));
                camp(std::to_string(puncte));
            }
        }
    }
    return s;
}

void ScrieOcteti(const std::string& path, const std::string& octeti) {
    // Binary mode keeps the CRLF endings unchanged on every platform, and trunc replaces any
    // earlier file.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << octeti;
    // The stream state is checked after writing, so a failure to open and a failure to write both
    // throw.
    if (!f) throw std::runtime_error("cannot write " + path);
}

void Scrie(const std::string& path, const std::vector<Sectiune>& sectiuni) { ScrieOcteti(path, Continut(sectiuni)); }

std::vector<Sectiune> Standard() {
    return {
        {"Autonomie personala",
         {{"Se spala singur?", {{"Nu", 0}, {"Da", 1}}},
          {"Se imbraca singur?", {{"Nu", 0}, {"Da", 1}, {"Uneori", 1}}},
          {"Cat de des iese din casa?",
           {{"Zilnic", 1},
            {"Saptamanal", 0},
            {"Lunar", 0},
            {"Rar", 0},
            {"Foarte rar", 0},
            {"Niciodata", 0},
            {"Nu stie", 0},
            {"Nu raspunde", 0}}}}},
        {"Locuinta", {{"Unde locuieste?", {{"In locuinta proprie", 2}, {"Cu chirie", 0}, {"In centru", 1}}}}},
        {"Timp liber", {{"Are activitati preferate?", {{"Da", 0}, {"Nu", 0}}}}},
    };
}

// A zero or negative n gives an empty grid; the sections are numbered from 1.
std::vector<Sectiune> Sectiuni(int n) {
    std::vector<Sectiune> sectiuni;
    for (int i = 0; i < n; ++i)
        sectiuni.push_back({"Sectiunea " + std::to_string(i + 1), {{"Intrebare", {{"Nu", 0}, {"Da", 1}}}}});
    return sectiuni;
}

}  // namespace GrilaDeTest
