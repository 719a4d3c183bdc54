// The look shared by every skinned window: twips, fonts, the two picture stores, the
// rounded outline and the background picture.
#pragma once

#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QRect>
#include <QString>

class QRegion;
class QWidget;

namespace Infatisare {

constexpr int TwipsPePixel = 15;

// twips -> pixels, rounded to the nearest whole pixel (halves to even).
int Px(int twips);
// A control's geometry given in twips.
QRect DinTwips(int stanga, int sus, int latime, int inaltime);

// The two picture stores; pictures are looked up by their exact lower-case key.
enum class ListaImagini { Data1, Data2 };
// The picture under key; a null pixmap for an unknown key.
QPixmap Imagine(ListaImagini lista, const QString& cheie);

// The w x h pixel rectangle with corners cut by a 100 x 100 px ellipse (an ellipse wider or
// higher than the rectangle is cut down to it).
QRegion RegiuneRotunjita(int w, int h);
// Gives the window its outline: its w x h pixel rectangle with corners cut by a
// 100 x 100 px ellipse. A new region at every call.
void ZonaRotunjita(QWidget* fereastra);
// A window's background: a picture of the window's size (at the screen's scale) holding the
// picture under key at its own size from the top-left corner, the window's colour wherever
// the picture does not reach (it is never tiled). A window widened by latimeAdaugata pixels
// gets the picture's wide form: the left half, the middle column stretched across the width
// added, the right half moved right by it (the skins' middle column is the same across, so
// nothing is distorted). The window paints it itself: as a palette
// brush it would pass to every child, and each child that fills its own background would
// draw the picture's top-left corner (the frame, the caption strip) again at its own place.
QPixmap Fundal(QSize marime, qreal scara, ListaImagini lista, const QString& cheie, int latimeAdaugata = 0);

// A font given in points ("Arial", 11.25, bold); families resolve through fontconfig.
QFont Font(const QString& familie, double puncte, bool aldin);

inline QColor Culoare(int r, int g, int b) { return QColor(r, g, b); }
// The background colour of every skinned window.
inline QColor CuloareFereastra() { return QColor(255, 192, 128); }

}  // namespace Infatisare
