/*
 * Builds the statistician's export. Citeste gathers the current assessments, their grids and the
 * section titles into a Date. The column lists (ColoaneLung, ColoaneLat) each feed the CSV header
 * row, the codebook tables and the R and SPSS reading code, so a column's name, type and labels
 * are stated once and every file agrees. CsvLung writes one row per section result, and CsvLat one
 * row per assessment with NrSectiuni groups of five section columns. Scrie checks all five target
 * names before writing any file, then builds and writes the files one at a time.
 */
#include "registru/birou/ExportStatistica.h"

#include <algorithm>
#include <cstdlib>
#include <cctype>
#include <filesystem>
#include <functional>
#include <unordered_map>

#include "core/DataCalendar.h"
#include "core/Erori.h"
#include "core/ScorSectiune.h"
#include "core/TextSigur.h"
#include "registru/AmprentaSha256.h"
#include "registru/birou/CheiePseudonim.h"
#include "registru/birou/ExportCsv.h"
#include "registru/ColoaneVersiune.h"
#include "registru/PliereText.h"
#include "report/ScriereAtomica.h"

namespace ExportStatistica {

namespace {

// These are fixed, not taken from the locale: the R script reads with read.csv2, and the SPSS
// script declares DELIMITERS=';' and DECIMAL=COMMA. Changing either constant means changing those
// scripts too.
constexpr char Sep = ';';
const std::string Zecimal = ",";

// Each kind picks the R column class (ClasaR), the SPSS format (FormatSps) and the codebook's type
// word (NumeTip). Data is read by R as text and converted afterwards with as.Date.
enum class Tip { Text, Intreg, Zecimal, Data, Cod };

// nume is the CSV header and also the R and SPSS variable name. semnificatie becomes the label.
// etichete is filled only for Tip::Cod, where it yields R factor levels and SPSS VALUE LABELS.
struct Coloana {
    std::string nume, semnificatie;
    Tip tip;
    std::string unitate;
    std::string valori;                                 // the allowed values; for a code, "0=nu, 1=da"
    std::vector<std::pair<int, std::string>> etichete;  // the code's labels
};

const std::vector<std::pair<int, std::string>> EticheteStare{{0, "in lucru"}, {1, "completa"}};
const std::vector<std::pair<int, std::string>> EticheteDaNu{{0, "nu"}, {1, "da"}};

Coloana Text(const std::string& nume, const std::string& semnificatie, const std::string& valori = "orice text") {
    return {nume, semnificatie, Tip::Text, "", valori, {}};
}
Coloana Numar(const std::string& nume, const std::string& semnificatie, Tip tip, const std::string& unitate,
              const std::string& valori) {
    return {nume, semnificatie, tip, unitate, valori, {}};
}
// valori is built from the labels, so EticheteStare gives "0=in lucru, 1=completa" and the
// codebook cannot disagree with the codes.
Coloana Cod(const std::string& nume, const std::string& semnificatie,
            const std::vector<std::pair<int, std::string>>& etichete) {
    std::string valori;
    for (const auto& [cod, eticheta] : etichete)
        valori += (valori.empty() ? "" : ", ") + std::to_string(cod) + "=" + eticheta;
    return {nume, semnificatie, Tip::Cod, "", valori, etichete};
}

// The person's key, and its length (said once, in the values).
Coloana Persoana(const Optiuni& o) {
    // Pseudonymised, the key is the full HMAC under the settings' key. Otherwise it is the first
    // 16 characters of the SHA-256 text, which anyone can recompute from the name.
    return o.Pseudonim ? Text("persoana",
                              "Cheia persoanei: HMAC-SHA256 al numelui si prenumelui pliate, cu cheia din setari",
                              "64 cifre hex")
                       : Text("persoana", "Cheia persoanei: inceputul SHA-256 al numelui si prenumelui pliate",
                              "16 cifre hex");
}

// The grid each assessment was filled on, by its number in the codebook's list of grids.
Coloana Grila() {
    return Numar("grila", "Grila evaluarii: numarul ei in lista grilelor din dictionar, cu amprenta ei", Tip::Intreg,
                 "", "1, 2, ...; gol cand grila nu se cunoaste");
}

Coloana Evaluator(const Optiuni& o) {
    return Text("evaluator",
                o.Pseudonim ? "Evaluatorul: HMAC-SHA256 (hex) al numelui pliat" : "Numele si prenumele evaluatorului");
}

// The order must match field for field the sequence written in CsvLung: 15 columns, from id to
// grila.
std::vector<Coloana> ColoaneLung(const Optiuni& o) {
    return {
        Text("id", "Identificatorul evaluarii (UUID)"),
        Persoana(o),
        Evaluator(o),
        Numar("data", "Data evaluarii (de pe fisa, altfel ziua inceperii versiunii)", Tip::Data, "zi",
              "aaaa-ll-zz; gol cand nu se cunoaste"),
        Numar("versiune", "Versiunea curenta a evaluarii", Tip::Intreg, "", "1, 2, ..."),
        Cod("stare", "Starea evaluarii", EticheteStare),
        Numar("sectiune", "Numarul sectiunii in grila", Tip::Intreg, "", "1 .. 11"),
        Text("litera", "Litera sectiunii (primul caracter al titlului)"),
        Text("titlu", "Titlul sectiunii din grila"),
        Numar("punctaj", "Punctajul sectiunii", Tip::Intreg, "puncte", "0 .. maxim"),
        Numar("maxim", "Punctajul maxim al sectiunii", Tip::Intreg, "puncte", ">= 0"),
        Numar("procent", "Punctajul ca procent din maxim, rotunjit la doua zecimale", Tip::Zecimal, "%", "0 .. 100"),
        Cod("completata", "Sectiunea are rezultatele calculate", EticheteDaNu),
        Grila()};
}

// The order must match RandLat exactly. Not pseudonymised, there are 14 leading columns, then five
// per section, then grila; with 11 sections that is 14 + 55 + 1 = 70 columns. Pseudonymised, the
// four personal texts and functie are replaced by one adresa column.
std::vector<Coloana> ColoaneLat(const Date& d, const Optiuni& o) {
    std::vector<Coloana> c{Text("id", "Identificatorul evaluarii (UUID)"), Persoana(o)};
    if (o.Pseudonim) {
        c.push_back(Text("adresa", "Adresa: HMAC-SHA256 (hex) al adresei pliate; gol cand lipseste"));
    } else {
        c.push_back(Text("nume", "Numele persoanei"));
        c.push_back(Text("prenume", "Prenumele persoanei"));
        c.push_back(Text("adresa", "Adresa persoanei"));
        c.push_back(Text("tip_handicap", "Tipul de handicap, cum a fost scris"));
    }
    c.push_back(Numar("varsta", "Varsta persoanei", Tip::Intreg, "ani", "0 .. 150; gol cand nu e un numar"));
    c.push_back(Evaluator(o));
    if (!o.Pseudonim) c.push_back(Text("functie", "Functia si locul de munca ale evaluatorului"));
    c.push_back(Numar("data", "Data evaluarii (de pe fisa, altfel ziua inceperii versiunii)", Tip::Data, "zi",
                      "aaaa-ll-zz; gol cand nu se cunoaste"));
    c.push_back(Text("inceputa", "Inceperea versiunii curente (UTC)", "aaaa-ll-zz hh:mm:ss"));
    c.push_back(Text("modificata", "Ultima modificare (UTC)", "aaaa-ll-zz hh:mm:ss"));
    c.push_back(Numar("versiune", "Versiunea curenta a evaluarii", Tip::Intreg, "", "1, 2, ..."));
    c.push_back(Cod("stare", "Starea evaluarii", EticheteStare));
    // Here k counts from 1 for the names s1_, s2_, ...; RezultatSectiune::Sectiune counts from 0,
    // as the loop in RandLat does.
    for (int k = 1; k <= d.NrSectiuni; ++k) {
        const std::string s = "s" + std::to_string(k) + "_", n = " sectiunii " + std::to_string(k);
        c.push_back(Text(s + "litera", "Litera" + n));
        c.push_back(Numar(s + "punctaj", "Punctajul" + n, Tip::Intreg, "puncte", "0 .. maxim; gol fara sectiune"));
        c.push_back(Numar(s + "maxim", "Punctajul maxim al" + n, Tip::Intreg, "puncte", ">= 0; gol fara sectiune"));
        c.push_back(Numar(s + "procent", "Procentul" + n, Tip::Zecimal, "%", "0 .. 100; gol fara sectiune"));
        c.push_back(
            Cod(s + "completata", "Sectiunea " + std::to_string(k) + " are rezultatele calculate", EticheteDaNu));
    }
    c.push_back(Grila());
    return c;
}

// ---- The rows ----

std::string Hex16(const std::string& text) { return AmprentaSha256::Octeti(text).substr(0, 16); }

std::string CheiePersoana(const TipulDatePersoana& p, const Optiuni& o) {
    const std::string pliat = ColoaneVersiune::CheiePersoana(p);
    return o.Pseudonim ? CheiePseudonim::Pseudonim(o.Cheie, pliat) : Hex16(pliat);
}

// An address that folds to nothing stays an empty field, instead of the pseudonym of an empty
// text, so a missing address reads as missing.
std::string Ascuns(const std::string& text, const Optiuni& o) {
    const std::string pliat = PliereText::Pliaza(text);
    return pliat.empty() ? std::string() : CheiePseudonim::Pseudonim(o.Cheie, pliat);
}

// Day number 0 means the date is unknown and gives an empty field.
std::string DataIso(int zi) { return zi ? DataCalendar::Iso(DataCalendar::DinNumar(zi)) : std::string(); }

// Keeps the first 19 characters (date, 'T', time to the second) and turns the 'T' into a space, as
// the codebook's "aaaa-ll-zz hh:mm:ss" says. A shorter text is kept as it is.
std::string Moment(const std::string& iso) {
    std::string text = iso.substr(0, 19);
    if (text.size() > 10 && text[10] == 'T') text[10] = ' ';
    return text;
}

// Only one to three digits are kept: "42" stays, while "42 ani", "1000" and "" give an empty
// field.
std::string Varsta(const std::string& varsta) {
    std::size_t n = 0;
    for (char c : varsta)
        if (std::isdigit(static_cast<unsigned char>(c))) ++n;
    return n && n == varsta.size() && n <= 3 ? varsta : std::string();
}

// Writes one CSV row. Separa puts ';' before every field but the first, and the destructor ends
// the row with LF, so each row needs its own Rand that goes out of scope before the next row
// starts.
class Rand {
public:
    explicit Rand(std::string& csv) : csv_(csv) {}
    Rand& Camp(std::string_view text) {
        Separa();
        ExportCsv::AdaugaText(csv_, text, Sep);
        return *this;
    }
    Rand& Numar(long long n) {
        Separa();
        csv_ += std::to_string(n);
        return *this;
    }
    // Program-made numbers skip AdaugaText: they never start like a formula, and the decimal ","
    // needs no quoting because the separator is ";".
    Rand& Procent(float p) {
        Separa();
        csv_ += ScorSectiune::TextProcent(p, Zecimal);
        return *this;
    }
    // Each empty field is just its separator, so Gol(4) adds four empty cells. Gol(1) as the first
    // field writes nothing but still counts as that field.
    Rand& Gol(int cate = 1) {
        for (int i = 0; i < cate; ++i) Separa();
        return *this;
    }
    ~Rand() { csv_ += '\n'; }

private:
    void Separa() {
        if (!primul_) csv_ += Sep;
        primul_ = false;
    }
    std::string& csv_;
    bool primul_ = true;
};

// Header names go through AdaugaText like any text.
void Capul(std::string& csv, const std::vector<Coloana>& coloane) {
    Rand rand(csv);
    for (const Coloana& c : coloane) rand.Camp(c.nume);
}

// The assessment's own grid's title, never another assessment's.
std::string Titlul(const Date& d, const RezumatEvaluare& r, const RezultatSectiune& s) {
    return SituatieBirou::TitluSectiune(r, s, d.Titluri);
}

// The keys a file repeats (a person's, an evaluator's, an address's), each computed once for
// every distinct text as typed: folding and hashing cost more than the rest of a row.
class Chei {
public:
    explicit Chei(const Optiuni& o) : o_(o) {}
    const std::string& Persoana(const TipulDatePersoana& p) {
        // The unit separator keeps "Ana" + "Maria Pop" apart from "Ana Maria" + "Pop". The memo is
        // keyed by the text as typed, so two spellings that fold alike are computed twice but give
        // the same key.
        return Memorat(persoane_, p.Nume + '\x1f' + p.Prenume, [&] { return CheiePersoana(p, o_); });
    }
    const std::string& Evaluator(const RezumatEvaluare& r) {
        const std::string& nume = r.Persoana.NumePrenumeComp;
        // Not pseudonymised, the result refers to the assessment's own text, so it is valid only
        // while r is. Evaluators and addresses share ascunse_, because the same text yields the
        // same pseudonym either way.
        return o_.Pseudonim ? Memorat(ascunse_, nume, [&] { return Ascuns(nume, o_); }) : nume;
    }
    const std::string& Adresa(const std::string& adresa) {
        return Memorat(ascunse_, adresa, [&] { return Ascuns(adresa, o_); });
    }

private:
    template <typename F>
    static const std::string& Memorat(std::unordered_map<std::string, std::string>& harta, const std::string& text,
                                      F calculeaza) {
        const auto gasit = harta.find(text);
        if (gasit != harta.end()) return gasit->second;
        return harta.emplace(text, calculeaza()).first->second;
    }
    const Optiuni& o_;
    std::unordered_map<std::string, std::string> persoane_, ascunse_;
};

// "1 punct", "2 puncte", "20 de puncte", as Romanian counts.
std::string TextPuncte(int n) {
    const int rest = std::abs(n) % 100;
    return std::to_string(n) + (std::abs(n) == 1 ? " punct" : (n != 0 && (rest == 0 || rest >= 20)) ? " de puncte" : " puncte");
}

// The assessment's grid as the codebook numbers it (0 when it is not among them).
int NumarGrila(const Date& d, const RezumatEvaluare& r) {
    if (!r.Grila) return 0;
    for (std::size_t g = 0; g < d.Grile.size(); ++g)
        if (d.Grile[g].Amprenta == r.Grila->Amprenta) return static_cast<int>(g + 1);
    return 0;
}

void CampGrila(Rand& rand, int numar) {
    if (numar > 0)
        rand.Numar(numar);
    else
        rand.Gol(1);
}

// A cursor walks Rezultate alongside the section numbers, which requires results in ascending
// Sectiune order without repeats. A section the assessment lacks gets four empty cells and
// completata 0, which keeps every row at the same width.
void RandLat(std::string& csv, const Date& d, const RezumatEvaluare& r, const Optiuni& o, Chei& chei) {
    const TipulDatePersoana& p = r.Persoana;
    Rand rand(csv);
    rand.Camp(r.Id).Camp(chei.Persoana(p));
    if (o.Pseudonim)
        rand.Camp(chei.Adresa(p.Adresa));
    else
        rand.Camp(p.Nume).Camp(p.Prenume).Camp(p.Adresa).Camp(p.TipHandicap);
    rand.Camp(Varsta(p.Varsta)).Camp(chei.Evaluator(r));
    if (!o.Pseudonim) rand.Camp(p.FuncLocMunca);
    rand.Camp(DataIso(SituatieBirou::ZiNumerica(r))).Camp(Moment(r.Inceputa)).Camp(Moment(r.Modificata));
    // Any state other than Completa is coded 0.
    rand.Numar(r.Versiune).Numar(r.Stare == StareEvaluare::Completa ? 1 : 0);
    std::size_t urmatorul = 0;
    for (int k = 0; k < d.NrSectiuni; ++k) {
        if (urmatorul < r.Rezultate.size() && r.Rezultate[urmatorul].Sectiune == k) {
            const RezultatSectiune& s = r.Rezultate[urmatorul++];
            rand.Camp(s.Litera).Numar(s.Punctaj).Numar(s.PunctajMaxim).Procent(s.Procent).Numar(s.Completata);
        } else {
            rand.Gol(4).Numar(0);
        }
    }
    CampGrila(rand, NumarGrila(d, r));
}

// ---- The scripts ----

std::string ClasaR(Tip tip) {
    switch (tip) {
        case Tip::Intreg:
        case Tip::Cod: return "integer";
        case Tip::Zecimal: return "numeric";
        default: return "character";
    }
}

// Escapes quotes and backslashes for an R string literal, so a"b is written as "a\"b".
std::string SirR(const std::string& text) {
    std::string sir = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') sir += '\\';
        sir += c;
    }
    return sir + '"';
}

// na.strings = "" turns the empty cells into NA, check.names = FALSE keeps the column names as
// written, and colClasses gives each column its class by name. Then dates are converted, codes
// become factors, and each column gets its label and unit attributes.
std::string CitireR(const std::string& variabila, const std::string& fisier, const std::vector<Coloana>& coloane) {
    std::string r = variabila + " <- read.csv2(file.path(dosar, " + SirR(fisier) +
                    "), encoding = \"UTF-8\", na.strings = \"\",\n    check.names = FALSE, colClasses = c(";
    for (std::size_t i = 0; i < coloane.size(); ++i)
        r += (i ? ", " : "") + SirR(coloane[i].nume) + " = " + SirR(ClasaR(coloane[i].tip));
    r += "))\n";
    for (const Coloana& c : coloane) {
        const std::string x = variabila + "[[" + SirR(c.nume) + "]]";
        if (c.tip == Tip::Data) r += x + " <- as.Date(" + x + ")\n";
        if (c.tip == Tip::Cod) {
            std::string niveluri, etichete;
            for (const auto& [cod, eticheta] : c.etichete) {
                niveluri += (niveluri.empty() ? "" : ", ") + std::to_string(cod);
                etichete += (etichete.empty() ? "" : ", ") + SirR(eticheta);
            }
            r += x + " <- factor(" + x + ", levels = c(" + niveluri + "), labels = c(" + etichete + "))\n";
        }
        r += "attr(" + x + ", \"label\") <- " + SirR(c.semnificatie) + "\n";
        if (!c.unitate.empty()) r += "attr(" + x + ", \"units\") <- " + SirR(c.unitate) + "\n";
    }
    return r;
}

std::string FormatSps(Tip tip) {
    switch (tip) {
        case Tip::Intreg: return "F8.0";
        case Tip::Cod: return "F1.0";
        case Tip::Zecimal: return "F8.2";
        case Tip::Data: return "SDATE10";
        default: return "A255";
    }
}

// Doubles single quotes for an SPSS literal, so O'Brien becomes 'O''Brien'.
std::string SirSps(const std::string& text) {
    std::string sir = "'";
    for (char c : text) {
        if (c == '\'') sir += '\'';
        sir += c;
    }
    return sir + '\'';
}

// FIRSTCASE=2 skips the header row, and QUALIFIER matches the double quotes the field writer puts
// around texts holding ";", a quote or a line break. Variable names go in unquoted, which the
// column names allow.
std::string CitireSps(const std::string& set, const std::string& cale, const std::vector<Coloana>& coloane) {
    std::string s = "GET DATA\n  /TYPE=TXT\n  /FILE=" + SirSps(cale) +
                    "\n  /ENCODING='UTF8'\n  /ARRANGEMENT=DELIMITED\n  /DELIMITERS=';'\n  /QUALIFIER='\"'\n"
                    "  /FIRSTCASE=2\n  /VARIABLES=\n";
    for (const Coloana& c : coloane) s += "    " + c.nume + " " + FormatSps(c.tip) + "\n";
    s += ".\nVARIABLE LABELS\n";
    for (std::size_t i = 0; i < coloane.size(); ++i)
        s += std::string(i ? "  /" : "  ") + coloane[i].nume + " " + SirSps(coloane[i].semnificatie) + "\n";
    s += ".\n";
    std::string valori;
    for (const Coloana& c : coloane) {
        if (c.tip != Tip::Cod) continue;
        valori += std::string(valori.empty() ? "  " : "  /") + c.nume;
        for (const auto& [cod, eticheta] : c.etichete) valori += " " + std::to_string(cod) + " " + SirSps(eticheta);
        valori += "\n";
    }
    // The VALUE LABELS block is emitted only when at least one coded column exists.
    if (!valori.empty()) s += "VALUE LABELS\n" + valori + ".\n";
    // A copy under the name stays open when the next GET DATA replaces the active dataset.
    return s + "DATASET COPY " + set + ".\nEXECUTE.\n\n";
}

// ---- The codebook ----

std::string NumeTip(Tip tip) {
    switch (tip) {
        case Tip::Intreg: return "intreg";
        case Tip::Zecimal: return "zecimal";
        case Tip::Data: return "data";
        case Tip::Cod: return "cod";
        default: return "text";
    }
}

// One block per column, in the same order as the CSV header; the unit line appears only when the
// column has one.
std::string TabelColoane(const std::string& fisier, const std::string& descriere, const std::vector<Coloana>& c) {
    std::string t = "== " + fisier + ": " + descriere + " ==\n\n";
    for (const Coloana& x : c) {
        t += x.nume + "\n  semnificatie: " + x.semnificatie + "\n  tip: " + NumeTip(x.tip);
        if (!x.unitate.empty()) t += "\n  unitate: " + x.unitate;
        t += "\n  valori: " + x.valori + "\n";
    }
    return t + "\n";
}

// The grid's texts are a sender's: written defused, as every text of the export.
std::string IntrebarileGrilei(const SituatieBirou::GrilaFolosita& g, std::size_t numar) {
    const auto t_ = [](const std::string& text) { return TextSigur::Curata(text); };
    std::string t = "Grila " + std::to_string(numar) + " (amprenta " + t_(g.Amprenta) + ", evaluari " +
                    std::to_string(g.Evaluari) + ")\n";
    for (const auto& [sectiune, litera] : g.Sectiuni) {
        const TipulSectiune& s = g.Grila.Sectiuni[sectiune];
        t += "  Sectiunea " + std::to_string(sectiune + 1) + " (" + t_(litera) + "): " + t_(s.Titlu) + "\n";
        for (int i = 0; i < s.NrIntrebari; ++i) {
            const TipulIntrebare& q = s.Intrebari[i];
            t += "    Intrebarea " + std::to_string(i + 1) + ": " + t_(q.Text) + "\n";
            for (int v = 0; v < q.NrVariante; ++v)
                t += "      varianta " + std::to_string(v + 1) + " (" + TextPuncte(q.Variante[v].Punctaj) +
                     "): " + t_(q.Variante[v].Text) + "\n";
        }
    }
    return t + "\n";
}

}  // namespace

