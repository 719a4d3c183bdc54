#include "report/SalvareFisaRTF.h"

#include <string>

#include "core/FunctiiBD.h"
#include "core/FunctiiGenerale.h"
#include "core/Numere16.h"
#include "core/Text1252.h"
#include "report/ScriereAtomica.h"

namespace SalvareFisaRTF {

std::string DocumentRTF;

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
constexpr int NrChenare = sizeof(EscapeChenar) / sizeof(EscapeChenar[0]);

constexpr int LatimeColoanaSectiune = 8;  // characters of a section's column in the table
constexpr int LatimePrimaColoana = 11;

// ---- Texts ----

bool EsteSpecialRTF(char c) { return c == '\\' || c == '{' || c == '}'; }

// Appends text with a backslash before every backslash and brace.
void AdaugaEscapat(std::string& out, std::string_view text) {
    std::size_t inceput = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!EsteSpecialRTF(text[i])) continue;
        out.append(text.data() + inceput, i - inceput);
        out += '\\';
        inceput = i;
    }
    out.append(text.data() + inceput, text.size() - inceput);
}

// AdaugaText(prefix + text) for a prefix without characters to escape, with no temporary.
void AdaugaTextCuPrefix(std::string_view prefix, std::string_view text) {
    DocumentRTF += ' ';
    DocumentRTF.append(prefix.data(), prefix.size());
    AdaugaEscapat(DocumentRTF, text);
}

