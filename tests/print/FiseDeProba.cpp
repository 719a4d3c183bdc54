/*
 * Fills Fisa values for the print tests and turns them into RTF bytes through
 * SalvareFisaRTF::OctetiFisa with a comma decimal separator. Both sheets share the person data set
 * by SeteazaPersoana. FisaExempluLucrat gives four sections with fixed percentages and one
 * question. FisaMaximaCaFisa fills every used section, question and variant with texts of one
 * chosen length.
 */
#include "FiseDeProba.h"

#include <vector>

#include "report/SalvareFisaRTF.h"

namespace FiseDeProba {

namespace {

// The surname ends in a character outside Windows-1252, and the address holds braces that the RTF
// writer has to escape.
void SeteazaPersoana(TipulDatePersoana& p) {
    p.Nume = "Popescu\xC8\x99";  // ends in U+0219 (s with comma below)
    p.Prenume = "Ion";
    p.Varsta = "42";
    p.Adresa = "Str. Lunga {nr. 5}";
    p.TipHandicap = "locomotor, grav";
    p.Data = "12.03.2024";
    p.NumePrenumeComp = "Ionescu Maria";
    p.FuncLocMunca = "asistent social";
}

// A text of exactly n characters starting with the given prefix.
std::string TextDe(const std::string& prefix, int n) {
    std::string t = prefix;
    // The filler is 62 characters. The loop appends it until the text reaches n, then resize cuts
    // to exactly n: "A. Sectiunea" (12) grows to 74 and is cut to 40. An n shorter than the prefix
    // truncates the prefix itself.
    static const std::string cuvinte = " lorem ipsum dolor sit amet consectetur adipiscing elit sed do";
    while (static_cast<int>(t.size()) < n) t += cuvinte;
    t.resize(static_cast<std::size_t>(n));
    return t;
}

}  // namespace

Fisa FisaExempluLucrat() {
    Fisa fisa;
    SeteazaPersoana(fisa.DatePersoana);
    const std::vector<std::string> titluri = {"A. Exemplu unu", "B. Exemplu doi", "C. Exemplu trei",
                                              "D. Exemplu patru"};
    // 200/3 is not exact, so the written percent goes through rounding; the control test expects
    // "66,67%".
    const float procente[] = {200.0f / 3.0f, 100.0f, 0.0f, 50.5f};
    for (int s = 0; s < 4; ++s) {
        TipulSectiune& sec = fisa.Sectiuni[s];
        sec.Titlu = titluri[static_cast<std::size_t>(s)];
        sec.Procent = procente[s];
        sec.Punctaj = 8;
        sec.PunctajMaxim = 12;
    }
    // Only section 0 gets a question. VariantaAleasa 1 is zero-based, so it selects the second of
    // the three variants.
    TipulIntrebare& q = fisa.Sectiuni[0].Intrebari[0];
    fisa.Sectiuni[0].NrIntrebari = 1;
    q.Text = "Intrebare de proba";
    q.NrVariante = 3;
    q.Variante[0].Text = "prima";
    q.Variante[1].Text = "a doua";
    q.Variante[2].Text = "a treia";
    q.VariantaAleasa = 1;
    fisa.NrSectiuni = 4;
    return fisa;
}

std::string ExempluLucrat() { return SalvareFisaRTF::OctetiFisa(FisaExempluLucrat(), ","); }

Fisa FisaMaximaCaFisa(int lungimeText) {
    Fisa fisa;
    SeteazaPersoana(fisa.DatePersoana);
    for (int s = 0; s < NrMaximSectiuniFolosite; ++s) {
        TipulSectiune& sec = fisa.Sectiuni[s];
        // Section titles start with letters from 'A' onward, following the section index.
        sec.Titlu = TextDe(std::string(1, static_cast<char>('A' + s)) + ". Sectiunea", lungimeText);
        sec.NrIntrebari = NrMaximIntrebari;
        // The percent steps by 12.5 per section (0, 12.5, 25, ...), and the score equals the
        // section index.
        sec.Procent = 12.5f * static_cast<float>(s);
        sec.Punctaj = static_cast<std::int16_t>(s);
        sec.PunctajMaxim = 100;
        for (int i = 0; i < NrMaximIntrebari; ++i) {
            TipulIntrebare& q = sec.Intrebari[i];
            q.Text = TextDe("Intrebarea " + std::to_string(i + 1), lungimeText);
            q.NrVariante = NrMaximVariante;
            // The chosen variant cycles through the variants as the question index grows.
            q.VariantaAleasa = static_cast<std::int16_t>(i % NrMaximVariante);
            for (int v = 0; v < NrMaximVariante; ++v) {
                q.Variante[v].Text = TextDe("Varianta " + std::to_string(v + 1), lungimeText);
            }
        }
    }
    fisa.NrSectiuni = NrMaximSectiuniFolosite;
    return fisa;
}

std::string FisaMaxima(int lungimeText) { return SalvareFisaRTF::OctetiFisa(FisaMaximaCaFisa(lungimeText), ","); }

}  // namespace FiseDeProba