// NrSectiuni is reset so a reused Date does not keep an older maximum. It is the highest last
// Sectiune + 1 over all assessments, so a last result with Sectiune 10 gives 11. This relies on
// results being sorted, and assessments with no results do not count.
bool Citeste(CititorRegistru& registru, Date& date) {
    if (!SituatieBirou::Citeste(registru, date.Evaluari)) return false;
    date.Grile = SituatieBirou::Grile(registru, date.Evaluari);
    date.Titluri = SituatieBirou::Titluri(date.Grile);
    date.NrSectiuni = 0;
    for (const RezumatEvaluare& r : date.Evaluari)
        if (!r.Rezultate.empty()) date.NrSectiuni = std::max(date.NrSectiuni, r.Rezultate.back().Sectiune + 1);
    return true;
}

// The reserve is only a capacity estimate per section row; the rows actually written are one per
// existing result, so an assessment without results has no row here.
std::string CsvLung(const Date& d, const Optiuni& o) {
    std::string csv;
    // A row: the id, two keys (64 hex each pseudonymised), the date and the section's fields.
    const std::size_t rand = o.Pseudonim ? 260 : 150;
    csv.reserve(d.Evaluari.size() * static_cast<std::size_t>(d.NrSectiuni) * rand);
    Capul(csv, ColoaneLung(o));
    Chei chei(o);
    // The keys, date and grid number are worked out once per assessment, not once per section row.
    for (const RezumatEvaluare& r : d.Evaluari) {
        const std::string &persoana = chei.Persoana(r.Persoana), &evaluator = chei.Evaluator(r);
        const std::string data = DataIso(SituatieBirou::ZiNumerica(r));
        const int grila = NumarGrila(d, r);
        for (const RezultatSectiune& s : r.Rezultate) {
            Rand rand(csv);
            rand.Camp(r.Id).Camp(persoana).Camp(evaluator).Camp(data).Numar(r.Versiune);
            rand.Numar(r.Stare == StareEvaluare::Completa ? 1 : 0).Numar(s.Sectiune + 1).Camp(s.Litera);
            rand.Camp(Titlul(d, r, s)).Numar(s.Punctaj).Numar(s.PunctajMaxim).Procent(s.Procent).Numar(s.Completata);
            CampGrila(rand, grila);
        }
    }
    return csv;
}

