/*
 * A test printer that logs each call name and draws pages into images. The first Tipareste opens
 * the job and begins a page. PaginaNoua stores the current page and begins another, or throws on
 * the configured call. SfarsitDocument stores the last page, while Abandoneaza stops painting
 * without storing anything. A page's pixel size is the paper's twips converted at c_.dpi, minus
 * twice the offset.
 */
#include "ImprimantaInregistrare.h"

#include <algorithm>
#include <cmath>

ImprimantaInregistrare::ImprimantaInregistrare(ConfiguratieImprimanta c) : c_(c) {}

ImprimantaInregistrare::~ImprimantaInregistrare() {
    if (pictor_.isActive()) pictor_.end();
}

void ImprimantaInregistrare::IncepePagina() {
    // A4 at 96 dpi: 11906 * 96 / 1440 = 793.7, which rounds to 794 px, then 2 * decalajX is taken
    // off.
    const int latime = static_cast<int>(std::lround(c_.latimeTwips * c_.dpi / 1440.0)) - 2 * c_.decalajX;
    const int inaltime = static_cast<int>(std::lround(c_.inaltimeTwips * c_.dpi / 1440.0)) - 2 * c_.decalajY;
    pagina_ = QImage(latime, inaltime, QImage::Format_RGB32);
    // 96 dpi / 0.0254 m = 3779.5, which rounds to 3780 dots per meter; the image then reports the
    // chosen resolution to anything that paints on it.
    const int puncteMetru = static_cast<int>(std::lround(c_.dpi / 0.0254));
    pagina_.setDotsPerMeterX(puncteMetru);
    pagina_.setDotsPerMeterY(puncteMetru);
    pagina_.fill(Qt::white);
    pictor_.begin(&pagina_);
}

void ImprimantaInregistrare::TerminaPagina() {
    pictor_.end();
    pagini_.push_back(pagina_);
}

void ImprimantaInregistrare::Tipareste(const QString& text) {
    apeluri_.push_back("Tipareste '" + text.toStdString() + "'");
    if (!lucrareDeschisa_) {
        lucrareDeschisa_ = true;
        IncepePagina();
    }
}

void ImprimantaInregistrare::ScalaInTwips() { apeluri_.push_back("ScalaInTwips"); }

// Null before the first Tipareste and after SfarsitDocument or Abandoneaza.
QPainter* ImprimantaInregistrare::Context() { return lucrareDeschisa_ ? &pictor_ : nullptr; }

float ImprimantaInregistrare::LatimeScala() const {
    return PixeliInTwipsX(static_cast<float>(std::lround(c_.latimeTwips * c_.dpi / 1440.0) - 2 * c_.decalajX));
}

float ImprimantaInregistrare::InaltimeScala() const {
    return PixeliInTwipsY(static_cast<float>(std::lround(c_.inaltimeTwips * c_.dpi / 1440.0) - 2 * c_.decalajY));
}

void ImprimantaInregistrare::PaginaNoua() {
    apeluri_.push_back("PaginaNoua");
    // The count moves only when a failure is configured. The throw comes before TerminaPagina, so
    // the current page is not stored and its painter stays active.
    if (c_.esecLaPaginaNoua && ++paginiNoi_ == *c_.esecLaPaginaNoua) {
        throw EroareImprimare("Imprimanta de test a refuzat pagina");
    }
    TerminaPagina();
    IncepePagina();
}

void ImprimantaInregistrare::SfarsitDocument() {
    apeluri_.push_back("SfarsitDocument");
    // With no open job there is no page in progress, so a SfarsitDocument without a Tipareste
    // stores nothing.
    if (lucrareDeschisa_) TerminaPagina();
    lucrareDeschisa_ = false;
}

void ImprimantaInregistrare::Abandoneaza() noexcept {
    apeluri_.push_back("Abandoneaza");
    // The page in progress is dropped and never added to pagini_.
    if (pictor_.isActive()) pictor_.end();
    lucrareDeschisa_ = false;
}

int ImprimantaInregistrare::Numara(const std::string& apel) const {
    return static_cast<int>(std::count(apeluri_.begin(), apeluri_.end(), apel));
}
