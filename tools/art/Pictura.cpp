/*
 * Paints the skin's pictures (window backgrounds, row backgrounds, the results panel, buttons, the
 * logo and the icon) into fresh images that each routine fills and returns whole. Every public
 * routine starts from Gol, which sizes the image by the scale SeteazaScara last set and gives it
 * that device pixel ratio. That way the drawing code works in window pixels at any scale. The
 * painter is then set by Netezit, and the work is handed to the private helpers, such as Fata and
 * DeseneazaSemn for buttons or Adancire and Panou for backgrounds. Within a picture, later strokes
 * cover earlier ones, so the order of the helper calls decides what lies on top.
 */
#include "Pictura.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>

namespace Pictura {

namespace {

// Colours of the recessed areas, used by Adancire and as the ground of the row and results
// pictures, whose rounded corners therefore blend into a recess.
const QColor Adancitura(246, 180, 116);
const QColor AdancituraUmbra(196, 122, 62);
const QColor AdancituraLumina(255, 216, 172);
const QColor RandFata(255, 232, 200);
const QColor RandMargine(196, 124, 62);

// Shared by every picture made after SeteazaScara; it is only ever 1 or more.
int scaraCurenta = 1;

// A picture of the given size in pixels of the windows, at the current scale.
QImage Gol(int latime, int inaltime, const QColor& fond, QImage::Format format = QImage::Format_RGB32) {
    // Image pixels are the window pixels times the scale; with the device pixel ratio set to the
    // same value, a painter on this image keeps drawing in window pixels, so a 100×30 button at
    // scale 2 is a 200×60 image.
    QImage imagine(latime * scaraCurenta, inaltime * scaraCurenta, format);
    imagine.setDevicePixelRatio(scaraCurenta);
    imagine.fill(fond);
    return imagine;
}

void Netezit(QPainter& p) {
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

QLinearGradient Vertical(const QRectF& r, const QColor& sus, const QColor& jos) {
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, sus);
    g.setColorAt(1.0, jos);
    return g;
}

QFont FontAldin(double pixeli) {
    QFont f(QStringLiteral("Liberation Sans"));
    // Qt takes whole pixel sizes, so the fraction is dropped, and anything under 6 is raised to 6.
    f.setPixelSize(std::max(6, static_cast<int>(pixeli)));
    f.setBold(true);
    return f;
}

// The largest bold font, at most maxPixeli high, whose text fits in latime.
QFont FontPotrivit(const QString& text, double latime, double maxPixeli) {
    // Steps of half a pixel truncate in FontAldin, so each whole size is tried twice. For example,
    // with maxPixeli 15 and text that fits only at 13, the sizes 15, 14.5 … 13 are tried and the
    // 13 px font is returned. When nothing down to 6.5 fits, the 6 px font is returned even if the
    // text overflows.
    for (double px = maxPixeli; px > 6; px -= 0.5) {
        const QFont f = FontAldin(px);
        if (QFontMetricsF(f).horizontalAdvance(text) <= latime) return f;
    }
    return FontAldin(6);
}

// The window frame: a dark outer line on the rounded outline and a light line inside it.
void Rama(QPainter& p, int w, int h) {
    // The radius is half of the side up to 100, so a window narrower or lower than 100 px is fully
    // rounded at its ends, and a larger one has corners of radius 50.
    const double rx = std::min(100, w) / 2.0;
    const double ry = std::min(100, h) / 2.0;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Culori::Rama, 3));
    // The 3 px pen is centred 1.5 px inside the edge, so the whole stroke stays on the image; the
    // inner line is set 3 px further in with radii 3 px smaller, keeping the two outlines
    // parallel.
    p.drawRoundedRect(QRectF(1.5, 1.5, w - 3, h - 3), rx - 1.5, ry - 1.5);
    p.setPen(QPen(Culori::Lumina, 1.5));
    p.drawRoundedRect(QRectF(4.5, 4.5, w - 9, h - 9), rx - 4.5, ry - 4.5);
}

