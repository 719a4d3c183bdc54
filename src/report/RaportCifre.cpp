/*
 * Builds an RTF report from a Document's ordered blocks (titles, paragraphs, tables and charts) on
 * an A4 page with 2 cm margins, a right-aligned header and a "page X of Y" footer. The text is
 * then converted to bytes by SalvareFisaRTF::InOcteti1252. Tables get column edges scaled from
 * relative widths across the text width. A chart is embedded as a PNG when the callback supplies
 * an image, and becomes a two-column table of its labels and values when it does not.
 */
#include "report/RaportCifre.h"

#include "report/SalvareFisaRTF.h"

namespace RaportCifre {

namespace {

// Example: 11906 twips of paper width less 2 × 1134 twips of margin gives 9638.
constexpr int LatimeText = 9638;  // A4 less 2 cm on each side, in twips

// Text for the RTF buffer: the control characters escaped, new lines as \line.
std::string Text(const std::string& text) {
    std::string rtf;
    for (char c : text) {
        // A backslash or brace gets a backslash in front, since they are RTF syntax. A newline
        // becomes \line, a break inside the same paragraph.
        if (c == '\\' || c == '{' || c == '}') rtf += '\\';
        if (c == '\n') {
            rtf += "\\line ";
            continue;
        }
        rtf += c;
    }
    return rtf;
}

void RandTabel(std::string& rtf, const std::vector<std::string>& celule, const std::vector<int>& margini, bool cap) {
    rtf += "\\trowd\\trgaph60\\trleft0";
    // \trhdr repeats the header row at the top of each page the table spans.
    if (cap) rtf += "\\trhdr";
    // \cellx gives each cell's right edge in twips from the row's left side; each cell also gets a
    // thin bottom border.
    for (int margine : margini) rtf += "\\clbrdrb\\brdrs\\brdrw5\\cellx" + std::to_string(margine);
    rtf += "\n";
    for (const std::string& celula : celule)
        rtf +=
            std::string("\\pard\\intbl\\fs18") + (cap ? "\\b " : " ") + Text(celula) + (cap ? "\\b0" : "") + "\\cell\n";
    rtf += "\\row\n";
}

void AdaugaTabelRtf(std::string& rtf, const Tabel& t) {
    const std::size_t n = t.Cap.size();
    // A table with no header cells writes nothing, its rows included.
    if (n == 0) return;
    int total = 0;
    // A missing width counts as 1. Example: widths {3,1} give a total of 4 and edges at 9638*3/4 =
    // 7228 and 9638.
    for (std::size_t i = 0; i < n; ++i) total += i < t.Latimi.size() ? t.Latimi[i] : 1;
    std::vector<int> margini;
    int suma = 0;
    for (std::size_t i = 0; i < n; ++i) {
        suma += i < t.Latimi.size() ? t.Latimi[i] : 1;
        margini.push_back(LatimeText * suma / total);
    }
    RandTabel(rtf, t.Cap, margini, true);
    for (const auto& rand : t.Randuri) RandTabel(rtf, rand, margini, false);
    rtf += "\\pard\\sa120\\par\n";
}

std::string Hex(const std::string& octeti) {
    static const char cifre[] = "0123456789abcdef";
    std::string hex;
    // Reserves two digits per byte plus one newline per 64 bytes.
    hex.reserve(octeti.size() * 2 + octeti.size() / 64);
    for (std::size_t i = 0; i < octeti.size(); ++i) {
        const auto o = static_cast<unsigned char>(octeti[i]);
        hex += cifre[o >> 4];
        hex += cifre[o & 15];
        // Breaks the line after every 64 bytes (128 digits); RTF readers skip whitespace inside
        // picture data.
        if (i % 64 == 63) hex += '\n';
    }
    return hex;
}

void AdaugaGraficRtf(std::string& rtf, const Grafic& g, const std::function<std::optional<Imagine>(const Grafic&)>& f) {
    const std::optional<Imagine> imagine = f ? f(g) : std::nullopt;
    if (!imagine) {
        // Used when there is no callback or it gives no image: the chart title heads a column
        // three times wider than the Numar column. Values are cut to whole numbers, and labels or
        // values without a partner are dropped.
        Tabel valori{{g.Titlu, "Numar"}, {}, {3, 1}};
        for (std::size_t i = 0; i < g.Etichete.size() && i < g.Valori.size(); ++i)
            valori.Randuri.push_back({g.Etichete[i], std::to_string(static_cast<long long>(g.Valori[i]))});
        AdaugaTabelRtf(rtf, valori);
        return;
    }
    // \keepn keeps the title on the picture's page; \picwgoal and \pichgoal set the shown size in
    // twips.
    rtf += "\\pard\\keepn\\sa60\\fs18\\b " + Text(g.Titlu) + "\\b0\\par\n\\pard\\sa120{\\pict\\pngblip\\picwgoal" +
           std::to_string(imagine->LatimeTwips) + "\\pichgoal" + std::to_string(imagine->InaltimeTwips) + "\n" +
           Hex(imagine->Png) + "}\\par\n";
}

}  // namespace

void Document::AdaugaTitlu(std::string text) { Blocuri.push_back({Bloc::Tip::Titlu, std::move(text), {}, {}}); }
void Document::AdaugaParagraf(std::string text) { Blocuri.push_back({Bloc::Tip::Paragraf, std::move(text), {}, {}}); }
void Document::AdaugaTabel(Tabel tabel) { Blocuri.push_back({Bloc::Tip::Tabel, {}, std::move(tabel), {}}); }
void Document::AdaugaGrafic(Grafic grafic) { Blocuri.push_back({Bloc::Tip::Grafic, {}, {}, std::move(grafic)}); }

std::string Rtf(const Document& d, const std::function<std::optional<Imagine>(const Grafic&)>& imagine) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}}\n"
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\\headery567\\footery567\n";
    rtf += "{\\header\\pard\\qr\\fs16 " + Text(d.Antet) + "\\par}\n";
    rtf +=
        "{\\footer\\pard\\qr\\fs16 Pagina {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} din "
        "{\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}\n";
    rtf += "\\pard\\sa240\\fs32\\b " + Text(d.Titlu) + "\\b0\\par\n";
    for (const Bloc& b : d.Blocuri) {
        switch (b.Fel) {
            case Bloc::Tip::Titlu: rtf += "\\pard\\keepn\\sb240\\sa120\\fs24\\b " + Text(b.Text) + "\\b0\\par\n"; break;
            case Bloc::Tip::Paragraf: rtf += "\\pard\\sa120\\fs20 " + Text(b.Text) + "\\par\n"; break;
            case Bloc::Tip::Tabel: AdaugaTabelRtf(rtf, b.Tabelul); break;
            case Bloc::Tip::Grafic: AdaugaGraficRtf(rtf, b.Graficul, imagine); break;
        }
    }
    // The closing brace ends the group opened by {\rtf1.
    return SalvareFisaRTF::InOcteti1252(rtf + "}\n");
}

}  // namespace RaportCifre
