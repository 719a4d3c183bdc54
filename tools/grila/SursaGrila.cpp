/*
 * Converts between a plain-text grid source and the program's data file. CitesteSursa splits the
 * source into lines, skips blanks and '#' comments, and passes each line to AdaugaLinie, which
 * appends a section, question or variant to the Grila; Codifica turns each text into Windows-1252
 * bytes scrambled with its kind's shift. VerificaCompletabila is a separate check that rejects a
 * grid with no sections or a section with no questions. ScrieFisierDate writes the Grila as
 * data-file records, and ScrieSursa turns a loaded TipulGrila back into source text. Every error
 * is an EroareSursa that carries the source line, or 0 when there is none.
 */
#include "grila/SursaGrila.h"

#include <cstdio>

#include "core/FisierDate.h"
#include "core/Model.h"
#include "core/Text1252.h"

namespace grila {

// The "linia N: " prefix is added only when linie > 0, so 0 marks errors with no source line, such
// as grid-wide checks or errors raised while writing.
EroareSursa::EroareSursa(int linie, const std::string& mesaj)
    : std::runtime_error(linie > 0 ? "linia " + std::to_string(linie) + ": " + mesaj : mesaj), linie_(linie) {}

namespace {

constexpr std::string_view kSpatii = " \t";

// Trims spaces and tabs at both ends only; a blank text gives an empty view, and "  a b\t" gives
// "a b".
std::string_view Curata(std::string_view s) {
    const auto inceput = s.find_first_not_of(kSpatii);
    if (inceput == std::string_view::npos) return {};
    const auto sfarsit = s.find_last_not_of(kSpatii);
    return s.substr(inceput, sfarsit - inceput + 1);
}

bool IncepeCu(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// "'x' (U+0078)"
std::string DescrieCaracter(std::string_view utf8, std::size_t indexCod) {
    // Skips indexCod code points, then decodes the next one. Past the end of the text, the code is
    // 0 and the quoted part is empty.
    std::size_t pos = 0;
    for (std::size_t i = 0; i < indexCod && pos < utf8.size(); ++i) Text1252::UrmatorulCod(utf8, pos);
    const std::size_t inceput = pos;
    const char32_t cod = pos < utf8.size() ? Text1252::UrmatorulCod(utf8, pos) : 0;
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cod));
    return "'" + std::string(utf8.substr(inceput, pos - inceput)) + "' (" + hex + ")";
}

struct Tip {
    const char* nume;
    std::int16_t shift;
};
constexpr Tip kTitlu{"titlurilor de sectiune", FisierDate::DeplasareTitlu};
constexpr Tip kIntrebare{"textelor de intrebare", FisierDate::DeplasareIntrebare};
constexpr Tip kVarianta{"textelor de varianta", FisierDate::DeplasareVarianta};

// The text after the colon, scrambled with the shift of its kind.
std::string Codifica(std::string_view dupaDouaPuncte, const Tip& tip, int linie) {
    std::string_view text = Curata(dupaDouaPuncte);
    // One pair of enclosing quotes is removed so that a text can keep leading or trailing blanks;
    // a lone '"' needs at least two characters to match, so it stays.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    std::size_t pozitie = 0;
    const auto octeti = Text1252::DinUtf8(text, &pozitie);
    if (!octeti) {
        throw EroareSursa(linie, "caracterul " + DescrieCaracter(text, pozitie) + " nu exista in Windows-1252");
    }
    // The length is counted in Windows-1252 bytes, one per character, after conversion rather than
    // in UTF-8 bytes.
    if (octeti->size() > static_cast<std::size_t>(FisierDate::LungimeMaximaText)) {
        throw EroareSursa(linie, "textul are " + std::to_string(octeti->size()) +
                                     " de caractere, se asteptau cel mult " +
                                     std::to_string(FisierDate::LungimeMaximaText));
    }
    const auto stocat = FisierDate::CodificaText(*octeti, tip.shift, &pozitie);
    if (!stocat) {
        throw EroareSursa(linie, "caracterul " + DescrieCaracter(text, pozitie) + " nu se poate stoca cu deplasarea " +
                                     std::to_string(tip.shift) + " a " + tip.nume);
    }
    return *stocat;
}

std::int16_t Puncte(std::string_view text, int linie) {
    const std::string_view t = Curata(text);
    // There is an optional leading '-' and then digits only. An empty text or a lone "-" gets the
    // "expected a score" error.
    std::size_t i = (!t.empty() && t[0] == '-') ? 1 : 0;
    if (i == t.size()) throw EroareSursa(linie, "se astepta punctajul variantei (un numar intreg) dupa 'varianta'");
    long long valoare = 0;
    for (; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') {
            throw EroareSursa(linie, "punctajul '" + std::string(t) + "' nu este un numar intreg");
        }
        // Once the value passes 100000, further digits are ignored, so a long run of digits cannot
        // overflow and still ends out of range. For example, "40000" is rejected at the range
        // check, while "-32768" is accepted.
        if (valoare <= 100000) valoare = valoare * 10 + (t[i] - '0');
    }
    if (t[0] == '-') valoare = -valoare;
    if (valoare < INT16_MIN || valoare > INT16_MAX) {
        throw EroareSursa(linie, "punctajul " + std::string(t) + " nu incape in -32768..32767");
    }
    return static_cast<std::int16_t>(valoare);
}

