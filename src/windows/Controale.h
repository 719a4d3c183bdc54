// Builders for the plain controls of the windows, placed and sized in twips.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QRect>
#include <QString>

class QWidget;

namespace Controale {

// A label at the twips rectangle: text colour, font and alignment; transparent, and
// wrapping at words like every label of the windows.
QLabel* Eticheta(QWidget* parinte, const QString& text, const QRect& twips, const QFont& font, const QColor& culoare,
                 Qt::Alignment aliniere);

// Makes a label opaque over the given colour.
void FaOpaca(QLabel* eticheta, const QColor& fundal);

// A picture control at the twips rectangle showing pixmap stretched to it. It looks the
// same while its window is disabled under a message box.
QWidget* Imagine(QWidget* parinte, const QRect& twips, const QPixmap& imagine);

// A one-line label sized to its text: at least the width it was laid out with, wider when the text
// needs it; a right-aligned label keeps its right edge and grows to the left, any other
// keeps its left edge. Call again after each change of the text.
void CresteDupaText(QLabel* eticheta, const QRect& twips);

// The text colour of a widget (WindowText and Text roles).
void CuloareText(QWidget* w, const QColor& culoare);

// The program's texts use CR (and CR LF) as line breaks; Qt's labels break on LF.
QString RanduriPentruAfisare(const QString& text);

}  // namespace Controale
