#include "print/ControlRTF.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include "print/CititorRTF.h"

namespace {

constexpr qreal TwipsPeTol = 1440.0;
constexpr qreal TabImplicitInch = 0.5;  // default tab stops every 720 twips

Qt::Alignment AliniereQt(CititorRTF::Aliniere a) {
    switch (a) {
        case CititorRTF::Aliniere::Centru: return Qt::AlignHCenter;
        case CititorRTF::Aliniere::Dreapta: return Qt::AlignRight;
        case CititorRTF::Aliniere::Justificat: return Qt::AlignJustify;
        case CititorRTF::Aliniere::Stanga: break;
    }
    return Qt::AlignLeft;
}

QFont::StyleHint IndiciuStil(CititorRTF::FamilieFont f) {
    switch (f) {
        case CititorRTF::FamilieFont::Serif: return QFont::Serif;
        case CititorRTF::FamilieFont::FaraSerif: return QFont::SansSerif;
        case CititorRTF::FamilieFont::Monospatiu: return QFont::TypeWriter;
        case CititorRTF::FamilieFont::Script: return QFont::Cursive;
        case CititorRTF::FamilieFont::Decorativ: return QFont::Decorative;
        default: return QFont::AnyStyle;
    }
}

// Character formats of the document, made once for each distinct RTF format.
class FormateCaracter {
public:
    explicit FormateCaracter(const CititorRTF::Document& doc) : doc_(doc) {}

    const QTextCharFormat& Format(const CititorRTF::FormatCaracter& f) {
        const auto cheie = std::make_tuple(f.font, f.jumatatiPuncte, f.aldin, f.cursiv, f.subliniat);
        auto it = formate_.find(cheie);
        if (it == formate_.end()) it = formate_.emplace(cheie, Construieste(f)).first;
        return it->second;
    }

private:
    QTextCharFormat Construieste(const CititorRTF::FormatCaracter& f) const {
        QTextCharFormat cf;
        const CititorRTF::Font* font = doc_.CautaFont(f.font);
        if (!font) font = doc_.CautaFont(doc_.fontImplicit);
        if (font) {
            if (!font->nume.empty()) cf.setFontFamilies(QStringList{QString::fromStdString(font->nume)});
            cf.setFontStyleHint(IndiciuStil(font->familie));
            if (font->familie == CititorRTF::FamilieFont::Monospatiu) cf.setFontFixedPitch(true);
        }
        cf.setFontPointSize(f.jumatatiPuncte / 2.0);
        cf.setFontWeight(f.aldin ? QFont::Bold : QFont::Normal);
        cf.setFontItalic(f.cursiv);
        cf.setFontUnderline(f.subliniat);
        return cf;
    }

    const CititorRTF::Document& doc_;
    std::map<std::tuple<int, int, bool, bool, bool>, QTextCharFormat> formate_;
};

qreal InPixeli(std::int32_t twips, int dpi) { return twips * dpi / TwipsPeTol; }

// The line of a laid-out block that holds the position (its first line when none does).
QTextLine RandulPozitiei(const QTextBlock& bloc, std::int32_t pozitie) {
    const QTextLine rand = bloc.layout()->lineForTextPosition(pozitie - bloc.position());
    return rand.isValid() ? rand : bloc.layout()->lineAt(0);
}

// ---- Paragraphs kept with the next ----

std::u16string TextParagraf(const CititorRTF::Paragraf& p) {
    std::u16string text;
    for (const CititorRTF::Fragment& f : p.fragmente) text += f.text;
    return text;
}

bool DoarSpatii(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return QChar(c).isSpace(); });
}

// A variant of a question as the sheet writes it: indented by eight spaces, then its mark,
// "x" for the chosen one and "." for the others.
bool EsteVarianta(std::u16string_view text) {
    return text.substr(0, 10) == u"        x " || text.substr(0, 10) == u"        . ";
}

