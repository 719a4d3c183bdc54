/*
 * Builds an office's figures from the register's assessment summaries: counts per evaluator and
 * per month, score distributions per section, score changes between a person's last two complete
 * assessments, people due for reassessment, and likely duplicate persons. Calculeaza turns each
 * summary into an element that carries its day as a yyyymmdd integer and a folded name key. The
 * same elements then pass through the counting, distribution and tracking steps, each filling its
 * part of one Situatie. Duplicates are found apart from this, from the raw summaries. Grile and
 * Titluri gather the grids in use, so that a section can still get a title when its summary has no
 * grid.
 */
#include "registru/SituatieBirou.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "core/FunctiiGenerale.h"
#include "registru/PliereText.h"

namespace SituatieBirou {

namespace {

// Reads cate digits starting at position de into valoare. It fails when the range runs past the
// text or holds a non-digit; for example "2024" at 0 with 4 digits gives 2024.
bool Cifre(const std::string& text, std::size_t de, std::size_t cate, int& valoare) {
    if (de + cate > text.size()) return false;
    valoare = 0;
    for (std::size_t i = de; i < de + cate; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        valoare = valoare * 10 + (text[i] - '0');
    }
    return true;
}

// Packs a day as yyyymmdd, so 2024, 3, 7 gives 20240307, or returns 0 when a part is out of range.
// The day is checked against 1 to 31 only, not against the month's length.
int ZiValida(int an, int luna, int zi) {
    if (an < 1900 || an > 9999 || luna < 1 || luna > 12 || zi < 1 || zi > 31) return 0;
    return an * 10000 + luna * 100 + zi;
}

// "dd.mm.yyyy" with one or two digits for the day and the month.
int ZiRomaneasca(const std::string& text) {
    // The second dot is searched after the first. The checks that follow require one or two digits
    // before the first dot and one or two between the dots. For "7.3.2024" this gives p1=1 and
    // p2=3, which read as day 7, month 3 and year 2024.
    const std::size_t p1 = text.find('.'), p2 = text.find('.', p1 == std::string::npos ? 0 : p1 + 1);
    if (p1 == std::string::npos || p2 == std::string::npos || p1 < 1 || p1 > 2 || p2 - p1 < 2 || p2 - p1 > 3) return 0;
    int zi = 0, luna = 0, an = 0;
    if (!Cifre(text, 0, p1, zi) || !Cifre(text, p1 + 1, p2 - p1 - 1, luna) || !Cifre(text, p2 + 1, 4, an)) return 0;
    // The year must be exactly four digits that end the text, so "7.3.2024 10:00" and "7.3.24"
    // both give 0.
    if (text.size() != p2 + 5) return 0;
    return ZiValida(an, luna, zi);
}

std::string Curatat(const std::string& text) {
    const auto inceput = text.find_first_not_of(" \t\r\n");
    if (inceput == std::string::npos) return {};
    return text.substr(inceput, text.find_last_not_of(" \t\r\n") - inceput + 1);
}

// The age as a whole number of years; -1 when it is not one (empty, "0", text).
int Ani(const std::string& varsta) {
    const std::string v = Curatat(varsta);
    int ani = 0;
    // At most three digits are accepted: "101" gives 101, while "1000", "12 ani" and "0" give -1.
    if (v.empty() || v.size() > 3 || !Cifre(v, 0, v.size(), ani) || ani == 0) return -1;
    return ani;
}

// Joins the folded surname and first name with the unit separator 0x1f, so ("AB","C") and
// ("A","BC") keep distinct keys.
std::string CheiePersoana(const TipulDatePersoana& p) {
    return PliereText::Pliaza(p.Nume) + '\x1f' + PliereText::Pliaza(p.Prenume);
}

Persoana PersoanaDin(const RezumatEvaluare& r, int zi) {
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
    const RezumatEvaluare* r;
    int zi;
    std::string persoana;
};

// The counts for one group, plus the set of distinct person keys; the set's size becomes
// Numarare::Persoane only in Lista.
struct Acumulator {
    Numarare n;
    std::unordered_set<std::string> persoane;
};

void Adauga(Acumulator& a, const Element& e, const std::string& cheie) {
    // The group's label comes from the first assessment that reaches it. Later evaluator spellings
    // that fold to the same key keep that first label.
    if (a.n.Cheie.empty()) a.n.Cheie = cheie;
    ++a.n.Evaluari;
    if (e.r->Stare == StareEvaluare::Completa) ++a.n.Complete;
    a.persoane.insert(e.persoana);
}

// Fills each group's person count from its set and returns the groups in map key order: evaluators
// by folded name, months in ascending order.
template <typename K>
std::vector<Numarare> Lista(std::map<K, Acumulator>& harta) {
    std::vector<Numarare> lista;
    for (auto& [cheie, a] : harta) {
        a.n.Persoane = static_cast<long long>(a.persoane.size());
        lista.push_back(a.n);
    }
    return lista;
}

// Only assessments whose day lies in the period count. Each one adds once to the totals, once
// under its evaluator and once under its month.
void Numara(const std::vector<Element>& elemente, const Perioada& perioada, Situatie& s) {
    std::map<std::string, Acumulator> evaluatori;
    std::map<int, Acumulator> luni;
    std::unordered_set<std::string> persoane;
    for (const Element& e : elemente) {
        if (!perioada.Contine(e.zi)) continue;
        ++s.Evaluari;
        if (e.r->Stare == StareEvaluare::Completa) ++s.Complete;
        persoane.insert(e.persoana);
        const std::string evaluator = Curatat(e.r->Persoana.NumePrenumeComp);
        // Evaluators are grouped by folded name, so differences the folding removes do not split a
        // group. An assessment with a blank evaluator is labelled "(fara evaluator)".
        Adauga(evaluatori[PliereText::Pliaza(evaluator)], e, evaluator.empty() ? "(fara evaluator)" : evaluator);
        char luna[16];
        // The month's key is zi/100 and its label is yyyy-mm, so the day 20240307 goes under key
        // 202403 with the label "2024-03".
        std::snprintf(luna, sizeof luna, "%04d-%02d", e.zi / 10000, e.zi / 100 % 100);
        Adauga(luni[e.zi / 100], e, luna);
    }
    s.Persoane = static_cast<long long>(persoane.size());
    s.PeEvaluatori = Lista(evaluatori);
    s.PeLuni = Lista(luni);
}

// Sorts the percentages in place, because min, max and the quantiles read them in sorted order.
// Distribuie only builds lists that hold at least one value, which front(), back() and the mean
// rely on.
Distributie Distribuita(const CheieSectiune& cheie, std::vector<double>& procente) {
    std::sort(procente.begin(), procente.end());
    Distributie d;
    d.Sectiune = cheie;
    d.Numar = static_cast<long long>(procente.size());
    double suma = 0;
    for (double p : procente) {
        suma += p;
        // Each score falls into a bucket ten points wide, so 37.5 goes to bucket 3. Values below 0
        // land in the first bucket and values past the last bucket land in the last one.
        const int interval = std::clamp(static_cast<int>(std::floor(p / 10.0)), 0, NrIntervale - 1);
        ++d.Histograma[static_cast<std::size_t>(interval)];
    }
    d.Media = suma / static_cast<double>(procente.size());
    d.Minim = procente.front();
    d.Maxim = procente.back();
    d.Q1 = Cuantila(procente, 0.25);
    d.Mediana = Cuantila(procente, 0.5);
    d.Q3 = Cuantila(procente, 0.75);
    return d;
}

// A distribution for each place, letter and title: an assessment filled on a copy of the
// grid with other titles counts apart instead of renaming the others' sections.
void Distribuie(const std::vector<Element>& elemente, const Parametri& p, Situatie& s) {
    // Keyed by section place, letter and title, so each map entry becomes one Distributie, in key
    // order.
    std::map<std::tuple<int, std::string, std::string>, std::vector<double>> procente;
    for (const Element& e : elemente) {
        // Only complete assessments inside the interval contribute, and only through their
        // completed sections.
        if (!p.Intervalul.Contine(e.zi) || e.r->Stare != StareEvaluare::Completa) continue;
        for (const RezultatSectiune& rs : e.r->Rezultate)
            if (rs.Completata)
                procente[{rs.Sectiune, rs.Litera, TitluSectiune(*e.r, rs, p.Titluri)}].push_back(rs.Procent);
    }
    for (auto& [cheie, valori] : procente) {
        Distributie d = Distribuita({std::get<0>(cheie), std::get<1>(cheie)}, valori);
        d.Titlu = std::get<2>(cheie);
        s.Sectiuni.push_back(std::move(d));
    }
}

// Finds in r the completed section with the same place and letter as ca; returns null when the
// earlier assessment has none.
const RezultatSectiune* Sectiunea(const RezumatEvaluare& r, const RezultatSectiune& ca) {
    for (const RezultatSectiune& rs : r.Rezultate)
        if (rs.Sectiune == ca.Sectiune && rs.Litera == ca.Litera && rs.Completata) return &rs;
    return nullptr;
}

// A section counts as a change only when it is completed in both assessments and its score moved
// by at least PragSchimbare. The change takes the newer assessment's person and title and the
// older one's day.
void Compara(const Element& inainte, const Element& acum, const Parametri& p, std::vector<Schimbare>& schimbari) {
    for (const RezultatSectiune& rs : acum.r->Rezultate) {
        const RezultatSectiune* vechi = rs.Completata ? Sectiunea(*inainte.r, rs) : nullptr;
        if (!vechi || std::fabs(rs.Procent - vechi->Procent) < PragSchimbare) continue;
        schimbari.push_back({PersoanaDin(*acum.r, acum.zi), {rs.Sectiune, rs.Litera}, inainte.zi, vechi->Procent,
                             rs.Procent, TitluSectiune(*acum.r, rs, p.Titluri)});
    }
}

// The day luni months before azi (the day of the month kept: only the order matters).
int LuniInainte(int azi, int luni) {
    // Counts months from year 0, subtracts, and unpacks. For azi 20240315 and 12 months:
    // 2024*12+2-12 = 24278, which is year 2023 with remainder 2, giving 20230315.
    const int lunaAbs = (azi / 10000) * 12 + (azi / 100 % 100 - 1) - luni;
    return (lunaAbs / 12) * 10000 + (lunaAbs % 12 + 1) * 100 + azi % 100;
}

// Each person's complete assessments, oldest first.
std::unordered_map<std::string, std::vector<const Element*>> CompletePePersoane(const std::vector<Element>& elemente) {
    // Days that could not be read are 0 and so sort first. Assessments on the same day are ordered
    // by Modificata.
    std::unordered_map<std::string, std::vector<const Element*>> persoane;
    for (const Element& e : elemente)
        if (e.r->Stare == StareEvaluare::Completa) persoane[e.persoana].push_back(&e);
    for (auto& [cheie, lista] : persoane)
        std::sort(lista.begin(), lista.end(), [](const Element* a, const Element* b) {
            return a->zi != b->zi ? a->zi < b->zi : a->r->Modificata < b->r->Modificata;
        });
    return persoane;
}

// Changes: the last complete assessment up to the period's end, when it lies in the period,
// against the one before. Due: the last complete assessment of all.
void Urmareste(const std::vector<Element>& elemente, const Parametri& p, Situatie& s) {
    const int limita = LuniInainte(p.Azi, p.LuniReevaluare);
    for (const auto& [cheie, lista] : CompletePePersoane(elemente)) {
        // The list is sorted by day, as upper_bound requires. pana counts the assessments dated up
        // to and including the period's end.
        const auto sfarsit = std::upper_bound(lista.begin(), lista.end(), p.Intervalul.Pana,
                                              [](int zi, const Element* e) { return zi < e->zi; });
        const std::size_t pana = static_cast<std::size_t>(sfarsit - lista.begin());
        // Needs at least two such assessments, and the later one must lie inside the period; the
        // one before it may lie earlier.
        if (pana >= 2 && p.Intervalul.Contine(lista[pana - 1]->zi))
            Compara(*lista[pana - 2], *lista[pana - 1], p, s.Schimbari);
        const Element& ultima = *lista.back();
        // Due status ignores the period: a person is due when their newest complete assessment of
        // all falls before the date LuniReevaluare months ago.
        if (ultima.zi < limita) s.Scadente.push_back(PersoanaDin(*ultima.r, ultima.zi));
    }
    // Largest absolute change first; ties are ordered by surname followed by first name.
    std::sort(s.Schimbari.begin(), s.Schimbari.end(), [](const Schimbare& a, const Schimbare& b) {
        const double da = std::fabs(a.Acum - a.Inainte), db = std::fabs(b.Acum - b.Inainte);
        return da != db ? da > db : a.Cine.Nume + a.Cine.Prenume < b.Cine.Nume + b.Cine.Prenume;
    });
    std::sort(s.Scadente.begin(), s.Scadente.end(), [](const Persoana& a, const Persoana& b) {
        return a.Zi != b.Zi ? a.Zi < b.Zi : a.Nume + a.Prenume < b.Nume + b.Prenume;
    });
}

// ---- Likely duplicates ----

// A name as typed (trimmed), with its latest assessment and its keys.
struct Intrare {
    Persoana p;
    int ani = -1;
    std::string nume, adresa;  // the keys
};

// Sorts the two folded parts before joining them, so a name with surname and first name swapped
// gets the same key.
std::string CheieNume(const TipulDatePersoana& p) {
    std::string a = PliereText::Pliaza(p.Nume), b = PliereText::Pliaza(p.Prenume);
    if (b < a) std::swap(a, b);
    return a + '\x1f' + b;
}

// The folded address with only its letters and digits, words one space apart.
std::string CheieAdresa(const std::string& adresa) {
    std::string cheie;
    for (char c : PliereText::Pliaza(adresa)) {
        // Bytes from 0x80 up are kept, so multibyte UTF-8 letters survive. Every other run of
        // non-alphanumerics becomes a single space: with letters left as they are, "Lunga,  nr.5"
        // becomes "Lunga nr 5".
        if (std::isalnum(static_cast<unsigned char>(c)) || static_cast<unsigned char>(c) >= 0x80)
            cheie += c;
        else if (!cheie.empty() && cheie.back() != ' ')
            cheie += ' ';
    }
    while (!cheie.empty() && cheie.back() == ' ') cheie.pop_back();
    return cheie;
}

// Keeps one entry per name as typed (trimmed, case kept), holding its latest assessment by day.
std::vector<Intrare> Intrari(const std::vector<RezumatEvaluare>& evaluari) {
    std::unordered_map<std::string, std::size_t> dupaNume;
    std::vector<Intrare> intrari;
    for (const RezumatEvaluare& r : evaluari) {
        const std::string tastat = Curatat(r.Persoana.Nume) + '\x1f' + Curatat(r.Persoana.Prenume);
        const int zi = ZiNumerica(r);
        const auto [loc, nou] = dupaNume.emplace(tastat, intrari.size());
        // On equal days the entry seen first stays, because >= skips the later one.
        if (!nou && intrari[loc->second].p.Zi >= zi) continue;
        Intrare i{PersoanaDin(r, zi), Ani(r.Persoana.Varsta), {}, {}};
        if (nou)
            intrari.push_back(std::move(i));
        else
            intrari[loc->second] = std::move(i);
    }
    for (Intrare& i : intrari) {
        // The name key is built from the surname and first name only; the other person fields are
        // left empty.
        i.nume = CheieNume({i.p.Nume, i.p.Prenume, {}, {}, {}, {}, {}, {}});
        i.adresa = CheieAdresa(i.p.Adresa);
    }
    return intrari;
}

// Whether the ages fit one person: they differ by no more than the years (begun) between the
// two assessments. An age not given fits any.
bool VarsteCompatibile(const Intrare& a, const Intrare& b) {
    if (a.ani < 0 || b.ani < 0) return true;
    // When either day is unknown (0), the gap counts as 0 days, so the two ages must be equal.
    const long long zile = a.p.Zi && b.p.Zi ? std::llabs(ZileIntre(a.p.Zi, b.p.Zi)) : 0;
    // Rounds the gap up to years begun, measured in 366-day years: 0 days gives 0 years, 1 to 366
    // days give 1, and 367 give 2.
    const long long ani = (zile + 365) / 366;
    return std::abs(a.ani - b.ani) <= ani;
}

// Groups entry indices by key in ascending order. Empty keys are skipped, so entries without an
// address never pair by address.
template <typename Cheie>
std::unordered_map<std::string, std::vector<std::size_t>> Galeti(const std::vector<Intrare>& intrari, Cheie cheie) {
    std::unordered_map<std::string, std::vector<std::size_t>> galeti;
    for (std::size_t i = 0; i < intrari.size(); ++i) {
        const std::string& k = cheie(intrari[i]);
        if (!k.empty()) galeti[k].push_back(i);
    }
    return galeti;
}

// Collects each unordered pair once. A is the entry whose surname plus first name sorts first. A
// pair found both by name and by address becomes one Duplicat with both flags set.
class Perechi {
public:
    explicit Perechi(const std::vector<Intrare>& intrari) : intrari_(intrari) {}
    void Adauga(std::size_t a, std::size_t b, bool nume) {
        if (intrari_[b].p.Nume + intrari_[b].p.Prenume < intrari_[a].p.Nume + intrari_[a].p.Prenume) std::swap(a, b);
        // The first index goes into the upper 32 bits of the key, the second into the lower.
        const auto [loc, nou] = index_.emplace((static_cast<unsigned long long>(a) << 32) | b, lista_.size());
        if (nou) lista_.push_back({intrari_[a].p, intrari_[b].p});
        (nume ? lista_[loc->second].AcelasiNume : lista_[loc->second].AceeasiAdresa) = true;
    }
    // Qualified for rvalues, so the list is moved out once, as Duplicate does with std::move.
    std::vector<Duplicat> Lista() && { return std::move(lista_); }

private:
    const std::vector<Intrare>& intrari_;
    std::unordered_map<unsigned long long, std::size_t> index_;
    std::vector<Duplicat> lista_;
};

}  // namespace

// Tries ISO "yyyy-mm-dd" at the start of the text first; anything after the tenth character, such
// as a time, is ignored. Otherwise it tries the dotted form. Returns 0 when neither form fits.
int ZiDinText(const std::string& text) {
    const std::string t = Curatat(text);
    int an = 0, luna = 0, zi = 0;
    if (t.size() >= 10 && t[4] == '-' && t[7] == '-' && Cifre(t, 0, 4, an) && Cifre(t, 5, 2, luna) &&
        Cifre(t, 8, 2, zi))
        return ZiValida(an, luna, zi);
    return ZiRomaneasca(t);
}

int ZiNumerica(const RezumatEvaluare& r) { return ZiDinText(::ZiuaEvaluarii(r)); }

std::string TextZi(int zi) {
    char text[16];
    // The inverse of the packing: 20240307 gives "07.03.2024".
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", zi % 100, zi / 100 % 100, zi / 10000);
    return text;
}

// Days from a to b, negative when b is earlier. 20240228 to 20240301 gives 2, because 2024 is a
// leap year.
long long ZileIntre(int a, int b) {
    // Days since the civil epoch (proleptic Gregorian calendar).
    const auto zile = [](int z) {
        long long y = z / 10000;
        const unsigned m = static_cast<unsigned>(z / 100 % 100), d = static_cast<unsigned>(z % 100);
        y -= m <= 2;
        const long long era = (y >= 0 ? y : y - 399) / 400;
        const unsigned yoe = static_cast<unsigned>(y - era * 400);
        // Years are counted from March, so February, and its leap day, fall at the year's end. 28
        // February 2024 is day 364 of the March-based year 2023.
        const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
        const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
        return era * 146097 + static_cast<long long>(doe);
    };
    return zile(b) - zile(a);
}

// Interpolates linearly between ranks. For [10,20,30,40] and p=0.25: h=0.75, so 10+0.75*10 = 17.5.
// An empty list gives 0.
double Cuantila(const std::vector<double>& sortate, double p) {
    if (sortate.empty()) return 0;
    const double h = (static_cast<double>(sortate.size()) - 1) * p;
    const std::size_t jos = static_cast<std::size_t>(std::floor(h));
    const std::size_t sus = std::min(jos + 1, sortate.size() - 1);
    return sortate[jos] + (h - static_cast<double>(jos)) * (sortate[sus] - sortate[jos]);
}

std::vector<Duplicat> Duplicate(const std::vector<RezumatEvaluare>& evaluari) {
    const std::vector<Intrare> intrari = Intrari(evaluari);
    Perechi perechi(intrari);
    for (const auto& [cheie, galeata] : Galeti(intrari, [](const Intrare& i) -> const std::string& { return i.nume; }))
        for (std::size_t i = 0; i < galeata.size(); ++i)
            for (std::size_t j = i + 1; j < galeata.size(); ++j)
                if (VarsteCompatibile(intrari[galeata[i]], intrari[galeata[j]]))
                    perechi.Adauga(galeata[i], galeata[j], true);
    // Address pairs skip the age check. Addresses shared by more than MaximAceeasiAdresa entries
    // are passed over, because a group of n entries would yield n(n-1)/2 pairs.
    for (const auto& [cheie, galeata] :
         Galeti(intrari, [](const Intrare& i) -> const std::string& { return i.adresa; })) {
        if (galeata.size() > MaximAceeasiAdresa) continue;
        for (std::size_t i = 0; i < galeata.size(); ++i)
            for (std::size_t j = i + 1; j < galeata.size(); ++j) perechi.Adauga(galeata[i], galeata[j], false);
    }
    std::vector<Duplicat> lista = std::move(perechi).Lista();
    std::sort(lista.begin(), lista.end(), [](const Duplicat& a, const Duplicat& b) {
        return std::tie(a.A.Nume, a.A.Prenume, a.B.Nume, a.B.Prenume) <
               std::tie(b.A.Nume, b.A.Prenume, b.B.Nume, b.B.Prenume);
    });
    return lista;
}

Situatie Calculeaza(const std::vector<RezumatEvaluare>& evaluari, const Parametri& parametri) {
    std::vector<Element> elemente;
    elemente.reserve(evaluari.size());
    // Elements point into evaluari and are used only within this call.
    for (const RezumatEvaluare& r : evaluari) elemente.push_back({&r, ZiNumerica(r), CheiePersoana(r.Persoana)});
    Situatie s;
    s.Intervalul = parametri.Intervalul;
    Numara(elemente, parametri.Intervalul, s);
    Distribuie(elemente, parametri, s);
    Urmareste(elemente, parametri, s);
    s.Duplicate = Duplicate(evaluari);
    return s;
}

bool Citeste(CititorRegistru& registru, std::vector<RezumatEvaluare>& evaluari) {
    evaluari.clear();
    // The count serves only as a capacity hint; an empty result reserves nothing. The function
    // returns what Parcurge returns.
    evaluari.reserve(static_cast<std::size_t>(registru.Numara("").value_or(0)));
    return registru.Parcurge([&](RezumatEvaluare&& r) { evaluari.push_back(std::move(r)); });
}

// Identifies grids by the address of the shared object, so it relies on all summaries of one grid
// sharing one object, as GrilaCitita's cache provides. Evaluari counts the summaries that use each
// grid.
std::vector<GrilaFolosita> Grile(CititorRegistru&, const std::vector<RezumatEvaluare>& evaluari) {
    std::vector<GrilaFolosita> grile;
    std::unordered_map<const GrilaInregistrata*, std::size_t> locuri;
    for (const RezumatEvaluare& r : evaluari) {
        if (!r.Grila) continue;
        const auto [loc, noua] = locuri.emplace(r.Grila.get(), grile.size());
        if (noua) {
            GrilaFolosita g;
            g.Grila = r.Grila->Grila;
            g.Amprenta = r.Grila->Amprenta;
            for (std::int16_t j = 0; j < g.Grila.NrSectiuni; ++j)
                g.Sectiuni.emplace_back(j, FunctiiGenerale::LiteraSectiune(g.Grila.Sectiuni[j].Titlu));
            grile.push_back(std::move(g));
        }
        ++grile[loc->second].Evaluari;
    }
    return grile;
}

std::map<CheieSectiune, std::string> Titluri(const std::vector<GrilaFolosita>& grile) {
    std::map<CheieSectiune, std::string> titluri;
    for (const GrilaFolosita& g : grile)
        for (const CheieSectiune& s : g.Sectiuni) titluri.emplace(s, g.Grila.Sectiuni[s.first].Titlu);
    return titluri;
}

std::string TitluSectiune(const RezumatEvaluare& r, const RezultatSectiune& s,
                          const std::map<CheieSectiune, std::string>& titluri) {
    // The summary's own grid comes first, then the title gathered by Titluri, and finally the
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
    // Returns the local date as yyyymmdd.
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

}  // namespace SituatieBirou
