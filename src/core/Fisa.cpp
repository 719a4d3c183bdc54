/*
 * Implements the sheet. IncarcaGrila and ReseteazaFisa zero the answers and results and clear
 * completion through MarcheazaCompletata, so subscribers hear each cleared section.
 * CalculeazaRezultate hands one section to ScorSectiune. Observers are kept as token/function
 * pairs and called from a copy of the list. Copies of a sheet carry the data and the flags but not
 * the subscriptions.
 */
#include "core/Fisa.h"

#include <algorithm>

#include "core/ScorSectiune.h"

std::string MotivDatePersoanaRefuzate(const TipulDatePersoana& p) {
    struct Camp {
        const std::string& text;
        const char* eticheta;
        bool maiMulteRanduri;
    };
    // The array order decides which field is reported when several are bad, and the labels are
    // shown to the user.
    const Camp campuri[] = {{p.Nume, "Nume", false},
                            {p.Prenume, "Prenume", false},
                            {p.Varsta, "Varsta", false},
                            {p.Adresa, "Adresa", true},
                            {p.TipHandicap, "Tip handicap", true},
                            {p.NumePrenumeComp, "Numele si prenumele persoanei care completeaza grila", false},
                            {p.FuncLocMunca, "Functia si locul de munca", false},
                            {p.Data, "Data completarii", false}};
    for (const Camp& c : campuri) {
        const bool refuzat = std::any_of(c.text.begin(), c.text.end(), [&](char ch) {
            const auto cod = static_cast<unsigned char>(ch);
            // Every byte from 0x20 up passes, including DEL and UTF-8 bytes; among control codes
            // only tab is always allowed.
            if (cod >= 0x20 || cod == '\t') return false;
            // CR and LF pass only in multi-line fields: "a\nb" is kept in Adresa but refused in
            // Nume.
            return !(c.maiMulteRanduri && (cod == '\n' || cod == '\r'));
        });
        if (refuzat)
            return std::string("Campul \"") + c.eticheta +
                   "\" contine caractere de control (de exemplu un caracter nul), care nu pot fi pastrate. "
                   "Stergeti-le si incercati din nou.";
    }
    return {};
}

Fisa::Fisa(TipulGrila grila) { IncarcaGrila(std::move(grila)); }

// The copy starts with no observers and its token counter at 1.
Fisa::Fisa(const Fisa& alta)
    : DatePersoana(alta.DatePersoana),
      Sectiuni(alta.Sectiuni),
      NrSectiuni(alta.NrSectiuni),
      completate_(alta.completate_),
      nesalvata_(alta.nesalvata_) {}

// The target keeps its own observers and token counter.
Fisa& Fisa::operator=(const Fisa& alta) {
    DatePersoana = alta.DatePersoana;
    Sectiuni = alta.Sectiuni;
    NrSectiuni = alta.NrSectiuni;
    completate_ = alta.completate_;
    nesalvata_ = alta.nesalvata_;
    return *this;
}

void Fisa::IncarcaGrila(TipulGrila grila) {
    Sectiuni = std::move(grila.Sectiuni);
    NrSectiuni = grila.NrSectiuni;
    for (TipulSectiune& s : Sectiuni) {
        for (TipulIntrebare& q : s.Intrebari) q.VariantaAleasa = 0;
        s.Punctaj = 0;
        s.PunctajMaxim = 0;
        s.Procent = 0.0f;
    }
    // The loop runs over NrMaximSectiuniFolosite, not NrSectiuni, so flags left by a longer
    // earlier grid are cleared too, and each one is announced.
    for (std::int16_t j = 0; j < NrMaximSectiuniFolosite; ++j) MarcheazaCompletata(j, false);
    nesalvata_ = false;
}

void Fisa::ReseteazaFisa() {
    DatePersoana.Nume.clear();
    DatePersoana.Prenume.clear();
    DatePersoana.Adresa.clear();
    DatePersoana.TipHandicap.clear();
    DatePersoana.Varsta = "0";
    // Only loaded sections, and only their first NrIntrebari questions, are cleared here.
    for (std::int16_t j = 0; j < NrSectiuni; ++j) {
        TipulSectiune& s = Sectiuni[j];
        for (std::int16_t i = 0; i < s.NrIntrebari; ++i) s.Intrebari[i].VariantaAleasa = 0;
        s.Punctaj = 0;
        s.PunctajMaxim = 0;
        s.Procent = 0.0f;
        MarcheazaCompletata(j, false);
    }
    nesalvata_ = false;
}

void Fisa::CalculeazaRezultate(std::int16_t s) { ScorSectiune::CalculeazaRezultate(Sectiuni[s]); }

bool Fisa::EsteCompletata(std::int16_t sectiune) const { return completate_[sectiune]; }

void Fisa::MarcheazaCompletata(std::int16_t sectiune, bool completata) {
    // The flag is stored before observers run, so an observer calling EsteCompletata sees the new
    // state.
    completate_[sectiune] = completata;
    AnuntaCompletarea(sectiune, completata);
}

bool Fisa::ToateCompletate() const {
    // With NrSectiuni 0 the loop does not run, and the sheet counts as fully completed.
    for (std::int16_t j = 0; j < NrSectiuni; ++j) {
        if (!EsteCompletata(j)) return false;
    }
    return true;
}

Fisa::Abonament Fisa::AbonareCompletare(ObservatorCompletare observator) {
    // Tokens start at 1 and only grow, so a removed token is never handed out again by this sheet.
    const Abonament abonament = urmatorulAbonament_++;
    observatori_.emplace_back(abonament, std::move(observator));
    return abonament;
}

void Fisa::Dezaboneaza(Abonament abonament) {
    // An unknown or already removed token leaves the list unchanged.
    observatori_.erase(std::remove_if(observatori_.begin(), observatori_.end(),
                                      [abonament](const auto& o) { return o.first == abonament; }),
                       observatori_.end());
}

void Fisa::AnuntaCompletarea(std::int16_t sectiune, bool completata) {
    // A copy, so that an observer may subscribe or leave while it is being told.
    const auto observatori = observatori_;
    // An observer removed during this round is still called in it; one added is first called on
    // the next announcement.
    for (const auto& o : observatori) o.second(sectiune, completata);
}
