/*
 * Turns the office figures computed by SituatieBirou into RaportCifre tables, histogram charts, a
 * whole document and CSV text. Each table builder reads one list of the Situatie, passes every
 * sender-supplied text through T, writes counts with Numar and fractional values with TextZecimal
 * under the decimal separator the caller gives. Document puts the builders' tables under headings
 * in a fixed order, with the corrections table only for the team register. Csv writes any one
 * table row by row.
 */
#include "registru/birou/RaportSituatie.h"

#include <cmath>
#include <cstdio>

#include "core/TextSigur.h"
#include "registru/birou/ExportCsv.h"

namespace RaportSituatie {

namespace {

using namespace SituatieBirou;

std::string Numar(long long n) { return std::to_string(n); }

// Names, evaluators and titles are the senders' texts: every table and chart (on screen, in the
// printed or RTF document, in a CSV) takes them defused.
std::string T(const std::string& text) { return TextSigur::Curata(text); }

std::string Nume(const Persoana& p) { return T(p.Nume + " " + p.Prenume); }

RaportCifre::Tabel Numarari(const char* cheie, const std::vector<Numarare>& lista) {
    // Header, no rows yet, and one number per column in the third member; the key column
    // (evaluator name or month label) gets the largest.
    RaportCifre::Tabel t{{cheie, "Evaluari", "Complete", "Persoane"}, {}, {4, 1, 1, 1}};
    for (const Numarare& n : lista)
        t.Randuri.push_back({T(n.Cheie), Numar(n.Evaluari), Numar(n.Complete), Numar(n.Persoane)});
    return t;
}

// A distribution without a title falls back to its section letter, the second half of its key.
std::string TitluSectiune(const Distributie& d) { return T(d.Titlu.empty() ? d.Sectiune.second : d.Titlu); }

// Only positive differences get an explicit '+'; negatives keep the minus from the formatting and
// zero stays unsigned: 22 gives '+22,00', -5.5 gives '-5,50'.
std::string TextDiferenta(double d, const std::string& sep) { return (d > 0 ? "+" : "") + TextZecimal(d, sep); }

// "B: 40,00 -> 62,00 (+22,00)"
std::string TextSectiune(const SectiuneSchimbata& c, const std::string& sep) {
    return T(c.Sectiune.second) + ": " + TextZecimal(c.Inainte, sep) + " -> " + TextZecimal(c.Acum, sep) + " (" +
           TextDiferenta(c.Acum - c.Inainte, sep) + ")";
}

std::string Varsta(const Persoana& p) {
    // An empty age leaves the cell blank instead of showing a bare ' ani'.
    const std::string v = T(p.Varsta);
    return v.empty() ? "" : v + " ani";
}

}  // namespace

std::string TextPerioada(const Perioada& p) {
    // A zero start prints 'inceput'; an end below the bound checked here prints as a date, any
    // other as 'azi'.
    return (p.De ? TextZi(p.De) : "inceput") + " - " + (p.Pana < 99991231 ? TextZi(p.Pana) : "azi");
}

std::string TextZecimal(double valoare, const std::string& separator) {
    char text[32];
    // Rounds to whole hundredths with std::round (halves away from zero), then prints two
    // decimals; adding 0.0 turns a negative zero into a positive one, so -0.004 prints '0.00'
    // instead of '-0.00'.
    std::snprintf(text, sizeof text, "%.2f", std::round(valoare * 100) / 100 + 0.0);
    std::string t = text;
    const auto punct = t.find('.');
    // Only the first '.' is replaced, and the separator may be longer than one character: 52.8
    // becomes '52.80', then '52,80' with ','.
    if (punct != std::string::npos) t.replace(punct, 1, separator);
    return t;
}

RaportCifre::Tabel Totaluri(const Situatie& s) {
    return {{"Perioada", "Evaluari", "Complete", "Persoane evaluate"},
            {{TextPerioada(s.Intervalul), Numar(s.Evaluari), Numar(s.Complete), Numar(s.Persoane)}},
            {3, 1, 1, 1}};
}

RaportCifre::Tabel PeEvaluatori(const Situatie& s) { return Numarari("Evaluator", s.PeEvaluatori); }
RaportCifre::Tabel PeLuni(const Situatie& s) { return Numarari("Luna", s.PeLuni); }

RaportCifre::Tabel Corecturi(const Situatie& s, const std::string& sep) {
    RaportCifre::Tabel t{{"Evaluator", "Cereri de corectura", "Deschise", "Corectate", "Inchise",
                          "Mediana pana la corectura (ore)"},
                         {},
                         {3, 1, 1, 1, 1, 2}};
    // A negative median prints '-' instead of a number.
    for (const CorecturiEvaluator& e : s.Corecturi)
        t.Randuri.push_back({T(e.Evaluator), Numar(e.Cereri), Numar(e.Deschise), Numar(e.Corectate), Numar(e.Inchise),
                             e.MedianaOre < 0 ? "-" : TextZecimal(e.MedianaOre, sep)});
    return t;
}

RaportCifre::Tabel Sectiuni(const Situatie& s, const std::string& sep) {
    RaportCifre::Tabel t{{"Sectiunea", "Numar", "Media", "Minim", "Q1", "Mediana", "Q3", "Maxim", "Atipice"},
                         {},
                         {5, 1, 1, 1, 1, 1, 1, 1, 1}};
    // The last column counts the values Distribuita put outside the whisker fences.
    for (const Distributie& d : s.Sectiuni)
        t.Randuri.push_back({TitluSectiune(d), Numar(d.Numar), TextZecimal(d.Media, sep), TextZecimal(d.Minim, sep),
                             TextZecimal(d.Q1, sep), TextZecimal(d.Mediana, sep), TextZecimal(d.Q3, sep),
                             TextZecimal(d.Maxim, sep), Numar(static_cast<long long>(d.Atipice.size()))});
    return t;
}

RaportCifre::Tabel Schimbari(const Situatie& s, const std::string& sep) {
    RaportCifre::Tabel t{{"Persoana", "Varsta", "Inainte", "Acum", "Evaluator", "Sectiuni (procente, diferenta)"},
                         {},
                         {3, 1, 2, 2, 2, 5}};
    for (const Schimbare& c : s.Schimbari) {
        std::string sectiuni;
        // Changed sections are joined with '; ' in the order they arrive, which Compara sorts
        // largest change first.
        for (const SectiuneSchimbata& x : c.Sectiuni)
            sectiuni += (sectiuni.empty() ? "" : "; ") + TextSectiune(x, sep);
        // The earlier date is the compared assessment's, the later one comes from the person
        // record of the newer assessment.
        t.Randuri.push_back(
            {Nume(c.Cine), Varsta(c.Cine), TextZi(c.ZiInainte), TextZi(c.Cine.Zi), T(c.Cine.Evaluator), sectiuni});
    }
    return t;
}

RaportCifre::Tabel Scadente(const Situatie& s) {
    RaportCifre::Tabel t{{"Nume", "Prenume", "Ultima evaluare completa", "Evaluator"}, {}, {3, 3, 2, 3}};
    // A person with no readable day (zero) gets an empty date cell rather than a formatted zero.
    for (const Persoana& p : s.Scadente)
        t.Randuri.push_back({T(p.Nume), T(p.Prenume), p.Zi ? TextZi(p.Zi) : "", T(p.Evaluator)});
    return t;
}

RaportCifre::Tabel Duplicate(const Situatie& s) {
    RaportCifre::Tabel t{
        {"Persoana", "Varsta, data", "Poate aceeasi cu", "Varsta, data", "Motiv"}, {}, {3, 2, 3, 2, 2}};
    // A missing day prints '-'.
    const auto varsta = [](const Persoana& p) { return T(p.Varsta) + " ani, " + (p.Zi ? TextZi(p.Zi) : "-"); };
    for (const Duplicat& d : s.Duplicate) {
        std::string motiv;
        // Reasons are listed in this fixed order, and only the flags set for the pair are joined
        // with ', '.
        for (const auto& [da, text] :
             {std::pair{d.AcelasiNume, "acelasi nume"}, std::pair{d.AceeasiAdresa, "aceeasi adresa"},
              std::pair{d.AltaAdresa, "acelasi nume si varsta, alta adresa"}})
            if (da) motiv += (motiv.empty() ? "" : ", ") + std::string(text);
        t.Randuri.push_back({Nume(d.A), varsta(d.A), Nume(d.B), varsta(d.B), motiv});
    }
    return t;
}

std::vector<std::string> Intervale() {
    std::vector<std::string> etichete;
    // Ten-wide labels, matching Distribuita, which puts a percentage into bucket floor(p / 10):
    // bucket 0 is '0-10', bucket 1 '10-20'.
    for (int i = 0; i < NrIntervale; ++i)
        etichete.push_back(std::to_string(i * 10) + "-" + std::to_string(i * 10 + 10));
    return etichete;
}

RaportCifre::Grafic Grafic(const Distributie& d, const std::string& sep) {
    RaportCifre::Grafic g;
    g.Titlu = TitluSectiune(d) + " (numar " + Numar(d.Numar) + ", mediana " + TextZecimal(d.Mediana, sep) + "%)";
    g.Etichete = Intervale();
    for (long long n : d.Histograma) g.Valori.push_back(static_cast<double>(n));
    // The box ends are the whiskers, the extreme values inside the fences, not the true minimum
    // and maximum; outliers go in separately.
    g.Minim = d.MustataJos;
    g.Q1 = d.Q1;
    g.Mediana = d.Mediana;
    g.Q3 = d.Q3;
    g.Maxim = d.MustataSus;
    g.Atipice = d.Atipice;
    return g;
}

RaportCifre::Document Document(const Situatie& s, bool echipa, int luni, const std::string& sep) {
    RaportCifre::Document d;
    d.Titlu = "Situatia biroului";
    d.Antet = std::string("Situatia biroului - ") + (echipa ? "registrul echipei" : "registrul meu") + " - perioada " +
              TextPerioada(s.Intervalul);
    // What asks for work first, the long lists last.
    d.AdaugaTabel(Totaluri(s));
    d.AdaugaTitlu("De reevaluat (ultima evaluare completa mai veche de " + Numar(luni) + " luni)");
    d.AdaugaTabel(Scadente(s));
    d.AdaugaTitlu("Posibile duplicate (de verificat)");
    d.AdaugaTabel(Duplicate(s));
    d.AdaugaTitlu("Pe evaluatori");
    d.AdaugaTabel(PeEvaluatori(s));
    // The corrections table is added only when echipa is true.
    if (echipa) {
        d.AdaugaTitlu("Cereri de corectura pe evaluatori");
        d.AdaugaTabel(Corecturi(s, sep));
    }
    d.AdaugaTitlu("Pe luni");
    d.AdaugaTabel(PeLuni(s));
    d.AdaugaTitlu("Procentele sectiunilor (evaluari complete)");
    d.AdaugaTabel(Sectiuni(s, sep));
    // One chart per section distribution, in the same order as the rows of the table just above.
    for (const Distributie& x : s.Sectiuni) d.AdaugaGrafic(Grafic(x, sep));
    d.AdaugaTitlu("Schimbari de cel putin 10 puncte intre ultimele doua evaluari complete");
    d.AdaugaTabel(Schimbari(s, sep));
    return d;
}

std::string Csv(const RaportCifre::Tabel& tabel, const std::string& separatorZecimal) {
    // The field separator depends on the decimal one; ExportCsv makes the choice.
    const char sep = ExportCsv::SeparatorCampuri(separatorZecimal);
    // The prefix bytes are written once, before the header row.
    std::string csv = "\xEF\xBB\xBF";
    const auto rand = [&](const std::vector<std::string>& campuri) {
        for (std::size_t i = 0; i < campuri.size(); ++i) {
            if (i) csv += sep;
            // Every cell, header included, passes through T again before ExportCsv writes it for
            // this separator.
            ExportCsv::AdaugaCamp(csv, T(campuri[i]), sep);
        }
        // Each row, the header too, ends in CRLF.
        csv += "\r\n";
    };
    rand(tabel.Cap);
    for (const auto& r : tabel.Randuri) rand(r);
    return csv;
}

}  // namespace RaportSituatie
