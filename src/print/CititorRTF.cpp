#include "print/CititorRTF.h"

#include <algorithm>
#include <array>
#include <climits>
#include <unordered_map>

#include "core/Text1252.h"

namespace CititorRTF {

namespace {

// Windows-1250 (Central European), bytes 80 to FF.
constexpr std::array<char16_t, 128> Pagina1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A,
    0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122,
    0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6,
    0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142,
    0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154,
    0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD,
    0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA,
    0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4,
    0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// A \fcharset value equal to this makes PaginaCurenta decode that font's text bytes with the 1250
// table; any other value leaves the document's code page.
constexpr int SetCaractereEuropaCentrala = 238;
// Longer control word names are looked up as an empty name, which the table never holds, so they
// do nothing.
constexpr std::size_t LungimeMaximaCuvant = 32;

// Text is shown, TabelFonturi collects font entries from the font table group, Ignorata drops
// words and bytes until its group closes.
enum class Destinatie : std::uint8_t { Text, TabelFonturi, Ignorata };

// What a control word does. Words not in the table do nothing.
enum class Cuvant : std::uint8_t {
    Par,
    Pard,
    Plain,
    Aldin,
    Cursiv,
    Subliniat,
    FaraSubliniere,
    Ascuns,
    Stanga,
    Centru,
    Dreapta,
    Justificat,
    Font,
    Marime,
    Unicode,
    FallbackUnicode,
    PaginaCod,
    FontImplicit,
    Binar,
    CaracterSpecial,
    FamilieOarecare,
    FamilieSerif,
    FamilieFaraSerif,
    FamilieMonospatiu,
    FamilieScript,
    FamilieDecorativ,
    FamilieSimbol,
    SetCaractere,
    DestinatieFonturi,
    DestinatieIgnorata,
};

struct DescriereCuvant {
    Cuvant cuvant;
    char16_t caracter = 0;  // for CaracterSpecial
};

// Built once, on the first call; the keys view string literals, so lookups with views into the
// input need no copy. row, sect and page end a paragraph like par, and cell becomes a tab.
const std::unordered_map<std::string_view, DescriereCuvant>& Cuvinte() {
    static const std::unordered_map<std::string_view, DescriereCuvant> tabel = [] {
        std::unordered_map<std::string_view, DescriereCuvant> t = {
            {"par", {Cuvant::Par}},
            {"row", {Cuvant::Par}},
            {"sect", {Cuvant::Par}},
            {"page", {Cuvant::Par}},
            {"pard", {Cuvant::Pard}},
            {"plain", {Cuvant::Plain}},
            {"b", {Cuvant::Aldin}},
            {"i", {Cuvant::Cursiv}},
            {"ul", {Cuvant::Subliniat}},
            {"ulnone", {Cuvant::FaraSubliniere}},
            {"v", {Cuvant::Ascuns}},
            {"ql", {Cuvant::Stanga}},
            {"qc", {Cuvant::Centru}},
            {"qr", {Cuvant::Dreapta}},
            {"qj", {Cuvant::Justificat}},
            {"f", {Cuvant::Font}},
            {"fs", {Cuvant::Marime}},
            {"u", {Cuvant::Unicode}},
            {"uc", {Cuvant::FallbackUnicode}},
            {"ansicpg", {Cuvant::PaginaCod}},
            {"deff", {Cuvant::FontImplicit}},
            {"bin", {Cuvant::Binar}},
            {"line", {Cuvant::CaracterSpecial, 0x2028}},
            {"tab", {Cuvant::CaracterSpecial, u'\t'}},
            {"cell", {Cuvant::CaracterSpecial, u'\t'}},
            {"emdash", {Cuvant::CaracterSpecial, 0x2014}},
            {"endash", {Cuvant::CaracterSpecial, 0x2013}},
            {"lquote", {Cuvant::CaracterSpecial, 0x2018}},
            {"rquote", {Cuvant::CaracterSpecial, 0x2019}},
            {"ldblquote", {Cuvant::CaracterSpecial, 0x201C}},
            {"rdblquote", {Cuvant::CaracterSpecial, 0x201D}},
            {"bullet", {Cuvant::CaracterSpecial, 0x2022}},
            {"emspace", {Cuvant::CaracterSpecial, 0x2003}},
            {"enspace", {Cuvant::CaracterSpecial, 0x2002}},
            {"qmspace", {Cuvant::CaracterSpecial, 0x2005}},
            {"fnil", {Cuvant::FamilieOarecare}},
            {"froman", {Cuvant::FamilieSerif}},
            {"fswiss", {Cuvant::FamilieFaraSerif}},
            {"fmodern", {Cuvant::FamilieMonospatiu}},
            {"fscript", {Cuvant::FamilieScript}},
            {"fdecor", {Cuvant::FamilieDecorativ}},
            {"ftech", {Cuvant::FamilieSimbol}},
            {"fbidi", {Cuvant::FamilieOarecare}},
            {"fcharset", {Cuvant::SetCaractere}},
            {"fonttbl", {Cuvant::DestinatieFonturi}},
        };
        // Destinations whose text is never shown.
        for (std::string_view d : {"colortbl",     "stylesheet", "info",
                                   "pict",         "object",     "header",
                                   "headerl",      "headerr",    "headerf",
                                   "footer",       "footerl",    "footerr",
                                   "footerf",      "footnote",   "fldinst",
                                   "xe",           "tc",         "txe",
                                   "rxe",          "listtable",  "listoverridetable",
                                   "revtbl",       "rsidtbl",    "generator",
                                   "filetbl",      "themedata",  "colorschememapping",
                                   "latentstyles", "datastore",  "xmlnstbl",
                                   "private",      "pntxta",     "pntxtb",
                                   "nonshppict",   "shpinst",    "annotation",
                                   "atnid",        "atnauthor",  "bkmkstart",
                                   "bkmkend",      "fontemb",    "fontfile",
                                   "falt",         "panose"}) {
            // These names mark a destination only when they are the first word of a group (see
            // AplicaCuvant); elsewhere they do nothing.
            t.emplace(d, DescriereCuvant{Cuvant::DestinatieIgnorata});
        }
        return t;
    }();
    return tabel;
}

void AdaugaUtf8(std::string& out, char16_t c) { Text1252::AdaugaCod(out, static_cast<char32_t>(c)); }

// The state a group saves and restores.
struct StareGrup {
    FormatCaracter format;
    Aliniere aliniere = Aliniere::Stanga;
    int fallbackUnicode = 1;  // \uc
    bool ascuns = false;
    Destinatie destinatie = Destinatie::Text;
};

class Cititor {
public:
    explicit Cititor(std::string_view in) : in_(in) {}

