// A document of figures: headings, paragraphs, tables and charts, with a line that every page
// repeats (the period it is about) and page numbers. The document is a value; the RTF here
// and the printer's page loop (print/DesenRaport) lay it out each its own way.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace RaportCifre {

struct Tabel {
    std::vector<std::string> Cap;
    std::vector<std::vector<std::string>> Randuri;
    std::vector<int> Latimi;  // each column's share of the width (equal when empty)
};

// Bars over labelled intervals (a histogram) with, under them, the box of the same values:
// the whiskers' ends (Minim, Maxim), first quartile, median, third quartile, on the axis
// 0 .. 100, and the values beyond the whiskers as points.
struct Grafic {
    std::string Titlu;
    std::vector<std::string> Etichete;
    std::vector<double> Valori;
    double Minim = 0, Q1 = 0, Mediana = 0, Q3 = 0, Maxim = 0;
    std::vector<double> Atipice;
};

struct Bloc {
    enum class Tip { Titlu, Paragraf, Tabel, Grafic };
    Tip Fel = Tip::Paragraf;
    std::string Text;
    RaportCifre::Tabel Tabelul;
    RaportCifre::Grafic Graficul;
};

struct Document {
    std::string Titlu;
    std::string Antet;  // on every page, with "Pagina k din n"
    std::vector<Bloc> Blocuri;

    void AdaugaTitlu(std::string text);
    void AdaugaParagraf(std::string text);
    void AdaugaTabel(Tabel tabel);
    void AdaugaGrafic(Grafic grafic);
};

// A chart's picture for the RTF: PNG bytes and the size it is shown at, in twips.
struct Imagine {
    std::string Png;
    int LatimeTwips = 0, InaltimeTwips = 0;
};

// The document as RTF (Windows-1252 bytes): the line of every page in the header, "Pagina k
// din n" in the footer, tables as table rows. A chart is the picture imagine gives, or, when
// it gives none, a table of its values.
std::string Rtf(const Document& document, const std::function<std::optional<Imagine>(const Grafic&)>& imagine);

}  // namespace RaportCifre
