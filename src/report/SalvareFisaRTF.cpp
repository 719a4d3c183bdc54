/*
 * Builds the completed assessment sheet as RTF. ConstructorRTF appends one piece of syntax per
 * call to a caller's string, and the sheet writers drive it in layout order: the person's header,
 * each section with its questions and score, the summary table drawn in box characters, then an
 * optional signature line. Text is escaped as it is appended and stays UTF-8 until InOcteti1252
 * turns the finished buffer into Windows-1252 bytes. Character formatting carries over from call
 * to call, while every paragraph break resets alignment, so each part sets what it needs before it
 * writes.
 */
#include "report/SalvareFisaRTF.h"

#include <string>

#include "core/Fisa.h"
#include "core/ScorSectiune.h"
#include "core/Numere16.h"
#include "core/Text1252.h"
#include "core/TextSigur.h"
#include "report/ScriereAtomica.h"

namespace SalvareFisaRTF {

const char* const LiniaCredit =
    "Grila de evaluare - instrument pentru aprecierea integrarii sociale a adultilor cu dizabilitati";

namespace {

// The page margins (in twips) are those of the program's own printout. Without them a word
// processor takes its default margins of 1800 twips, too narrow for the summary table of
// eight sections (85 characters of Courier New at 9 points), whose rows would then wrap.
constexpr const char* AntetDocument = R"({\rtf1\ansi\ansicpg1252\deff0\deflang1033{\fonttbl{\f0\fnil\fcharset0 Arial;})"
                                      R"({\f1\fnil\fcharset0 Courier New;}}{\*\generator Brandolef;})"
                                      R"(\margl1000\margr500\margt500\margb500\viewkind4\uc1\f0\pard)";

constexpr const char* EscapeChenar[] = {
    R"(\u9472?)", R"(\u9474?)", R"(\u9484?)", R"(\u9488?)", R"(\u9492?)", R"(\u9496?)",
    R"(\u9500?)", R"(\u9508?)", R"(\u9516?)", R"(\u9524?)", R"(\u9532?)",
};
// Derived from the array, so AdaugaChenar's bound check keeps up if entries are added.
constexpr int NrChenare = sizeof(EscapeChenar) / sizeof(EscapeChenar[0]);

// Each section cell is one leading space plus seven characters. RandGol and RandTitluri reach 8
// through AdaugaText's space, while ScrieCelulaProcent pads to 8 itself.
constexpr int LatimeColoanaSectiune = 8;  // characters of a section's column in the table
// The row labels are 10 characters, and AdaugaText's leading space makes 11. With eight sections a
// row is 1 + 11 + 8 × (1 + 8) + 1 = 85 characters.
constexpr int LatimePrimaColoana = 11;

// ---- Texts ----

bool EsteSpecialRTF(char c) { return c == '\\' || c == '{' || c == '}'; }

// Declared ahead because AdaugaEscapat calls it before its definition.
void AdaugaEscapatSigur(std::string& out, std::string_view text);

// Appends text with a backslash before every backslash and brace. A text may come from a stored
// assessment or a colleague's grid: its control characters and direction marks become U+FFFD
// (CR and LF, which an RTF reader skips, stay as they were typed). A plain text is written as
// it always was.
void AdaugaEscapat(std::string& out, std::string_view text) {
    // A text that passes the check is escaped straight from the caller's view. Only a failing text
    // is run through Curata first.
    if (TextSigur::EsteSigur(text, TextSigur::Randuri::Pastrate)) return AdaugaEscapatSigur(out, text);
    AdaugaEscapatSigur(out, TextSigur::Curata(text, TextSigur::Randuri::Pastrate));
}

// Copies the runs between special characters with one append each. At a special character it
// writes the run before it and a backslash, then starts the next run at that character. For
// example, "a{b" becomes "a\{b".
void AdaugaEscapatSigur(std::string& out, std::string_view text) {
    std::size_t inceput = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!EsteSpecialRTF(text[i])) continue;
        out.append(text.data() + inceput, i - inceput);
        out += '\\';
        inceput = i;
    }
    out.append(text.data() + inceput, text.size() - inceput);
}

