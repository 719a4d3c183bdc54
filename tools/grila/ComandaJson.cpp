// grila json [IN.dat]
#include <iostream>

#include <nlohmann/json.hpp>

#include "core/Model.h"
#include "grila/Comenzi.h"

namespace {

using Json = nlohmann::ordered_json;

// Builds one question's object: its text, then its variants in order, each with text and points;
// ordered_json keeps keys in insertion order.
Json Intrebare(const TipulIntrebare& q) {
    Json variante = Json::array();
    for (std::int16_t v = 0; v < q.NrVariante; ++v) {
        variante.push_back({{"text", q.Variante[v].Text}, {"points", q.Variante[v].Punctaj}});
    }
    return {{"text", q.Text}, {"variants", variante}};
}

}  // namespace

int ComandaJson(const std::vector<std::string>& argumente) {
    if (argumente.size() > 1) return grila::Utilizare("json [IN.dat]");
    const std::string intrare = grila::DateIntrare(argumente);
    TipulGrila g;
    if (!grila::IncarcaDate(intrare, g)) return 1;
    Json sectiuni = Json::array();
    // Walks only the first NrSectiuni sections and, in each, the first NrIntrebari questions, so
    // the output follows the grid's own counts.
    for (std::int16_t k = 0; k < g.NrSectiuni; ++k) {
        const TipulSectiune& s = g.Sectiuni[k];
        Json intrebari = Json::array();
        for (std::int16_t j = 0; j < s.NrIntrebari; ++j) intrebari.push_back(Intrebare(s.Intrebari[j]));
        sectiuni.push_back({{"title", s.Titlu}, {"questions", intrebari}});
    }
    // Printed with a two-space indent under a single "sections" key; a failed load has already
    // exited 1 with nothing printed.
    std::cout << Json{{"sections", sectiuni}}.dump(2) << "\n";
    return 0;
}