// The dark plate the caption label's pale text sits on.
void Caption(QPainter& p, const QRect& eticheta) {
    // The plate begins 12 px above the image, so its upper rounded corners are cut off and only
    // the lower corners show; it spreads 8 px beyond the label on each side and 5 px below it.
    const QRectF placa(eticheta.left() - 8, -12, eticheta.width() + 16, eticheta.height() + 17);
    p.setPen(QPen(QColor(70, 28, 4), 1));
    p.setBrush(Vertical(placa, Culori::CaptionSus, Culori::CaptionJos));
    p.drawRoundedRect(placa, 9, 9);
    p.setPen(QPen(QColor(214, 140, 72), 1));
    // A light line along the plate's lower edge, stopping 8 px short of each side so that it stays
    // clear of the corners.
    const double jos = placa.bottom() - 1.5;
    p.drawLine(QPointF(placa.left() + 8, jos), QPointF(placa.right() - 8, jos));
}

void Panou(QPainter& p, const QRectF& r, const QVector<QRect>& decupaje) {
    QPainterPath forma;
    // Inset by half the 1.5 px pen so that the border stays inside r.
    forma.addRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 8, 8);
    // Every cutout is taken out of every panel; a cutout that misses a panel leaves that panel
    // unchanged.
    for (const QRect& d : decupaje) {
        QPainterPath gaura;
        gaura.addRoundedRect(QRectF(d), 8, 8);
        forma = forma.subtracted(gaura);
    }
    p.setPen(QPen(Culori::PanouMargine, 1.5));
    p.setBrush(Vertical(r, QColor(255, 236, 208), Culori::Panou));
    p.drawPath(forma);
}

void Adancire(QPainter& p, const QRectF& r) {
    p.setPen(Qt::NoPen);
    p.setBrush(Adancitura);
    p.drawRoundedRect(r, 10, 10);
    // Shade on the upper-left rim, light on the lower-right one: the area lies deeper.
    QPainterPath rim;
    rim.addRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), 10, 10);
    // The gradient runs diagonally, so the rim goes from shade at the top left to light at the
    // bottom right, with the fill colour at the middle.
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0.0, AdancituraUmbra);
    g.setColorAt(0.5, Adancitura);
    g.setColorAt(1.0, AdancituraLumina);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(g), 1.5));
    p.drawPath(rim);
}