bool TotAldin(const CititorRTF::Paragraf& p) {
    return std::all_of(p.fragmente.begin(), p.fragmente.end(),
                       [](const CititorRTF::Fragment& f) { return f.format.aldin || DoarSpatii(f.text); });
}

// A paragraph is kept with the next one that has text when it is all bold and that one is a
// variant (a question with its first variant), or a question kept so (a section title with
// its first question). Empty paragraphs between them go with them.
std::vector<bool> ParagrafeLegate(const std::vector<CititorRTF::Paragraf>& paragrafe) {
    std::vector<bool> legate(paragrafe.size(), false);
    bool urmeazaVarianta = false;
    bool urmeazaIntrebare = false;
    for (std::size_t i = paragrafe.size(); i-- > 0;) {
        const std::u16string text = TextParagraf(paragrafe[i]);
        if (DoarSpatii(text)) continue;
        const bool varianta = EsteVarianta(text);
        const bool aldin = !varianta && TotAldin(paragrafe[i]);
        const bool intrebare = aldin && urmeazaVarianta;
        legate[i] = intrebare || (aldin && urmeazaIntrebare);
        urmeazaVarianta = varianta;
        urmeazaIntrebare = intrebare;
    }
    return legate;
}

QFont FontImplicit(const CititorRTF::Document& doc) {
    QFont font;
    if (const CititorRTF::Font* f = doc.CautaFont(doc.fontImplicit)) {
        if (!f->nume.empty()) font.setFamilies(QStringList{QString::fromStdString(f->nume)});
        font.setStyleHint(IndiciuStil(f->familie));
    }
    return font;
}

}  // namespace

ControlRTF::ControlRTF() : doc_(std::make_unique<QTextDocument>()) {}

ControlRTF::~ControlRTF() = default;

bool ControlRTF::IncarcaFisier(const QString& cale, QString* motiv) {
    QFile fisier(cale);
    const auto refuza = [&](const QString& cauza) {
        if (motiv) *motiv = QStringLiteral("Fisierul %1 %2").arg(cale, cauza);
        return false;
    };
    if (!fisier.exists()) return refuza(QStringLiteral("nu exista"));
    if (!fisier.open(QIODevice::ReadOnly)) {
        return refuza(QFileInfo(cale).isReadable() ? QStringLiteral("nu poate fi deschis")
                                                   : QStringLiteral("nu poate fi citit: acces refuzat"));
    }
    const QByteArray octeti = fisier.readAll();
    if (fisier.error() != QFileDevice::NoError) return refuza(QStringLiteral("nu a putut fi citit pana la capat"));
    if (!IncarcaRTF(std::string_view(octeti.constData(), static_cast<std::size_t>(octeti.size())))) {
        return refuza(QStringLiteral("nu este un document RTF"));
    }
    return true;
}

bool ControlRTF::IncarcaRTF(std::string_view octeti, QString* motiv) {
    const std::optional<CititorRTF::Document> citit = CititorRTF::Citeste(octeti);
    if (!citit) {
        if (motiv) *motiv = QStringLiteral("Textul nu este un document RTF");
        return false;
    }
    Construieste(*citit);
    return true;
}

void ControlRTF::Construieste(const CititorRTF::Document& citit) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setUndoRedoEnabled(false);
    doc->setDocumentMargin(0);
    QTextOption optiuni = doc->defaultTextOption();
    optiuni.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    doc->setDefaultTextOption(optiuni);

    FormateCaracter formate(citit);
    QTextCursor cursor(doc.get());
    bool primul = true;
    for (const CititorRTF::Paragraf& p : citit.paragrafe) {
        QTextBlockFormat formatBloc;
        formatBloc.setAlignment(AliniereQt(p.aliniere));
        const QTextCharFormat& formatMarcaj = formate.Format(p.formatMarcaj);
        if (primul) {
            cursor.setBlockFormat(formatBloc);
            cursor.setBlockCharFormat(formatMarcaj);
            primul = false;
        } else {
            cursor.insertBlock(formatBloc, formatMarcaj);
        }
        for (const CititorRTF::Fragment& f : p.fragmente) {
            cursor.insertText(QString::fromUtf16(f.text.data(), static_cast<qsizetype>(f.text.size())),
                              formate.Format(f.format));
        }
    }
    // Keep each paragraph's shaped glyphs after layout, so that drawing a page does not shape
    // its text a second time.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) b.layout()->setCacheEnabled(true);
    doc_ = std::move(doc);
    fontCorp_ = FontImplicit(citit);
    tineCuUrmatorul_ = ParagrafeLegate(citit.paragrafe);
    dpiX_ = dpiY_ = 0;
    latime_ = -1;
}

