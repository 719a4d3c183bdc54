/*
 * Lays out and draws a numeric report (a title, then heading, paragraph, table and chart blocks)
 * on a paged device, and writes it as PDF or RTF. Asezare keeps the vertical position and the page
 * number; the block drawers ask it for room through Loc and IncapePe, and it starts new pages and
 * draws each page's header and footer. Deseneaza runs the same layout twice: first without a
 * painter, only to count pages, then with one, so each footer can show the page total. Both passes
 * make the same page decisions, because no drawer's choices depend on whether a painter is
 * present. Charts go through DeseneazaGrafic, both on the page and as the PNG pictures embedded in
 * the RTF.
 */
#include "print/DesenRaport.h"

#include <algorithm>
#include <cmath>

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "core/Erori.h"
#include "report/ScriereAtomica.h"

namespace DesenRaport {

namespace {

using RaportCifre::Bloc;

QString Q(const std::string& text) { return QString::fromStdString(text); }

QFont Font(double puncte, bool aldin = false) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(puncte);
    f.setBold(aldin);
    return f;
}

// The page loop: where the next block goes, and a new page when it does not fit. Without a
// painter it only counts the pages.
class Asezare {
public:
    Asezare(QPagedPaintDevice& d, QPainter* p, const std::string& antet, int pagini)
        : d_(d), p_(p), antet_(Q(antet)), pagini_(pagini) {
        // Device pixels per millimetre. The 8 mm strips cut from the top and bottom hold the
        // header and footer that InceputPagina draws.
        const double mm = d.logicalDpiY() / 25.4;
        pagina_ = QRectF(0, 0, d.width(), d.height()).adjusted(0, 8 * mm, 0, -8 * mm);
        InceputPagina();
    }
    int Pagini() const { return pagina_nr_; }
    double Latime() const { return pagina_.width(); }
    double Mm(double mm) const { return mm * d_.logicalDpiY() / 25.4; }
    QFontMetricsF Masura(const QFont& f) const { return QFontMetricsF(f, &d_); }
    QPainter* Pictor() { return p_; }

    // Room for h from the current position: a new page when there is not (and the page is not
    // empty already). Gives the top of the room.
    double Loc(double h) {
        // The y_ > top test means a block taller than a whole page is placed on an empty page
        // anyway and runs past the bottom, rather than leaving a blank page behind.
        if (y_ + h > pagina_.bottom() && y_ > pagina_.top()) PaginaNoua();
        const double sus = y_;
        y_ += h;
        return sus;
    }
    bool IncapePe(double h) const { return y_ + h <= pagina_.bottom(); }
    // Clamped to the bottom, so spacing after the last block on a page never pushes the position
    // past it; Loc then decides about the next block.
    void Spatiu(double h) { y_ = std::min(y_ + h, pagina_.bottom()); }
    void PaginaNoua() {
        // In the counting pass there is no painter, so only the page number moves.
        if (p_) d_.newPage();
        InceputPagina();
    }

private:
    void InceputPagina() {
        ++pagina_nr_;
        y_ = pagina_.top();
        if (!p_) return;
        const QFont mic = Font(7.5);
        p_->setFont(mic);
        p_->setPen(Qt::darkGray);
        const double h = Masura(mic).height();
        // The header sits in the reserved top strip, two text heights above the body, with the
        // rule 0.7 heights above it; the footer sits one height below the body's bottom.
        p_->drawText(QRectF(0, pagina_.top() - 2 * h, Latime(), h), Qt::AlignLeft, antet_);
        p_->drawText(QRectF(0, pagina_.bottom() + h, Latime(), h), Qt::AlignRight,
                     QStringLiteral("Pagina %1 din %2").arg(pagina_nr_).arg(pagini_));
        p_->drawLine(QPointF(0, pagina_.top() - h * 0.7), QPointF(Latime(), pagina_.top() - h * 0.7));
        p_->setPen(Qt::black);
    }