    std::optional<Document> Ruleaza();

private:
    bool DeschideGrup();
    bool InchideGrup();
    void CitesteControl();
    void CitesteCuvant();
    void Simbol(char c);
    void AplicaCuvant(std::string_view nume, bool areParametru, long long parametru);
    void CuvantInText(const DescriereCuvant& d, bool areParametru, long long parametru);
    void CuvantInTabelFonturi(const DescriereCuvant& d, long long parametru);
    void OctetText(unsigned char octet);
    void Caracter(char16_t c);
    void TerminaParagraf();
    int PaginaCurenta();
    bool SareFallback();

    std::string_view in_;
    std::size_t pos_ = 0;
    std::vector<StareGrup> stiva_;
    StareGrup stare_;
    // True from a '{' until the next token, so \* and destination words are only recognised as a
    // group's first token.
    bool inceputGrup_ = false;
    int deSarit_ = 0;  // fallback characters still to skip after \u
    // False while the name of the latest \f entry of the font table is being collected; the ';'
    // after the name sets it.
    bool numeFontIncheiat_ = true;
    Document doc_;
    Paragraf paragraf_;
    // Font number whose code page pagina_ holds; INT_MIN forces the next PaginaCurenta to look the
    // font up again.
    int fontPagina_ = INT_MIN;  // cache of PaginaCurenta
    int pagina_ = 1252;
};

// Input not starting with {\rtf gives nothing. The document's own '{' is pushed like any group, so
// at document level stiva_ holds one entry.
std::optional<Document> Cititor::Ruleaza() {
    if (in_.substr(0, 5) != "{\\rtf") return std::nullopt;
    while (pos_ < in_.size()) {
        const char c = in_[pos_++];
        switch (c) {
            case '{':
                // A group nested deeper than AdancimeMaxima fails the whole parse rather than
                // being cut.
                if (!DeschideGrup()) return std::nullopt;
                break;
            case '}':
                // Closing the outermost group ends reading; anything after it is ignored.
                if (!InchideGrup()) pos_ = in_.size();
                break;
            case '\\': CitesteControl(); break;
            case '\r':
            case '\n': break;
            default:
                inceputGrup_ = false;
                OctetText(static_cast<unsigned char>(c));
                break;
        }
    }
    // A final paragraph without \par is kept only if it has text.
    if (!paragraf_.fragmente.empty()) TerminaParagraf();
    return std::move(doc_);
}

bool Cititor::DeschideGrup() {
    if (stiva_.size() >= static_cast<std::size_t>(AdancimeMaxima)) return false;
    stiva_.push_back(stare_);
    inceputGrup_ = true;
    deSarit_ = 0;
    return true;
}

// False when the brace closes the document's own group.
bool Cititor::InchideGrup() {
    deSarit_ = 0;
    inceputGrup_ = false;
    if (stiva_.empty()) return false;
    const bool eraTabelFonturi = stare_.destinatie == Destinatie::TabelFonturi;
    stare_ = stiva_.back();
    stiva_.pop_back();
    // Fonts may have been added while the cache held a lookup against the old table, so the next
    // text byte looks its font up again.
    if (eraTabelFonturi) fontPagina_ = INT_MIN;
    return !stiva_.empty();
}

// True when this token is one of the fallback characters of the last \u, and is dropped.
bool Cititor::SareFallback() {
    if (deSarit_ <= 0) return false;
    --deSarit_;
    return true;
}

void Cititor::CitesteControl() {
    if (pos_ >= in_.size()) return;
    const char c = in_[pos_];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
        CitesteCuvant();
        return;
    }
    ++pos_;
    // \' takes up to two hex digits: \'e9 gives byte 0xE9. With no digit nothing is emitted and
    // the next character is read normally.
    if (c == '\'') {
        int valoare = 0;
        int cifre = 0;
        for (; cifre < 2 && pos_ < in_.size(); ++cifre, ++pos_) {
            const char h = in_[pos_];
            int v;
            if (h >= '0' && h <= '9')
                v = h - '0';
            else if (h >= 'a' && h <= 'f')
                v = h - 'a' + 10;
            else if (h >= 'A' && h <= 'F')
                v = h - 'A' + 10;
            else
                break;
            valoare = valoare * 16 + v;
        }
        inceputGrup_ = false;
        if (cifre > 0) OctetText(static_cast<unsigned char>(valoare));
        return;
    }
    if (c == '*') {
        // \* only marks an ignorable destination as the group's first token; elsewhere it is
        // dropped.
        if (inceputGrup_) stare_.destinatie = Destinatie::Ignorata;
        return;
    }
    inceputGrup_ = false;
    if (SareFallback()) return;
    Simbol(c);
}

void Cititor::CitesteCuvant() {
    const std::size_t inceput = pos_;
    while (pos_ < in_.size() && ((in_[pos_] >= 'a' && in_[pos_] <= 'z') || (in_[pos_] >= 'A' && in_[pos_] <= 'Z'))) {
        ++pos_;
    }
    const std::string_view nume = in_.substr(inceput, pos_ - inceput);
    bool negativ = false;
    // A '-' is part of the parameter only when a digit follows it.
    if (pos_ + 1 < in_.size() && in_[pos_] == '-' && in_[pos_ + 1] >= '0' && in_[pos_ + 1] <= '9') {
        negativ = true;
        ++pos_;
    }
    bool areParametru = false;
    long long parametru = 0;
    while (pos_ < in_.size() && in_[pos_] >= '0' && in_[pos_] <= '9') {
        areParametru = true;
        parametru = std::min<long long>(parametru * 10 + (in_[pos_] - '0'), INT_MAX);
        ++pos_;
    }
    if (negativ) parametru = -parametru;
    if (pos_ < in_.size() && in_[pos_] == ' ') ++pos_;

    if (nume == "bin") {
        // Binary data: skipped raw whatever the destination, and counts as one character.
        const auto n = static_cast<std::size_t>(std::max<long long>(parametru, 0));
        pos_ += std::min(n, in_.size() - pos_);
        inceputGrup_ = false;
        SareFallback();
        return;
    }
    // Any other word that comes while fallback characters remain is consumed as one of them,
    // without effect.
    if (SareFallback()) {
        inceputGrup_ = false;
        return;
    }
    AplicaCuvant(nume.size() > LungimeMaximaCuvant ? std::string_view{} : nume, areParametru, parametru);
}

void Cititor::AplicaCuvant(std::string_view nume, bool areParametru, long long parametru) {
    // Whether the word opened its group is captured before the flag is cleared, since every word,
    // known or not, ends the group's start.
    const bool primul = inceputGrup_;
    inceputGrup_ = false;
    const auto& tabel = Cuvinte();
    const auto it = tabel.find(nume);
    if (it == tabel.end()) return;
    const DescriereCuvant& d = it->second;
    // Inside an ignored destination every word is dropped, nested \fonttbl and formatting
    // included.
    if (stare_.destinatie == Destinatie::Ignorata) return;
    if (primul && d.cuvant == Cuvant::DestinatieIgnorata) {
        stare_.destinatie = Destinatie::Ignorata;
        return;
    }
    if (primul && d.cuvant == Cuvant::DestinatieFonturi) {
        stare_.destinatie = Destinatie::TabelFonturi;
        return;
    }
    // Destination words not in first position reach the handlers below, whose default cases ignore
    // them.
    if (stare_.destinatie == Destinatie::TabelFonturi) {
        CuvantInTabelFonturi(d, parametru);
    } else {
        CuvantInText(d, areParametru, parametru);
    }
}

void Cititor::CuvantInText(const DescriereCuvant& d, bool areParametru, long long parametru) {
    // A word without parameter or with a nonzero one switches on: \b and \b1 set bold, \b0 clears
    // it.
    const bool activ = !areParametru || parametru != 0;
    FormatCaracter& f = stare_.format;
    switch (d.cuvant) {
        case Cuvant::Par: TerminaParagraf(); break;
        case Cuvant::Pard: stare_.aliniere = Aliniere::Stanga; break;
        case Cuvant::Plain:
            f = FormatCaracter{};
            f.font = doc_.fontImplicit;
            break;
        case Cuvant::Aldin: f.aldin = activ; break;
        case Cuvant::Cursiv: f.cursiv = activ; break;
        case Cuvant::Subliniat: f.subliniat = activ; break;
        case Cuvant::FaraSubliniere: f.subliniat = false; break;
        case Cuvant::Ascuns: stare_.ascuns = activ; break;
        case Cuvant::Stanga: stare_.aliniere = Aliniere::Stanga; break;
        case Cuvant::Centru: stare_.aliniere = Aliniere::Centru; break;
        case Cuvant::Dreapta: stare_.aliniere = Aliniere::Dreapta; break;
        case Cuvant::Justificat: stare_.aliniere = Aliniere::Justificat; break;
        case Cuvant::Font:
            if (areParametru) f.font = static_cast<int>(parametru);
            break;
        // Examples: \fs0 and a bare \fs give MarimeImplicita; \fs5000 becomes 3276 and \fs1
        // becomes 2.
        case Cuvant::Marime:
            // Half-points; no size means the default, and sizes are kept within 1 to 1638 pt.
            f.jumatatiPuncte = areParametru && parametru > 0
                                   ? static_cast<int>(std::clamp<long long>(parametru, 2, 3276))
                                   : MarimeImplicita;
            break;
        case Cuvant::Unicode: {
            long long cod = parametru;
            if (cod < 0) cod += 65536;
            Caracter(cod >= 0 && cod <= 0xFFFF ? static_cast<char16_t>(cod) : char16_t{0xFFFD});
            deSarit_ = stare_.fallbackUnicode;
            break;
        }
        case Cuvant::FallbackUnicode:
            stare_.fallbackUnicode = static_cast<int>(std::clamp<long long>(parametru, 0, 255));
            break;
        case Cuvant::PaginaCod:
            doc_.paginaCod = static_cast<int>(parametru);
            // The cached page may be the old document page, so it is recomputed on the next text
            // byte.
            fontPagina_ = INT_MIN;
            break;
        case Cuvant::FontImplicit:
            doc_.fontImplicit = static_cast<int>(parametru);
            // The new default reaches the current format only at document level, with one open
            // group.
            if (stiva_.size() <= 1) f.font = doc_.fontImplicit;
            break;
        case Cuvant::CaracterSpecial: Caracter(d.caracter); break;
        default: break;
    }
}

void Cititor::CuvantInTabelFonturi(const DescriereCuvant& d, long long parametru) {
    // Each \fN starts a new entry and opens name collection; family and charset words change the
    // latest entry and are ignored before the first one.
    if (d.cuvant == Cuvant::Font) {
        Font font;
        font.numar = static_cast<int>(parametru);
        doc_.fonturi.push_back(std::move(font));
        numeFontIncheiat_ = false;
        return;
    }
    if (doc_.fonturi.empty()) return;
    Font& font = doc_.fonturi.back();
    switch (d.cuvant) {
        case Cuvant::FamilieOarecare: font.familie = FamilieFont::Oarecare; break;
        case Cuvant::FamilieSerif: font.familie = FamilieFont::Serif; break;
        case Cuvant::FamilieFaraSerif: font.familie = FamilieFont::FaraSerif; break;
        case Cuvant::FamilieMonospatiu: font.familie = FamilieFont::Monospatiu; break;
        case Cuvant::FamilieScript: font.familie = FamilieFont::Script; break;
        case Cuvant::FamilieDecorativ: font.familie = FamilieFont::Decorativ; break;
        case Cuvant::FamilieSimbol: font.familie = FamilieFont::Simbol; break;
        case Cuvant::SetCaractere: font.setCaractere = static_cast<int>(parametru); break;
        default: break;
    }
}

void Cititor::Simbol(char c) {
    switch (c) {
        case '\\':
        case '{':
        case '}': OctetText(static_cast<unsigned char>(c)); break;
        case '~': Caracter(0x00A0); break;
        case '-': Caracter(0x00AD); break;
        case '_': Caracter(0x2011); break;
        case '\r':
        case '\n':
            // A backslash before a line break ends a paragraph, but only in text, not in the font
            // table or an ignored group.
            if (stare_.destinatie == Destinatie::Text) TerminaParagraf();
            break;
        default: break;
    }
}

void Cititor::OctetText(unsigned char octet) {
    if (SareFallback()) return;
    if (stare_.destinatie == Destinatie::TabelFonturi) {
        // Bytes outside an open font name are dropped, and the ';' closes the name without joining
        // it. Names are decoded with the document's code page, not the font's.
        if (doc_.fonturi.empty() || numeFontIncheiat_) return;
        if (octet == ';') {
            numeFontIncheiat_ = true;
            return;
        }
        AdaugaUtf8(doc_.fonturi.back().nume, CaracterDinPagina(doc_.paginaCod, octet));
        return;
    }
    // A tab byte bypasses the code page so that Caracter keeps it; other control bytes are dropped
    // there.
    if (octet == '\t') {
        Caracter(u'\t');
        return;
    }
    Caracter(CaracterDinPagina(PaginaCurenta(), octet));
}

void Cititor::Caracter(char16_t c) {
    // Characters in the font table, in an ignored group or in hidden text (\v) are dropped, as are
    // control characters other than tab.
    if (stare_.destinatie != Destinatie::Text || stare_.ascuns) return;
    if (c < 0x20 && c != u'\t') return;
    auto& fragmente = paragraf_.fragmente;
    // Characters join the last fragment while the format is unchanged; any change of format opens
    // a new fragment at the next character.
    if (fragmente.empty() || fragmente.back().format != stare_.format) {
        fragmente.push_back(Fragment{{}, stare_.format});
    }
    fragmente.back().text.push_back(c);
}

void Cititor::TerminaParagraf() {
    // Alignment and marker format are those in force at the paragraph's end: a \qc anywhere before
    // \par centres the whole paragraph. Consecutive \par give empty paragraphs, which are kept.
    paragraf_.aliniere = stare_.aliniere;
    paragraf_.formatMarcaj = stare_.format;
    doc_.paragrafe.push_back(std::move(paragraf_));
    paragraf_ = Paragraf{};
}

// Bytes of text are read in the code page of the current font's character set, or the
// document's code page.
int Cititor::PaginaCurenta() {
    // The lookup runs only when the font number changes or the cache was cleared; a font not in
    // the table uses the document page.
    if (fontPagina_ != stare_.format.font) {
        fontPagina_ = stare_.format.font;
        const Font* font = doc_.CautaFont(fontPagina_);
        pagina_ = font && font->setCaractere == SetCaractereEuropaCentrala ? 1250 : doc_.paginaCod;
    }
    return pagina_;
}

}  // namespace

const Font* Document::CautaFont(int numar) const {
    for (const Font& f : fonturi) {
        if (f.numar == numar) return &f;
    }
    return nullptr;
}

char16_t CaracterDinPagina(int paginaCod, unsigned char octet) {
    // ASCII is the same in every page; any page other than 1250, whatever \ansicpg said, is read
    // as Windows-1252.
    if (octet < 0x80) return octet;
    if (paginaCod == 1250) return Pagina1250[octet - 0x80];
    return static_cast<char16_t>(Text1252::CodUnicode(octet));
}

// Each call parses with a fresh Cititor; only the word table is shared between calls.
std::optional<Document> Citeste(std::string_view octeti) { return Cititor(octeti).Ruleaza(); }

}  // namespace CititorRTF
