// The program's rich-text control: holds an RTF document loaded from a file and renders it
// page by page. Rendering takes a format-range record (device, drawing rectangle, page
// rectangle, first character) and returns the first character that did not fit, so a print
// routine can walk the document one page at a time.
//
// Character positions count the characters of Text(): one per character of the text and one
// per paragraph break.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <QFont>
#include <QString>

class QPainter;
class QPaintDevice;
class QRectF;
class QTextDocument;

namespace CititorRTF {
struct Document;
}

// A rectangle in twips (1440 to the inch) of the device's printable area.
struct DreptunghiTwips {
    std::int32_t stanga = 0;
    std::int32_t sus = 0;
    std::int32_t dreapta = 0;
    std::int32_t jos = 0;
};

struct IntervalCaractere {
    std::int32_t cpMin = 0;
    std::int32_t cpMax = -1;  // -1: to the end of the text
};

// What one page call renders: where, on which device, and from which character.
struct FormatareInterval {
    QPainter* hdc = nullptr;        // draws the page
    QPainter* hdcTarget = nullptr;  // measures the text; the same device as hdc here
    DreptunghiTwips rc;             // the drawing rectangle
    DreptunghiTwips rcPage;         // the whole printable area
    IntervalCaractere chrg;
};

class ControlRTF {
public:
    ControlRTF();
    virtual ~ControlRTF();
    ControlRTF(const ControlRTF&) = delete;
    ControlRTF& operator=(const ControlRTF&) = delete;

    // Replaces the content with the RTF file at cale. On failure the content is kept and
    // motiv (if given) gets the cause in Romanian.
    bool IncarcaFisier(const QString& cale, QString* motiv = nullptr);
    // The same from bytes already in memory.
    bool IncarcaRTF(std::string_view octeti, QString* motiv = nullptr);

    // The content as plain text, paragraphs separated by a line feed.
    virtual QString Text() const;
    int LungimeText() const;

    // Renders (randeaza) or only measures, from chrg.cpMin, the lines that fit whole in rc on
    // the device of hdc, and returns the position of the first character that did not fit
    // (the text's length when everything did). It returns cpMin when not even the first line
    // fits. A page that the height of rc ends never separates a paragraph kept with the next
    // from it: the page then ends before that paragraph, unless it began the page. A null
    // record frees the cached layout and returns 0.
    virtual std::int32_t FormateazaInterval(bool randeaza, const FormatareInterval* fr);

    const QTextDocument& Document() const { return *doc_; }
    // The document's default font (its body text), without size or style.
    QFont FontCorp() const { return fontCorp_; }
    // Whether the paragraph (block number) stays on one page with the next paragraph that
    // has text: a question with its first variant, a section title with its first question.
    bool TineCuUrmatorul(int paragraf) const;

private:
    void Construieste(const CititorRTF::Document& citit);
    void PregatesteAsezarea(QPaintDevice* dispozitiv, qreal latime);
    std::int32_t PrimulRandCareNuIncape(std::int32_t cpMin, std::int32_t sfarsit, qreal inaltime, qreal inceput) const;
    std::int32_t RupturaCuParagrafeLegate(std::int32_t cpMin, std::int32_t ruptura) const;
    int ParagrafLegatInainte(std::int32_t ruptura) const;
    void DeseneazaRanduri(QPainter& pictor, const QRectF& dreptunghi, std::int32_t cpMin, std::int32_t ruptura,
                          qreal inceput) const;

    std::unique_ptr<QTextDocument> doc_;
    QFont fontCorp_;
    std::vector<bool> tineCuUrmatorul_;  // by block number
    // The layout in force: device resolution and text width it was made for.
    int dpiX_ = 0;
    int dpiY_ = 0;
    qreal latime_ = -1;
};
