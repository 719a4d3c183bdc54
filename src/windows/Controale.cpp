#include "windows/Controale.h"

#include <algorithm>

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include "chrome/Accesibilitate.h"
#include "chrome/Infatisare.h"

namespace Controale {

namespace {

// A picture drawn stretched to the control, the same whether its window is enabled or not.
class ImagineStatica : public QWidget {
public:
    ImagineStatica(QWidget* parinte, const QPixmap& imagine) : QWidget(parinte), imagine_(imagine) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), imagine_);
        p.end();
        // A picture that takes the focus (the results panel) shows that it has it.
        if (hasFocus() && Accesibilitate::FocusDinTastatura(this)) Accesibilitate::DeseneazaCadruFocus(this);
    }

private:
    QPixmap imagine_;
};

QRect InPixeli(const QRect& twips) { return Infatisare::DinTwips(twips.x(), twips.y(), twips.width(), twips.height()); }

}  // namespace

void CuloareText(QWidget* w, const QColor& culoare) {
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::WindowText, culoare);
    paleta.setColor(QPalette::Text, culoare);
    paleta.setColor(QPalette::ButtonText, culoare);
    w->setPalette(paleta);
}

QLabel* Eticheta(QWidget* parinte, const QString& text, const QRect& twips, const QFont& font, const QColor& culoare,
                 Qt::Alignment aliniere) {
    auto* eticheta = new QLabel(text, parinte);
    eticheta->setGeometry(InPixeli(twips));
    eticheta->setFont(font);
    eticheta->setAlignment(aliniere | Qt::AlignTop);
    eticheta->setWordWrap(true);
    eticheta->setTextFormat(Qt::PlainText);
    CuloareText(eticheta, culoare);
    return eticheta;
}

void FaOpaca(QLabel* eticheta, const QColor& fundal) {
    QPalette paleta = eticheta->palette();
    paleta.setColor(QPalette::Window, fundal);
    eticheta->setPalette(paleta);
    eticheta->setAutoFillBackground(true);
}

QWidget* Imagine(QWidget* parinte, const QRect& twips, const QPixmap& imagine) {
    auto* control = new ImagineStatica(parinte, imagine);
    control->setGeometry(InPixeli(twips));
    return control;
}

void CresteDupaText(QLabel* eticheta, const QRect& twips) {
    const QRect design = InPixeli(twips);
    const int necesar = QFontMetrics(eticheta->font()).horizontalAdvance(eticheta->text()) + 2;
    const int latime = std::max(design.width(), necesar);
    eticheta->setWordWrap(false);
    const bool laDreapta = eticheta->alignment() & Qt::AlignRight;
    const int stanga = laDreapta ? design.x() + design.width() - latime : design.x();
    eticheta->setGeometry(stanga, design.y(), latime, design.height());
}

QString RanduriPentruAfisare(const QString& text) {
    QString rezultat = text;
    rezultat.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    rezultat.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Long names joined by underscores (the empty-field names of the person data) may break
    // after an underscore, so that they wrap inside the label instead of being cut.
    rezultat.replace(QLatin1Char('_'), QStringLiteral("_\u200B"));
    // Paths likewise after each separator.
    rezultat.replace(QLatin1Char('/'), QStringLiteral("/\u200B"));
    return rezultat;
}

}  // namespace Controale
