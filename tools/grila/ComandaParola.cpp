// grila registru parola schimba [--registru CALE] [--parola-fd N] [--parola-noua-fd M]
//     seals the computer's register (CALE, or the settings' register) with a new password in
//     place of the one of now. The password of now is one line of descriptor N, or is typed at
//     the terminal; the new one is one line of descriptor M, or is typed at the terminal twice
//     (the two must be the same). Each descriptor is read once and closed, so N and M are two.
//
// The register must be sealed with a password; the new one has at least eight characters.
// When the password of now does not open it, or anything else fails, the file is left as it
// was. No password is ever printed.
#include <unistd.h>

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "grila/CitireParola.h"
#include "grila/Comenzi.h"
#include "registru/SetariRegistru.h"
#include "registru/local/Registru.h"
#include "registru/local/SecretRegistru.h"
#include "registru/local/SigilareRegistru.h"

namespace {

const char* const Sintaxa = "registru parola schimba [--registru CALE] [--parola-fd N] [--parola-noua-fd M]";

int Eroare(const std::string& mesaj) {
    std::cerr << "grila registru parola: " << mesaj << "\n";
    return 1;
}

struct Argumente {
    std::string registru;
    std::optional<int> fdVeche;
    std::optional<int> fdNoua;
};

// The options after "parola schimba", each given once; false otherwise.
bool CitesteArgumente(const std::vector<std::string>& argumente, Argumente& a) {
    bool registru = false;
    for (std::size_t i = 2; i < argumente.size(); i += 2) {
        if (i + 1 == argumente.size()) return false;
        const std::string& optiune = argumente[i];
        const std::string& valoare = argumente[i + 1];
        if (optiune == "--registru" && !registru && !valoare.empty()) {
            a.registru = valoare;
            registru = true;
            continue;
        }
        std::optional<int>* fd = optiune == "--parola-fd"        ? &a.fdVeche
                                 : optiune == "--parola-noua-fd" ? &a.fdNoua
                                                                 : nullptr;
        if (!fd || fd->has_value()) return false;
        *fd = CitireParola::Descriptor(valoare);
        if (!fd->has_value()) return false;
    }
    return !(a.fdVeche && a.fdNoua && *a.fdVeche == *a.fdNoua);
}

// The new password: from its descriptor, or typed twice at the terminal.
CitireParola::Citire ParolaNoua(const std::optional<int>& fd) {
    if (fd) return CitireParola::DinDescriptor(*fd);
    CitireParola::Citire noua = CitireParola::DinTerminal(STDIN_FILENO, "Parola noua a registrului: ");
    if (!noua.citita) return noua;
    CitireParola::Citire repetata = CitireParola::DinTerminal(STDIN_FILENO, "Repetati parola noua: ");
    if (!repetata.citita) return repetata;
    if (repetata.parola == noua.parola) return noua;
    CitireParola::Citire refuz;
    refuz.mesaj = "Cele doua parole noi nu sunt la fel; parola registrului nu a fost schimbata.";
    return refuz;
}

int Schimba(const Argumente& a) {
    const std::string cale = a.registru.empty() ? SetariRegistru::Citeste().Cale : a.registru;
    if (SigilareRegistru::CeContine(cale) != SigilareRegistru::Continut::Sigilat)
        return Eroare("Registrul " + cale + " nu este sigilat (cifrat) cu o parola; nu are o parola de schimbat.");
    const CitireParola::Citire veche =
        CitireParola::Citeste(a.fdVeche.value_or(-1), STDIN_FILENO, "Parola de acum a registrului: ");
    if (!veche.citita) return Eroare(veche.mesaj);
    const CitireParola::Citire noua = ParolaNoua(a.fdNoua);
    if (!noua.citita) return Eroare(noua.mesaj);
    const QString parolaVeche = QString::fromStdString(veche.parola);
    Registru::Optiuni optiuni;
    optiuni.Secret = std::make_shared<const SecretRegistru>(SecretRegistru::Parola(parolaVeche));
    const Registru::Deschidere d = Registru::Deschide(cale, std::move(optiuni));
    if (!d.Registrul) return Eroare(d.Mesaj + " Registrul a ramas neschimbat.");
    const Rezultat<void> schimbat = d.Registrul->SchimbaParola(parolaVeche, QString::fromStdString(noua.parola));
    if (!schimbat) return Eroare(schimbat.Mesaj());
    std::cout << "Parola registrului " << cale << " a fost schimbata.\n";
    return 0;
}

}  // namespace

bool EsteComandaParola(const std::vector<std::string>& argumente) {
    return !argumente.empty() && argumente[0] == "parola";
}

int ComandaParola(const std::vector<std::string>& argumente) {
    Argumente a;
    if (argumente.size() < 2 || argumente[1] != "schimba" || !CitesteArgumente(argumente, a))
        return grila::Utilizare(Sintaxa);
    return Schimba(a);
}
