/*
 * Holds the chart pieces the windows share. A window places a transparent, focus-less view once,
 * in twips. On each refresh it builds a new chart and swaps it into the view, and the old chart is
 * deleted. Legend markers can show a hover tooltip.
 */
#include "windows/Grafice.h"

#include <QAbstractSeries>
#include <QChart>
#include <QChartView>
#include <QCursor>
#include <QLegend>
#include <QLegendMarker>
#include <QToolTip>

#include "chrome/Infatisare.h"

namespace Grafice {

QChartView* Vedere(QWidget* parinte, const QRect& twips) {
    auto* vedere = new QChartView(parinte);
    vedere->setGeometry(Infatisare::DinTwips(twips.x(), twips.y(), twips.width(), twips.height()));
    vedere->setRenderHint(QPainter::Antialiasing);
    vedere->setFrameShape(QFrame::NoFrame);
    vedere->setBackgroundBrush(Qt::NoBrush);
    vedere->setAutoFillBackground(false);
    // Both the view and its viewport must skip filling, or the viewport paints its own ground over
    // the window's skin.
    vedere->viewport()->setAutoFillBackground(false);
    // Tab passes over the charts: they show no focus, and what they draw is in the windows' tables.
    vedere->setFocusPolicy(Qt::NoFocus);
    vedere->viewport()->setFocusPolicy(Qt::NoFocus);
    return vedere;
}

QChart* GraficNou(const QString& titlu) {
    auto* grafic = new QChart;
    grafic->setTitle(titlu);
    grafic->setBackgroundRoundness(0);
    grafic->legend()->setAlignment(Qt::AlignBottom);
    grafic->setAnimationOptions(QChart::NoAnimation);
    return grafic;
}

void InlocuiesteGraficul(QChartView* vedere, QChart* nou) {
    QChart* vechi = vedere->chart();
    vedere->setChart(nou);
    // Deleted only after setChart has detached it from the view; delete on a null chart does
    // nothing.
    delete vechi;
}

void IndiciuInLegenda(QChart* grafic, QAbstractSeries* serie, const QString& text) {
    for (QLegendMarker* marcaj : grafic->legend()->markers(serie)) {
        // The marker is the connection's context, so the connection ends with the marker. text is
        // copied into the lambda.
        QObject::connect(marcaj, &QLegendMarker::hovered, marcaj, [text](bool deasupra) {
            if (deasupra)
                QToolTip::showText(QCursor::pos(), text);
            else
                QToolTip::hideText();
        });
    }
}

}  // namespace Grafice
