#include "chrome/ButonImagine.h"

#include <QHash>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>

#include "chrome/Accesibilitate.h"
#include "chrome/Infatisare.h"

namespace {
constexpr int Eliberat = 1;
constexpr int Apasat = 2;

// The name of a button whose window gives none: the word of its key.
QString NumeImplicit(const QString& cheie) {
    static const QHash<QString, QString> nume = {
        {QStringLiteral("btnok"), QStringLiteral("OK")},        {QStringLiteral("btnx"), QStringLiteral("Inchide")},
        {QStringLiteral("btnda"), QStringLiteral("Da")},        {QStringLiteral("btnnu"), QStringLiteral("Nu")},
        {QStringLiteral("btnnext"), QStringLiteral("Inainte")}, {QStringLiteral("btnprev"), QStringLiteral("Inapoi")},
    };
    return nume.value(cheie);
}

}  // namespace

ButonImagine::ButonImagine(const QString& cheie, QWidget* parinte) : ImagineFixa(parinte), cheie_(cheie) {
    ArataImaginea(Eliberat);
    resize(pixmap().deviceIndependentSize().toSize());
    Accesibilitate::SeteazaRol(this, QAccessible::Button);
    Accesibilitate::Numeste(this, NumeImplicit(cheie));
    // Tab reaches the button; a click leaves the focus where it was, as it always did.
    setFocusPolicy(Qt::TabFocus);
}

ButonImagine::ButonImagine(const QString& cheie, QWidget* parinte, const QRect& twips) : ButonImagine(cheie, parinte) {
    setGeometry(Infatisare::DinTwips(twips.x(), twips.y(), twips.width(), twips.height()));
}

ButonImagine::ButonImagine(const QString& cheie, QWidget* parinte, const QRect& twips, const QString& nume)
    : ButonImagine(cheie, parinte, twips) {
    Accesibilitate::Numeste(this, nume);
}

void ButonImagine::SchimbaImaginea(const QString& cheie, const QString& nume) {
    cheie_ = cheie;
    ArataImaginea(apasat_ ? Apasat : Eliberat);
    Accesibilitate::Numeste(this, nume, accessibleDescription());
}

void ButonImagine::Apasa() {
    if (isEnabled() && isVisible()) emit clicked();
}

void ButonImagine::ArataImaginea(int stare) {
    cheieAfisata_ = cheie_ + QString::number(stare);
    setPixmap(Infatisare::Imagine(Infatisare::ListaImagini::Data1, cheieAfisata_));
}

void ButonImagine::mousePressEvent(QMouseEvent* e) {
    apasat_ = true;
    ArataImaginea(Apasat);
    e->accept();
}

void ButonImagine::mouseReleaseEvent(QMouseEvent* e) {
    e->accept();
    if (!apasat_) return;
    apasat_ = false;
    ArataImaginea(Eliberat);
    // Only the left button clicks, and only when it is let go over the button.
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) emit clicked();
}

void ButonImagine::hideEvent(QHideEvent* e) {
    // A button hidden while held would otherwise come back pressed.
    if (apasat_) {
        apasat_ = false;
        ArataImaginea(Eliberat);
    }
    ImagineFixa::hideEvent(e);
}

void ButonImagine::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (e->modifiers() & ~Qt::KeypadModifier) break;
            e->accept();
            Apasa();
            return;
        default: break;
    }
    // The window's own keys (digits, letters, Escape) reach the window.
    e->ignore();
}

void ButonImagine::focusInEvent(QFocusEvent* e) {
    ImagineFixa::focusInEvent(e);
    update();
}

void ButonImagine::focusOutEvent(QFocusEvent* e) {
    ImagineFixa::focusOutEvent(e);
    update();
}

void ButonImagine::paintEvent(QPaintEvent* e) {
    ImagineFixa::paintEvent(e);
    if (hasFocus() && Accesibilitate::FocusDinTastatura(this)) Accesibilitate::DeseneazaCadruFocus(this);
}