    QPagedPaintDevice& d_;
    QPainter* p_;
    QString antet_;
    int pagini_;
    QRectF pagina_;
    double y_ = 0;
    int pagina_nr_ = 0;
};

void Text(Asezare& a, const std::string& text, const QFont& font, double inainte, double dupa) {
    a.Spatiu(inainte);
    // The height of the text wrapped at the full body width, measured on the device itself so that
    // both passes agree with what drawText does later.
    const QRectF loc = a.Masura(font).boundingRect(QRectF(0, 0, a.Latime(), 1e6), Qt::TextWordWrap, Q(text));
    const double sus = a.Loc(loc.height());
    if (a.Pictor()) {
        a.Pictor()->setFont(font);
        a.Pictor()->drawText(QRectF(0, sus, a.Latime(), loc.height()), Qt::TextWordWrap, Q(text));
    }
    a.Spatiu(dupa);
}

// The tallest cell, each wrapped in its column less 1 mm of padding on both sides, plus that
// padding above and below. Cells without a width are ignored, as Rand also ignores them.
double InaltimeRand(Asezare& a, const std::vector<std::string>& celule, const std::vector<double>& latimi,
                    const QFont& font) {
    double h = 0;
    const double spatiu = a.Mm(1);
    for (std::size_t i = 0; i < celule.size() && i < latimi.size(); ++i)
        h = std::max(h, a.Masura(font)
                            .boundingRect(QRectF(0, 0, latimi[i] - 2 * spatiu, 1e6), Qt::TextWordWrap, Q(celule[i]))
                            .height());
    return h + 2 * spatiu;
}

void Rand(Asezare& a, const std::vector<std::string>& celule, const std::vector<double>& latimi, const QFont& font,
          double sus, double h, bool cap) {
    QPainter* p = a.Pictor();
    // Measuring pass: the caller's Loc has already taken the room, so there is nothing else to do.
    if (!p) return;
    const double spatiu = a.Mm(1);
    if (cap) p->fillRect(QRectF(0, sus, a.Latime(), h), QColor(230, 234, 240));
    p->setFont(font);
    double x = 0;
    for (std::size_t i = 0; i < celule.size() && i < latimi.size(); ++i) {
        p->drawText(QRectF(x + spatiu, sus + spatiu, latimi[i] - 2 * spatiu, h - 2 * spatiu), Qt::TextWordWrap,
                    Q(celule[i]));
        x += latimi[i];
    }
    p->setPen(QColor(180, 180, 180));
    p->drawLine(QPointF(0, sus + h), QPointF(a.Latime(), sus + h));
    p->setPen(Qt::black);
}

void Tabel(Asezare& a, const RaportCifre::Tabel& t) {
    const QFont corp = Font(8.5), cap = Font(8.5, true);
    const std::vector<double> latimi = LatimiColoane(t, a.Latime(), a.Masura(cap), a.Mm(1));
    const double hCap = InaltimeRand(a, t.Cap, latimi, cap);
    const double hPrimul = t.Randuri.empty() ? 0 : InaltimeRand(a, t.Randuri[0], latimi, corp);
    // The header must not end a page alone, so it moves to a new page unless the first row fits
    // under it.
    if (!a.IncapePe(hCap + hPrimul)) a.PaginaNoua();
    Rand(a, t.Cap, latimi, cap, a.Loc(hCap), hCap, true);
    for (const auto& rand : t.Randuri) {
        const double h = InaltimeRand(a, rand, latimi, corp);
        // This is checked here rather than left to Loc, so that a table continued on a new page
        // gets its header repeated at the top.
        if (!a.IncapePe(h)) {
            a.PaginaNoua();
            Rand(a, t.Cap, latimi, cap, a.Loc(hCap), hCap, true);
        }
        Rand(a, rand, latimi, corp, a.Loc(h), h, false);
    }
    // An empty table still shows its header, followed by the placeholder line.
    if (t.Randuri.empty()) Text(a, "(niciuna)", corp, a.Mm(1), 0);
    a.Spatiu(a.Mm(4));
}

void Grafic(Asezare& a, const RaportCifre::Grafic& g) {
    // A fixed 62 mm band: the chart takes 80% of the width and leaves 4 mm free below it.
    const double h = a.Mm(62);
    const double sus = a.Loc(h);
    if (a.Pictor()) DeseneazaGrafic(*a.Pictor(), QRectF(0, sus, a.Latime() * 0.8, h - a.Mm(4)), g);
}

int Aseaza(const RaportCifre::Document& d, QPagedPaintDevice& dispozitiv, QPainter* pictor, int pagini) {
    Asezare a(dispozitiv, pictor, d.Antet, pagini);
    Text(a, d.Titlu, Font(16, true), 0, a.Mm(4));
    for (const Bloc& b : d.Blocuri) {
        switch (b.Fel) {
            case Bloc::Tip::Titlu:
                // A heading needs 25 mm left on the page, so that it is not stranded at the bottom
                // apart from the text it introduces.
                if (!a.IncapePe(a.Mm(25))) a.PaginaNoua();
                Text(a, b.Text, Font(11.5, true), a.Mm(3), a.Mm(2));
                break;
            case Bloc::Tip::Paragraf: Text(a, b.Text, Font(9.5), 0, a.Mm(2)); break;
            case Bloc::Tip::Tabel: Tabel(a, b.Tabelul); break;
            case Bloc::Tip::Grafic: Grafic(a, b.Graficul); break;
        }
    }
    return a.Pagini();
}

// The histogram's bars in the upper part, the box of the same values (0 .. 100) under them.
void Bare(QPainter& p, const QRectF& zona, const RaportCifre::Grafic& g, double scala) {
    // At least 1, so all-zero values give flat bars instead of a division by zero. Valori must not
    // be empty; DeseneazaGrafic checks this before calling.
    const double maxim = std::max(1.0, *std::max_element(g.Valori.begin(), g.Valori.end()));
    const double pas = zona.width() / static_cast<double>(g.Valori.size());
    for (std::size_t i = 0; i < g.Valori.size(); ++i) {
        const double h = zona.height() * g.Valori[i] / maxim;
        // Each value owns a slot of width pas, and its bar fills the middle 80%. A zone 400 wide
        // with 5 values gives pas 80, so bar i starts at left + 80i + 8 and is 64 wide.
        const QRectF bara(zona.left() + i * pas + pas * 0.1, zona.bottom() - h, pas * 0.8, h);
        p.fillRect(bara, QColor(70, 110, 170));
        if (g.Valori[i] > 0)
            p.drawText(QRectF(bara.left(), bara.top() - 12 * scala, bara.width(), 12 * scala), Qt::AlignCenter,
                       QString::number(static_cast<long long>(g.Valori[i])));
        if (i < g.Etichete.size())
            p.drawText(QRectF(zona.left() + i * pas, zona.bottom() + 1 * scala, pas, 12 * scala), Qt::AlignCenter,
                       Q(g.Etichete[i]));
    }
    p.drawLine(zona.bottomLeft(), zona.bottomRight());
}

void Cutie(QPainter& p, const QRectF& zona, const RaportCifre::Grafic& g) {
    // Maps a value on 0..100 into the zone, pinning values outside that range to its edges. With
    // width 200, the value 25 lands at left + 50 and 130 lands at the right edge.
    const auto x = [&](double v) { return zona.left() + zona.width() * std::clamp(v, 0.0, 100.0) / 100.0; };
    const double mijloc = zona.center().y();
    p.drawLine(QPointF(x(g.Minim), mijloc), QPointF(x(g.Q1), mijloc));
    p.drawLine(QPointF(x(g.Q3), mijloc), QPointF(x(g.Maxim), mijloc));
    for (double v : {g.Minim, g.Maxim}) p.drawLine(QPointF(x(v), zona.top()), QPointF(x(v), zona.bottom()));
    const QRectF cutie(QPointF(x(g.Q1), zona.top()), QPointF(x(g.Q3), zona.bottom()));
    p.fillRect(cutie, QColor(230, 180, 90));
    p.drawRect(cutie);
    QPen gros = p.pen();
    // Three times the pen width plus one, so the median stays visibly thicker even with a
    // zero-width pen.
    gros.setWidthF(gros.widthF() * 3 + 1);
    p.save();
    p.setPen(gros);
    p.drawLine(QPointF(x(g.Mediana), zona.top()), QPointF(x(g.Mediana), zona.bottom()));
    p.restore();
    const double raza = zona.height() / 5;
    // Each outlier is a circle whose radius is a fifth of the box height.
    for (double v : g.Atipice) p.drawEllipse(QPointF(x(v), mijloc), raza, raza);
}

}  // namespace