QString ControlRTF::Text() const { return doc_->toPlainText(); }

int ControlRTF::LungimeText() const { return doc_->characterCount() - 1; }

// Lays the text out for the device's resolution at the given width, unless it already is.
void ControlRTF::PregatesteAsezarea(QPaintDevice* dispozitiv, qreal latime) {
    QAbstractTextDocumentLayout* asezare = doc_->documentLayout();
    asezare->setPaintDevice(dispozitiv);
    const int dpiX = dispozitiv->logicalDpiX();
    const int dpiY = dispozitiv->logicalDpiY();
    if (dpiX == dpiX_ && dpiY == dpiY_ && latime == latime_) return;
    QTextOption optiuni = doc_->defaultTextOption();
    optiuni.setTabStopDistance(TabImplicitInch * dpiX);
    doc_->setDefaultTextOption(optiuni);
    doc_->setTextWidth(latime);
    doc_->markContentsDirty(0, doc_->characterCount());
    // The whole text at once, before the first page is drawn: the layout's lasting memory
    // then lies together below the buffers the device allocates for each page, instead of
    // a page's worth of it landing in the space those buffers freed and pushing the next
    // page's buffers onto fresh memory.
    asezare->documentSize();
    dpiX_ = dpiX;
    dpiY_ = dpiY;
    latime_ = latime;
}

std::int32_t ControlRTF::FormateazaInterval(bool randeaza, const FormatareInterval* fr) {
    if (!fr) {
        if (doc_->documentLayout()) doc_->documentLayout()->setPaintDevice(nullptr);
        dpiX_ = dpiY_ = 0;
        latime_ = -1;
        return 0;
    }
    const std::int32_t lungime = LungimeText();
    const std::int32_t sfarsit = fr->chrg.cpMax < 0 ? lungime : std::min(fr->chrg.cpMax, lungime);
    const std::int32_t cpMin = std::max<std::int32_t>(fr->chrg.cpMin, 0);
    QPainter* pictor = fr->hdc;
    QPaintDevice* masura = fr->hdcTarget ? fr->hdcTarget->device() : (pictor ? pictor->device() : nullptr);
    if (cpMin >= sfarsit || !masura) return std::min(cpMin, lungime);

    const int dpiX = masura->logicalDpiX();
    const int dpiY = masura->logicalDpiY();
    const QRectF dreptunghi(QPointF(InPixeli(fr->rc.stanga, dpiX), InPixeli(fr->rc.sus, dpiY)),
                            QPointF(InPixeli(fr->rc.dreapta, dpiX), InPixeli(fr->rc.jos, dpiY)));
    if (dreptunghi.width() <= 0 || dreptunghi.height() <= 0) return cpMin;
    PregatesteAsezarea(masura, dreptunghi.width());

    const QTextBlock primul = doc_->findBlock(cpMin);
    const qreal inceput = primul.layout()->position().y() + RandulPozitiei(primul, cpMin).y();
    std::int32_t ruptura = PrimulRandCareNuIncape(cpMin, sfarsit, dreptunghi.height(), inceput);
    if (ruptura < sfarsit) ruptura = RupturaCuParagrafeLegate(cpMin, ruptura);
    if (randeaza && pictor) DeseneazaRanduri(*pictor, dreptunghi, cpMin, ruptura, inceput);
    return std::clamp(ruptura, cpMin, lungime);
}

