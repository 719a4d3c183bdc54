// grila registru cheie arata            the evaluator's signing key: its public key (hex) and its
//                                       fingerprint; made the first time, its passphrase asked twice
// grila registru finalizeaza ID         signs the assessment's complete current version with the
//                                       evaluator's key ("Evaluare efectuata de mine si verificata")
// grila registru corecteaza ID "MOTIV"  starts a correction of a signed assessment: a new version
//                                       that takes the changes, signed again when finalised
// grila registru verifica               checks the register's journal: per assessment, who signed,
//                                       when and what, the corrections and their reasons, or what is
//                                       broken; the exit status is 1 when anything is
//
// Each takes [--registru CALE] (default: the program's register, as its settings name it),
// [--parola-fd N] for the register's password, as the other register commands do, and, for the
// key's passphrase, [--parola-cheie-fd N]: one line from the file descriptor N instead of the
// terminal. The key is kept beside the register (CheieEvaluator); the journal names as the one who
// acts the login of the settings' team register, else the system's user name.
#include <unistd.h>

#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "grila/CitireParola.h"
#include "grila/Comenzi.h"
#include "grila/DeschidereLocala.h"
#include "registru/RandJurnal.h"
#include "registru/SetariRegistru.h"
#include "registru/local/CheieEvaluator.h"
#include "registru/local/Registru.h"

