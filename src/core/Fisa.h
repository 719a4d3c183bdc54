// One assessment sheet as a value: the person record, the grid's sections with the chosen
// answers and the results, and which sections are completed. A sheet is made from a grid
// and can exist any number of times (the program's current one, one rebuilt for a
// document, one per answers file in the command-line tool).
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "Model.h"

// The person record of a sheet (eight separate texts, UTF-8).
struct TipulDatePersoana {
    std::string Nume;
    std::string Prenume;
    std::string Varsta;
    std::string Adresa;
    std::string TipHandicap;
    std::string Data;
    std::string NumePrenumeComp;
    std::string FuncLocMunca;
};

// Why the person record cannot be kept as typed: the first field that holds a control
// character (NUL or another C0 code but tab; line breaks too, except in the address and the
// disability type, which have several lines), named by its label; empty when every field can.
// Such characters come from a paste or an edited file, never from typing, and a register or a
// server would cut or refuse the text at them.
std::string MotivDatePersoanaRefuzate(const TipulDatePersoana& p);

class Fisa {
public:
    // Called with the section index and its new state after every MarcheazaCompletata (also
    // when the state stays the same, so a row can be brought in line at any time).
    using ObservatorCompletare = std::function<void(std::int16_t, bool)>;
    using Abonament = int;

    Fisa() = default;
    explicit Fisa(TipulGrila grila);
    // A copy carries the answers and the completion, not the subscriptions: they belong to
    // whoever watches the original.
    Fisa(const Fisa& alta);
    Fisa& operator=(const Fisa& alta);

    TipulDatePersoana DatePersoana;
    // The grid's records (0 .. NrSectiuni-1 in use) with this sheet's answers and results.
    TablouFix<TipulSectiune, NrMaximSectiuni> Sectiuni;
    std::int16_t NrSectiuni = 0;

    // Puts the grid's content in place of the sections and starts with no answer, no result
    // and no section completed; the person record stays.
    void IncarcaGrila(TipulGrila grila);

    // Starts a new sheet: clears the answers, results, completion flags and five person
    // fields (Varsta becomes "0"; the date and the evaluator's fields stay).
    void ReseteazaFisa();

    // Computes the results of section s from its answers (the caller marks it completed
    // once the results are shown).
    void CalculeazaRezultate(std::int16_t s);

    // Completion of each section (one flag per main-window row). A section is completed
    // from the moment its results are computed until the next reset.
    bool EsteCompletata(std::int16_t sectiune) const;
    void MarcheazaCompletata(std::int16_t sectiune, bool completata);
    // Every loaded section (0 .. NrSectiuni-1) is completed.
    bool ToateCompletate() const;

    // Whether the sheet holds input (person data, answers, results) that was not saved since
    // it was entered. Loading a grid or starting a new sheet gives an untouched sheet.
    bool AreModificariNesalvate() const { return nesalvata_; }
    void MarcheazaModificata() { nesalvata_ = true; }
    void MarcheazaSalvata() { nesalvata_ = false; }

    // Subscribes to completion changes; the token removes that subscription and no other.
    Abonament AbonareCompletare(ObservatorCompletare observator);
    void Dezaboneaza(Abonament abonament);

private:
    void AnuntaCompletarea(std::int16_t sectiune, bool completata);

    TablouFix<bool, NrMaximSectiuniFolosite> completate_;
    bool nesalvata_ = false;
    std::vector<std::pair<Abonament, ObservatorCompletare>> observatori_;
    Abonament urmatorulAbonament_ = 1;
};
