// A register of 100,000 complete assessments for the benchmarks (the register's own and
// the register window's), filled once per run in a scratch folder removed at exit.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "core/Fisa.h"
#include "core/Model.h"
#include "registru/local/AccesRegistru.h"
#include "registru/local/Registru.h"

namespace RegistruMare {

constexpr int NrEvaluari = 100000;
constexpr int NrSectiuniGrila = 8;

// The names the assessments take in turn: assessment n is Nume[n % 16] Prenume[(n / 16) % 16].
extern const char* const Nume[16];
extern const char* const Prenume[16];

// The scratch folder.
const std::filesystem::path& FolderLucru();
// Eight sections of five questions with four variants each, as large as the shipped grid.
TipulGrila Grila();
// A sheet on Grila() with answers that vary with n, every section scored and completed.
Fisa FisaCompleta(int n);
// The file of the large register, and the register opened on it.
const std::string& Cale();
std::unique_ptr<Registru> Deschide();

// The same register sealed with a raw 32-byte key (as a keyring keeps it): a copy of Cale()
// sealed once per run, and the options that open it.
const std::string& CaleSigilata();
Registru::Optiuni OptiuniSigilate();
// The raw key CaleSigilata() is sealed with.
QByteArray CheieSigilare();
// A key source that stands for the desktop's keyring: it holds CheieSigilare() for every
// register, or, with faraIntrare, no entry (the opening then asks the register's password).
class CheieFixa : public AccesRegistru::SursaChei {
public:
    explicit CheieFixa(bool faraIntrare = false) : faraIntrare_(faraIntrare) {}
    Rezultat<std::optional<BrelocRegistru::CheieRegistru>> Citeste(const std::string& cale) override;
    Rezultat<BrelocRegistru::CheieRegistru> Creeaza(const std::string& cale) override;

private:
    bool faraIntrare_;
};
// The large register in the clear or sealed.
std::unique_ptr<Registru> Deschide(bool sigilat);

}  // namespace RegistruMare
