/*
 * Exposes a QTabBar to screen readers as a page tab list. Its children are one interface per tab,
 * followed by the bar's own accessible children. The bar's interface creates each tab interface on
 * first request, registers it with QAccessible and remembers its id by tab index, then deletes
 * them all when it is destroyed. Tab interfaces read everything live from the bar through a
 * guarded pointer, so they become invalid instead of dangling.
 */
#include "chrome/FileAccesibile.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <QTabBar>
#include <QWindow>

#include <map>

namespace FileAccesibile {

namespace {

// One tab, known only by its index on the bar. It has no QObject and no children, and it is its
// own action interface.
class InterfataFila : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    InterfataFila(QTabBar* bara, int index) : bara_(bara), index_(index) {}

    // False once the bar is destroyed or its count drops to this index or below; every reader
    // below checks it first.
    bool isValid() const override { return bara_ && index_ < bara_->count(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return bara_ ? bara_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(bara_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override {
        if (!isValid()) return {};
        // Mnemonic markers are stripped, so a tab text of "&Date" is read as "Date".
        if (t == QAccessible::Name) return QString(bara_->tabText(index_)).remove(QLatin1Char('&'));
        if (t == QAccessible::Description) return bara_->tabToolTip(index_);
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) return {};
        const QRect r = bara_->tabRect(index_);
        // tabRect is in the bar's coordinates; only its corner is mapped to the screen and the
        // size is kept.
        return QRect(bara_->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.selectable = true;
        s.focusable = true;
        s.selected = index_ == bara_->currentIndex();
        // Only the shown tab can report focus, and only while the bar itself holds the keyboard.
        s.focused = s.selected && bara_->hasFocus();
        s.disabled = !bara_->isTabEnabled(index_);
        s.invisible = !bara_->isVisible() || !bara_->isTabVisible(index_);
        // A tab scrolled out of the bar's visible area reports offscreen.
        s.offscreen = !bara_->rect().intersects(bara_->tabRect(index_));
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        return t == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actiune) override {
        // Pressing shows the tab; another action name or an invalid tab does nothing.
        if (actiune == pressAction() && isValid()) bara_->setCurrentIndex(index_);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<QTabBar> bara_;
    int index_;
};

// The tabs first, then the bar's own controls (the scroll buttons).
class InterfataBara : public QAccessibleWidget {
public:
    explicit InterfataBara(QTabBar* bara) : QAccessibleWidget(bara, QAccessible::PageTabList) {}
    ~InterfataBara() override {
        // The tab interfaces were registered in child(), so they are deleted here by their ids.
        for (const auto& [index, id] : file_) QAccessible::deleteAccessibleInterface(id);
    }

    // Named by the tab shown, unless it was given a name.
    QString text(QAccessible::Text t) const override {
        const QString text = QAccessibleWidget::text(t);
        // The fallback applies only to Name, only when the widget gives no name, and only when
        // some tab is current (an empty bar has currentIndex -1).
        if (t != QAccessible::Name || !text.isEmpty() || Bara()->currentIndex() < 0) return text;
        return QString(Bara()->tabText(Bara()->currentIndex())).remove(QLatin1Char('&'));
    }

    int childCount() const override { return Bara()->count() + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int i) const override {
        if (i < 0) return nullptr;
        // Indices past the tabs go to the widget's own children: with 3 tabs, child 4 is the
        // widget's child 1.
        if (i >= Bara()->count()) return QAccessibleWidget::child(i - Bara()->count());
        // Reusing the cached interface keeps one identity per tab index.
        const auto gasit = file_.find(i);
        if (gasit != file_.end()) return QAccessible::accessibleInterface(gasit->second);
        auto* fila = new InterfataFila(Bara(), i);
        file_[i] = QAccessible::registerAccessibleInterface(fila);
        return fila;
    }
    int indexOfChild(const QAccessibleInterface* copil) const override {
        if (!copil) return -1;
        for (const auto& [index, id] : file_)
            if (QAccessible::accessibleInterface(id) == copil) return index;
        const int k = QAccessibleWidget::indexOfChild(copil);
        // Widget children are numbered after the tabs, the inverse of child().
        return k < 0 ? -1 : Bara()->count() + k;
    }

private:
    QTabBar* Bara() const { return static_cast<QTabBar*>(widget()); }
    // Tab index to registered interface id; mutable because the const child() fills it.
    mutable std::map<int, QAccessible::Id> file_;
};

}  // namespace

QAccessibleInterface* Fabrica(const QString&, QObject* obiect) {
    // qobject_cast also accepts subclasses of QTabBar; every other object gets null.
    if (auto* bara = qobject_cast<QTabBar*>(obiect)) return new InterfataBara(bara);
    return nullptr;
}

}  // namespace FileAccesibile
