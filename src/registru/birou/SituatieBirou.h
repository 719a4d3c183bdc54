// The office's figures over a period, computed from the register's assessments as a list
// reads them (each by its current version): how many persons and complete assessments per
// evaluator and per month, how the sections' percentages are spread, who changed by 10 points
// or more between their last two complete assessments, who is due for reassessment, and
// which persons are likely typed twice.
//
// A person is the folded name and first name with an age that fits the time between the
// assessments (the likely duplicates' rule): namesakes whose ages cannot be one person's are two
// persons. An assessment counts on the date written on its sheet (dd.mm.yyyy), else on the day its
// version was started. Days are kept as yyyymmdd numbers.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "registru/CerereCorectura.h"
#include "registru/local/Registru.h"

namespace SituatieBirou {

// yyyymmdd of "dd.mm.yyyy" (also "d.m.yyyy"), or of a register time "2026-12-13T..."; 0 when
// the text is neither.
int ZiDinText(const std::string& text);
// The day an assessment counts on, as yyyymmdd (the register's rule, ZiuaEvaluarii; 0 when
// neither its sheet nor its start gives one).
int ZiNumerica(const RezumatEvaluare& r);
// yyyymmdd as "dd.mm.yyyy".
std::string TextZi(int zi);
// The number of days between two yyyymmdd days (b - a).
long long ZileIntre(int a, int b);

struct Perioada {
    int De = 0;           // first day counted (0: from the beginning)
    int Pana = 99991231;  // last day counted
    bool Contine(int zi) const { return zi >= De && zi <= Pana; }
};

// Counts for one evaluator or one month.
struct Numarare {
    std::string Cheie;  // the evaluator as first written, or the month "mm.yyyy"
    int Luna = 0;       // the month as yyyymm (0 for an evaluator)
    long long Evaluari = 0;
    long long Complete = 0;
    long long Persoane = 0;  // distinct persons assessed
};

// A section is told apart by its place in the grid and its letter.
using CheieSectiune = std::pair<int, std::string>;

constexpr int NrIntervale = 10;  // histogram bins of 10 points: [0,10) ... [90,100]

struct Distributie {
    CheieSectiune Sectiune;
    std::string Titlu;  // the title the assessments' own grid gives (else Parametri::Titluri's, else the letter)
    long long Numar = 0;
    double Media = 0, Minim = 0, Q1 = 0, Mediana = 0, Q3 = 0, Maxim = 0;
    // Tukey's whiskers: the least and greatest values no further than 1.5 times the interquartile
    // range from the box; the values beyond them (outliers) in ascending order.
    double MustataJos = 0, MustataSus = 0;
    std::vector<double> Atipice;
    std::array<long long, NrIntervale> Histograma{};
};

// One person's record as the lists show it: the assessment it comes from.
struct Persoana {
    std::string Id;
    std::string Nume, Prenume, Varsta, Adresa;
    std::string Evaluator;
    int Zi = 0;
};

// A section whose percentage moved by at least PragSchimbare between the person's last two
// complete assessments (Acum - Inainte: positive better, negative worse).
struct SectiuneSchimbata {
    CheieSectiune Sectiune;
    std::string Titlu;  // the section's title in the last assessment's grid
    double Inainte = 0, Acum = 0;
};

// One person whose sections moved, the largest change first.
struct Schimbare {
    Persoana Cine;  // by the last assessment
    int ZiInainte = 0;
    std::vector<SectiuneSchimbata> Sectiuni;
};

struct Duplicat {
    Persoana A, B;
    bool AcelasiNume = false;    // the same folded name, in either order, with ages that fit
    bool AceeasiAdresa = false;  // the same folded address
    bool AltaAdresa = false;     // one person by name and age, last assessed at another address
};

// The coordinator's requests for correction on one evaluator's assessments (by the login that
// sent them), made in the period: how many, in which state now, and the median time from a
// request to the version that answered it (hours; -1 when none was answered).
struct CorecturiEvaluator {
    std::string Evaluator;
    long long Cereri = 0, Deschise = 0, Corectate = 0, Inchise = 0;
    double MedianaOre = -1;
};

struct Situatie {
    Perioada Intervalul;
    long long Evaluari = 0, Complete = 0, Persoane = 0;
    std::vector<Numarare> PeEvaluatori;  // by evaluator, alphabetically
    std::vector<Numarare> PeLuni;        // by month, in order
    std::vector<Distributie> Sectiuni;   // by place and letter
    std::vector<Schimbare> Schimbari;    // one per person, the largest change first
    std::vector<Persoana> Scadente;      // last complete assessment first due, oldest first
    std::vector<Duplicat> Duplicate;
    std::vector<CorecturiEvaluator> Corecturi;  // the team register's only; by evaluator, alphabetically
};

constexpr double PragSchimbare = 10.0;
// An address shared by more persons than this is an institution's, not a sign of a person
// typed twice.
constexpr std::size_t MaximAceeasiAdresa = 20;

struct Parametri {
    Perioada Intervalul;
    int Azi = 0;              // yyyymmdd
    int LuniReevaluare = 12;  // a person is due when the last complete assessment is older
    // Titles (by place and letter) for assessments that carry no grid of their own; an
    // assessment read from a register always takes its titles from its own grid.
    std::map<CheieSectiune, std::string> Titluri;
};

Situatie Calculeaza(const std::vector<RezumatEvaluare>& evaluari, const Parametri& parametri);

// Only the likely duplicates (also part of Calculeaza), over every assessment given.
std::vector<Duplicat> Duplicate(const std::vector<RezumatEvaluare>& evaluari);

// The person each assessment is of, as a number (equal numbers: one person), by the rule above.
std::vector<std::size_t> Persoanele(const std::vector<RezumatEvaluare>& evaluari);

// Whether two ages (whole years; -1 when not given) written on two days (yyyymmdd; 0 when not
// known) can be one person's: they differ by no more than the years begun between the days.
bool VarsteCompatibile(int aniA, int ziA, int aniB, int ziB);

// Linear-interpolation quantile (the default of common statistics packages) of sorted values.
double Cuantila(const std::vector<double>& sortate, double p);

// Every current version of the register (false when reading stopped on an error).
bool Citeste(CititorRegistru& registru, std::vector<RezumatEvaluare>& evaluari);
// A grid the assessments were filled on, with its sections' places and letters (the first
// character of each title), and how many of the assessments name it.
struct GrilaFolosita {
    std::vector<CheieSectiune> Sectiuni;
    TipulGrila Grila;
    std::string Amprenta;
    long long Evaluari = 0;
};
// Every distinct grid the assessments carry (by fingerprint, in the order first met). The
// register is not read again: each assessment a list gives holds its grid.
std::vector<GrilaFolosita> Grile(CititorRegistru& registru, const std::vector<RezumatEvaluare>& evaluari);
// Titles by place and letter, the first grid's for each (for Parametri::Titluri).
std::map<CheieSectiune, std::string> Titluri(const std::vector<GrilaFolosita>& grile);
// The title of a section of an assessment: its own grid's; else the one titluri gives for its
// place and letter; else the letter.
std::string TitluSectiune(const RezumatEvaluare& r, const RezultatSectiune& s,
                          const std::map<CheieSectiune, std::string>& titluri);

// The requests for correction made in the period (by the server's day of each), per evaluator.
std::vector<CorecturiEvaluator> Corecturi(const std::vector<CerereCorectura>& cereri, const Perioada& perioada);
// The hours between two register times (UTC, ISO 8601 with milliseconds); -1 when either is not one.
double OreIntre(const std::string& de, const std::string& pana);

// Today as yyyymmdd, in local time.
int Astazi();

}  // namespace SituatieBirou