// Characters (code points) of a UTF-8 text.
std::size_t NrCaractere(std::string_view utf8) {
    std::size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The first character of a title as it stands (empty for an empty title).
std::string_view PrimaLitera(std::string_view titlu) {
    if (titlu.empty()) return {};
    std::size_t pos = 0;
    Text1252::UrmatorulCod(titlu, pos);
    return titlu.substr(0, pos);
}

std::string TextProcentCuSemn(const TipulSectiune& sectiune, const std::string& separator) {
    return FunctiiGenerale::TextProcent(sectiune.Procent, separator) + "%";
}

// The capital of a Windows-1252 letter by the code page's own pairs; other bytes unchanged.
unsigned char Majuscula1252(unsigned char c) {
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

void Pauze(int numar) {
    for (int i = 0; i < numar; ++i) ParagrafNou();
}

void Chenare(std::int16_t index, int numar) {
    for (int i = 0; i < numar; ++i) AdaugaChenar(index);
}

// Bold label, then the value in plain type.
void EtichetaSiValoare(const char* eticheta, std::string_view valoare) {
    SeteazaAldin(true);
    AdaugaText(eticheta);
    SeteazaAldin(false);
    AdaugaText(valoare);
}

// Bold italic label, then the value in plain type.
void EtichetaCursivaSiValoare(const char* eticheta, std::string_view valoare) {
    SeteazaAldin(true);
    SeteazaCursiv(true);
    AdaugaText(eticheta);
    SeteazaAldin(false);
    SeteazaCursiv(false);
    AdaugaText(valoare);
}

void ScrieAntetFisa() {
    const auto& p = FunctiiGenerale::DatePersoana;
    SeteazaAliniere(AliniereCentru);
    SeteazaMarimeFont(8);
    AdaugaText(LiniaCredit);
    Pauze(2);
    SeteazaAliniere(AliniereCentru);
    SeteazaMarimeFont(20);
    SeteazaAldin(true);
    AdaugaText("TALVENOR");
    Pauze(2);
    SeteazaAliniere(AliniereStanga);
    SeteazaMarimeFont(12);
    AdaugaText("Nume si prenume: ");  // still bold from the title
    SeteazaAldin(false);
    AdaugaText(p.Nume + " " + p.Prenume);
    Pauze(1);
    EtichetaSiValoare("Varsta: ", p.Varsta + " ani");
    Pauze(1);
    EtichetaSiValoare("Adresa: ", p.Adresa);
    Pauze(1);
    EtichetaSiValoare("Tip si grad de handicap: ", p.TipHandicap);
    Pauze(2);
    EtichetaCursivaSiValoare("Data completarii: ", p.Data);
    Pauze(1);
    EtichetaCursivaSiValoare("Numele, prenumele persoanei care a completat grila: ", p.NumePrenumeComp);
    Pauze(1);
    EtichetaCursivaSiValoare("Functia si locul de munca: ", p.FuncLocMunca);
    Pauze(3);
    SeteazaAliniere(AliniereDreapta);
    SeteazaAldin(true);
    SeteazaCursiv(true);
    AdaugaText("Semnatura,");
    Pauze(8);
    SeteazaAliniere(AliniereStanga);
    SeteazaCursiv(false);  // bold stays on
}

// Every row of the summary table starts centred, in plain type.
void IncepeRand() {
    SeteazaAliniere(AliniereCentru);
    SeteazaAldin(false);
    SeteazaCursiv(false);
}

// A border row: its corners, the junction before each section and the horizontal lines.
void RandChenar(std::int16_t stanga, std::int16_t jonctiune, std::int16_t dreapta) {
    IncepeRand();
    AdaugaChenar(stanga);
    Chenare(ChenarOrizontal, LatimePrimaColoana);
    for (int j = 0; j < FunctiiBD::NrSectiuni; ++j) {
        AdaugaChenar(jonctiune);
        Chenare(ChenarOrizontal, LatimeColoanaSectiune);
    }
    AdaugaChenar(dreapta);
    Pauze(1);
}

// A label row whose section cells are empty.
void RandGol(const char* eticheta) {
    IncepeRand();
    AdaugaChenar(ChenarVertical);
    AdaugaText(eticheta);
    for (int j = 0; j < FunctiiBD::NrSectiuni; ++j) {
        AdaugaChenar(ChenarVertical);
        AdaugaText("       ");
    }
    AdaugaChenar(ChenarVertical);
    Pauze(1);
}

void RandTitluri() {
    IncepeRand();
    AdaugaChenar(ChenarVertical);
    AdaugaText("  ARIA    ");
    for (int j = 0; j < FunctiiBD::NrSectiuni; ++j) {
        AdaugaChenar(ChenarVertical);
        std::string_view litera = PrimaLitera(FunctiiBD::Sectiuni[j].Titlu);
        // An untitled section keeps its column's width with a blank in place of the letter.
        std::string celula = "  ";
        celula += litera.empty() ? std::string_view(" ") : litera;
        celula += ".   ";
        AdaugaText(celula);
    }
    AdaugaChenar(ChenarVertical);
    Pauze(1);
}

void RandValori(const std::string& separator) {
    IncepeRand();
    AdaugaChenar(ChenarVertical);
    AdaugaText("INTEGRARE ");
    for (int j = 0; j < FunctiiBD::NrSectiuni; ++j) {
        AdaugaChenar(ChenarVertical);
        ScrieCelulaProcent(FunctiiBD::Sectiuni[j], separator);
    }
    AdaugaChenar(ChenarVertical);
    Pauze(1);
}

}  // namespace

// ---- The builder ----

void IncepeDocument() { DocumentRTF.assign(AntetDocument); }

void InchideDocument() { DocumentRTF += "\\par}"; }

void AdaugaText(std::string_view text) {
    DocumentRTF += ' ';
    AdaugaEscapat(DocumentRTF, text);
}

void SelecteazaFont(std::int16_t font) {
    DocumentRTF += " \\f";
    DocumentRTF += std::to_string(font);
}

void ParagrafNou() { DocumentRTF += "\\par\\pard"; }

void SeteazaAldin(bool activ) { DocumentRTF += activ ? "\\b" : "\\b0"; }

void SeteazaCursiv(bool activ) { DocumentRTF += activ ? "\\i" : "\\i0"; }

void SeteazaAliniere(std::int16_t aliniere) {
    DocumentRTF += aliniere == AliniereStanga ? "\\ql" : aliniere == AliniereCentru ? "\\qc" : "\\qr";
}

void SeteazaMarimeFont(std::int16_t puncte) {
    DocumentRTF += "\\fs";
    DocumentRTF += std::to_string(Numere16::Inmulteste(puncte, 2));
}

void AdaugaChenar(std::int16_t index) {
    if (index >= 0 && index < NrChenare) DocumentRTF += EscapeChenar[index];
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

void ScrieFisier(const std::string& path) { ScriereAtomica::ScrieFisier(path, InOcteti1252(DocumentRTF)); }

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

void ScrieIntrebare(const TipulIntrebare& intrebare) {
    SeteazaCursiv(false);
    SeteazaMarimeFont(12);
    SeteazaAldin(true);
    AdaugaTextCuPrefix("     ", intrebare.Text);
    Pauze(2);
    for (int v = 0; v < intrebare.NrVariante; ++v) {
        SeteazaCursiv(false);
        SeteazaMarimeFont(20);
        SeteazaAldin(true);
        AdaugaText(v == intrebare.VariantaAleasa ? "        x " : "        . ");
        SeteazaAldin(false);
        SeteazaMarimeFont(12);
        AdaugaText(intrebare.Variante[v].Text);
        Pauze(1);
    }
    Pauze(4);
}

void ScrieRezultatSectiune(const TipulSectiune& sectiune, const std::string& separatorZecimal) {
    using FunctiiGenerale::TextPunctaj;
    SeteazaAliniere(AliniereCentru);
    SeteazaMarimeFont(13);
    EtichetaSiValoare("Punctaj maxim: ", TextPunctaj(sectiune.PunctajMaxim) + " punct(e)   ");
    EtichetaSiValoare("Punctaj realizat: ", TextPunctaj(sectiune.Punctaj) + " punct(e)   ");
    Pauze(1);
    SeteazaAliniere(AliniereCentru);
    SeteazaAldin(false);
    SeteazaMarimeFont(10);
    AdaugaText(std::string(108, '-'));
    Pauze(1);
    SeteazaAliniere(AliniereCentru);
    SeteazaMarimeFont(14);
    SeteazaAldin(true);
    AdaugaText("Grad de integrare " + std::string(PrimaLitera(sectiune.Titlu)) + ": ");
    SeteazaAldin(false);
    AdaugaText(TextProcentCuSemn(sectiune, separatorZecimal));
    Pauze(4);
}

void ScrieSectiune(const TipulSectiune& sectiune, const std::string& separatorZecimal) {
    SeteazaCursiv(true);
    SeteazaMarimeFont(16);
    SeteazaAldin(true);
    AdaugaText(TitluMajuscule(sectiune.Titlu));
    Pauze(2);
    for (int i = 0; i < sectiune.NrIntrebari; ++i) ScrieIntrebare(sectiune.Intrebari[i]);
    ScrieRezultatSectiune(sectiune, separatorZecimal);
    Pauze(3);
}

void ScrieCelulaProcent(const TipulSectiune& sectiune, const std::string& separatorZecimal) {
    std::string text = TextProcentCuSemn(sectiune, separatorZecimal);
    int lungime = static_cast<int>(NrCaractere(text));
    // Centred in the column, a spare space going after the text (two after for "0%").
    int inainte = lungime <= 2 ? 3 : lungime <= 5 ? 2 : lungime <= 7 ? 1 : 0;
    int dupa = LatimeColoanaSectiune - lungime - inainte;
    DocumentRTF.append(static_cast<std::size_t>(inainte), ' ');
    DocumentRTF += text;
    if (dupa > 0) DocumentRTF.append(static_cast<std::size_t>(dupa), ' ');
}

void ScrieSituatiaCentralizata(const std::string& separatorZecimal) {
    Pauze(4);
    SeteazaAliniere(AliniereCentru);
    SeteazaMarimeFont(20);
    SeteazaAldin(true);
    AdaugaText("Situatia Centralizata:");
    Pauze(1);
    SelecteazaFont(1);  // Courier New, so that the columns line up
    SeteazaAliniere(AliniereCentru);
    SeteazaAldin(false);
    SeteazaCursiv(false);
    SeteazaMarimeFont(9);
    RandChenar(ChenarStangaSus, ChenarTJos, ChenarDreaptaSus);
    RandTitluri();
    RandChenar(ChenarTDreapta, ChenarCruce, ChenarTStanga);
    RandGol(" GRAD DE  ");
    RandValori(separatorZecimal);
    RandGol("   (%)    ");
    RandChenar(ChenarStangaJos, ChenarTSus, ChenarDreaptaJos);
}

void ConstruiesteFisa(const std::string& separatorZecimal) {
    IncepeDocument();
    ScrieAntetFisa();
    for (int j = 0; j < FunctiiBD::NrSectiuni; ++j) ScrieSectiune(FunctiiBD::Sectiuni[j], separatorZecimal);
    ScrieSituatiaCentralizata(separatorZecimal);
    InchideDocument();
}

void GenereazaFisa(const std::string& path, const std::string& separatorZecimal) {
    ConstruiesteFisa(separatorZecimal);
    ScrieFisier(path);
}

}  // namespace SalvareFisaRTF