// d.AdaugaText(prefix + text) for a prefix without characters to escape, with no temporary.
void AdaugaTextCuPrefix(ConstructorRTF& d, std::string_view prefix, std::string_view text) {
    // Writes into the builder's buffer with the same leading space AdaugaText uses, so the output
    // matches AdaugaText(prefix + text).
    std::string& document = d.Document();
    document += ' ';
    document.append(prefix.data(), prefix.size());
    AdaugaEscapat(document, text);
}

// Characters (code points) of a UTF-8 text.
std::size_t NrCaractere(std::string_view utf8) {
    std::size_t n = 0;
    // Counts every byte that is not a UTF-8 continuation byte (10xxxxxx). "12,5%" counts 5, and a
    // two-byte separator counts once.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

std::string TextProcentCuSemn(const TipulSectiune& sectiune, const std::string& separator) {
    return ScorSectiune::TextProcent(sectiune.Procent, separator) + "%";
}

// The capital of a Windows-1252 letter by the code page's own pairs; other bytes unchanged.
unsigned char Majuscula1252(unsigned char c) {
    // Windows-1252 keeps the accented small letters 0x20 above their capitals. 0xF7 is skipped
    // because it is the division sign. 0xDF is below the range and stays as it is.
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 0x20);
    switch (c) {
        case 0x9A: return 0x8A;  // s with caron
        case 0x9C: return 0x8C;  // oe
        case 0x9E: return 0x8E;  // z with caron
        case 0xFF: return 0x9F;  // y with diaeresis
        default: return c;
    }
}

void AdaugaEscapeUnicode(std::string& out, char32_t cod) {
    auto adauga = [&out](unsigned unitate) {
        out += "\\u";
        out += std::to_string(static_cast<std::int16_t>(unitate));
        out += '?';
    };
    if (cod > 0xFFFF) {
        cod -= 0x10000;
        adauga(0xD800 + (cod >> 10));
        adauga(0xDC00 + (cod & 0x3FF));
    } else {
        adauga(cod);
    }
}

// ---- Parts of the sheet ----

void Pauze(ConstructorRTF& d, int numar) {
    for (int i = 0; i < numar; ++i) d.ParagrafNou();
}

void Chenare(ConstructorRTF& d, std::int16_t index, int numar) {
    for (int i = 0; i < numar; ++i) d.AdaugaChenar(index);
}

// Bold label, then the value in plain type.
void EtichetaSiValoare(ConstructorRTF& d, const char* eticheta, std::string_view valoare) {
    d.SeteazaAldin(true);
    d.AdaugaText(eticheta);
    d.SeteazaAldin(false);
    d.AdaugaText(valoare);
}

// Bold italic label, then the value in plain type.
void EtichetaCursivaSiValoare(ConstructorRTF& d, const char* eticheta, std::string_view valoare) {
    d.SeteazaAldin(true);
    d.SeteazaCursiv(true);
    d.AdaugaText(eticheta);
    d.SeteazaAldin(false);
    d.SeteazaCursiv(false);
    d.AdaugaText(valoare);
}

