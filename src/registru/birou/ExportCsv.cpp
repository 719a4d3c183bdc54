/*
 * Exports a register as CSV. Construieste takes the widest section count for the columns, writes a
 * UTF-8 byte order mark and the header, then appends one row per assessment summary as the
 * register streams them. Exporta writes the finished text in one atomic file write. Texts from
 * records pass through AdaugaText, which cleans them and guards against formulas, then through
 * AdaugaCamp, which quotes them. The field separator is chosen so it never equals the decimal
 * separator.
 */
#include "registru/birou/ExportCsv.h"

#include <algorithm>

#include "core/Erori.h"
#include "core/ScorSectiune.h"
#include "core/TextSigur.h"
#include "report/ScriereAtomica.h"

namespace ExportCsv {

namespace {

// These are the thirteen fixed columns. Their order must match campuri in AdaugaRand followed by
// Versiune.
const char* const Capete[] = {"Id",
                              "Nume",
                              "Prenume",
                              "Varsta",
                              "Adresa",
                              "Tip handicap",
                              "Data evaluarii",
                              "Inceputa (UTC)",
                              "Modificata (UTC)",
                              "Evaluator",
                              "Functie evaluator",
                              "Stare",
                              "Versiune"};

// "2026-12-13T14:05:00.000Z" as "2026-12-13 14:05:00".
std::string Moment(const std::string& iso) {
    // Keeps the date and time to the second. A text of ten characters or fewer is left as it is.
    std::string text = iso.substr(0, 19);
    if (text.size() > 10 && text[10] == 'T') text[10] = ' ';
    return text;
}

void AdaugaCapul(std::string& csv, int nrSectiuni, char sep) {
    bool primul = true;
    auto camp = [&](const std::string& text) {
        if (!primul) csv += sep;
        primul = false;
        AdaugaCamp(csv, text, sep);
    };
    for (const char* cap : Capete) camp(cap);
    // Each section adds four columns, numbered from 1: "Sectiunea 1", "Punctaj 1", "Maxim 1",
    // "Procent 1".
    for (int k = 1; k <= nrSectiuni; ++k) {
        const std::string n = std::to_string(k);
        for (const char* cap : {"Sectiunea ", "Punctaj ", "Maxim ", "Procent "}) camp(cap + n);
    }
    csv += "\r\n";
}

void AdaugaRand(std::string& csv, const RezumatEvaluare& r, int nrSectiuni, const std::string& zecimal, char sep) {
    const TipulDatePersoana& p = r.Persoana;
    const std::string inceputa = Moment(r.Inceputa), modificata = Moment(r.Modificata);
    const std::string_view campuri[] = {r.Id,           p.Nume,
                                        p.Prenume,      p.Varsta,
                                        p.Adresa,       p.TipHandicap,
                                        p.Data,         inceputa,
                                        modificata,     p.NumePrenumeComp,
                                        p.FuncLocMunca, r.Stare == StareEvaluare::Completa ? "completa" : "in lucru"};
    // Each fixed field is followed by the separator, so Versiune below needs no leading one.
    for (const std::string_view camp : campuri) {
        AdaugaText(csv, camp, sep);
        csv += sep;
    }
    csv += std::to_string(r.Versiune);
    std::size_t urmatorul = 0;
    // Rezultate must be in ascending section order, because the cursor only moves forward. For
    // example, with three sections and results for 0 and 2, section 1 becomes four empty fields.
    for (int k = 0; k < nrSectiuni; ++k) {
        if (urmatorul < r.Rezultate.size() && r.Rezultate[urmatorul].Sectiune == k) {
            const RezultatSectiune& s = r.Rezultate[urmatorul++];
            csv += sep;
            AdaugaText(csv, s.Litera, sep);
            // A section not completed has no result yet: empty, as the window shows it, never a 0.
            if (!s.Completata) {
                // The letter is already written, so three separators leave the score, maximum and
                // percent empty.
                csv.append(3, sep);
                continue;
            }
            ((csv += sep) += ScorSectiune::TextPunctaj(s.Punctaj)) += sep;
            (csv += ScorSectiune::TextPunctaj(s.PunctajMaxim)) += sep;
            // The percentage goes through AdaugaCamp, so it is quoted if it contains the
            // separator.
            AdaugaCamp(csv, ScorSectiune::TextProcent(s.Procent, zecimal), sep);
        } else {
            csv.append(4, sep);
        }
    }
    csv += "\r\n";
}

}  // namespace

// A comma decimal separator gives ';' as the field separator, and anything else gives ','.
char SeparatorCampuri(const std::string& separatorZecimal) { return separatorZecimal == "," ? ';' : ','; }

namespace {

// One pass over the field (an export writes millions of them).
bool CereGhilimele(std::string_view camp, char separator) {
    return std::any_of(camp.begin(), camp.end(),
                       [separator](char c) { return c == separator || c == '"' || c == '\r' || c == '\n'; });
}

}  // namespace

void AdaugaCamp(std::string& csv, std::string_view camp, char separator) {
    if (!CereGhilimele(camp, separator)) {
        csv += camp;
        return;
    }
    // Quotes inside the field are doubled, so a"b becomes "a""b".
    csv += '"';
    for (char c : camp) {
        if (c == '"') csv += '"';
        csv += c;
    }
    csv += '"';
}

void AdaugaText(std::string& csv, std::string_view text, char separator) {
    // Unsafe text is cleaned first, and the cleaned text then goes through the same checks.
    if (!TextSigur::EsteSigur(text)) {
        AdaugaText(csv, TextSigur::Curata(text), separator);
        return;
    }
    // A leading =, +, -, @, tab or CR gets an apostrophe so that spreadsheets do not treat the
    // field as a formula. For example, "-5" is written as '-5.
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos) {
        AdaugaCamp(csv, "'" + std::string(text), separator);
        return;
    }
    AdaugaCamp(csv, text, separator);
}

bool Construieste(CititorRegistru& registru, const std::string& separatorZecimal, std::string& csv) {
    const std::optional<int> nrSectiuni = registru.NrMaximSectiuni();
    // No section count means the read failed. Returning false leaves the register's UltimaEroare
    // for Exporta to report.
    if (!nrSectiuni) return false;
    const char sep = SeparatorCampuri(separatorZecimal);
    // The UTF-8 byte order mark.
    csv = "\xEF\xBB\xBF";
    // Reserves about 200 bytes per row plus 24 per section. For example, 1000 rows with 5 sections
    // reserve 320000 bytes, and a failed count reserves nothing.
    csv.reserve(static_cast<std::size_t>(registru.Numara("").value_or(0)) * (200 + 24 * *nrSectiuni));
    AdaugaCapul(csv, *nrSectiuni, sep);
    return registru.Parcurge([&](const RezumatEvaluare& r) { AdaugaRand(csv, r, *nrSectiuni, separatorZecimal, sep); });
}

Rezultat<void> Exporta(CititorRegistru& registru, const std::string& cale, const std::string& separatorZecimal) {
    std::string csv;
    if (!Construieste(registru, separatorZecimal, csv)) return Rezultat<void>::Esec(registru.UltimaEroare());
    try {
        // The whole text is built in memory before anything is written, so a failed read leaves no
        // file behind.
        ScriereAtomica::ScrieFisier(cale, csv);
        return {};
    } catch (const EroareRulare& e) {
        return Rezultat<void>::Esec("Exportul nu a putut fi scris: " + e.Detalii());
    }
}

}  // namespace ExportCsv
