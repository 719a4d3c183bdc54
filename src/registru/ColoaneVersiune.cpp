#include "registru/ColoaneVersiune.h"

#include "registru/PliereText.h"

namespace ColoaneVersiune {

std::vector<const char*> Nume(Parte parte) {
    std::vector<const char*> nume;
    if (parte == Parte::Toate) nume = {"evaluare", "versiune", "curenta", "stare", "inceputa", "modificata"};
    for (const CampPersoana& c : CampuriPersoana) nume.push_back(c.coloana);
    if (parte == Parte::Persoana) return nume;
    nume.insert(nume.end(), {"cheie_nume", "cheie_prenume", "cheie_cautare"});
    if (parte == Parte::PersoanaSiChei) return nume;
    nume.insert(nume.end(), {"raspunsuri", "rezultate"});
    return nume;
}

std::string Lista(Parte parte, const char* inainte, const char* dupa) {
    std::string lista;
    for (const char* coloana : Nume(parte)) {
        if (!lista.empty()) lista += ", ";
        ((lista += inainte) += coloana) += dupa;
    }
    return lista;
}

std::string Semne(Parte parte) {
    std::string semne;
    for (std::size_t i = 0, n = Nume(parte).size(); i < n; ++i) semne += i == 0 ? "?" : ", ?";
    return semne;
}

std::string CheiePersoana(const TipulDatePersoana& p) {
    return PliereText::Pliaza(p.Nume) + '\x1f' + PliereText::Pliaza(p.Prenume);
}

}  // namespace ColoaneVersiune
