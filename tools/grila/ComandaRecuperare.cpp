// grila registru recuperare chei DOSAR
//     makes the office's key pair in DOSAR: cheie-publica-birou.txt, which the laptops seal their
//     register's key to, and cheie-secreta-birou.txt, which the coordinator keeps offline
// grila registru recuperare deschide FISIER --cheie-secreta CHEIE_SECRETA --iesire CHEIE
//     opens a register's recovery file with the office's secret key and writes the register's
//     key (its 32 bytes as they are, mode 0600) to CHEIE, for the step that opens the register
//
// No key is ever written to the terminal, nor quoted in a message.
#include <iostream>
#include <string>
#include <vector>

#include "grila/Comenzi.h"
#include "registru/local/RecuperareCheie.h"

namespace {

const char* const Sintaxa =
    "registru recuperare chei DOSAR\n"
    "           grila registru recuperare deschide FISIER --cheie-secreta CHEIE_SECRETA --iesire CHEIE";

int Eroare(const std::string& mesaj) {
    std::cerr << "grila registru recuperare: " << mesaj << "\n";
    return 1;
}

int Chei(const std::vector<std::string>& argumente) {
    if (argumente.size() != 2) return grila::Utilizare(Sintaxa);
    const Rezultat<RecuperareCheie::CaiChei> cai = RecuperareCheie::CreeazaCheileBiroului(argumente[1]);
    if (!cai) return Eroare(cai.Mesaj());
    std::cout << "Cheia publica a biroului: " << cai->CheiePublica << "\n"
              << "Cheia secreta a biroului: " << cai->CheieSecreta << " (se pastreaza offline, numai de coordonator)\n";
    return 0;
}

// FISIER and the values of --cheie-secreta and --iesire, each given once; false otherwise.
bool CitesteDeschide(const std::vector<std::string>& argumente, std::string& fisier, std::string& secreta,
                     std::string& iesire) {
    for (std::size_t i = 1; i < argumente.size(); ++i) {
        const std::string& arg = argumente[i];
        std::string* tinta = arg == "--cheie-secreta" ? &secreta : arg == "--iesire" ? &iesire : &fisier;
        if (tinta == &fisier && arg.rfind("--", 0) == 0) return false;
        if (tinta != &fisier && ++i == argumente.size()) return false;
        if (!tinta->empty() || argumente[i].empty()) return false;
        *tinta = argumente[i];
    }
    return !fisier.empty() && !secreta.empty() && !iesire.empty();
}

int Deschide(const std::vector<std::string>& argumente) {
    std::string fisier, secreta, iesire;
    if (!CitesteDeschide(argumente, fisier, secreta, iesire)) return grila::Utilizare(Sintaxa);
    const auto cheie = RecuperareCheie::DeschideRecuperarea(fisier, secreta);
    if (!cheie) return Eroare(cheie.Mesaj());
    const Rezultat<void> scris = RecuperareCheie::ScrieCheiaBruta(*cheie, iesire);
    if (!scris) return Eroare(scris.Mesaj());
    std::cout << "Cheia registrului a fost scrisa in " << iesire << "\n";
    return 0;
}

}  // namespace

bool EsteComandaRecuperare(const std::vector<std::string>& argumente) {
    return !argumente.empty() && argumente[0] == "recuperare";
}

int ComandaRecuperare(const std::vector<std::string>& argumente) {
    // What follows "recuperare": the subcommand and its arguments.
    const std::vector<std::string> rest(argumente.begin() + (argumente.empty() ? 0 : 1), argumente.end());
    if (!rest.empty() && rest[0] == "chei") return Chei(rest);
    if (!rest.empty() && rest[0] == "deschide") return Deschide(rest);
    return grila::Utilizare(Sintaxa);
}