// Bold and font size persist across paragraphs. Alignment does not, because ParagrafNou emits
// \pard, so it is set again after each break. The part ends left-aligned with bold on, which
// ScrieSectiune's first calls then override.
void ScrieAntetFisa(ConstructorRTF& d, const TipulDatePersoana& p) {
    d.SeteazaAliniere(AliniereCentru);
    d.SeteazaMarimeFont(8);
    d.AdaugaText(LiniaCredit);
    Pauze(d, 2);
    d.SeteazaAliniere(AliniereCentru);
    d.SeteazaMarimeFont(20);
    d.SeteazaAldin(true);
    d.AdaugaText("TALVENOR");
    Pauze(d, 2);
    d.SeteazaAliniere(AliniereStanga);
    d.SeteazaMarimeFont(12);
    d.AdaugaText("Nume si prenume: ");  // still bold from the title
    d.SeteazaAldin(false);
    d.AdaugaText(p.Nume + " " + p.Prenume);
    Pauze(d, 1);
    EtichetaSiValoare(d, "Varsta: ", p.Varsta + " ani");
    Pauze(d, 1);
    EtichetaSiValoare(d, "Adresa: ", p.Adresa);
    Pauze(d, 1);
    EtichetaSiValoare(d, "Tip si grad de handicap: ", p.TipHandicap);
    Pauze(d, 2);
    EtichetaCursivaSiValoare(d, "Data completarii: ", p.Data);
    Pauze(d, 1);
    EtichetaCursivaSiValoare(d, "Numele, prenumele persoanei care a completat grila: ", p.NumePrenumeComp);
    Pauze(d, 1);
    EtichetaCursivaSiValoare(d, "Functia si locul de munca: ", p.FuncLocMunca);
    Pauze(d, 3);
    d.SeteazaAliniere(AliniereDreapta);
    d.SeteazaAldin(true);
    d.SeteazaCursiv(true);
    d.AdaugaText("Semnatura,");
    Pauze(d, 8);
    d.SeteazaAliniere(AliniereStanga);
    d.SeteazaCursiv(false);  // bold stays on
}

// Every row of the summary table starts centred, in plain type.
void IncepeRand(ConstructorRTF& d) {
    // After the \pard of the previous row the alignment must be restored. Bold and italic are
    // cleared because they would otherwise carry over.
    d.SeteazaAliniere(AliniereCentru);
    d.SeteazaAldin(false);
    d.SeteazaCursiv(false);
}

// A border row: its corners, the junction before each section and the horizontal lines.
void RandChenar(ConstructorRTF& d, const Fisa& fisa, std::int16_t stanga, std::int16_t jonctiune,
                std::int16_t dreapta) {
    // For eight sections the row is a corner, 11 horizontal lines, eight times a junction and 8
    // lines, then the closing corner: 85 characters, matching the text rows.
    IncepeRand(d);
    d.AdaugaChenar(stanga);
    Chenare(d, ChenarOrizontal, LatimePrimaColoana);
    for (int j = 0; j < fisa.NrSectiuni; ++j) {
        d.AdaugaChenar(jonctiune);
        Chenare(d, ChenarOrizontal, LatimeColoanaSectiune);
    }
    d.AdaugaChenar(dreapta);
    Pauze(d, 1);
}

// A label row whose section cells are empty.
void RandGol(ConstructorRTF& d, const Fisa& fisa, const char* eticheta) {
    IncepeRand(d);
    d.AdaugaChenar(ChenarVertical);
    d.AdaugaText(eticheta);
    for (int j = 0; j < fisa.NrSectiuni; ++j) {
        d.AdaugaChenar(ChenarVertical);
        // Seven spaces plus AdaugaText's leading space give the 8 characters of a section column.
        d.AdaugaText("       ");
    }
    d.AdaugaChenar(ChenarVertical);
    Pauze(d, 1);
}

void RandTitluri(ConstructorRTF& d, const Fisa& fisa) {
    IncepeRand(d);
    d.AdaugaChenar(ChenarVertical);
    d.AdaugaText("  ARIA    ");
    for (int j = 0; j < fisa.NrSectiuni; ++j) {
        d.AdaugaChenar(ChenarVertical);
        // With a one-character letter the cell is the space, "  ", the letter and ".   ", which
        // makes 8. A longer letter text widens that column.
        const std::string litera = ScorSectiune::LiteraSectiune(fisa.Sectiuni[j].Titlu);
        // An untitled section keeps its column's width with a blank in place of the letter.
        std::string celula = "  ";
        celula += litera.empty() ? std::string(" ") : litera;
        celula += ".   ";
        d.AdaugaText(celula);
    }
    d.AdaugaChenar(ChenarVertical);
    Pauze(d, 1);
}

