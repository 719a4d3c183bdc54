/*
 * Adapts a QPrinter to the Imprimanta interface that the page loop drives. Both factories build a
 * high-resolution QPrinter, either for the default system printer or for an A4 PDF with zero
 * margins, and the constructor then names the job. PornesteLucrarea opens the one QPainter lazily
 * on the first output, Context, PaginaNoua or SfarsitDocument, and that painter serves the whole
 * job. y_ is where Tipareste writes next and goes back to 0 on each page. Lengths become twips
 * through the printer's resolution (pixels) or through points times 20 (paper). The destructor
 * drops any job still open.
 */
#include "print/ImprimantaQt.h"

#include <cmath>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// Pixels times 1440 over the dpi give twips: 600 pixels at 1200 dpi are 720 twips, half an inch.
constexpr float TwipsPeTol = 1440.0f;
const QString NumeLucrare = QStringLiteral("Talvenor - fisa");

std::string Utf8(const QString& s) { return s.toStdString(); }

}  // namespace

std::unique_ptr<ImprimantaQt> ImprimantaQt::Implicita() {
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    // A missing default printer shows up as a null info or an empty name, and both are refused
    // before a QPrinter is built.
    if (info.isNull() || info.printerName().isEmpty()) {
        throw EroareImprimare("Nu exista o imprimanta implicita");
    }
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!printer->isValid()) {
        throw EroareImprimare(Utf8(QStringLiteral("Imprimanta %1 nu este disponibila").arg(info.printerName())));
    }
    return std::unique_ptr<ImprimantaQt>(new ImprimantaQt(std::move(printer), info.printerName()));
}

std::unique_ptr<ImprimantaQt> ImprimantaQt::FisierPdf(const QString& cale) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(cale);
    // Zero margins make the paint rectangle the whole paper, so both DecalajFizic offsets come out
    // 0 for a PDF.
    printer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    return std::unique_ptr<ImprimantaQt>(new ImprimantaQt(std::move(printer), QStringLiteral("PDF")));
}

QString ImprimantaQt::NumeImplicita() { return QPrinterInfo::defaultPrinter().printerName(); }

ImprimantaQt::ImprimantaQt(std::unique_ptr<QPrinter> printer, QString nume)
    : printer_(std::move(printer)), nume_(std::move(nume)) {
    printer_->setDocName(NumeLucrare);
    // With full page off, the painter's origin is the printable area's corner, which is why the
    // physical offsets are reported separately.
    printer_->setFullPage(false);
}

// Abandoneaza returns at once when no painter is active, so only a begun and unfinished job is
// aborted here.
ImprimantaQt::~ImprimantaQt() { Abandoneaza(); }

QString ImprimantaQt::NumeDispozitiv() const { return nume_; }

void ImprimantaQt::TitluLucrare(const QString& titlu) {
    // An empty title leaves the earlier name, NumeLucrare by default.
    if (!titlu.isEmpty()) printer_->setDocName(titlu);
}

void ImprimantaQt::PornesteLucrarea() {
    // Every output call comes through here, so the early return makes the job begin only once.
    if (pictor_.isActive()) return;
    if (!pictor_.begin(printer_.get())) {
        throw EroareImprimare(Utf8(QStringLiteral("Imprimanta %1 nu a putut incepe tiparirea").arg(nume_)));
    }
    y_ = 0;
}

void ImprimantaQt::Tipareste(const QString& text) {
    PornesteLucrarea();
    const QFontMetricsF masura(pictor_.font(), printer_.get());
    // The baseline is placed at y_ plus the ascent, so the text's top sits at y_; y_ then moves
    // down one line spacing in device pixels.
    pictor_.drawText(QPointF(0, y_ + masura.ascent()), text);
    y_ += masura.lineSpacing();
}

QPainter* ImprimantaQt::Context() {
    PornesteLucrarea();
    return &pictor_;
}

int ImprimantaQt::DecalajFizicX() const {
    const int dpi = printer_->resolution();
    // The gap between the printable area's left edge and the paper's, in device pixels at the
    // printer's own resolution.
    return printer_->pageLayout().paintRectPixels(dpi).left() - printer_->pageLayout().fullRectPixels(dpi).left();
}

int ImprimantaQt::DecalajFizicY() const {
    const int dpi = printer_->resolution();
    return printer_->pageLayout().paintRectPixels(dpi).top() - printer_->pageLayout().fullRectPixels(dpi).top();
}

// ScalaInTwips does nothing here, so the painter stays in device pixels and these conversions
// carry the twips.
float ImprimantaQt::PixeliInTwipsX(float pixeli) const { return pixeli * TwipsPeTol / printer_->resolution(); }
float ImprimantaQt::PixeliInTwipsY(float pixeli) const { return pixeli * TwipsPeTol / printer_->resolution(); }

std::int32_t ImprimantaQt::Latime() const {
    // Twenty twips to a point: A4's 595.28 pt width gives 11905.6, rounded to 11906 twips.
    return static_cast<std::int32_t>(std::nearbyint(printer_->pageLayout().fullRectPoints().width() * 20.0));
}

std::int32_t ImprimantaQt::Inaltime() const {
    return static_cast<std::int32_t>(std::nearbyint(printer_->pageLayout().fullRectPoints().height() * 20.0));
}

float ImprimantaQt::LatimeScala() const {
    // The printable width in twips, whatever the painter's scale.
    return PixeliInTwipsX(static_cast<float>(printer_->pageLayout().paintRectPixels(printer_->resolution()).width()));
}

float ImprimantaQt::InaltimeScala() const {
    return PixeliInTwipsY(static_cast<float>(printer_->pageLayout().paintRectPixels(printer_->resolution()).height()));
}

void ImprimantaQt::PaginaNoua() {
    PornesteLucrarea();
    if (!printer_->newPage()) {
        throw EroareImprimare(Utf8(QStringLiteral("Imprimanta %1 nu a putut trece la pagina urmatoare").arg(nume_)));
    }
    y_ = 0;
}

void ImprimantaQt::SfarsitDocument() {
    // A job with no output is begun first, so end always has an active painter to close.
    PornesteLucrarea();
    const bool trimis = pictor_.end();
    if (!trimis || printer_->printerState() == QPrinter::Error) {
        throw EroareImprimare(Utf8(QStringLiteral("Lucrarea nu a putut fi trimisa imprimantei %1").arg(nume_)));
    }
}

void ImprimantaQt::Abandoneaza() noexcept {
    // The abort comes before end, so an unfinished spool job is dropped instead of sent.
    if (!pictor_.isActive()) return;
    printer_->abort();
    pictor_.end();
}