// Starts from widths proportional to the Latimi weights, where a missing weight counts as 1. Each
// column's minimum is its header's widest word plus padding and one unit, but never more than
// twice an even share of the width.
std::vector<double> LatimiColoane(const RaportCifre::Tabel& t, double latime, const QFontMetricsF& cap, double spatiu) {
    const std::size_t n = t.Cap.size();
    double total = 0;
    for (std::size_t i = 0; i < n; ++i) total += i < t.Latimi.size() ? t.Latimi[i] : 1;
    std::vector<double> latimi, minime;
    for (std::size_t i = 0; i < n; ++i) {
        latimi.push_back(latime * (i < t.Latimi.size() ? t.Latimi[i] : 1) / total);
        double cuvant = 0;
        for (const QString& c : Q(t.Cap[i]).split(QLatin1Char(' '), Qt::SkipEmptyParts))
            cuvant = std::max(cuvant, cap.horizontalAdvance(c));
        minime.push_back(std::min(cuvant + 2 * spatiu + 1, latime / static_cast<double>(n) * 2));
    }
    // Widen the narrow columns, taking from the others in proportion to what they have to spare.
    for (int trecere = 0; trecere < 4; ++trecere) {
        double lipsa = 0, prisos = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (latimi[i] < minime[i])
                lipsa += minime[i] - latimi[i];
            else
                prisos += latimi[i] - minime[i];
        }
        // Stops when no column is short, or when no column has width to give.
        if (lipsa <= 0 || prisos <= 0) break;
        // Example: width 300 with three weight-1 columns of 100 each and minima 150, 20, 20 gives
        // lipsa 50, prisos 160 and parte 0.3125. The first column becomes 150 and the others 100 −
        // 80 × 0.3125 = 75, still summing to 300.
        const double parte = std::min(1.0, lipsa / prisos);
        for (std::size_t i = 0; i < n; ++i)
            latimi[i] = latimi[i] < minime[i] ? minime[i] : latimi[i] - (latimi[i] - minime[i]) * parte;
    }
    return latimi;
}