void DeseneazaLogo(QPainter& p, const QRectF& r) {
    // The circle's diameter is the shorter side less 2 px, which leaves room for the pen, and is
    // centred in r whatever its proportions.
    const double d = std::min(r.width(), r.height()) - 2;
    const QPointF c = r.center();
    const QRectF cerc(c.x() - d / 2, c.y() - d / 2, d, d);
    QRadialGradient g(c - QPointF(d * 0.15, d * 0.2), d * 0.7);
    g.setColorAt(0.0, QColor(255, 242, 215));
    g.setColorAt(1.0, QColor(242, 166, 96));
    p.setPen(QPen(Culori::Rama, std::max(1.5, d / 28)));
    p.setBrush(g);
    p.drawEllipse(cerc);

    // All parts of the figure are multiples of u, so the figure scales with the circle; a 40 px
    // square gives d 38 and u 1.9.
    const double u = d / 20.0;  // one unit of the figure
    // An open arc that holds the figures.
    p.setPen(QPen(QColor(200, 92, 30), 1.6 * u, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt angles are in sixteenths of a degree, counted anticlockwise from three o'clock, so the
    // arc runs from 200° to 340° through 270°, across the bottom, below the figures.
    p.drawArc(QRectF(c.x() - 7 * u, c.y() - 4 * u, 14 * u, 12 * u), 200 * 16, 140 * 16);
    // Two figures side by side, the smaller one leaning on the taller.
    const QColor figura(110, 48, 12);
    p.setPen(Qt::NoPen);
    p.setBrush(figura);
    p.drawEllipse(QPointF(c.x() - 2.2 * u, c.y() - 4.6 * u), 2.1 * u, 2.1 * u);
    p.drawRoundedRect(QRectF(c.x() - 5.0 * u, c.y() - 2.0 * u, 5.6 * u, 7.2 * u), 2.2 * u, 2.2 * u);
    p.setBrush(QColor(166, 70, 18));
    p.drawEllipse(QPointF(c.x() + 3.0 * u, c.y() - 2.4 * u), 1.7 * u, 1.7 * u);
    p.drawRoundedRect(QRectF(c.x() + 0.9 * u, c.y() - 0.4 * u, 4.4 * u, 5.6 * u), 1.8 * u, 1.8 * u);
}

// The sign of a button, drawn in box r.
void DeseneazaSemn(QPainter& p, Semn semn, const QRectF& r, const QColor& culoare) {
    const QPointF c = r.center();
    // The shorter side is the measure, so every sign stays square-proportioned and centred even in
    // an oblong box.
    const double s = std::min(r.width(), r.height());
    p.setBrush(culoare);
    p.setPen(Qt::NoPen);
    switch (semn) {
        case Semn::Inainte:
        case Semn::Inapoi: {
            // One triangle serves both arrows: dir mirrors the points about the centre, so the tip
            // lies on the right for Inainte and on the left for Inapoi.
            const double dir = semn == Semn::Inainte ? 1.0 : -1.0;
            QPolygonF sageata;
            sageata << QPointF(c.x() + dir * s * 0.35, c.y()) << QPointF(c.x() - dir * s * 0.25, c.y() - s * 0.38)
                    << QPointF(c.x() - dir * s * 0.25, c.y() + s * 0.38);
            p.drawPolygon(sageata);
            break;
        }
        case Semn::Inchide: {
            p.setPen(QPen(culoare, s * 0.16, Qt::SolidLine, Qt::RoundCap));
            const double a = s * 0.3;
            p.drawLine(c + QPointF(-a, -a), c + QPointF(a, a));
            p.drawLine(c + QPointF(-a, a), c + QPointF(a, -a));
            break;
        }
        case Semn::Bifa: {
            p.setPen(QPen(culoare, s * 0.14, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.setBrush(Qt::NoBrush);
            QPolygonF bifa;
            bifa << c + QPointF(-s * 0.3, 0) << c + QPointF(-s * 0.08, s * 0.22) << c + QPointF(s * 0.32, -s * 0.25);
            p.drawPolyline(bifa);
            break;
        }
        // The folder uses its own colours and ignores culoare, which is why ButonRotund can pass
        // an empty QColor for it.
        case Semn::DosarNou: {
            const QRectF dosar(r.left() + s * 0.05, r.top() + s * 0.22, s * 0.8, s * 0.58);
            QPainterPath forma;
            forma.moveTo(dosar.left(), dosar.top() - s * 0.1);
            forma.lineTo(dosar.left() + s * 0.28, dosar.top() - s * 0.1);
            forma.lineTo(dosar.left() + s * 0.36, dosar.top());
            forma.lineTo(dosar.right(), dosar.top());
            forma.lineTo(dosar.right(), dosar.bottom());
            forma.lineTo(dosar.left(), dosar.bottom());
            forma.closeSubpath();
            p.setPen(QPen(QColor(120, 70, 10), 1.2));
            p.setBrush(Vertical(dosar, QColor(255, 228, 120), QColor(232, 176, 52)));
            p.drawPath(forma);
            // The plus sign of a new folder.
            const QPointF plus(dosar.right() - s * 0.04, dosar.bottom() - s * 0.06);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(30, 110, 30));
            p.drawEllipse(plus, s * 0.2, s * 0.2);
            p.setPen(QPen(Qt::white, s * 0.07, Qt::SolidLine, Qt::FlatCap));
            p.drawLine(plus + QPointF(-s * 0.11, 0), plus + QPointF(s * 0.11, 0));
            p.drawLine(plus + QPointF(0, -s * 0.11), plus + QPointF(0, s * 0.11));
            break;
        }
        case Semn::Niciunul: break;
    }
}

// The face of a button: raised with a drop shadow when released; pressed, it sinks one
// pixel down and right, darkens, loses its shadow and takes an inner shadow at the top left.
QRectF Fata(QPainter& p, int w, int h, double raza, bool apasat) {
    // Both faces are 2.5 px smaller than the picture. The released one starts at 0.5 and leaves
    // room for its shadow offset by 1.5, and the pressed one starts 1 px further right and down.
    // The returned rectangle is where callers place text and signs.
    const QRectF fata = apasat ? QRectF(1.5, 1.5, w - 2.5, h - 2.5) : QRectF(0.5, 0.5, w - 2.5, h - 2.5);
    if (!apasat) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(110, 50, 10, 110));
        p.drawRoundedRect(fata.translated(1.5, 1.5), raza, raza);
    }
    p.setPen(QPen(Culori::ButonMargine, 1));
    p.setBrush(apasat ? Vertical(fata, QColor(226, 150, 80), QColor(248, 204, 150))
                      : Vertical(fata, Culori::ButonSus, Culori::ButonJos));
    p.drawRoundedRect(fata, raza, raza);
    // The highlight or inner shadow follows an outline 1.5 px inside the face, with its radius 1
    // px smaller.
    const QRectF interior = fata.adjusted(1.5, 1.5, -1.5, -1.5);
    QPainterPath margine;
    margine.addRoundedRect(interior, raza - 1, raza - 1);
    p.setBrush(Qt::NoBrush);
    if (apasat) {
        QLinearGradient umbra(interior.topLeft(), interior.bottomRight());
        umbra.setColorAt(0.0, QColor(120, 55, 10, 200));
        // The inner shadow fades out by 45% of the diagonal, so only the top-left part of the rim
        // is darkened.
        umbra.setColorAt(0.45, QColor(120, 55, 10, 0));
        p.setPen(QPen(QBrush(umbra), 2.5));
    } else {
        QLinearGradient lumina(interior.topLeft(), interior.bottomLeft());
        lumina.setColorAt(0.0, QColor(255, 255, 255, 200));
        lumina.setColorAt(0.5, QColor(255, 255, 255, 0));
        p.setPen(QPen(QBrush(lumina), 1.5));
    }
    p.drawPath(margine);
    return fata;
}

void Text(QPainter& p, const QRectF& r, const QString& text, const QFont& font, const QColor& culoare) {
    p.setFont(font);
    p.setPen(culoare);
    p.drawText(r, Qt::AlignCenter, text);
}

}  // namespace