template <typename T>
void VerificaLoc(const std::vector<T>& v, std::size_t maxim, const char* ce, int linie) {
    // Throws when the vector already holds maxim items, that is, just before the one that would
    // exceed the limit.
    if (v.size() >= maxim) {
        throw EroareSursa(linie, std::string("prea multe ") + ce + ", se asteptau cel mult " + std::to_string(maxim));
    }
}

void AdaugaLinie(Grila& grila, std::string_view linie, int nr) {
    // The line arrives trimmed and non-blank. The offsets 9 and 10 are the lengths of "sectiune:"
    // and "intrebare:". A section keeps nr so that VerificaCompletabila can point at it.
    if (IncepeCu(linie, "sectiune:")) {
        VerificaLoc(grila, NrMaximSectiuni, "sectiuni in grila", nr);
        grila.push_back({Codifica(linie.substr(9), kTitlu, nr), {}, nr});
    } else if (IncepeCu(linie, "intrebare:")) {
        if (grila.empty()) throw EroareSursa(nr, "se astepta 'sectiune:' inainte de prima intrebare");
        auto& intrebari = grila.back().intrebari;
        VerificaLoc(intrebari, NrMaximIntrebari, "intrebari in sectiune", nr);
        intrebari.push_back({Codifica(linie.substr(10), kIntrebare, nr), {}});
    } else if (IncepeCu(linie, "varianta") && linie.find(':') != std::string_view::npos) {
        if (grila.empty() || grila.back().intrebari.empty()) {
            throw EroareSursa(nr, "se astepta 'intrebare:' inainte de prima varianta");
        }
        const auto douaPuncte = linie.find(':');
        auto& variante = grila.back().intrebari.back().variante;
        VerificaLoc(variante, NrMaximVariante, "variante la intrebare", nr);
        // The score is the text between "varianta" (8 characters) and the first colon. For
        // example, "varianta 5: Da" gives Puncte(" 5") = 5 and the text "Da".
        const std::int16_t puncte = Puncte(linie.substr(8, douaPuncte - 8), nr);
        variante.push_back({Codifica(linie.substr(douaPuncte + 1), kVarianta, nr), puncte});
    } else {
        throw EroareSursa(nr, "se astepta 'sectiune: TITLU', 'intrebare: TEXT' sau 'varianta PUNCTE: TEXT'");
    }
}

void ScrieCamp(std::string& out, std::string_view text, std::string_view numar) {
    out += '"';
    out += text;
    out += "\",";
    out += numar;
    out += "\r\n";
}

