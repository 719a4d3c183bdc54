// A document of figures (report/RaportCifre) on paper: A4 pages with 2 cm margins, the
// document's line at the top of every page and "Pagina k din n" at its foot, tables that go on
// over pages with their head repeated, charts drawn as bars over intervals with the box of the
// same values under them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QImage>

#include "report/RaportCifre.h"

class QFontMetricsF;
class QPagedPaintDevice;
class QPainter;
class QRectF;

namespace DesenRaport {

// Lays the document out (a first pass to count the pages), then draws it on the device, which
// must not be painted on yet; false when the device cannot be painted on.
bool Deseneaza(const RaportCifre::Document& document, QPagedPaintDevice& dispozitiv);

// The document as a PDF file (A4), written whole or not at all; false with the cause in mesaj.
bool ScriePdf(const RaportCifre::Document& document, const std::string& cale, std::string& mesaj);
// The document as an RTF file with the charts as PNG pictures; false with the cause in mesaj.
bool ScrieRtf(const RaportCifre::Document& document, const std::string& cale, std::string& mesaj);

// The columns' widths of a table across latime: each its share, but never narrower than the
// longest word of its head in the font cap (with spatiu on either side), so that no heading
// breaks inside a word; the wider ones give up what the narrow ones need.
std::vector<double> LatimiColoane(const RaportCifre::Tabel& tabel, double latime, const QFontMetricsF& cap,
                                  double spatiu);

// Draws a chart into a rectangle (device units), its fonts scaled to the device.
void DeseneazaGrafic(QPainter& pictor, const QRectF& loc, const RaportCifre::Grafic& grafic);
// A chart as a picture (for the RTF): 16 x 6 cm.
std::optional<RaportCifre::Imagine> Imagine(const RaportCifre::Grafic& grafic);

}  // namespace DesenRaport