// Values below 1 are raised to 1; pictures already made keep their scale.
void SeteazaScara(int scara) { scaraCurenta = std::max(1, scara); }

QImage FundalFereastra(const Fereastra& f) {
    QImage imagine = Gol(f.latime, f.inaltime, Culori::Fereastra);
    QPainter p(&imagine);
    Netezit(p);
    // Recesses come first, then panels, logo, frame and caption, so the frame covers the edges of
    // anything underneath it and the caption plate lies over the frame.
    for (const QRect& r : f.adancituri) Adancire(p, r);
    for (const QRect& r : f.panouri) Panou(p, r, f.decupaje);
    if (!f.logo.isEmpty()) DeseneazaLogo(p, f.logo);
    Rama(p, f.latime, f.inaltime);
    if (!f.caption.isEmpty()) Caption(p, f.caption);
    return imagine;
}

QImage RandVarianta(int latime, int inaltime) {
    QImage imagine = Gol(latime, inaltime, Adancitura);
    QPainter p(&imagine);
    Netezit(p);
    const QRectF r(0.75, 0.75, latime - 1.5, inaltime - 1.5);
    p.setPen(QPen(RandMargine, 1.5));
    p.setBrush(Vertical(r, QColor(255, 240, 214), QColor(252, 220, 180)));
    p.drawRoundedRect(r, 10, 10);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    // The highlight stops 10 px from each end, the corner radius, so it stays on the straight top
    // edge.
    p.drawLine(QPointF(10, 2.5), QPointF(latime - 10, 2.5));
    return imagine;
}

QImage RandSectiune(int latime, int inaltime, int inceputBara) {
    QImage imagine = Gol(latime, inaltime, Adancitura);
    QPainter p(&imagine);
    Netezit(p);
    const QRectF r(0.75, 0.75, latime - 1.5, inaltime - 1.5);
    p.setPen(QPen(RandMargine, 1.5));
    p.setBrush(RandFata);
    p.drawRoundedRect(r, 9, 9);
    p.setPen(QPen(QColor(255, 255, 255, 170), 1));
    p.drawLine(QPointF(9, 2.5), QPointF(latime - 9, 2.5));
    // A small marker at the start of the title.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 92, 30));
    p.drawEllipse(QPointF(7.5, inaltime / 2.0), 2.5, 2.5);
    // The well in which the percentage bar appears.
    const QRectF put(inceputBara, 4.5, latime - inceputBara - 7, inaltime - 9);
    Adancire(p, put);
    return imagine;
}