// A loaded text on one line of the source; quoted when its ends need it.
std::string TextSursa(const std::string& text, const std::string& unde) {
    // The source is line-based, so a text containing CR or LF cannot be written back.
    if (text.find_first_of("\r\n") != std::string::npos) {
        throw EroareSursa(0, unde + ": textul contine un sfarsit de linie si nu se poate scrie in sursa");
    }
    // The text is quoted when Curata would strip its end blanks or Codifica would strip its
    // quotes. For example, the text "x" with its own quotes is written as ""x"", which reads back
    // with one pair removed.
    const bool ghilimele = !text.empty() && (kSpatii.find(text.front()) != std::string_view::npos ||
                                             kSpatii.find(text.back()) != std::string_view::npos ||
                                             (text.size() >= 2 && text.front() == '"' && text.back() == '"'));
    return ghilimele ? "\"" + text + "\"" : text;
}

std::string Linie(const std::string& cheie, const std::string& text) {
    // An empty text gives the key alone, with no trailing space, and it reads back as empty.
    return text.empty() ? cheie + "\n" : cheie + " " + text + "\n";
}

}  // namespace

Grila CitesteSursa(std::string_view sursa) {
    Grila grila;
    int nr = 0;
    // A UTF-8 BOM is skipped only at the very start of the source.
    if (IncepeCu(sursa, "\xEF\xBB\xBF")) sursa.remove_prefix(3);  // BOM
    while (!sursa.empty()) {
        // Every physical line is counted, including blanks and comments, so error numbers match
        // the source. A last line without '\n' is taken whole.
        ++nr;
        const auto capat = sursa.find('\n');
        std::string_view linie = sursa.substr(0, capat);
        sursa.remove_prefix(capat == std::string_view::npos ? sursa.size() : capat + 1);
        if (!linie.empty() && linie.back() == '\r') linie.remove_suffix(1);
        linie = Curata(linie);
        if (linie.empty() || linie.front() == '#') continue;
        AdaugaLinie(grila, linie, nr);
    }
    return grila;
}

void VerificaCompletabila(const Grila& grila) {
    // Questions without variants are not checked here.
    if (grila.empty()) throw EroareSursa(0, "grila nu are nicio sectiune; programul ar refuza fisierul");
    for (std::size_t k = 0; k < grila.size(); ++k) {
        if (grila[k].intrebari.empty())
            throw EroareSursa(grila[k].linie, "sectiunea " + std::to_string(k + 1) +
                                                  " nu are intrebari; o fisa cu ea nu ar putea fi completata");
    }
}

std::string ScrieFisierDate(const Grila& grila) {
    std::string out;
    for (const auto& s : grila) {
        // Each record is "text",number followed by CRLF. The number is the question count for a
        // section, the variant count for a question and the points for a variant. The texts are
        // the bytes already produced by Codifica.
        ScrieCamp(out, s.titlu, std::to_string(s.intrebari.size()));
        for (const auto& q : s.intrebari) {
            ScrieCamp(out, q.text, std::to_string(q.variante.size()));
            for (const auto& v : q.variante) ScrieCamp(out, v.text, std::to_string(v.puncte));
        }
    }
    return out;
}

std::string ScrieSursa(const TipulGrila& grila) {
    std::string out;
    for (std::int16_t k = 0; k < grila.NrSectiuni; ++k) {
        const TipulSectiune& s = grila.Sectiuni[k];
        const std::string us = "sectiunea " + std::to_string(k + 1);
        // Sections are separated by a blank line. The two- and four-space indents are removed by
        // Curata when the source is read again.
        if (k > 0) out += "\n";
        out += Linie("sectiune:", TextSursa(s.Titlu, us));
        for (std::int16_t j = 0; j < s.NrIntrebari; ++j) {
            const TipulIntrebare& q = s.Intrebari[j];
            const std::string uq = us + ", intrebarea " + std::to_string(j + 1);
            out += Linie("  intrebare:", TextSursa(q.Text, uq));
            for (std::int16_t v = 0; v < q.NrVariante; ++v) {
                const TipulVarianta& var = q.Variante[v];
                out += Linie("    varianta " + std::to_string(var.Punctaj) + ":",
                             TextSursa(var.Text, uq + ", varianta " + std::to_string(v + 1)));
            }
        }
    }
    return out;
}

}  // namespace grila