void DeseneazaGrafic(QPainter& p, const QRectF& loc, const RaportCifre::Grafic& g) {
    // One unit of the drawing is a point at the device's resolution.
    const double scala = p.device()->logicalDpiY() / 72.0;
    p.save();
    p.setFont(Font(8.5, true));
    p.drawText(QRectF(loc.left(), loc.top(), loc.width(), 14 * scala), Qt::AlignLeft, Q(g.Titlu));
    p.setFont(Font(7));
    // Measured in points: 14 for the title, bars from 30 down, then 22 to the box, 14 for the box
    // and the 0..100 scale under it. Everything except the bars takes 80 points of the height.
    const QRectF bare(loc.left() + 4 * scala, loc.top() + 30 * scala, loc.width() - 8 * scala,
                      loc.height() - 80 * scala);
    // Bars need at least one value; the box and the scale are drawn in every case.
    if (!g.Valori.empty()) Bare(p, bare, g, scala);
    const QRectF cutie(bare.left(), bare.bottom() + 22 * scala, bare.width(), 14 * scala);
    Cutie(p, cutie, g);
    for (int v = 0; v <= 100; v += 10) {
        const double x = cutie.left() + cutie.width() * v / 100.0;
        p.drawText(QRectF(x - 15 * scala, cutie.bottom() + 2 * scala, 30 * scala, 10 * scala), Qt::AlignCenter,
                   QString::number(v));
    }
    p.restore();
}