// The estimate is 300 characters of fixed fields plus 24 per section per assessment; this is only
// a capacity hint.
std::string CsvLat(const Date& d, const Optiuni& o) {
    std::string csv;
    csv.reserve(d.Evaluari.size() * (300 + static_cast<std::size_t>(d.NrSectiuni) * 24));
    Capul(csv, ColoaneLat(d, o));
    Chei chei(o);
    for (const RezumatEvaluare& r : d.Evaluari) RandLat(csv, d, r, o, chei);
    return csv;
}

// The tables come from the same column lists as the headers, so the codebook describes exactly the
// columns written.
std::string Codebook(const Date& d, const Optiuni& o) {
    std::string t = "Dictionarul exportului statistic al registrului de evaluari\n\n";
    t += "Evaluari: " + std::to_string(d.Evaluari.size()) + ". Pseudonimizat: " + (o.Pseudonim ? "da" : "nu") +
         ".\nFisierele CSV: UTF-8, campuri separate prin \";\", separator zecimal \",\", primul rand numele "
         "coloanelor, un camp gol inseamna valoare lipsa. Fiecare evaluare apare prin versiunea ei curenta.\n";
    if (o.Pseudonim)
        t += "Numele, adresele si evaluatorii sunt inlocuiti prin pseudonime (HMAC-SHA256); textele libere "
             "(tipul de handicap, functia evaluatorului) lipsesc.\n";
    t += "\n" + TabelColoane(FisierLung, "un rand pentru fiecare evaluare si sectiune", ColoaneLung(o));
    t += TabelColoane(FisierLat, "un rand pentru fiecare evaluare", ColoaneLat(d, o));
    t += "== Intrebarile grilelor si variantele lor ==\n\n";
    for (std::size_t g = 0; g < d.Grile.size(); ++g) t += IntrebarileGrilei(d.Grile[g], g + 1);
    return t;
}

