#include "chrome/Infatisare.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmapCache>
#include <QRegion>
#include <QVector>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace Infatisare {

namespace {

// Diameter of the ellipse that rounds the corners of every window, in pixels.
constexpr int DiametruColt = 100;

QString Prefix(ListaImagini lista) {
    return lista == ListaImagini::Data1 ? QStringLiteral(":/ilsData1/") : QStringLiteral(":/ilsData2/");
}

// Keys are plain lower-case names; anything else (a path, a dot, upper case) is no key.
bool CheieValida(const QString& cheie) {
    if (cheie.isEmpty()) return false;
    return std::all_of(cheie.begin(), cheie.end(), [](QChar c) {
        return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
    });
}

// How far row y of an h-high rectangle is cut in at each side by corner ellipses of
// radii rx, ry (the pixel row is sampled at its centre).
int Retragere(int y, int h, double rx, double ry) {
    const double centru = y + 0.5;
    double dy = 0.0;
    if (centru < ry)
        dy = ry - centru;
    else if (centru > h - ry)
        dy = centru - (h - ry);
    if (dy <= 0.0) return 0;
    const double t = std::min(1.0, dy / ry);
    return static_cast<int>(std::lround(rx - rx * std::sqrt(1.0 - t * t)));
}

}  // namespace

int Px(int twips) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int>(std::nearbyint(twips / static_cast<double>(TwipsPePixel)));
}

QRect DinTwips(int stanga, int sus, int latime, int inaltime) {
    return QRect(Px(stanga), Px(sus), Px(latime), Px(inaltime));
}

QPixmap Imagine(ListaImagini lista, const QString& cheie) {
    if (!CheieValida(cheie)) return QPixmap();
    // A screen above 100 % takes the picture drawn at 2x, at its own device pixel ratio:
    // the same size on screen, drawn sharp (at 150 % it is scaled down, never up).
    const auto* aplicatie = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const int scara = aplicatie && aplicatie->devicePixelRatio() > 1.0 ? 2 : 1;
    const QString cale = Prefix(lista) + cheie + (scara == 2 ? QStringLiteral("@2x.jpg") : QStringLiteral(".jpg"));
    QPixmap imagine;
    if (QPixmapCache::find(cale, &imagine)) return imagine;
    if (imagine.load(cale, "JPG")) {
        imagine.setDevicePixelRatio(scara);
        QPixmapCache::insert(cale, imagine);
    }
    return imagine;
}

QRegion RegiuneRotunjita(int w, int h) {
    if (w <= 0 || h <= 0) return QRegion();
    // As a rounded-rectangle region of the window system does: the ellipse never exceeds the rectangle.
    const double rx = std::min(DiametruColt, w) / 2.0;
    const double ry = std::min(DiametruColt, h) / 2.0;
    QVector<QRect> benzi;
    int inceput = 0;
    int retragere = Retragere(0, h, rx, ry);
    for (int y = 1; y <= h; ++y) {
        const int urmatoarea = y < h ? Retragere(y, h, rx, ry) : -1;
        if (urmatoarea == retragere) continue;
        if (w - 2 * retragere > 0) benzi.append(QRect(retragere, inceput, w - 2 * retragere, y - inceput));
        inceput = y;
        retragere = urmatoarea;
    }
    QRegion regiune;
    regiune.setRects(benzi.constData(), static_cast<int>(benzi.size()));
    return regiune;
}

void ZonaRotunjita(QWidget* fereastra) {
    fereastra->setMask(RegiuneRotunjita(fereastra->width(), fereastra->height()));
}

QPixmap Fundal(QSize marime, qreal scara, ListaImagini lista, const QString& cheie, int latimeAdaugata) {
    QPixmap fundal(marime * scara);
    fundal.setDevicePixelRatio(scara);
    fundal.fill(CuloareFereastra());
    {
        QPainter p(&fundal);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPixmap imagine = Imagine(lista, cheie);
        const qreal r = imagine.devicePixelRatio();
        const int latime = qRound(imagine.width() / r), inaltime = qRound(imagine.height() / r);
        if (imagine.isNull() || latimeAdaugata <= 0) {
            p.drawPixmap(0, 0, imagine);
        } else {
            // A widened window: the picture's left half, its middle column drawn across the
            // width added, its right half after it.
            const int jumatate = latime / 2, adaugat = latimeAdaugata;
            const auto sursa = [r](qreal x, qreal w, qreal h) { return QRectF(x * r, 0, w * r, h * r); };
            p.drawPixmap(QRectF(0, 0, jumatate, inaltime), imagine, sursa(0, jumatate, inaltime));
            p.drawPixmap(QRectF(jumatate, 0, adaugat, inaltime), imagine, sursa(jumatate, 1, inaltime));
            p.drawPixmap(QRectF(jumatate + adaugat, 0, latime - jumatate, inaltime), imagine,
                         sursa(jumatate, latime - jumatate, inaltime));
        }
    }
    return fundal;
}

QFont Font(const QString& familie, double puncte, bool aldin) {
    QFont f(familie);
    f.setPointSizeF(puncte);
    f.setBold(aldin);
    return f;
}

}  // namespace Infatisare
