// What a computer sends of one assessment to the team register: its complete versions not sent
// yet and the grid it was filled on, the documents not sent yet (of those versions or of one
// sent before); or its deletion.
#pragma once

#include <string>
#include <vector>

#include "registru/CititorRegistru.h"

struct PachetEvaluare {
    struct Versiune {
        int Numar = 1;
        std::string Inceputa, Modificata;
        TipulDatePersoana Persoana;
        std::string Raspunsuri, Rezultate;  // as the register keeps them
        // The coordinator's request this version answers, and the evaluator's reason (empty
        // for a version that answers none).
        std::string Cerere, Motiv;
    };
    std::string Id;
    bool Stearsa = false;  // the assessment was deleted: only Id and StearsaLa count
    std::string StearsaLa;
    // The grid's snapshot and its fingerprint (the SHA-256 of the snapshot's bytes, which the
    // team's server checks); when the assessment was started.
    std::string Grila, Instantaneu, Creata;
    std::vector<Versiune> Versiuni;
    std::vector<DocumentEvaluare> Documente;
};
