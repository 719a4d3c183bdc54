#include "chrome/Tastatura.h"

#include <algorithm>
#include <iterator>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QRect>
#include <QWidget>

#include "chrome/ButonImagine.h"

namespace Tastatura {

namespace {

struct Loc {
    QWidget* control;
    QRect zona;  // in the window's coordinates
};

// A control Tab stops at: it takes the focus from Tab itself (a part of a composed control
// hands its focus to the whole, which is the stop).
bool EsteOprire(const QWidget* w, const QWidget* fereastra) {
    return !w->isWindow() && w->window() == fereastra && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy();
}

bool PoatePrimi(const QWidget* w, const QWidget* fereastra) {
    return w && w != fereastra && w->window() == fereastra && w->isVisible() && w->isEnabled() &&
           w->focusPolicy() != Qt::NoFocus;
}

// Lines of the page: a control starts a new line when its top is below the middle of the
// first control of the line before; on a line, left to right. A line holds at least its first
// control (one of no height has its middle above its top).
void InOrdineaCitirii(std::vector<Loc>& locuri) {
    std::stable_sort(locuri.begin(), locuri.end(), [](const Loc& a, const Loc& b) { return a.zona.top() < b.zona.top(); });
    auto inceput = locuri.begin();
    while (inceput != locuri.end()) {
        const int mijloc = inceput->zona.center().y();
        auto sfarsit =
            std::find_if(std::next(inceput), locuri.end(), [mijloc](const Loc& l) { return l.zona.top() > mijloc; });
        std::stable_sort(inceput, sfarsit, [](const Loc& a, const Loc& b) { return a.zona.left() < b.zona.left(); });
        inceput = sfarsit;
    }
}

// An option button of a group in which another one is chosen: Tab passes over it.
bool AltaOptiuneAleasa(const QWidget* w) {
    const auto* buton = qobject_cast<const QAbstractButton*>(w);
    if (!buton || !buton->isCheckable() || buton->isChecked()) return false;
    if (const QButtonGroup* grup = buton->group()) return grup->exclusive() && grup->checkedButton();
    return false;
}

}  // namespace

bool EsteButonInchidere(const QWidget* w) {
    const auto* buton = qobject_cast<const ButonImagine*>(w);
    return buton && buton->Cheie() == QStringLiteral("btnx");
}

std::vector<QWidget*> ControaleInOrdine(QWidget* fereastra) {
    std::vector<Loc> continut;
    std::vector<QWidget*> inchidere;
    for (QWidget* w : fereastra->findChildren<QWidget*>()) {
        if (!EsteOprire(w, fereastra)) continue;
        if (EsteButonInchidere(w))
            inchidere.push_back(w);
        else
            continut.push_back({w, QRect(w->mapTo(fereastra, QPoint(0, 0)), w->size())});
    }
    InOrdineaCitirii(continut);
    std::vector<QWidget*> ordine;
    for (const Loc& l : continut) ordine.push_back(l.control);
    ordine.insert(ordine.end(), inchidere.begin(), inchidere.end());
    return ordine;
}

void OrdineDeCitire(QWidget* fereastra) {
    for (QAbstractItemView* tabel : fereastra->findChildren<QAbstractItemView*>())
        if (tabel->window() == fereastra) tabel->setTabKeyNavigation(false);
    const std::vector<QWidget*> ordine = ControaleInOrdine(fereastra);
    for (std::size_t i = 1; i < ordine.size(); ++i) QWidget::setTabOrder(ordine[i - 1], ordine[i]);
}

QWidget* Urmatorul(QWidget* fereastra, QWidget* deLa, bool inainte) {
    const std::vector<QWidget*> ordine = ControaleInOrdine(fereastra);
    const int n = static_cast<int>(ordine.size());
    // Where deLa stands: itself, or the control it is a part of.
    int loc = -1;
    for (int i = 0; i < n && deLa && loc < 0; ++i)
        if (ordine[i] == deLa || ordine[i]->isAncestorOf(deLa)) loc = i;
    if (loc < 0) loc = inainte ? -1 : n;
    for (int pas = 1; pas <= n; ++pas) {
        QWidget* w = ordine[static_cast<std::size_t>(((loc + (inainte ? pas : -pas)) % n + n) % n)];
        if (PoatePrimi(w, fereastra) && (w->focusPolicy() & Qt::TabFocus) && !AltaOptiuneAleasa(w)) return w;
    }
    return nullptr;
}

QWidget* ControlLaActivare(QWidget* fereastra, QWidget* tinutMinte) {
    QWidget* ultimul = fereastra->focusWidget();
    if (ultimul == fereastra) return nullptr;  // a box that takes the keyboard itself keeps it
    for (QWidget* w : {ultimul, tinutMinte})
        if (PoatePrimi(w, fereastra) && !EsteButonInchidere(w)) return w;
    for (QWidget* w : ControaleInOrdine(fereastra))
        if (PoatePrimi(w, fereastra) && !EsteButonInchidere(w)) return w;
    return nullptr;
}

}  // namespace Tastatura
