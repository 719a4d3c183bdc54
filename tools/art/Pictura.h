// Drawing of the skin: window backgrounds, panels, row backgrounds, buttons and the logo.
// Every routine paints a whole picture of the size it is given.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QVector>

namespace Pictura {

// The colours of the skin.
namespace Culori {
const QColor Fereastra(255, 192, 128);  // the windows' own colour
const QColor Rama(150, 80, 30);         // outer line of the frame
const QColor Lumina(255, 228, 190);     // light inner line
const QColor CaptionSus(96, 42, 12);    // caption strip, top
const QColor CaptionJos(140, 68, 22);   // caption strip, bottom
const QColor Panou(255, 228, 192);      // panels under text
const QColor PanouMargine(200, 128, 66);
const QColor ButonSus(255, 238, 204);
const QColor ButonJos(244, 178, 108);
const QColor ButonMargine(128, 62, 18);
const QColor ButonText(84, 32, 4);
}  // namespace Culori

// What a window background carries besides its frame.
struct Fereastra {
    int latime = 0;
    int inaltime = 0;
    QRect caption;              // the caption label (pixels); empty for none
    QVector<QRect> panouri;     // light panels under text
    QVector<QRect> decupaje;    // kept free of panels: the places of buttons
    QVector<QRect> adancituri;  // recessed areas (rows, lists)
    QRect logo;                 // a small logo drawn into the background; empty for none
};

QImage FundalFereastra(const Fereastra& f);

// Every picture made after this call is drawn at scara image pixels to one pixel of its
// size (1, or 2 for screens at 200 %): the same drawing, sharper, with that device pixel ratio.
void SeteazaScara(int scara);

// Background of one variant row, one section row and the results panel.
QImage RandVarianta(int latime, int inaltime);
// A section row; the percentage bar of the row starts inceputBara pixels from its left.
QImage RandSectiune(int latime, int inaltime, int inceputBara);
QImage PanouRezultate(int latime, int inaltime);

// Buttons; dedesubt is the colour of what the button sits on, which its corners take.
enum class Semn { Niciunul, Inainte, Inapoi, Inchide, DosarNou, Bifa };
QImage Buton(int latime, int inaltime, const QString& text, Semn semn, bool apasat, const QColor& dedesubt);
QImage ButonRotund(int latime, int inaltime, const QString& text, Semn semn, bool apasat, const QColor& dedesubt);

QImage Logo(int latime, int inaltime);
// The program's icon: the logo on a transparent ground.
QImage Iconita(int latura);

}  // namespace Pictura
