/*
 * Computes the office figures from a register's assessment summaries: counts per period, evaluator
 * and month, per-section percentage distributions, large changes between a person's last two
 * complete assessments, people due for reassessment and likely duplicate records. Each summary's
 * day is parsed once into a yyyymmdd integer (0 when unreadable). Each summary also gets a person
 * number by grouping equal name keys with compatible ages. Calculeaza shares days and numbers
 * through Element records that point into the caller's vector, which must outlive the call.
 * Separate helpers read the register, list the grids in use with their section titles, and
 * summarise correction requests per sender.
 */
#include "registru/birou/SituatieBirou.h"

#include <QDateTime>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <climits>
#include <ctime>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "core/DataCalendar.h"
#include "core/ScorSectiune.h"
#include "registru/ColoaneVersiune.h"
#include "registru/PliereText.h"

namespace SituatieBirou {

namespace {

// The day as yyyymmdd when the figures count it (a year from 1900 on); 0 otherwise.
int ZiValida(const std::optional<DataCalendar::Data>& d) {
    // A missing date or one outside these ranges gives 0, which the rest of the code treats as no
    // day.
    if (!d || d->An < 1900 || d->An > 9999 || d->Luna < 1 || d->Luna > 12 || d->Ziua < 1 || d->Ziua > 31) return 0;
    return DataCalendar::Numar(*d);
}

std::string Curatat(const std::string& text) {
    const auto inceput = text.find_first_not_of(" \t\r\n");
    // All-whitespace text yields an empty string, so later emptiness checks treat it as missing.
    if (inceput == std::string::npos) return {};
    return text.substr(inceput, text.find_last_not_of(" \t\r\n") - inceput + 1);
}

// The age as a whole number of years; -1 when it is not one (empty, "0", text).
int Ani(const std::string& varsta) {
    const std::string v = Curatat(varsta);
    int ani = 0;
    std::size_t i = 0;
    // More than three characters, a failed digit read (negative from Cifre) or zero all give -1: '
    // 45 ' gives 45, '1000' and '0' give -1.
    if (v.empty() || v.size() > 3 || (ani = DataCalendar::Cifre(v, i, v.size())) < 0 || ani == 0) return -1;
    return ani;
}

Persoana PersoanaDin(const RezumatEvaluare& r, int zi) {
    // The evaluator is stored trimmed; the day is the parsed one passed in, not reread from the
    // summary.
    return {r.Id,
            r.Persoana.Nume,
            r.Persoana.Prenume,
            r.Persoana.Varsta,
            r.Persoana.Adresa,
            Curatat(r.Persoana.NumePrenumeComp),
            zi};
}

// An assessment with what the figures group it by.
struct Element {
    // Points into the vector given to Calculeaza, so that vector must stay unchanged while the
    // figures are computed.
    const RezumatEvaluare* r;
    int zi;
    // The person number from PersoaneleDin, shared by every assessment grouped as one person.
    std::size_t persoana;
};

struct Acumulator {
    Numarare n;
    // Distinct person numbers; its size becomes Persoane only in Lista.
    std::unordered_set<std::size_t> persoane;
};

void Adauga(Acumulator& a, const Element& e, const std::string& cheie) {
    // The first label seen wins, so when evaluator spellings fold to one key the table shows the
    // spelling of the earliest summary in input order.
    if (a.n.Cheie.empty()) a.n.Cheie = cheie;
    ++a.n.Evaluari;
    if (e.r->Stare == StareEvaluare::Completa) ++a.n.Complete;
    a.persoane.insert(e.persoana);
}

template <typename K>
std::vector<Numarare> Lista(std::map<K, Acumulator>& harta) {
    std::vector<Numarare> lista;
    // Entries come out in map key order: folded evaluator names alphabetically, months
    // chronologically as yyyymm.
    for (auto& [cheie, a] : harta) {
        a.n.Persoane = static_cast<long long>(a.persoane.size());
        lista.push_back(a.n);
    }
    return lista;
}

std::string TextLuna(int luna) {
    char text[16];
    // yyyymm to 'mm.yyyy': 202603 gives '03.2026'.
    std::snprintf(text, sizeof text, "%02d.%04d", luna % 100, luna / 100);
    return text;
}

// December rolls into January of the next year: 202612 gives 202701, 202605 gives 202606.
int LunaUrmatoare(int luna) { return luna % 100 == 12 ? (luna / 100 + 1) * 100 + 1 : luna + 1; }

// The months the period shows: from its first (or the first assessed, when it is open or begins
// more than ten years before it) to its last, but no further than the later of this month and
// the last assessed.
void LuniFaraEvaluari(std::map<int, Acumulator>& luni, const Parametri& p) {
    constexpr int ZeceAni = 10 * 100;  // in yyyymm
    // With no assessment and no start there is no month to begin from, so nothing is added.
    if (luni.empty() && !p.Intervalul.De) return;
    const int ultimaEvaluata = luni.empty() ? 0 : luni.rbegin()->first;
    // The last month is the period's end month, but not past the later of the current month and
    // the last assessed one: Pana 20251231, Azi 20250615 and assessments only in 202503 give
    // 202506.
    const int ultima = std::min(p.Intervalul.Pana / 100, std::max(p.Azi / 100, ultimaEvaluata));
    const int primaEvaluata = luni.empty() ? ultima : luni.begin()->first;
    int prima = p.Intervalul.De ? p.Intervalul.De / 100 : primaEvaluata;
    // A start more than 1000 in yyyymm terms (ten years) before the first assessed month moves up
    // to it: a start of 19000101 with a first assessment in 202503 begins at 202503.
    if (primaEvaluata - prima > ZeceAni) prima = primaEvaluata;
    for (int luna = prima; luna <= ultima; luna = LunaUrmatoare(luna)) {
        // operator[] creates the empty months; months already counted keep their label and counts.
        Acumulator& a = luni[luna];
        if (a.n.Cheie.empty()) a.n.Cheie = TextLuna(luna);
    }
}

void Numara(const std::vector<Element>& elemente, const Parametri& p, Situatie& s) {
    const Perioada& perioada = p.Intervalul;
    std::map<std::string, Acumulator> evaluatori;
    std::map<int, Acumulator> luni;
    std::unordered_set<std::size_t> persoane;
    for (const Element& e : elemente) {
        // Only assessments whose day the period contains count for totals, evaluators and months.
        if (!perioada.Contine(e.zi)) continue;
        ++s.Evaluari;
        if (e.r->Stare == StareEvaluare::Completa) ++s.Complete;
        persoane.insert(e.persoana);
        const std::string evaluator = Curatat(e.r->Persoana.NumePrenumeComp);
        // Evaluators are grouped by the folded name, so spellings PliereText folds alike count as
        // one; an empty name gets a label of its own.
        Adauga(evaluatori[PliereText::Pliaza(evaluator)], e, evaluator.empty() ? "(fara evaluator)" : evaluator);
        Adauga(luni[e.zi / 100], e, TextLuna(e.zi / 100));
    }
    // Runs after the loop so empty months are filled in around the ones already counted.
    LuniFaraEvaluari(luni, p);
    s.Persoane = static_cast<long long>(persoane.size());
    s.PeEvaluatori = Lista(evaluatori);
    s.PeLuni = Lista(luni);
    std::size_t i = 0;
    // PeLuni was built from this same map in the same order, so position i is the same month; this
    // sets its numeric yyyymm.
    for (const auto& [luna, a] : luni) s.PeLuni[i++].Luna = luna;
}

Distributie Distribuita(const CheieSectiune& cheie, std::vector<double>& procente) {
    // Sorting is required: Minim, Maxim and the quantiles read positions. The vector is never
    // empty, since each key in Distribuie gets at least one value.
    std::sort(procente.begin(), procente.end());
    Distributie d;
    d.Sectiune = cheie;
    d.Numar = static_cast<long long>(procente.size());
    double suma = 0;
    for (double p : procente) {
        suma += p;
        // Bucket floor(p / 10), clamped: 55 goes to bucket 5, a value past the top edge to the
        // last bucket and a negative one to the first.
        const int interval = std::clamp(static_cast<int>(std::floor(p / 10.0)), 0, NrIntervale - 1);
        ++d.Histograma[static_cast<std::size_t>(interval)];
    }
    d.Media = suma / static_cast<double>(procente.size());
    d.Minim = procente.front();
    d.Maxim = procente.back();
    d.Q1 = Cuantila(procente, 0.25);
    d.Mediana = Cuantila(procente, 0.5);
    d.Q3 = Cuantila(procente, 0.75);
    // Fences 1.5 interquartile ranges beyond the quartiles: Q1 40 and Q3 60 give 10 and 90.
    const double jos = d.Q1 - 1.5 * (d.Q3 - d.Q1), sus = d.Q3 + 1.5 * (d.Q3 - d.Q1);
    // Whiskers start inverted (low at the maximum, high at the minimum) so the loop's min and max
    // settle on the extremes inside the fences.
    d.MustataJos = d.Maxim;
    d.MustataSus = d.Minim;
    for (double p : procente) {
        if (p < jos || p > sus) {
            d.Atipice.push_back(p);
            continue;
        }
        d.MustataJos = std::min(d.MustataJos, p);
        d.MustataSus = std::max(d.MustataSus, p);
    }
    return d;
}

// A distribution for each place, letter and title: an assessment filled on a copy of the
// grid with other titles counts apart instead of renaming the others' sections.
void Distribuie(const std::vector<Element>& elemente, const Parametri& p, Situatie& s) {
    // Key is place, letter and title; the map's order sorts the distributions by place, then
    // letter, then title.
    std::map<std::tuple<int, std::string, std::string>, std::vector<double>> procente;
    for (const Element& e : elemente) {
        // Only complete assessments dated in the period, and in them only completed sections,
        // contribute.
        if (!p.Intervalul.Contine(e.zi) || e.r->Stare != StareEvaluare::Completa) continue;
        for (const RezultatSectiune& rs : e.r->Rezultate)
            if (rs.Completata)
                procente[{rs.Sectiune, rs.Litera, TitluSectiune(*e.r, rs, p.Titluri)}].push_back(rs.Procent);
    }
    for (auto& [cheie, valori] : procente) {
        // The title is stored apart from the CheieSectiune, which holds only place and letter.
        Distributie d = Distribuita({std::get<0>(cheie), std::get<1>(cheie)}, valori);
        d.Titlu = std::get<2>(cheie);
        s.Sectiuni.push_back(std::move(d));
    }
}

// Matches by place and letter, and only a section completed in the older assessment; otherwise
// that section is not compared.
const RezultatSectiune* Sectiunea(const RezumatEvaluare& r, const RezultatSectiune& ca) {
    for (const RezultatSectiune& rs : r.Rezultate)
        if (rs.Sectiune == ca.Sectiune && rs.Litera == ca.Litera && rs.Completata) return &rs;
    return nullptr;
}

double Marime(const SectiuneSchimbata& s) { return std::fabs(s.Acum - s.Inainte); }

void Compara(const Element& inainte, const Element& acum, const Parametri& p, std::vector<Schimbare>& schimbari) {
    // The person and day come from the newer assessment; the older day is kept as the earlier
    // date.
    Schimbare c{PersoanaDin(*acum.r, acum.zi), inainte.zi, {}};
    for (const RezultatSectiune& rs : acum.r->Rezultate) {
        const RezultatSectiune* vechi = rs.Completata ? Sectiunea(*inainte.r, rs) : nullptr;
        // Sections incomplete in either assessment, or moving less than PragSchimbare points, are
        // skipped.
        if (!vechi || std::fabs(rs.Procent - vechi->Procent) < PragSchimbare) continue;
        c.Sectiuni.push_back(
            {{rs.Sectiune, rs.Litera}, TitluSectiune(*acum.r, rs, p.Titluri), vechi->Procent, rs.Procent});
    }
    // A person with no qualifying section gets no row, which also keeps Sectiuni non-empty for the
    // sort in Urmareste.
    if (c.Sectiuni.empty()) return;
    // Largest change first; stable, so equal changes keep the grid's order.
    std::stable_sort(c.Sectiuni.begin(), c.Sectiuni.end(),
                     [](const SectiuneSchimbata& a, const SectiuneSchimbata& b) { return Marime(a) > Marime(b); });
    schimbari.push_back(std::move(c));
}

// The day luni months before azi (the day of the month kept: only the order matters).
int LuniInainte(int azi, int luni) {
    // Counts months from year 0 and subtracts: azi 20260315 and luni 6 give 2026 * 12 + 2 - 6 =
    // 24308, year 2025 with month index 8, so 20250915.
    const int lunaAbs = (azi / 10000) * 12 + (azi / 100 % 100 - 1) - luni;
    return (lunaAbs / 12) * 10000 + (lunaAbs % 12 + 1) * 100 + azi % 100;
}

// Each person's complete assessments, oldest first.
std::unordered_map<std::size_t, std::vector<const Element*>> CompletePePersoane(const std::vector<Element>& elemente) {
    std::unordered_map<std::size_t, std::vector<const Element*>> persoane;
    for (const Element& e : elemente)
        if (e.r->Stare == StareEvaluare::Completa) persoane[e.persoana].push_back(&e);
    for (auto& [cheie, lista] : persoane)
        std::sort(lista.begin(), lista.end(), [](const Element* a, const Element* b) {
            // On the same day Modificata breaks the tie, so the later edit counts as the later
            // assessment.
            return a->zi != b->zi ? a->zi < b->zi : a->r->Modificata < b->r->Modificata;
        });
    return persoane;
}

// Changes: the last complete assessment up to the period's end, when it lies in the period,
// against the one before. Due: the last complete assessment of all.
void Urmareste(const std::vector<Element>& elemente, const Parametri& p, Situatie& s) {
    const int limita = LuniInainte(p.Azi, p.LuniReevaluare);
    for (const auto& [cheie, lista] : CompletePePersoane(elemente)) {
        // upper_bound finds the first assessment after the period's end, so pana is how many lie
        // on or before it.
        const auto sfarsit = std::upper_bound(lista.begin(), lista.end(), p.Intervalul.Pana,
                                              [](int zi, const Element* e) { return zi < e->zi; });
        const std::size_t pana = static_cast<std::size_t>(sfarsit - lista.begin());
        // The newest of those is compared with the one before only when it also lies in the
        // period; the earlier one may fall before the start.
        if (pana >= 2 && p.Intervalul.Contine(lista[pana - 1]->zi))
            Compara(*lista[pana - 2], *lista[pana - 1], p, s.Schimbari);
        // The due check uses the very last complete assessment, even one after the period's end;
        // each list holds at least one.
        const Element& ultima = *lista.back();
        // A person is due when that day is before the limit; an unreadable day (0) lies before any
        // real limit.
        if (ultima.zi < limita) s.Scadente.push_back(PersoanaDin(*ultima.r, ultima.zi));
    }
    std::sort(s.Schimbari.begin(), s.Schimbari.end(), [](const Schimbare& a, const Schimbare& b) {
        // front() is each person's largest change, after Compara's sort; ties fall back to
        // surname, first name and id.
        const double da = Marime(a.Sectiuni.front()), db = Marime(b.Sectiuni.front());
        return da != db ? da > db
                        : std::tie(a.Cine.Nume, a.Cine.Prenume, a.Cine.Id) <
                              std::tie(b.Cine.Nume, b.Cine.Prenume, b.Cine.Id);
    });
    std::sort(s.Scadente.begin(), s.Scadente.end(), [](const Persoana& a, const Persoana& b) {
        // Oldest last assessment first, then by surname and first name joined.
        return a.Zi != b.Zi ? a.Zi < b.Zi : a.Nume + a.Prenume < b.Nume + b.Prenume;
    });
}

// ---- Likely duplicates ----

// A name as typed (trimmed), with its latest assessment and its keys.
struct Intrare {
    Persoana p;
    // -1 when the age is not a whole number.
    int ani = -1;
    // Filled only after the entries are chosen.
    std::string nume, adresa;  // the keys
};

std::string CheieNume(const TipulDatePersoana& p) {
    // Folded, then ordered so swapped surname and first name give one key: 'Pop Ion' and 'Ion Pop'
    // match.
    std::string a = PliereText::Pliaza(p.Nume), b = PliereText::Pliaza(p.Prenume);
    if (b < a) std::swap(a, b);
    // A separator byte keeps 'ab' + 'c' apart from 'a' + 'bc'.
    return a + '\x1f' + b;
}

// The folded address with only its letters and digits, words one space apart.
std::string CheieAdresa(const std::string& adresa) {
    std::string cheie;
    for (char c : PliereText::Pliaza(adresa)) {
        // Bytes from 0x80 up, the parts of non-ASCII UTF-8 characters, count as letters; any run
        // of other characters becomes one space, and none goes before the first word.
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            cheie += c;
        else if (!cheie.empty() && cheie.back() != ' ')
            cheie += ' ';
    }
    while (!cheie.empty() && cheie.back() == ' ') cheie.pop_back();
    return cheie;
}

// A name as typed, for each person that bears it.
std::string CheieIntrare(const RezumatEvaluare& r, std::size_t persoana) {
    // Trimmed but not folded, plus the person number: one spelling for two persons makes two
    // entries, and two spellings for one person make two as well.
    return Curatat(r.Persoana.Nume) + '\x1f' + Curatat(r.Persoana.Prenume) + '\x1f' + std::to_string(persoana);
}

std::vector<Intrare> Intrari(const std::vector<RezumatEvaluare>& evaluari, const std::vector<int>& zile,
                             const std::vector<std::size_t>& persoane,
                             std::unordered_map<std::string, std::size_t>& dupaNume) {
    std::vector<Intrare> intrari;
    for (std::size_t k = 0; k < evaluari.size(); ++k) {
        const RezumatEvaluare& r = evaluari[k];
        const int zi = zile[k];
        // dupaNume maps each entry key to its index in intrari and goes back to DuplicateDin for
        // the address pass.
        const auto [loc, nou] = dupaNume.emplace(CheieIntrare(r, persoane[k]), intrari.size());
        // An entry is replaced only by a strictly later day; on equal days the first summary met
        // stays.
        if (!nou && intrari[loc->second].p.Zi >= zi) continue;
        Intrare i{PersoanaDin(r, zi), Ani(r.Persoana.Varsta), {}, {}};
        if (nou)
            intrari.push_back(std::move(i));
        else
            intrari[loc->second] = std::move(i);
    }
    // Keys are computed once, after the last replacement, rather than for every summary.
    for (Intrare& i : intrari) {
        i.nume = CheieNume({i.p.Nume, i.p.Prenume, {}, {}, {}, {}, {}, {}});
        i.adresa = CheieAdresa(i.p.Adresa);
    }
    return intrari;
}

bool VarsteCompatibile(const Intrare& a, const Intrare& b) {
    return SituatieBirou::VarsteCompatibile(a.ani, a.p.Zi, b.ani, b.p.Zi);
}

template <typename Cheie>
std::unordered_map<std::string, std::vector<std::size_t>> Galeti(const std::vector<Intrare>& intrari, Cheie cheie) {
    std::unordered_map<std::string, std::vector<std::size_t>> galeti;
    for (std::size_t i = 0; i < intrari.size(); ++i) {
        const std::string& k = cheie(intrari[i]);
        // Empty keys are left out, so records without a name or an address never pair on it.
        if (!k.empty()) galeti[k].push_back(i);
    }
    return galeti;
}

class Perechi {
public:
    explicit Perechi(const std::vector<Intrare>& intrari) : intrari_(intrari) {}
    void Adauga(std::size_t a, std::size_t b, bool Duplicat::*motiv) {
        // The pair is stored with the alphabetically smaller surname plus first name as A, so the
        // same two entries found in either order share one key.
        if (intrari_[b].p.Nume + intrari_[b].p.Prenume < intrari_[a].p.Nume + intrari_[a].p.Prenume) std::swap(a, b);
        // Both indices packed into one 64-bit key; a pair found by name and again by address keeps
        // one row with both flags set.
        const auto [loc, nou] = index_.emplace((static_cast<unsigned long long>(a) << 32) | b, lista_.size());
        if (nou) lista_.push_back({intrari_[a].p, intrari_[b].p});
        lista_[loc->second].*motiv = true;
    }
    // Two assessments of one name as typed (one entry).
    void Adauga(Persoana a, Persoana b, bool Duplicat::*motiv) {
        // No lookup: this row is never merged with another.
        Duplicat d{std::move(a), std::move(b)};
        d.*motiv = true;
        lista_.push_back(std::move(d));
    }
    // Callable only on an rvalue, since it moves the list out.
    std::vector<Duplicat> Lista() && { return std::move(lista_); }

private:
    const std::vector<Intrare>& intrari_;
    std::unordered_map<unsigned long long, std::size_t> index_;
    std::vector<Duplicat> lista_;
};

}  // namespace

int ZiDinText(const std::string& text) {
    const std::string t = Curatat(text);
    // An ISO date at the start is tried first; otherwise DataFisei reads the text, and either
    // result is range-checked.
    const std::optional<DataCalendar::Data> iso = DataCalendar::InceputIso(t);
    return ZiValida(iso ? iso : DataCalendar::DataFisei(t));
}

int ZiNumerica(const RezumatEvaluare& r) { return ZiDinText(::ZiuaEvaluarii(r)); }

std::string TextZi(int zi) {
    char text[16];
    // 20260315 gives '15.03.2026'; callers check for 0 themselves, which would print '00.00.0000'.
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", zi % 100, zi / 100 % 100, zi / 10000);
    return text;
}

long long ZileIntre(int a, int b) {
    // Days since the civil epoch (proleptic Gregorian calendar).
    const auto zile = [](int z) {
        long long y = z / 10000;
        const unsigned m = static_cast<unsigned>(z / 100 % 100), d = static_cast<unsigned>(z % 100);
        // Years start in March, so the leap day falls at their end: January and February belong to
        // the previous year.
        y -= m <= 2;
        // Eras of 400 years (146097 days) keep negative years right under floor division.
        const long long era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(y - era * 400);
        // Day of the March-based year: 1 March has m = 3 and gives (153 * 0 + 2) / 5 + 1 - 1 = 0.
        const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<long long>(doe);
    };
    // ZileIntre(20240228, 20240301) is 2, the leap day counted; a later a gives a negative result.
    return zile(b) - zile(a);
}

double Cuantila(const std::vector<double>& sortate, double p) {
    if (sortate.empty()) return 0;
    // Linear interpolation at position (n - 1) * p: {10, 20, 30, 40} at 0.25 gives h 0.75 and 10 +
    // 0.75 * 10 = 17.5; one value returns itself, none returns 0.
    const double h = (static_cast<double>(sortate.size()) - 1) * p;
    const std::size_t jos = static_cast<std::size_t>(std::floor(h));
    const std::size_t sus = std::min(jos + 1, sortate.size() - 1);
    return sortate[jos] + (h - static_cast<double>(jos)) * (sortate[sus] - sortate[jos]);
}

bool VarsteCompatibile(int aniA, int ziA, int aniB, int ziB) {
    // An unknown age matches any age.
    if (aniA < 0 || aniB < 0) return true;
    const long long zile = ziA && ziB ? std::llabs(ZileIntre(ziA, ziB)) : 0;
    // Years the ages may differ, rounded up with 366-day years: the same day or a missing one
    // allows 0, 1 to 366 days allow 1, 400 days allow 2.
    const long long ani = (zile + 365) / 366;
    return std::abs(aniA - aniB) <= ani;
}

namespace {

// The day of each assessment, read once: the figures sort and compare by it many times over.
std::vector<int> Zilele(const std::vector<RezumatEvaluare>& evaluari) {
    std::vector<int> zile;
    zile.reserve(evaluari.size());
    for (const RezumatEvaluare& r : evaluari) zile.push_back(ZiNumerica(r));
    return zile;
}

std::vector<std::size_t> PersoaneleDin(const std::vector<RezumatEvaluare>& evaluari, const std::vector<int>& zile) {
    std::vector<int> ani;
    std::map<std::string, std::vector<std::size_t>> dupaNume;
    for (std::size_t i = 0; i < evaluari.size(); ++i) {
        ani.push_back(Ani(evaluari[i].Persoana.Varsta));
        // Candidates are first split by ColoaneVersiune::CheiePersoana; only summaries with equal
        // keys can be one person.
        dupaNume[ColoaneVersiune::CheiePersoana(evaluari[i].Persoana)].push_back(i);
    }
    // A person as far as known: the age and day of the latest assessment that gives an age.
    struct Grup {
        std::size_t numar;
        int ani = -1, zi = 0;
    };
    std::vector<std::size_t> persoane(evaluari.size());
    std::size_t urmatoarea = 0;
    for (auto& [nume, lista] : dupaNume) {
        // Chronological order, ties by Modificata, so each summary meets the groups as they stood
        // before it.
        std::stable_sort(lista.begin(), lista.end(), [&](std::size_t a, std::size_t b) {
            return zile[a] != zile[b] ? zile[a] < zile[b] : evaluari[a].Modificata < evaluari[b].Modificata;
        });
        std::vector<Grup> grupuri;
        for (std::size_t i : lista) {
            Grup* ales = nullptr;
            int abatere = INT_MAX;
            for (Grup& g : grupuri) {
                // Among compatible groups the smallest age gap wins, the first on ties; an unknown
                // age counts as gap 0, so a summary without an age joins the first group.
                if (!SituatieBirou::VarsteCompatibile(ani[i], zile[i], g.ani, g.zi)) continue;
                const int a = ani[i] < 0 || g.ani < 0 ? 0 : std::abs(ani[i] - g.ani);
                if (a < abatere) ales = &g, abatere = a;
            }
            // With no compatible group a new one starts; numbers run on across all name keys, so
            // each is unique in the whole list.
            if (!ales) ales = &grupuri.emplace_back(Grup{urmatoarea++});
            // Only a summary with an age moves the group's age and day forward.
            if (ani[i] >= 0) ales->ani = ani[i], ales->zi = zile[i];
            persoane[i] = ales->numar;
        }
    }
    return persoane;
}

std::vector<Duplicat> DuplicateDin(const std::vector<RezumatEvaluare>& evaluari, const std::vector<int>& zile,
                                   const std::vector<std::size_t>& persoane) {
    std::unordered_map<std::string, std::size_t> dupaNume;
    const std::vector<Intrare> intrari = Intrari(evaluari, zile, persoane, dupaNume);
    Perechi perechi(intrari);
    // Within each folded-name bucket every pair with compatible ages is marked; pairs grow with
    // the square of a bucket's size.
    for (const auto& [cheie, galeata] : Galeti(intrari, [](const Intrare& i) -> const std::string& { return i.nume; }))
        for (std::size_t i = 0; i < galeata.size(); ++i)
            for (std::size_t j = i + 1; j < galeata.size(); ++j)
                if (VarsteCompatibile(intrari[galeata[i]], intrari[galeata[j]]))
                    perechi.Adauga(galeata[i], galeata[j], &Duplicat::AcelasiNume);
    for (const auto& [cheie, galeata] :
         Galeti(intrari, [](const Intrare& i) -> const std::string& { return i.adresa; })) {
        // An address bucket larger than MaximAceeasiAdresa is skipped whole; otherwise every pair
        // in it is marked, without an age check.
        if (galeata.size() > MaximAceeasiAdresa) continue;
        for (std::size_t i = 0; i < galeata.size(); ++i)
            for (std::size_t j = i + 1; j < galeata.size(); ++j)
                perechi.Adauga(galeata[i], galeata[j], &Duplicat::AceeasiAdresa);
    }
    // One person by name and age whose last assessment gives another address than an earlier
    // one: the latest of those earlier ones goes with it, to be checked.
    std::map<std::size_t, std::vector<std::size_t>> pePersoane;
    for (std::size_t i = 0; i < evaluari.size(); ++i) pePersoane[persoane[i]].push_back(i);
    for (auto& [persoana, lista] : pePersoane) {
        std::stable_sort(lista.begin(), lista.end(), [&](std::size_t a, std::size_t b) {
            return zile[a] != zile[b] ? zile[a] < zile[b] : evaluari[a].Modificata < evaluari[b].Modificata;
        });
        // Each list has at least one index, so back() is valid.
        const RezumatEvaluare& ultima = evaluari[lista.back()];
        const std::string adresa = CheieAdresa(ultima.Persoana.Adresa);
        if (adresa.empty()) continue;
        // Walks back from the second newest; with a single summary the loop does not run.
        for (auto i = lista.rbegin() + 1; i != lista.rend(); ++i) {
            const RezumatEvaluare& alta = evaluari[*i];
            const std::string altaAdresa = CheieAdresa(alta.Persoana.Adresa);
            if (altaAdresa.empty() || altaAdresa == adresa) continue;
            // at() finds both keys: Intrari inserted the key of every summary.
            const std::size_t a = dupaNume.at(CheieIntrare(alta, persoana)),
                              b = dupaNume.at(CheieIntrare(ultima, persoana));
            // Different entries pair by index; two summaries under one typed name share one entry,
            // so they go in as a separate pair of the two records.
            if (a != b)
                perechi.Adauga(a, b, &Duplicat::AltaAdresa);
            else
                perechi.Adauga(PersoanaDin(alta, zile[*i]), PersoanaDin(ultima, zile[lista.back()]),
                               &Duplicat::AltaAdresa);
            // Only the latest earlier address that differs from the last one is reported.
            break;
        }
    }
    std::vector<Duplicat> lista = std::move(perechi).Lista();
    // Final order by A's, then B's, surname and first name.
    std::sort(lista.begin(), lista.end(), [](const Duplicat& a, const Duplicat& b) {
        return std::tie(a.A.Nume, a.A.Prenume, a.B.Nume, a.B.Prenume) <
               std::tie(b.A.Nume, b.A.Prenume, b.B.Nume, b.B.Prenume);
    });
    return lista;
}

}  // namespace

std::vector<std::size_t> Persoanele(const std::vector<RezumatEvaluare>& evaluari) {
    // The same numbering Calculeaza uses, for callers that need only the grouping.
    return PersoaneleDin(evaluari, Zilele(evaluari));
}

std::vector<Duplicat> Duplicate(const std::vector<RezumatEvaluare>& evaluari) {
    const std::vector<int> zile = Zilele(evaluari);
    return DuplicateDin(evaluari, zile, PersoaneleDin(evaluari, zile));
}

// The days and the persons are worked out once and shared by the counts and the duplicates.
Situatie Calculeaza(const std::vector<RezumatEvaluare>& evaluari, const Parametri& parametri) {
    std::vector<Element> elemente;
    elemente.reserve(evaluari.size());
    const std::vector<int> zile = Zilele(evaluari);
    const std::vector<std::size_t> persoane = PersoaneleDin(evaluari, zile);
    // Each Element points into evaluari, valid for the length of this call.
    for (std::size_t i = 0; i < evaluari.size(); ++i) elemente.push_back({&evaluari[i], zile[i], persoane[i]});
    Situatie s;
    s.Intervalul = parametri.Intervalul;
    Numara(elemente, parametri, s);
    Distribuie(elemente, parametri, s);
    Urmareste(elemente, parametri, s);
    // Duplicates look at every summary, not only those in the period.
    s.Duplicate = DuplicateDin(evaluari, zile, persoane);
    return s;
}

bool Citeste(CititorRegistru& registru, std::vector<RezumatEvaluare>& evaluari) {
    evaluari.clear();
    // Reserves the count the register reports for an empty argument, or nothing when it reports
    // none.
    evaluari.reserve(static_cast<std::size_t>(registru.Numara("").value_or(0)));
    return registru.Parcurge([&](RezumatEvaluare&& r) { evaluari.push_back(std::move(r)); });
}

std::vector<GrilaFolosita> Grile(CititorRegistru&, const std::vector<RezumatEvaluare>& evaluari) {
    std::vector<GrilaFolosita> grile;
    std::unordered_map<const GrilaInregistrata*, std::size_t> locuri;
    for (const RezumatEvaluare& r : evaluari) {
        if (!r.Grila) continue;
        // Grids are told apart by the address of their record, so summaries sharing one object
        // count together, in order of first appearance.
        const auto [loc, noua] = locuri.emplace(r.Grila.get(), grile.size());
        if (noua) {
            GrilaFolosita g;
            g.Grila = r.Grila->Grila;
            g.Amprenta = r.Grila->Amprenta;
            // Each section is keyed by its index and the letter taken from its title.
            for (std::int16_t j = 0; j < g.Grila.NrSectiuni; ++j)
                g.Sectiuni.emplace_back(j, ScorSectiune::LiteraSectiune(g.Grila.Sectiuni[j].Titlu));
            grile.push_back(std::move(g));
        }
        ++grile[loc->second].Evaluari;
    }
    return grile;
}

std::map<CheieSectiune, std::string> Titluri(const std::vector<GrilaFolosita>& grile) {
    std::map<CheieSectiune, std::string> titluri;
    // emplace keeps the first grid's title when several grids share a place and letter.
    for (const GrilaFolosita& g : grile)
        for (const CheieSectiune& s : g.Sectiuni) titluri.emplace(s, g.Grila.Sectiuni[s.first].Titlu);
    return titluri;
}

std::string TitluSectiune(const RezumatEvaluare& r, const RezultatSectiune& s,
                          const std::map<CheieSectiune, std::string>& titluri) {
    // The summary's own grid wins when the index fits it, then the shared title map, last the
    // letter itself.
    if (r.Grila && s.Sectiune >= 0 && s.Sectiune < r.Grila->Grila.NrSectiuni)
        return r.Grila->Grila.Sectiuni[s.Sectiune].Titlu;
    const auto titlu = titluri.find({s.Sectiune, s.Litera});
    return titlu != titluri.end() ? titlu->second : s.Litera;
}

int Astazi() {
    const std::time_t acum = std::time(nullptr);
    std::tm local{};
    localtime_r(&acum, &local);
    // The local calendar day as yyyymmdd.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

double OreIntre(const std::string& de, const std::string& pana) {
    const QDateTime a = QDateTime::fromString(QString::fromStdString(de), Qt::ISODateWithMs);
    const QDateTime b = QDateTime::fromString(QString::fromStdString(pana), Qt::ISODateWithMs);
    // Unparseable text gives -1; an end before the start gives a negative value too; 90 minutes
    // forward gives 1.5.
    if (!a.isValid() || !b.isValid()) return -1;
    return static_cast<double>(a.msecsTo(b)) / 3600000.0;
}

std::vector<CorecturiEvaluator> Corecturi(const std::vector<CerereCorectura>& cereri, const Perioada& perioada) {
    std::map<std::string, CorecturiEvaluator> pe;
    std::map<std::string, std::vector<double>> ore;
    for (const CerereCorectura& c : cereri) {
        // A request belongs to the period by its creation day.
        if (!perioada.Contine(ZiDinText(c.Creata))) continue;
        // Grouped by the exact sender text, unlike Numara's folded evaluator names.
        CorecturiEvaluator& e = pe[c.Expeditor];
        e.Evaluator = c.Expeditor;
        ++e.Cereri;
        if (c.Stare == CereriCorectura::StareDeschisa) ++e.Deschise;
        if (c.Stare == CereriCorectura::StareInchisa) ++e.Inchise;
        // Only corrected requests go on to the timing; negative or unreadable times stay out of
        // the median.
        if (c.Stare != CereriCorectura::StareCorectata) continue;
        ++e.Corectate;
        if (const double h = OreIntre(c.Creata, c.CorectataLa); h >= 0) ore[c.Expeditor].push_back(h);
    }
    std::vector<CorecturiEvaluator> rezultat;
    for (auto& [cheie, e] : pe) {
        // operator[] gives an empty list for senders with no timed correction; their MedianaOre is
        // left as it was.
        std::vector<double>& h = ore[cheie];
        std::sort(h.begin(), h.end());
        if (!h.empty()) e.MedianaOre = Cuantila(h, 0.5);
        rezultat.push_back(e);
    }
    return rezultat;
}

}  // namespace SituatieBirou