// The folder is the first argument, else the script's own directory from --file=, else the working
// directory. The summary filters on the factor labels "completa" and "da", so renaming
// EticheteStare or EticheteDaNu must change this text too. The summary runs only under Rscript,
// not when the script is sourced interactively.
std::string ScriptR(const Date& d, const Optiuni& o) {
    std::string r =
        "# Citeste exportul statistic al registrului de evaluari, cu tipurile si etichetele coloanelor\n"
        "# (atributele \"label\" si \"units\"), doar cu R de baza.\n"
        "# Rscript citeste.R [DOSAR]  (implicit: dosarul scriptului)\n"
        "argumente <- commandArgs(trailingOnly = TRUE)\n"
        "script <- sub(\"^--file=\", \"\", grep(\"^--file=\", commandArgs(FALSE), value = TRUE))\n"
        "# Rscript writes the spaces of the script's path as \"~+~\".\n"
        "script <- gsub(\"~+~\", \" \", script, fixed = TRUE)\n"
        "dosar <- if (length(argumente) > 0) argumente[1] else if (length(script) == 1) dirname(script) else \".\"\n\n";
    r += CitireR("lung", FisierLung, ColoaneLung(o)) + "\n" + CitireR("lat", FisierLat, ColoaneLat(d, o));
    r += "\n# Numarul si media procentelor sectiunilor completate ale evaluarilor complete.\n"
         "if (!interactive()) {\n"
         "  complete <- lung[lung$stare == \"completa\" & lung$completata == \"da\", ]\n"
         "  for (s in sort(unique(complete$sectiune))) {\n"
         "    p <- complete$procent[complete$sectiune == s]\n"
         "    cat(sprintf(\"sectiunea %d: numar %d, media %.4f\\n\", s, length(p), mean(p)))\n"
         "  }\n"
         "}\n";
    return r;
}