void RandValori(ConstructorRTF& d, const Fisa& fisa, const std::string& separator) {
    IncepeRand(d);
    d.AdaugaChenar(ChenarVertical);
    d.AdaugaText("INTEGRARE ");
    for (int j = 0; j < fisa.NrSectiuni; ++j) {
        d.AdaugaChenar(ChenarVertical);
        // The cell is appended raw with no leading space, so ScrieCelulaProcent's padding alone
        // fills the 8 characters after the border.
        ScrieCelulaProcent(d, fisa.Sectiuni[j], separator);
    }
    d.AdaugaChenar(ChenarVertical);
    Pauze(d, 1);
}

}  // namespace

// ---- The builder ----

void ConstructorRTF::IncepeDocument() { document_.assign(AntetDocument); }

// Ends the last paragraph and closes the group that "{\rtf1" opened in the header.
void ConstructorRTF::InchideDocument() { document_ += "\\par}"; }

void ConstructorRTF::AdaugaText(std::string_view text) {
    // After a control word this space only ends the word and is not shown. After a box escape's
    // '?' it is printed, which the table widths count on.
    document_ += ' ';
    AdaugaEscapat(document_, text);
}

void ConstructorRTF::SelecteazaFont(std::int16_t font) {
    document_ += " \\f";
    document_ += std::to_string(font);
}

// \pard resets paragraph properties such as alignment, but not character properties such as bold,
// italic or size.
void ConstructorRTF::ParagrafNou() { document_ += "\\par\\pard"; }

// The control words carry no trailing delimiter. This works because every append starts with a
// backslash or a space, so "\b\fs24" and "\b text" parse correctly.
void ConstructorRTF::SeteazaAldin(bool activ) { document_ += activ ? "\\b" : "\\b0"; }

void ConstructorRTF::SeteazaCursiv(bool activ) { document_ += activ ? "\\i" : "\\i0"; }

void ConstructorRTF::SeteazaAliniere(std::int16_t aliniere) {
    document_ += aliniere == AliniereStanga ? "\\ql" : aliniere == AliniereCentru ? "\\qc" : "\\qr";
}

void ConstructorRTF::SeteazaMarimeFont(std::int16_t puncte) {
    document_ += "\\fs";
    // RTF sizes are in half-points: 12 points becomes "\fs24".
    document_ += std::to_string(Numere16::Inmulteste(puncte, 2));
}

void ConstructorRTF::AdaugaChenar(std::int16_t index) {
    // An index outside the table writes nothing, rather than reading past the array.
    if (index >= 0 && index < NrChenare) document_ += EscapeChenar[index];
}

std::string InOcteti1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + utf8.size() / 8);
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t inceput = pos;
        while (pos < utf8.size() && static_cast<unsigned char>(utf8[pos]) < 0x80) ++pos;
        out.append(utf8.data() + inceput, pos - inceput);
        if (pos == utf8.size()) break;
        char32_t cod = Text1252::UrmatorulCod(utf8, pos);
        if (auto octet = Text1252::Octet(cod))
            out += static_cast<char>(*octet);
        else
            AdaugaEscapeUnicode(out, cod);
    }
    return out;
}

// The result stays UTF-8 for the buffer. A character the code page holds goes through its byte:
// "é" becomes 0xE9, then 0xC9, then "É". U+FFFD is excluded so that an invalid sequence keeps its
// original bytes.
std::string TitluMajuscule(std::string_view titlu) {
    std::string out;
    out.reserve(titlu.size());
    std::size_t pos = 0;
    while (pos < titlu.size()) {
        std::size_t inceput = pos;
        char32_t cod = Text1252::UrmatorulCod(titlu, pos);
        auto octet = Text1252::Octet(cod);
        if (octet && cod != 0xFFFD)
            Text1252::AdaugaCod(out, Text1252::CodUnicode(Majuscula1252(*octet)));
        else
            out.append(titlu.data() + inceput, pos - inceput);
    }
    return out;
}

// ---- The sheet ----

