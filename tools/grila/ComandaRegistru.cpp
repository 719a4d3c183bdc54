// grila registru list [FILTRU]                  the assessments, last changed first
// grila registru export OUT.csv                 the register as CSV
// grila registru fisa ID OUT.rtf                the sheet of a stored assessment, as it was saved
// grila registru import IN.dat RASPUNSURI.json  records a complete assessment, prints its id
//
// Each takes --registru CALE (default: the program's register, as its settings name it) and
// --separator C, the decimal separator of the percentages (default: the locale's).
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/FunctiiGenerale.h"
#include "grila/Comenzi.h"
#include "registru/ExportCsv.h"
#include "registru/Registru.h"
#include "registru/SetariRegistru.h"
#include "report/SalvareFisaRTF.h"

namespace {

const char* const Sintaxa =
    "registru list [FILTRU] | export OUT.csv | fisa ID OUT.rtf | import IN.dat RASPUNSURI.json"
    " [--registru CALE] [--separator C]";

struct Argumente {
    std::string subcomanda;
    std::vector<std::string> pozitionale;
    std::string registru;
    std::string separator;
};

bool CitesteArgumente(const std::vector<std::string>& argumente, Argumente& a) {
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& arg = argumente[i];
        if (arg == "--registru" || arg == "--separator") {
            if (i + 1 == argumente.size() || argumente[i + 1].empty()) return false;
            (arg == "--registru" ? a.registru : a.separator) = argumente[++i];
        } else if (a.subcomanda.empty()) {
            a.subcomanda = arg;
        } else {
            a.pozitionale.push_back(arg);
        }
    }
    return !a.subcomanda.empty();
}

void ScrieRand(const RezumatEvaluare& r, const std::string& separator) {
    std::cout << r.Id << '\t' << r.Persoana.Nume << '\t' << r.Persoana.Prenume << '\t' << r.Persoana.Data << '\t'
              << r.Persoana.NumePrenumeComp << '\t' << (r.Stare == StareEvaluare::Completa ? "completa" : "in lucru");
    for (const RezultatSectiune& s : r.Rezultate)
        std::cout << '\t' << s.Litera << ' ' << FunctiiGenerale::TextProcent(s.Procent, separator) << '%';
    std::cout << '\n';
}

int Lista(Registru& registru, const Argumente& a) {
    if (a.pozitionale.size() > 1) return grila::Utilizare(Sintaxa);
    if (a.pozitionale.empty())
        return registru.Parcurge([&](const RezumatEvaluare& r) { ScrieRand(r, a.separator); }) ? 0 : 1;
    // A page at a time, as the register window reads it.
    constexpr int Pagina = 1000;
    for (int deplasare = 0;; deplasare += Pagina) {
        const auto pagina = registru.Cauta(a.pozitionale[0], Pagina, deplasare);
        if (!pagina) return 1;
        for (const RezumatEvaluare& r : *pagina) ScrieRand(r, a.separator);
        if (pagina->size() < static_cast<std::size_t>(Pagina)) return 0;
    }
}

int Export(Registru& registru, const Argumente& a) {
    if (a.pozitionale.size() != 1) return grila::Utilizare(Sintaxa);
    std::string mesaj;
    if (ExportCsv::Exporta(registru, a.pozitionale[0], a.separator, mesaj)) return 0;
    std::cerr << "grila registru: " << mesaj << "\n";
    return 1;
}

int FisaEvaluare(Registru& registru, const Argumente& a) {
    if (a.pozitionale.size() != 2) return grila::Utilizare(Sintaxa);
    Fisa fisa;
    if (!registru.IncarcaFisa(a.pozitionale[0], fisa)) return 1;
    // A failed write raises EroareRulare, which the tool reports with its number.
    SalvareFisaRTF::GenereazaFisa(fisa, a.pozitionale[1], a.separator);
    return 0;
}

int Import(Registru& registru, const Argumente& a) {
    if (a.pozitionale.size() != 2) return grila::Utilizare(Sintaxa);
    Fisa fisa;
    if (!grila::FisaDinRaspunsuri(a.pozitionale[0], a.pozitionale[1], fisa, "registru import")) return 1;
    const std::optional<std::string> amprenta = Registru::AmprentaFisier(a.pozitionale[0]);
    if (!amprenta) {
        std::cerr << "grila registru: nu se poate citi " << a.pozitionale[0] << "\n";
        return 1;
    }
    const std::optional<std::string> id = registru.InregistreazaFisaCompleta(fisa, *amprenta);
    if (!id) return 1;
    std::cout << *id << "\n";
    return 0;
}

}  // namespace

int ComandaRegistru(const std::vector<std::string>& argumente) {
    Argumente a;
    if (!CitesteArgumente(argumente, a)) return grila::Utilizare(Sintaxa);
    const std::map<std::string, int (*)(Registru&, const Argumente&)> subcomenzi{
        {"list", &Lista}, {"export", &Export}, {"fisa", &FisaEvaluare}, {"import", &Import}};
    const auto subcomanda = subcomenzi.find(a.subcomanda);
    if (subcomanda == subcomenzi.end()) return grila::Utilizare(Sintaxa);
    if (a.separator.empty()) a.separator = grila::SeparatorLocal();
    if (a.registru.empty()) a.registru = SetariRegistru::Citeste().Cale;

    Registru::Deschidere deschis = Registru::Deschide(a.registru);
    if (!deschis.Registrul) {
        std::cerr << "grila registru: " << deschis.Mesaj << "\n";
        return 1;
    }
    if (!deschis.Mesaj.empty()) std::cerr << "grila registru: " << deschis.Mesaj << "\n";
    Registru& registru = *deschis.Registrul;
    const int stare = subcomanda->second(registru, a);
    if (stare == 1 && !registru.UltimaEroare().empty())
        std::cerr << "grila registru: " << registru.UltimaEroare() << "\n";
    return stare;
}
