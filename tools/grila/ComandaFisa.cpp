// grila fisa IN.dat ANSWERS.json OUT.rtf [--separator C]
//
// Renders the sheet a grid gives for a person and a set of answers, without the windows:
// loads the grid with the program's reader, applies the person record and the chosen
// variants of the JSON file, computes every section's results and writes the sheet.
//
// {"person": {"Nume": "...", "Prenume": "...", "Varsta": "...", "Adresa": "...",
//             "TipHandicap": "...", "Data": "...", "NumePrenumeComp": "...", "FuncLocMunca": "..."},
//  "answers": [[v0, v1, ...], ...]}     one array per section, one variant index per question
//
// Missing fields are empty and missing answers stay 0 (the first variant). The decimal
// separator is the user's locale's unless --separator gives one ("," or "." only: it is
// written into the document as it stands).
#include <algorithm>
#include <clocale>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Fisa.h"
#include "core/ScorSectiune.h"
#include "grila/Comenzi.h"
#include "report/SalvareFisaRTF.h"

namespace {

using nlohmann::json;

// A refusal of the command's input, with the message for the grid's author.
struct EroareIntrare : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// Arguments that do not fit the command's syntax.
struct EroareUtilizare {};

const char* const Sintaxa = "fisa IN.dat RASPUNSURI.json OUT.rtf [--separator C]";

struct Argumente {
    std::string grila, raspunsuri, fisa;
    std::string separator;
};

Argumente CitesteArgumente(const std::vector<std::string>& argumente) {
    Argumente a;
    std::vector<std::string> pozitionale;
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        if (argumente[i] != "--separator") {
            pozitionale.push_back(argumente[i]);
            continue;
        }
        if (i + 1 == argumente.size() || argumente[i + 1].empty()) throw EroareUtilizare{};
        a.separator = argumente[++i];
    }
    if (pozitionale.size() != 3) throw EroareUtilizare{};
    a.grila = pozitionale[0];
    a.raspunsuri = pozitionale[1];
    a.fisa = pozitionale[2];
    return a;
}

// The reader's own words for what the JSON library refuses: its texts are English and name
// its internals ("[json.exception.parse_error.101] ...").
std::string MotivJson(const json::exception& e) {
    if (const auto* p = dynamic_cast<const json::parse_error*>(&e))
        return "nu este JSON valid (la octetul " + std::to_string(p->byte) + ")";
    if (e.id == 406) return "contine un numar prea mare";
    if (e.id == 407) return "contine un numar care nu poate fi citit";
    return "nu poate fi citit ca JSON";
}

json CitesteJson(const std::string& cale) {
    std::ifstream in(cale, std::ios::binary);
    if (!in) throw EroareIntrare("nu se poate deschide fisierul '" + cale + "'");
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw EroareIntrare("'" + cale + "' " + MotivJson(e));
    }
}

std::string CampText(const json& valoare, const std::string& nume) {
    if (valoare.is_string()) return valoare.get<std::string>();
    // A number as the file writes it (an unsigned one beyond long long stays as it is).
    if (valoare.is_number()) return valoare.dump();
    throw EroareIntrare("campul person." + nume + " trebuie sa fie text");
}

void AplicaPersoana(Fisa& fisa, const json& persoana) {
    if (!persoana.is_object()) throw EroareIntrare("\"person\" trebuie sa fie un obiect");
    auto& p = fisa.DatePersoana;
    const std::pair<const char*, std::string*> campuri[] = {
        {"Nume", &p.Nume},
        {"Prenume", &p.Prenume},
        {"Varsta", &p.Varsta},
        {"Adresa", &p.Adresa},
        {"TipHandicap", &p.TipHandicap},
        {"Data", &p.Data},
        {"NumePrenumeComp", &p.NumePrenumeComp},
        {"FuncLocMunca", &p.FuncLocMunca},
    };
    for (const auto& [cheie, valoare] : persoana.items()) {
        bool gasit = false;
        for (const auto& [nume, camp] : campuri) {
            if (cheie != nume) continue;
            *camp = CampText(valoare, cheie);
            gasit = true;
        }
        if (!gasit) throw EroareIntrare("camp necunoscut in \"person\": \"" + cheie + "\"");
    }
}

// "answers[1][2] (sectiunea 2 "B. ...", intrebarea 3)": the place in the JSON file and in the grid.
std::string Loc(const Fisa& fisa, std::size_t sectiune, std::size_t intrebare) {
    return "answers[" + std::to_string(sectiune) + "][" + std::to_string(intrebare) + "] (sectiunea " +
           std::to_string(sectiune + 1) + " \"" + fisa.Sectiuni[static_cast<long long>(sectiune)].Titlu +
           "\", intrebarea " + std::to_string(intrebare + 1) + ")";
}