void ScrieIntrebare(ConstructorRTF& d, const TipulIntrebare& intrebare) {
    // The section title leaves italic on, so each question resets italic, size and bold before
    // writing.
    d.SeteazaCursiv(false);
    d.SeteazaMarimeFont(12);
    d.SeteazaAldin(true);
    AdaugaTextCuPrefix(d, "     ", intrebare.Text);
    Pauze(d, 2);
    for (int v = 0; v < intrebare.NrVariante; ++v) {
        d.SeteazaCursiv(false);
        d.SeteazaMarimeFont(20);
        d.SeteazaAldin(true);
        // The marker is written at 20 points. Only the variant whose index equals VariantaAleasa
        // gets "x", so a value outside 0..NrVariante-1 marks none.
        d.AdaugaText(v == intrebare.VariantaAleasa ? "        x " : "        . ");
        d.SeteazaAldin(false);
        d.SeteazaMarimeFont(12);
        // This reads Variante[0..NrVariante-1], so Variante must hold at least NrVariante entries.
        d.AdaugaText(intrebare.Variante[v].Text);
        Pauze(d, 1);
    }
    Pauze(d, 4);
}

void ScrieRezultatSectiune(ConstructorRTF& d, const TipulSectiune& sectiune, const std::string& separatorZecimal) {
    using ScorSectiune::TextPunctaj;
    d.SeteazaAliniere(AliniereCentru);
    d.SeteazaMarimeFont(13);
    // The three trailing spaces separate the two label-value pairs on one centred line.
    EtichetaSiValoare(d, "Punctaj maxim: ", TextPunctaj(sectiune.PunctajMaxim) + " punct(e)   ");
    EtichetaSiValoare(d, "Punctaj realizat: ", TextPunctaj(sectiune.Punctaj) + " punct(e)   ");
    Pauze(d, 1);
    d.SeteazaAliniere(AliniereCentru);
    d.SeteazaAldin(false);
    d.SeteazaMarimeFont(10);
    d.AdaugaText(std::string(108, '-'));
    Pauze(d, 1);
    d.SeteazaAliniere(AliniereCentru);
    d.SeteazaMarimeFont(14);
    d.SeteazaAldin(true);
    // An empty letter gives "Grad de integrare : ".
    d.AdaugaText("Grad de integrare " + ScorSectiune::LiteraSectiune(sectiune.Titlu) + ": ");
    d.SeteazaAldin(false);
    d.AdaugaText(TextProcentCuSemn(sectiune, separatorZecimal));
    Pauze(d, 4);
}

// The title is bold italic at 16 points. The questions then run in order over
// Intrebari[0..NrIntrebari-1], followed by the section's score.
void ScrieSectiune(ConstructorRTF& d, const TipulSectiune& sectiune, const std::string& separatorZecimal) {
    d.SeteazaCursiv(true);
    d.SeteazaMarimeFont(16);
    d.SeteazaAldin(true);
    d.AdaugaText(TitluMajuscule(sectiune.Titlu));
    Pauze(d, 2);
    for (int i = 0; i < sectiune.NrIntrebari; ++i) ScrieIntrebare(d, sectiune.Intrebari[i]);
    ScrieRezultatSectiune(d, sectiune, separatorZecimal);
    Pauze(d, 3);
}

void ScrieCelulaProcent(ConstructorRTF& d, const TipulSectiune& sectiune, const std::string& separatorZecimal) {
    std::string text = TextProcentCuSemn(sectiune, separatorZecimal);
    int lungime = static_cast<int>(NrCaractere(text));
    // Centred in the column, a spare space going after the text (two after for "0%").
    int inainte = lungime <= 2 ? 3 : lungime <= 5 ? 2 : lungime <= 7 ? 1 : 0;
    int dupa = LatimeColoanaSectiune - lungime - inainte;
    d.Document().append(static_cast<std::size_t>(inainte), ' ');
    d.Document() += text;
    // For a text longer than 8, dupa is negative, so no padding is added.
    if (dupa > 0) d.Document().append(static_cast<std::size_t>(dupa), ' ');
}

