/*
 * Builds and draws the line at the foot of each printed page. SubsolFisa makes a sheet's title and
 * date, and SubsolDinText makes them from the text's "Nume si prenume:" and "Data completarii:"
 * paragraphs. TextSubsol turns them into the left and right halves of page k's line.
 * DeseneazaSubsol draws that line in the band between the drawing rectangle's bottom and the
 * page's bottom, converting twips with the painter's logical dpi.
 */
#include "print/SubsolPagina.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStringList>

namespace Imprimare {

namespace {

constexpr qreal TwipsPeTol = 1440.0;
constexpr qreal PuncteSubsol = 8.0;
// 480 twips, a third of an inch.
constexpr qreal SpatiuIntreCapete = 2 * 1440.0 / 6;  // twips kept free between the two ends

// The rest of the first paragraph that starts with the label, trimmed.
std::optional<QString> ValoareDupa(const QStringList& paragrafe, const QString& eticheta) {
    for (const QString& p : paragrafe) {
        // The first matching paragraph wins; later ones with the same label are ignored.
        if (p.startsWith(eticheta)) return p.mid(eticheta.size()).trimmed();
    }
    return std::nullopt;
}

// 1440 twips at 300 dpi give 300 pixels.
qreal InPixeli(qreal twips, int dpi) { return twips * dpi / TwipsPeTol; }

}  // namespace

SubsolPagina SubsolFisa(const QString& numePrenume, const QString& data) {
    return {QStringLiteral("FISA ") + numePrenume.trimmed(), data.trimmed()};
}

std::optional<SubsolPagina> SubsolDinText(const QString& text) {
    const QStringList paragrafe = text.split(QLatin1Char('\n'));
    const auto nume = ValoareDupa(paragrafe, QStringLiteral("Nume si prenume:"));
    const auto data = ValoareDupa(paragrafe, QStringLiteral("Data completarii:"));
    // Without both labels, the feet carry only page numbers.
    if (!nume || !data) return std::nullopt;
    return SubsolFisa(*nume, *data);
}

LiniaSubsol TextSubsol(const std::optional<SubsolPagina>& subsol, int pagina, int pagini) {
    LiniaSubsol linie;
    linie.dreapta = QStringLiteral("Pagina %1 din %2").arg(pagina).arg(pagini);
    // Page 1 gets only its number; page 2 of 3 gets the title and date on the left and "Pagina 2
    // din 3" on the right.
    if (subsol && pagina > 1) linie.stanga = subsol->titlu + QStringLiteral(" - Data completarii: ") + subsol->data;
    return linie;
}

void DeseneazaSubsol(QPainter& pictor, const DreptunghiTwips& rc, const DreptunghiTwips& rcPage, const QFont& fontCorp,
                     const LiniaSubsol& linie) {
    const int dpiX = pictor.device()->logicalDpiX();
    const int dpiY = pictor.device()->logicalDpiY();
    QFont font(fontCorp);
    font.setPointSizeF(PuncteSubsol);
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    const QFontMetricsF masura(font, pictor.device());
    const qreal sus = InPixeli(rc.jos, dpiY);
    // The text is centred in this band, or set at its top when the band is shorter than a line.
    const qreal banda = InPixeli(rcPage.jos, dpiY) - sus;
    const QRectF loc(QPointF(InPixeli(rc.stanga, dpiX), sus + std::max<qreal>(0, (banda - masura.height()) / 2)),
                     QSizeF(InPixeli(rc.dreapta - rc.stanga, dpiX), masura.height()));
    // A long name gives way to the page number.
    const qreal loculStangii =
        loc.width() - masura.horizontalAdvance(linie.dreapta) - InPixeli(SpatiuIntreCapete, dpiX);
    // Clamped at 0, so a very long page number leaves only the ellipsis or nothing on the left.
    const QString stanga = masura.elidedText(linie.stanga, Qt::ElideRight, std::max<qreal>(0, loculStangii));

    // Saving and restoring keeps the foot's font and pen from carrying into the next page's text.
    pictor.save();
    pictor.setFont(font);
    pictor.setPen(Qt::black);
    pictor.drawText(loc, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, stanga);
    pictor.drawText(loc, Qt::AlignRight | Qt::AlignTop | Qt::TextSingleLine, linie.dreapta);
    pictor.restore();
}

}  // namespace Imprimare
