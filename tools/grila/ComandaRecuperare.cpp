// grila registru recuperare chei DOSAR
//     makes the office's key pair in DOSAR: cheie-publica-birou.txt, which the laptops seal their
//     register's key to, and cheie-secreta-birou.txt, which the coordinator keeps offline
// grila registru recuperare deschide FISIER --cheie-secreta CHEIE_SECRETA --iesire CHEIE
//     opens a register's recovery file with the office's secret key and writes the register's
//     key (its 32 bytes as they are, mode 0600) to CHEIE, for the step that opens the register
// grila registru recuperare scrie [--registru CALE] [--cheie-publica FISIER]
//     for a register whose key the desktop's keyring already keeps: seals that key to the
//     office's public key (the settings' cheie_recuperare, or the key file given) and writes
//     REGISTRU.recuperare beside the register
//
// No key is ever written to the terminal, nor quoted in a message.
#include <QCoreApplication>

#include <iostream>
#include <string>
#include <vector>

#include "grila/Comenzi.h"
#include "registru/SetariRegistru.h"
#include "registru/local/BrelocRegistru.h"
#include "registru/local/RecuperareCheie.h"

namespace {

const char* const Sintaxa =
    "registru recuperare chei DOSAR\n"
    "           grila registru recuperare deschide FISIER --cheie-secreta CHEIE_SECRETA --iesire CHEIE\n"
    "           grila registru recuperare scrie [--registru CALE] [--cheie-publica FISIER]";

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

// The positional argument and the values of two options, each given once (an empty fisier
// pointer: no positional argument is taken); false otherwise.
bool CitesteOptiuni(const std::vector<std::string>& argumente, std::string* fisier, const char* optiune1,
                    std::string& valoare1, const char* optiune2, std::string& valoare2) {
    std::string faraPozitional;
    for (std::size_t i = 1; i < argumente.size(); ++i) {
        const std::string& arg = argumente[i];
        std::string* tinta = arg == optiune1 ? &valoare1 : arg == optiune2 ? &valoare2 : fisier;
        if (!tinta) return false;
        if (tinta == fisier && arg.rfind("--", 0) == 0) return false;
        if (tinta != fisier && ++i == argumente.size()) return false;
        if (!tinta->empty() || argumente[i].empty()) return false;
        *tinta = argumente[i];
    }
    return true;
}

// FISIER and the values of --cheie-secreta and --iesire, each given once; false otherwise.
bool CitesteDeschide(const std::vector<std::string>& argumente, std::string& fisier, std::string& secreta,
                     std::string& iesire) {
    return CitesteOptiuni(argumente, &fisier, "--cheie-secreta", secreta, "--iesire", iesire) && !fisier.empty() &&
           !secreta.empty() && !iesire.empty();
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

// The register's key from the keyring, sealed to the office's public key.
int ScrieRecuperarea(const std::vector<std::string>& argumente) {
    std::string registru, publica;
    if (!CitesteOptiuni(argumente, nullptr, "--registru", registru, "--cheie-publica", publica))
        return grila::Utilizare(Sintaxa);
    const SetariRegistru::Setari setari = SetariRegistru::Citeste();
    if (registru.empty()) registru = setari.Cale;
    if (publica.empty() && setari.CheieRecuperare.empty())
        return Eroare(
            "nu este data cheia publica a biroului: puneti-o ca cheie_recuperare= in sectiunea [registru] a "
            "fisierului " +
            SetariRegistru::CaleFisierSetari() + " sau dati-o cu --cheie-publica FISIER.");
    const auto aplicatie = grila::AplicatieBreloc();
    const auto cheie = BrelocRegistru::CitesteCheia(registru);
    if (!cheie) return Eroare(cheie.Mesaj());
    if (!cheie->has_value())
        return Eroare("brelocul desktopului nu tine o cheie pentru registrul " + registru +
                      " (nu este sigilat cu o cheie din breloc), asa ca nu are ce sa sigileze.");
    const Rezultat<std::string> scris =
        publica.empty() ? RecuperareCheie::ScrieDacaEsteCerut(registru, **cheie, setari.CheieRecuperare)
                        : RecuperareCheie::SigileazaCheia(**cheie, registru, publica);
    if (!scris) return Eroare(scris.Mesaj());
    std::cout << "Fisierul de recuperare a fost scris in " << *scris << "\n";
    return 0;
}

}  // namespace

std::unique_ptr<QCoreApplication> grila::AplicatieBreloc() {
    if (QCoreApplication::instance()) return nullptr;
    static int argc = 1;
    static char nume[] = "grila";
    static char* argv[] = {nume, nullptr};
    return std::make_unique<QCoreApplication>(argc, argv);
}

bool EsteComandaRecuperare(const std::vector<std::string>& argumente) {
    return !argumente.empty() && argumente[0] == "recuperare";
}

int ComandaRecuperare(const std::vector<std::string>& argumente) {
    // What follows "recuperare": the subcommand and its arguments.
    const std::vector<std::string> rest(argumente.begin() + (argumente.empty() ? 0 : 1), argumente.end());
    if (!rest.empty() && rest[0] == "chei") return Chei(rest);
    if (!rest.empty() && rest[0] == "deschide") return Deschide(rest);
    if (!rest.empty() && rest[0] == "scrie") return ScrieRecuperarea(rest);
    return grila::Utilizare(Sintaxa);
}
