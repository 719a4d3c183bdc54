#include "chrome/Accesibilitate.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVariant>
#include <QWidget>

#include "chrome/FileAccesibile.h"

namespace Accesibilitate {

namespace {

constexpr const char* ProprietateRol = "talvenor_rol_accesibil";

// A widget read with the role it was given. A button offers the press action, which
// clicks it as the mouse would (its Apasa slot).
class InterfataControl : public QAccessibleWidget {
public:
    InterfataControl(QWidget* w, QAccessible::Role rol) : QAccessibleWidget(w, rol) {}

    QStringList actionNames() const override {
        QStringList nume = QAccessibleWidget::actionNames();
        if (EsteButon() && widget()->isEnabled()) nume.prepend(pressAction());
        return nume;
    }

    void doAction(const QString& actiune) override {
        if (EsteButon() && actiune == pressAction()) {
            if (widget()->isEnabled()) QMetaObject::invokeMethod(widget(), "Apasa", Qt::QueuedConnection);
            return;
        }
        QAccessibleWidget::doAction(actiune);
    }

    QString text(QAccessible::Text t) const override {
        // A picture button is named only by the name it was given (never by a label's text);
        // a window without one by its title.
        if (t == QAccessible::Name && !widget()->isWindow()) return widget()->accessibleName();
        return QAccessibleWidget::text(t);
    }

private:
    bool EsteButon() const { return role() == QAccessible::Button; }
};

QAccessibleInterface* Fabrica(const QString&, QObject* obiect) {
    if (!obiect || !obiect->isWidgetType()) return nullptr;
    const QVariant rol = obiect->property(ProprietateRol);
    if (!rol.isValid()) return nullptr;
    return new InterfataControl(static_cast<QWidget*>(obiect), static_cast<QAccessible::Role>(rol.toInt()));
}

// Which the person used last, the keyboard or the mouse: the focus frame follows it, so a
// window that opens after a key shows its focus at once and a mouse user never sees one.
class UltimaIntrare : public QObject {
public:
    bool tastatura = false;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress: Schimba(true); break;
            case QEvent::MouseButtonPress: Schimba(false); break;
            default: break;
        }
        return false;
    }

private:
    void Schimba(bool dinTastatura) {
        if (tastatura == dinTastatura) return;
        tastatura = dinTastatura;
        if (QWidget* focus = QApplication::focusWidget()) focus->update();
    }
};

// The application's own: made with the first question, a child of the application, so it
// goes with it (a test that makes a new application gets a new one).
UltimaIntrare* Intrarea() {
    QCoreApplication* aplicatie = QCoreApplication::instance();
    if (!aplicatie) return nullptr;
    const QString nume = QStringLiteral("talvenor-ultima-intrare");
    if (QObject* gasita = aplicatie->findChild<QObject*>(nume, Qt::FindDirectChildrenOnly))
        return static_cast<UltimaIntrare*>(gasita);
    auto* noua = new UltimaIntrare;
    noua->setObjectName(nume);
    noua->setParent(aplicatie);
    aplicatie->installEventFilter(noua);
    return noua;
}

void Anunta(QWidget* w, QAccessible::Event tip) {
    if (!w->isVisible() || !QAccessible::isActive()) return;
    QAccessibleEvent eveniment(w, tip);
    QAccessible::updateAccessibility(&eveniment);
}

}  // namespace

void Instaleaza() {
    static const bool instalat = [] {
        QAccessible::installFactory(Fabrica);
        QAccessible::installFactory(FileAccesibile::Fabrica);
        Intrarea();
        return true;
    }();
    (void)instalat;
}

void SeteazaRol(QWidget* w, QAccessible::Role rol) {
    Instaleaza();
    w->setProperty(ProprietateRol, static_cast<int>(rol));
}

QAccessible::Role Rol(const QWidget* w) {
    const QVariant rol = w->property(ProprietateRol);
    return rol.isValid() ? static_cast<QAccessible::Role>(rol.toInt()) : QAccessible::NoRole;
}

void Numeste(QWidget* w, const QString& nume, const QString& descriere) {
    // Qt announces a new name or description to a screen reader itself.
    if (w->accessibleName() != nume) w->setAccessibleName(nume);
    if (!descriere.isNull() && w->accessibleDescription() != descriere) w->setAccessibleDescription(descriere);
}

QString NumeDinEticheta(const QString& text) {
    QString nume = text.simplified();
    nume.remove(QChar(0x200B));
    while (nume.endsWith(QLatin1Char(':'))) nume.chop(1);
    return nume.trimmed();
}

void LeagaEticheta(QLabel* eticheta, QWidget* control) {
    eticheta->setBuddy(control);
    Numeste(control, NumeDinEticheta(eticheta->text()));
}

void AnuntaAlerta(QWidget* w) {
    Anunta(w, QAccessible::Alert);
    Anunta(w, QAccessible::DescriptionChanged);
}

bool FocusDinTastatura(const QWidget*) {
    const UltimaIntrare* intrare = Intrarea();
    return intrare && intrare->tastatura;
}

void DeseneazaCadruFocus(QWidget* w) {
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    // Dark blue on white: seen on the orange skin and on the light rows alike.
    const QRectF cadru = QRectF(w->rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, 3));
    p.drawRoundedRect(cadru, 4, 4);
    p.setPen(QPen(QColor(0, 0, 160), 1.5, Qt::DashLine));
    p.drawRoundedRect(cadru, 4, 4);
}

}  // namespace Accesibilitate