bool Deseneaza(const RaportCifre::Document& d, QPagedPaintDevice& dispozitiv) {
    // The first pass only counts pages, and its result becomes the total shown in every footer of
    // the second pass.
    const int pagini = Aseaza(d, dispozitiv, nullptr, 0);
    QPainter pictor;
    if (!pictor.begin(&dispozitiv)) return false;
    Aseaza(d, dispozitiv, &pictor, pagini);
    // The result of end() tells whether the device finished the drawing.
    return pictor.end();
}

bool ScriePdf(const RaportCifre::Document& d, const std::string& cale, std::string& mesaj) {
    QBuffer octeti;
    // The PDF is built in memory and written to cale only once drawing succeeded, so a failed
    // drawing leaves no file behind.
    octeti.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&octeti);
        // A4 portrait at 600 dpi, with margins of 20 mm at the sides and 12 mm at the top and
        // bottom; Asezare then reserves its own 8 mm strips inside these.
        pdf.setResolution(600);
        pdf.setTitle(Q(d.Titlu));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 12, 20, 12),
                                      QPageLayout::Millimeter));
        if (!Deseneaza(d, pdf)) {
            mesaj = "Documentul PDF nu a putut fi desenat.";
            return false;
        }
    }
    try {
        // The bytes are taken after the writer's scope has closed. A failed write arrives as an
        // EroareRulare and becomes mesaj.
        ScriereAtomica::ScrieFisier(cale, std::string_view(octeti.data().constData(), octeti.data().size()));
        return true;
    } catch (const EroareRulare& e) {
        mesaj = "Documentul nu a putut fi scris: " + e.Detalii();
        return false;
    }
}

std::optional<RaportCifre::Imagine> Imagine(const RaportCifre::Grafic& g) {
    constexpr int Dpi = 150;
    // 16 × 6 cm at 150 dpi gives 944 × 354 pixels, with the resolution stored in the image so that
    // it records its physical size.
    QImage imagine(static_cast<int>(16 / 2.54 * Dpi), static_cast<int>(6 / 2.54 * Dpi), QImage::Format_RGB32);
    imagine.setDotsPerMeterX(static_cast<int>(Dpi / 0.0254));
    imagine.setDotsPerMeterY(static_cast<int>(Dpi / 0.0254));
    imagine.fill(Qt::white);
    {
        QPainter p(&imagine);
        p.setRenderHint(QPainter::Antialiasing);
        DeseneazaGrafic(p, QRectF(0, 0, imagine.width(), imagine.height()), g);
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    if (!imagine.save(&png, "PNG")) return std::nullopt;
    // The size handed back is the same 16 × 6 cm in twips, 9070 × 3401, so the RTF shows the
    // picture at the size it was drawn.
    return RaportCifre::Imagine{png.data().toStdString(), static_cast<int>(16 / 2.54 * 1440),
                                static_cast<int>(6 / 2.54 * 1440)};
}

bool ScrieRtf(const RaportCifre::Document& d, const std::string& cale, std::string& mesaj) {
    try {
        // RaportCifre::Rtf builds the RTF text and is given Imagine to turn each chart into a
        // picture; write failures are reported through mesaj.
        ScriereAtomica::ScrieFisier(cale, RaportCifre::Rtf(d, &Imagine));
        return true;
    } catch (const EroareRulare& e) {
        mesaj = "Documentul nu a putut fi scris: " + e.Detalii();
        return false;
    }
}

}  // namespace DesenRaport