// The Courier New font stays selected after the table until ScrieSemnatura selects font 0 again.
void ScrieSituatiaCentralizata(ConstructorRTF& d, const Fisa& fisa, const std::string& separatorZecimal) {
    Pauze(d, 4);
    d.SeteazaAliniere(AliniereCentru);
    d.SeteazaMarimeFont(20);
    d.SeteazaAldin(true);
    d.AdaugaText("Situatia Centralizata:");
    Pauze(d, 1);
    d.SelecteazaFont(1);  // Courier New, so that the columns line up
    d.SeteazaAliniere(AliniereCentru);
    d.SeteazaAldin(false);
    d.SeteazaCursiv(false);
    d.SeteazaMarimeFont(9);
    // The rows run in this order: the top border, the letters, the middle border, the label, the
    // values, the unit, and the bottom border.
    RandChenar(d, fisa, ChenarStangaSus, ChenarTJos, ChenarDreaptaSus);
    RandTitluri(d, fisa);
    RandChenar(d, fisa, ChenarTDreapta, ChenarCruce, ChenarTStanga);
    RandGol(d, fisa, " GRAD DE  ");
    RandValori(d, fisa, separatorZecimal);
    RandGol(d, fisa, "   (%)    ");
    RandChenar(d, fisa, ChenarStangaJos, ChenarTSus, ChenarDreaptaJos);
}

void ScrieSemnatura(ConstructorRTF& d, const SemnaturaFisa& semnatura) {
    Pauze(d, 2);
    d.SelecteazaFont(0);
    d.SeteazaAliniere(AliniereStanga);
    d.SeteazaMarimeFont(9);
    d.SeteazaCursiv(true);
    // substr leaves a fingerprint shorter than 16 characters whole, and "..." is added either way.
    d.AdaugaText("Semnat: " + semnatura.Cine + ", " + semnatura.Momentul + ", " + semnatura.Semnificatie +
                 ", amprenta " + semnatura.Amprenta.substr(0, 16) + "...");
    d.SeteazaCursiv(false);
}

void ConstruiesteFisa(const Fisa& fisa, const std::string& separatorZecimal, std::string& document,
                      const SemnaturaFisa* semnatura) {
    ConstructorRTF d(document);
    // assign replaces whatever the buffer held while reusing its capacity, so the same buffer can
    // be filled again for another sheet.
    d.IncepeDocument();
    ScrieAntetFisa(d, fisa.DatePersoana);
    for (int j = 0; j < fisa.NrSectiuni; ++j) ScrieSectiune(d, fisa.Sectiuni[j], separatorZecimal);
    ScrieSituatiaCentralizata(d, fisa, separatorZecimal);
    // A null pointer leaves the document as the two-argument form builds it.
    if (semnatura) ScrieSemnatura(d, *semnatura);
    d.InchideDocument();
}

void ConstruiesteFisa(const Fisa& fisa, const std::string& separatorZecimal, std::string& document) {
    ConstruiesteFisa(fisa, separatorZecimal, document, nullptr);
}

std::string ConstruiesteFisa(const Fisa& fisa, const std::string& separatorZecimal) {
    std::string document;
    ConstruiesteFisa(fisa, separatorZecimal, document);
    return document;
}

std::string OctetiFisa(const Fisa& fisa, const std::string& separatorZecimal, const SemnaturaFisa* semnatura) {
    std::string document;
    ConstruiesteFisa(fisa, separatorZecimal, document, semnatura);
    // The conversion runs once on the whole UTF-8 buffer, after all escaping is done.
    return InOcteti1252(document);
}

std::string OctetiFisa(const Fisa& fisa, const std::string& separatorZecimal) {
    return OctetiFisa(fisa, separatorZecimal, nullptr);
}

std::string GenereazaFisa(const Fisa& fisa, const std::string& path, const std::string& separatorZecimal,
                          const SemnaturaFisa* semnatura) {
    std::string octeti = OctetiFisa(fisa, separatorZecimal, semnatura);
    // If ScrieFisier throws, the exception propagates and no bytes are returned. On success the
    // returned bytes are exactly those written.
    ScriereAtomica::ScrieFisier(path, octeti);
    return octeti;
}

std::string GenereazaFisa(const Fisa& fisa, const std::string& path, const std::string& separatorZecimal) {
    return GenereazaFisa(fisa, path, separatorZecimal, nullptr);
}

}  // namespace SalvareFisaRTF