void AplicaRaspuns(Fisa& fisa, std::size_t j, std::size_t i, const json& raspuns) {
    auto& sectiune = fisa.Sectiuni[static_cast<long long>(j)];
    if (i >= static_cast<std::size_t>(sectiune.NrIntrebari))
        throw EroareIntrare(Loc(fisa, j, i) + ": intrebarea nu exista; sectiunea are " +
                            std::to_string(sectiune.NrIntrebari) + " intrebari");
    auto& intrebare = sectiune.Intrebari[static_cast<long long>(i)];
    if (!raspuns.is_number_integer())
        throw EroareIntrare(Loc(fisa, j, i) + ": raspunsul trebuie sa fie indicele unei variante");
    long long varianta = raspuns.get<long long>();
    if (!ScorSectiune::RaspunsAcceptat(intrebare, varianta))
        throw EroareIntrare(Loc(fisa, j, i) + ": varianta " + std::to_string(varianta) + " nu exista; intrebarea are " +
                            std::to_string(intrebare.NrVariante) + " variante (numarate de la 0)");
    intrebare.VariantaAleasa = static_cast<std::int16_t>(varianta);
}

void AplicaRaspunsuri(Fisa& fisa, const json& raspunsuri) {
    if (!raspunsuri.is_array()) throw EroareIntrare("\"answers\" trebuie sa fie o lista de liste");
    if (raspunsuri.size() > static_cast<std::size_t>(fisa.NrSectiuni))
        throw EroareIntrare("\"answers\" are " + std::to_string(raspunsuri.size()) + " liste, grila are " +
                            std::to_string(fisa.NrSectiuni) + " sectiuni");
    for (std::size_t j = 0; j < raspunsuri.size(); ++j) {
        if (!raspunsuri[j].is_array()) throw EroareIntrare("answers[" + std::to_string(j) + "] trebuie sa fie o lista");
        for (std::size_t i = 0; i < raspunsuri[j].size(); ++i) AplicaRaspuns(fisa, j, i, raspunsuri[j][i]);
    }
}

void AplicaFisierRaspunsuri(Fisa& fisa, const json& document) {
    if (!document.is_object()) throw EroareIntrare("fisierul de raspunsuri trebuie sa fie un obiect JSON");
    for (const auto& [cheie, valoare] : document.items()) {
        if (cheie == "person")
            AplicaPersoana(fisa, valoare);
        else if (cheie == "answers")
            AplicaRaspunsuri(fisa, valoare);
        else
            throw EroareIntrare("camp necunoscut: \"" + cheie + "\"");
    }
}

void CalculeazaToateRezultatele(Fisa& fisa) {
    for (std::int16_t j = 0; j < fisa.NrSectiuni; ++j) {
        fisa.CalculeazaRezultate(j);
        fisa.MarcheazaCompletata(j, true);
    }
}

}  // namespace

namespace grila {

std::string SeparatorLocal() {
    std::string separator = ".";
    if (std::setlocale(LC_NUMERIC, "") != nullptr) {
        const char* punct = std::localeconv()->decimal_point;
        if (punct != nullptr && std::string(punct) == ",") separator = ",";
    }
    std::setlocale(LC_NUMERIC, "C");
    return separator;
}

bool SeparatorAcceptat(const std::string& separator, const char* comanda) {
    if (separator == "," || separator == ".") return true;
    std::cerr << "grila " << comanda << ": separatorul zecimal dat cu --separator poate fi doar \",\" sau \".\".\n";
    return false;
}

bool FisaDinRaspunsuri(const std::string& caleGrila, const std::string& caleRaspunsuri, Fisa& fisa,
                       const char* comanda) {
    TipulGrila g;
    if (!IncarcaDate(caleGrila, g)) return false;
    fisa = Fisa(std::move(g));
    try {
        if (fisa.NrSectiuni > NrMaximSectiuniFolosite)
            throw EroareIntrare("grila are " + std::to_string(fisa.NrSectiuni) +
                                " sectiuni; programul lucreaza cu cel mult " + std::to_string(NrMaximSectiuniFolosite));
        AplicaFisierRaspunsuri(fisa, CitesteJson(caleRaspunsuri));
    } catch (const json::exception& e) {
        std::cerr << "grila " << comanda << ": '" << caleRaspunsuri << "' " << MotivJson(e) << "\n";
        return false;
    } catch (const EroareIntrare& e) {
        std::cerr << "grila " << comanda << ": " << e.what() << "\n";
        return false;
    }
    CalculeazaToateRezultatele(fisa);
    return true;
}

}  // namespace grila

int ComandaFisa(const std::vector<std::string>& argumente) {
    Argumente a;
    try {
        a = CitesteArgumente(argumente);
    } catch (const EroareUtilizare&) {
        return grila::Utilizare(Sintaxa);
    }
    if (a.separator.empty())
        a.separator = grila::SeparatorLocal();
    else if (!grila::SeparatorAcceptat(a.separator, "fisa"))
        return 2;
    Fisa fisa;
    if (!grila::FisaDinRaspunsuri(a.grila, a.raspunsuri, fisa, "fisa")) return 1;
    // A failed write raises EroareRulare, which the tool reports with its number.
    SalvareFisaRTF::GenereazaFisa(fisa, a.fisa, a.separator);
    return 0;
}