// Walks the lines from the one holding cpMin and returns the position of the first that does
// not fit whole in the height (or that starts at sfarsit or later); the text's length when all
// do. inceput is where the line of cpMin starts in the document.
std::int32_t ControlRTF::PrimulRandCareNuIncape(std::int32_t cpMin, std::int32_t sfarsit, qreal inaltime,
                                                qreal inceput) const {
    QTextBlock bloc = doc_->findBlock(cpMin);
    for (int linie = RandulPozitiei(bloc, cpMin).lineNumber(); bloc.isValid(); bloc = bloc.next(), linie = 0) {
        const QTextLayout* l = bloc.layout();
        for (; linie < l->lineCount(); ++linie) {
            const QTextLine rand = l->lineAt(linie);
            const std::int32_t pozitie = bloc.position() + rand.textStart();
            const qreal jos = l->position().y() + rand.y() + rand.height() - inceput;
            if (pozitie >= sfarsit || jos > inaltime + 1e-6) return pozitie;
        }
    }
    return LungimeText();
}

// A page break at ruptura moved back before the paragraphs kept with what follows them, as
// long as the page keeps something.
std::int32_t ControlRTF::RupturaCuParagrafeLegate(std::int32_t cpMin, std::int32_t ruptura) const {
    for (int legat = ParagrafLegatInainte(ruptura); legat >= 0; legat = ParagrafLegatInainte(ruptura)) {
        const std::int32_t inceputLegat = doc_->findBlockByNumber(legat).position();
        if (inceputLegat <= cpMin) break;  // they fill the page from its top: break where it must
        ruptura = inceputLegat;
    }
    return ruptura;
}

// The paragraph kept with the next whose tie a break at ruptura would cut: the one the break
// falls in, else the last one with text before the break. -1 when no tie is cut.
int ControlRTF::ParagrafLegatInainte(std::int32_t ruptura) const {
    QTextBlock bloc = doc_->findBlock(ruptura);
    if (ruptura > bloc.position()) return TineCuUrmatorul(bloc.blockNumber()) ? bloc.blockNumber() : -1;
    for (bloc = bloc.previous(); bloc.isValid(); bloc = bloc.previous()) {
        if (!bloc.text().trimmed().isEmpty()) return TineCuUrmatorul(bloc.blockNumber()) ? bloc.blockNumber() : -1;
    }
    return -1;
}

// Draws the lines from the one holding cpMin up to the one starting at ruptura, the line of
// cpMin at the top of the rectangle.
void ControlRTF::DeseneazaRanduri(QPainter& pictor, const QRectF& dreptunghi, std::int32_t cpMin, std::int32_t ruptura,
                                  qreal inceput) const {
    pictor.save();
    pictor.setClipRect(dreptunghi, Qt::IntersectClip);
    pictor.setPen(Qt::black);
    QTextBlock bloc = doc_->findBlock(cpMin);
    for (int linie = RandulPozitiei(bloc, cpMin).lineNumber(); bloc.isValid() && bloc.position() < ruptura;
         bloc = bloc.next(), linie = 0) {
        const QTextLayout* l = bloc.layout();
        const QPointF origine(dreptunghi.left() + l->position().x(), dreptunghi.top() + l->position().y() - inceput);
        for (; linie < l->lineCount(); ++linie) {
            const QTextLine rand = l->lineAt(linie);
            if (bloc.position() + rand.textStart() >= ruptura) break;
            rand.draw(&pictor, origine);
        }
    }
    pictor.restore();
}

bool ControlRTF::TineCuUrmatorul(int paragraf) const {
    return paragraf >= 0 && static_cast<std::size_t>(paragraf) < tineCuUrmatorul_.size() &&
           tineCuUrmatorul_[static_cast<std::size_t>(paragraf)];
}