// SET DECIMAL=COMMA lets F8.2 read percentages such as "12,50". The CSV paths are baked in as
// absolute paths, and the long dataset is left active at the end.
std::string ScriptSps(const Date& d, const Optiuni& o, const std::string& folder) {
    std::string s =
        "* Citeste exportul statistic al registrului de evaluari.\n"
        "* Caile de mai jos sunt ale dosarului exportului; schimbati-le daca mutati fisierele.\n"
        "SET DECIMAL=COMMA.\n\n";
    s += CitireSps("lung", folder + "/" + FisierLung, ColoaneLung(o));
    s += CitireSps("lat", folder + "/" + FisierLat, ColoaneLat(d, o));
    return s + "DATASET ACTIVATE lung.\n";
}

// Both filesystem calls use the error_code overload, so neither throws here, and a failure of
// either is not returned by these two lines.
Rezultat<void> Scrie(const Date& d, const std::string& folder, const Optiuni& o) {
    std::error_code eroare;
    std::filesystem::create_directories(folder, eroare);
    const std::string absolut = std::filesystem::absolute(folder, eroare).lexically_normal().string();
    // Contents are produced lazily and one file at a time. Nothing is built until every target has
    // passed VerificaTinta, and only the text being written is held in memory.
    const std::pair<const char*, std::function<std::string()>> fisiere[] = {
        {FisierLung, [&] { return CsvLung(d, o); }},
        {FisierLat, [&] { return CsvLat(d, o); }},
        {FisierCodebook, [&] { return Codebook(d, o); }},
        {FisierR, [&] { return ScriptR(d, o); }},
        {FisierSps, [&] { return ScriptSps(d, o, absolut); }}};
    try {
        // A name that cannot be written (a link, a read-only file) is refused before any file
        // of the folder is written.
        for (const auto& fisier : fisiere) ScriereAtomica::VerificaTinta(folder + "/" + fisier.first);
        // If a later file fails, nothing here removes the files already written before it.
        for (const auto& [nume, continut] : fisiere) ScriereAtomica::ScrieFisier(folder + "/" + nume, continut());
        return {};
    } catch (const EroareRulare& e) {
        return Rezultat<void>::Esec("Exportul nu a putut fi scris: " + e.Detalii());
    }
}

// A register that cannot be read fails with its own message, and no folder or file is touched.
Rezultat<void> Exporta(CititorRegistru& registru, const std::string& folder, const Optiuni& optiuni) {
    Date date;
    if (!Citeste(registru, date)) return Rezultat<void>::Esec(registru.UltimaEroare());
    return Scrie(date, folder, optiuni);
}

}  // namespace ExportStatistica
