// What the windows' charts share: a chart view that sits on the window's skin, a new chart
// with the program's look, replacing a view's chart, and a tooltip on a legend entry.
#pragma once

#include <QRect>
#include <QString>

class QAbstractSeries;
class QChart;
class QChartView;
class QWidget;

namespace Grafice {

// A view at the place given in twips. It draws no ground and no frame of its own: around the
// chart's white ground the window's skin shows. It takes no focus.
QChartView* Vedere(QWidget* parinte, const QRect& twips);
// A chart titled so, square-cornered, legend at the bottom, drawn without animation.
QChart* GraficNou(const QString& titlu);
// The view shows the new chart; the one it showed before goes.
void InlocuiesteGraficul(QChartView* vedere, QChart* nou);
// The series' entry in the legend shows text as a tooltip while the pointer is over it (the
// legend cuts a long name short).
void IndiciuInLegenda(QChart* grafic, QAbstractSeries* serie, const QString& text);

}  // namespace Grafice