QImage PanouRezultate(int latime, int inaltime) {
    QImage imagine = Gol(latime, inaltime, Adancitura);
    QPainter p(&imagine);
    Netezit(p);
    const QRectF r(1, 1, latime - 2, inaltime - 2);
    p.setPen(QPen(Culori::Rama, 2));
    p.setBrush(Vertical(r, QColor(255, 246, 226), QColor(255, 226, 186)));
    p.drawRoundedRect(r, 14, 14);
    p.setPen(QPen(Culori::Lumina, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(r.adjusted(3, 3, -3, -3), 11, 11);
    // Lines between the three results and between names and values.
    p.setPen(QPen(QColor(222, 160, 100), 1, Qt::DotLine));
    // The positions are fixed and do not follow latime or inaltime; the half-pixel offset puts
    // each 1 px line on a pixel centre, so it stays sharp with antialiasing on.
    for (int y : {71, 111}) p.drawLine(QPointF(24, y + 0.5), QPointF(latime - 24, y + 0.5));
    p.drawLine(QPointF(204.5, 30), QPointF(204.5, inaltime - 22));
    return imagine;
}

QImage Buton(int latime, int inaltime, const QString& text, Semn semn, bool apasat, const QColor& dedesubt) {
    QImage imagine = Gol(latime, inaltime, dedesubt);
    QPainter p(&imagine);
    Netezit(p);
    const QRectF fata = Fata(p, latime, inaltime, 5, apasat);
    // The content area is 4 px in from each side and 1 px in from top and bottom of the face.
    QRectF loc = fata.adjusted(4, 1, -4, -1);
    if (semn != Semn::Niciunul) {
        // The sign's box is 55% of the content height, at most 14 px; a content height of 24 gives
        // 13.2, and one of 30 gives 14.
        const double s = std::min(loc.height() * 0.55, 14.0);
        const QRectF cutie = semn == Semn::Inainte ? QRectF(loc.right() - s - 2, loc.center().y() - s / 2, s, s)
                                                   : QRectF(loc.left() + 2, loc.center().y() - s / 2, s, s);
        DeseneazaSemn(p, semn, cutie, QColor(176, 70, 16));
        // The text gives up the sign's width plus 4 px on the side where the sign sits: the right
        // for Inainte and the left for every other sign.
        loc = semn == Semn::Inainte ? loc.adjusted(0, 0, -s - 4, 0) : loc.adjusted(s + 4, 0, 0, 0);
    }
    // One text size for all the small buttons, so that a row of them looks even.
    const double marime = inaltime < 30 ? 12.5 : 15.0;
    const QFont font = FontPotrivit(text, loc.width(), marime);
    Text(p, loc, text, font, Culori::ButonText);
    return imagine;
}

QImage ButonRotund(int latime, int inaltime, const QString& text, Semn semn, bool apasat, const QColor& dedesubt) {
    QImage imagine = Gol(latime, inaltime, dedesubt);
    QPainter p(&imagine);
    Netezit(p);
    // The corner radius is 28% of the shorter side, so a 40×40 button gets radius 11.2.
    const double raza = std::min(latime, inaltime) * 0.28;
    const QRectF fata = Fata(p, latime, inaltime, raza, apasat);
    const QRectF interior = fata.adjusted(4, 4, -4, -4);
    if (semn == Semn::Inchide) {
        DeseneazaSemn(p, semn, interior, QColor(170, 34, 18));
    } else if (semn == Semn::DosarNou) {
        // The box grows by 1 px on each side so the folder fills more of the round button; the
        // colour is unused by that sign.
        DeseneazaSemn(p, semn, interior.adjusted(-1, -1, 1, 1), QColor());
    } else {
        // "Nu" and "Da" take their own colours; any other text takes the usual button text colour.
        const QColor culoare = text == QLatin1String("Nu")   ? QColor(160, 30, 14)
                               : text == QLatin1String("Da") ? QColor(24, 100, 24)
                                                             : Culori::ButonText;
        const QFont font = FontPotrivit(text, interior.width(), interior.height() * 0.62);
        Text(p, interior, text, font, culoare);
    }
    return imagine;
}

QImage Iconita(int latura) {
    // Unlike the other pictures, the icon has an alpha channel and a transparent fill, so
    // everything outside the logo's circle stays clear.
    QImage imagine = Gol(latura, latura, Qt::transparent, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&imagine);
    Netezit(p);
    DeseneazaLogo(p, QRectF(0, 0, latura, latura));
    return imagine;
}

QImage Logo(int latime, int inaltime) {
    QImage imagine = Gol(latime, inaltime, Culori::Fereastra);
    QPainter p(&imagine);
    Netezit(p);
    DeseneazaLogo(p, QRectF(0, 0, latime, inaltime));
    return imagine;
}

}  // namespace Pictura