namespace {

const char* const Sintaxa =
    "registru cheie arata | finalizeaza ID | corecteaza ID MOTIV | verifica [--registru CALE] [--parola-fd N]"
    " [--parola-cheie-fd N]";

struct Argumente {
    std::vector<std::string> pozitionale;  // the subcommand first
    std::string registru;
    int parolaFd = -1;       // the register's password
    int parolaCheieFd = -1;  // the key's passphrase
};

// A descriptor's number as given on the command line; -1 when the text is not one.
int Descriptor(const std::string& text) {
    if (text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoi(text);
}

bool CitesteArgumente(const std::vector<std::string>& argumente, Argumente& a) {
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& arg = argumente[i];
        const bool cuValoare = arg == "--registru" || arg == "--parola-fd" || arg == "--parola-cheie-fd";
        if (!cuValoare) {
            a.pozitionale.push_back(arg);
            continue;
        }
        if (i + 1 == argumente.size() || argumente[i + 1].empty()) return false;
        const std::string& valoare = argumente[++i];
        if (arg == "--registru") {
            a.registru = valoare;
            continue;
        }
        int& fd = arg == "--parola-fd" ? a.parolaFd : a.parolaCheieFd;
        fd = Descriptor(valoare);
        if (fd < 0) return false;
    }
    return !a.pozitionale.empty();
}

int Eroare(const std::string& mesaj) {
    std::cerr << "grila registru: " << mesaj << "\n";
    return 1;
}

// A new key's passphrase: once from --parola-cheie-fd, twice (the same) at the terminal.
CitireParola::Citire ParolaNoua(const Argumente& a) {
    if (a.parolaCheieFd >= 0) return CitireParola::DinDescriptor(a.parolaCheieFd);
    CitireParola::Citire prima = CitireParola::Citeste(-1, STDIN_FILENO, "Parola noua a cheii de semnare: ");
    if (!prima.citita) return prima;
    CitireParola::Citire adoua = CitireParola::Citeste(-1, STDIN_FILENO, "Parola din nou: ");
    if (adoua.citita && adoua.parola != prima.parola) {
        CitireParola::Citire diferite;
        diferite.mesaj = "Cele doua parole nu sunt la fel; cheia nu a fost facuta.";
        return diferite;
    }
    return adoua;
}

// The key's file, made first when there is none: false after saying why. The passphrase it was
// made with stays in facuta, for a signing that follows (a descriptor gives one line only).
bool CheiaExista(const Argumente& a, const std::string& cale, CitireParola::Citire& facuta) {
    if (CheieEvaluator::Exista(cale)) return true;
    std::cerr << "Cheia de semnare a evaluatorului se face acum, in " << cale << ".\n";
    facuta = ParolaNoua(a);
    if (!facuta.citita) return Eroare(facuta.mesaj) == 0;
    const Rezultat<std::string> publica = CheieEvaluator::Creeaza(cale, facuta.parola, CheieEvaluator::Moderate());
    if (!publica) return Eroare(publica.Mesaj()) == 0;
    return true;
}

int ArataCheia(const Argumente& a, Registru& registru) {
    if (a.pozitionale.size() != 2 || a.pozitionale[1] != "arata") return grila::Utilizare(Sintaxa);
    const std::string cale = CheieEvaluator::Cale(registru.Cale());
    CitireParola::Citire facuta;
    if (!CheiaExista(a, cale, facuta)) return 1;
    const Rezultat<std::string> publica = CheieEvaluator::Publica(cale);
    if (!publica) return Eroare(publica.Mesaj());
    std::cout << "Cheia publica: " << *publica << "\n"
              << "Amprenta: " << SemnaturaJurnal::AmprentaGrupata(SemnaturaJurnal::AmprentaCheii(*publica)) << "\n";
    return 0;
}

int Finalizeaza(const Argumente& a, Registru& registru) {
    if (a.pozitionale.size() != 2) return grila::Utilizare(Sintaxa);
    const std::string cale = CheieEvaluator::Cale(registru.Cale());
    CitireParola::Citire parola;
    if (!CheiaExista(a, cale, parola)) return 1;
    if (!parola.citita) parola = CitireParola::Citeste(a.parolaCheieFd, STDIN_FILENO, "Parola cheii de semnare: ");
    if (!parola.citita) return Eroare(parola.mesaj);
    const auto cheie = CheieEvaluator::Deblocheaza(cale, parola.parola);
    if (!cheie) return Eroare(cheie.Mesaj());
    if (!registru.Finalizeaza(a.pozitionale[1], **cheie)) return Eroare(registru.UltimaEroare());
    std::cout << "Evaluarea " << a.pozitionale[1] << " a fost finalizata si semnata.\n";
    return 0;
}

int Corecteaza(const Argumente& a, Registru& registru) {
    if (a.pozitionale.size() != 3) return grila::Utilizare(Sintaxa);
    if (!registru.DeschideCorectura(a.pozitionale[1], a.pozitionale[2])) return Eroare(registru.UltimaEroare());
    std::cout << "Corectura evaluarii " << a.pozitionale[1]
              << " a inceput: schimbarile merg intr-o versiune noua, semnata cand se finalizeaza.\n";
    return 0;
}

int Verifica(const Argumente& a, Registru& registru) {
    if (a.pozitionale.size() != 1) return grila::Utilizare(Sintaxa);
    const std::optional<VerificareJurnal::Raport> raport = registru.VerificaJurnalul();
    if (!raport) return Eroare(registru.UltimaEroare());
    std::cout << VerificareJurnal::Text(*raport);
    return raport->Intact() ? 0 : 1;
}

const std::map<std::string, int (*)(const Argumente&, Registru&)> Subcomenzi{
    {"cheie", &ArataCheia}, {"finalizeaza", &Finalizeaza}, {"corecteaza", &Corecteaza}, {"verifica", &Verifica}};

}  // namespace

bool EsteComandaSemnatura(const std::vector<std::string>& argumente) {
    Argumente a;
    return CitesteArgumente(argumente, a) && Subcomenzi.count(a.pozitionale[0]) > 0;
}

int ComandaSemnatura(const std::vector<std::string>& argumente) {
    Argumente a;
    if (!CitesteArgumente(argumente, a)) return grila::Utilizare(Sintaxa);
    const SetariRegistru::Setari setari = SetariRegistru::Citeste();
    if (a.registru.empty()) a.registru = setari.Cale;
    // The register's password, for its opening only and never printed.
    std::optional<CitireParola::Citire> parolaRegistru;
    if (a.parolaFd >= 0) parolaRegistru = CitireParola::DinDescriptor(a.parolaFd);
    AccesRegistru::Deschis deschis = DeschidereLocala::Deschide(a.registru, AccesRegistru::Necifrat::Refuza,
                                                               parolaRegistru ? &*parolaRegistru : nullptr);
    if (!deschis.Mesaj.empty()) std::cerr << "grila registru: " << deschis.Mesaj << "\n";
    if (!deschis.Registrul) return 1;
    deschis.Registrul->SeteazaAutorul(Registru::Autor(setari.Echipa));
    return Subcomenzi.at(a.pozitionale[0])(a, *deschis.Registrul);
}
