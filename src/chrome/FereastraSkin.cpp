#include "chrome/FereastraSkin.h"

#include <algorithm>
#include <chrono>

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QStringList>
#include <QToolTip>
#include <QWindow>

#include "chrome/Accesibilitate.h"
#include "chrome/Tastatura.h"
#include "chrome/TragereCaption.h"
#include "chrome/UltimaFereastraActiva.h"

namespace {

// How far the plate the caption label sits on reaches below the label, in pixels.
constexpr int PlacaSubCaption = 6;

UltimaFereastraActiva& UltimaActiva() { return UltimaFereastraActiva::A(*QCoreApplication::instance()); }

}  // namespace

FereastraSkin::FereastraSkin(int latimeTwips, int inaltimeTwips, Infatisare::ListaImagini lista,
                             const QString& cheieFundal, QWidget* parinte)
    : QWidget(parinte, Qt::Tool | Qt::FramelessWindowHint), lista_(lista), cheieFundal_(cheieFundal) {
    // Read as a window (a frame to a screen reader), named by its title.
    Accesibilitate::SeteazaRol(this, QAccessible::Window);
    // A tool window has no task-bar entry; it still ends the program as the last window.
    setAttribute(Qt::WA_QuitOnClose, true);
    setAttribute(Qt::WA_DeleteOnClose, true);
    setFixedSize(Infatisare::Px(latimeTwips), Infatisare::Px(inaltimeTwips));
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Infatisare::CuloareFereastra());
    setPalette(paleta);
    setAutoFillBackground(true);
    // The control last used, kept apart from Qt's own focus child: a box that disables this
    // window takes that one away before this window hears it lost the keyboard.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* nou) {
        if (nou && nou != this && nou->window() == this) ultimulControl_ = nou;
    });
}

void FereastraSkin::CentreazaPeEcran() {
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!ecran) return;
    QRect cadru(QPoint(0, 0), size());
    cadru.moveCenter(ecran->availableGeometry().center());
    move(cadru.topLeft());
    AcoperaCaptionulDedesubt();
}

QRect FereastraSkin::BandaCaption() const {
    if (!caption_) return QRect();
    const QRect eticheta = caption_->geometry();
    return QRect(x() + eticheta.left(), y(), eticheta.width(), eticheta.bottom() + 1 + PlacaSubCaption);
}

void FereastraSkin::AcoperaCaptionulDedesubt() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const auto* alta = qobject_cast<const FereastraSkin*>(w);
        if (!alta || alta == this || !alta->isVisible()) continue;
        const QRect banda = alta->BandaCaption();
        const bool taie = y() > banda.top() && y() <= banda.bottom();
        if (taie && banda.intersects(QRect(x(), banda.top(), width(), banda.height()))) {
            move(x(), banda.top());
            return;
        }
    }
}

QString FereastraSkin::TextAjutor() const {
    QStringList randuri{QStringLiteral("Taste")};
    bool areTab = false;
    for (const auto& [tasta, efect] : taste_) {
        randuri << tasta + QStringLiteral(": ") + efect;
        areTab = areTab || tasta.startsWith(QStringLiteral("Tab"));
    }
    // The keys every window shares: the focus moves with Tab, a button is pressed from it.
    if (!areTab) randuri << QStringLiteral("Tab, Shift+Tab: controlul urmator / anterior");
    randuri << QStringLiteral("Spatiu, Enter pe un buton ales cu Tab: apasa butonul");
    randuri << QStringLiteral("F1: aceasta lista");
    return randuri.join(QLatin1Char('\n'));
}

void FereastraSkin::keyPressEvent(QKeyEvent* e) {
    if (e->key() != Qt::Key_F1) {
        QWidget::keyPressEvent(e);
        return;
    }
    e->accept();
    // A tooltip box: it takes no focus and changes no window's state, so it can open over
    // a message box as over any other window.
    constexpr int DurataMs = 20000;
    QToolTip::showText(mapToGlobal(QPoint(width() / 4, height() / 3)), TextAjutor(), this, QRect(), DurataMs);
}

void FereastraSkin::CuIntrareInBaraDeActivitati() { setWindowFlags(Qt::Window | Qt::FramelessWindowHint); }

void FereastraSkin::CentreazaPeste(const QWidget* alta) {
    if (!alta || !alta->isVisible()) {
        CentreazaPeEcran();
        return;
    }
    QRect cadru(QPoint(0, 0), size());
    cadru.moveCenter(alta->frameGeometry().center());
    move(cadru.topLeft());
    AcoperaCaptionulDedesubt();
}

void FereastraSkin::Latimea(int latime) {
    const QScreen* ecran = screen() ? screen() : QGuiApplication::primaryScreen();
    if (ecran) latime = std::min(latime, ecran->availableGeometry().width());
    const int adaugat = latime - width(), mijloc = width() / 2;
    if (adaugat <= 0) return;
    for (QWidget* control : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        QRect loc = control->geometry();
        if (loc.left() >= mijloc)
            loc.translate(adaugat, 0);
        else if (loc.right() >= mijloc)
            loc.setRight(loc.right() + adaugat);
        control->setGeometry(loc);
    }
    latimeAdaugata_ += adaugat;
    setFixedSize(latime, height());
    if (!fundal_.isNull()) AplicaChrome();
}

void FereastraSkin::LaActivare() { AplicaChrome(); }

void FereastraSkin::AplicaChrome() {
    Infatisare::ZonaRotunjita(this);
    fundal_ = Infatisare::Fundal(size(), devicePixelRatioF(), lista_, cheieFundal_, latimeAdaugata_);
    update();
}

void FereastraSkin::paintEvent(QPaintEvent*) {
    if (fundal_.isNull()) return;  // the window's colour until the first activation
    QPainter p(this);
    p.drawPixmap(0, 0, fundal_);
}

void FereastraSkin::FaCaption(QLabel* lbl) {
    caption_ = lbl;
    tragere_ = new TragereCaption(lbl, this);
}

bool FereastraSkin::EsteActivare() const { return afisataDeCurand_ || UltimaActiva().Fereastra() != this; }

bool FereastraSkin::EraActiva() const {
    return QApplication::activeWindow() == this || (windowHandle() && QGuiApplication::focusWindow() == windowHandle());
}

void FereastraSkin::DevineActiva() {
    const bool activare = EsteActivare();
    afisataDeCurand_ = false;
    UltimaActiva().Retine(this);
    if (activare) {
        ++activari_;
        LaActivare();
        emit activata();
    }
}

bool FereastraSkin::focusNextPrevChild(bool inainte) {
    QWidget* urmatorul = Tastatura::Urmatorul(this, QApplication::focusWidget(), inainte);
    if (!urmatorul) return QWidget::focusNextPrevChild(inainte);
    urmatorul->setFocus(inainte ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void FereastraSkin::RedaTastaturaDeschizatorului() {
    QWidget* deschizator = deschizator_.data();
    if (!deschizator || !deschizator->isVisible() || !deschizator->isEnabled()) return;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        const auto* alta = qobject_cast<const FereastraSkin*>(w);
        if (alta && alta != this && alta->isVisible() && alta->afisare_ > afisare_) return;
    }
    deschizator->activateWindow();
}

bool FereastraSkin::event(QEvent* e) {
    // Asked before the hide goes through: whether this window had the keyboard.
    const bool aveaTastatura = e->type() == QEvent::Hide && EraActiva();
    const bool rezultat = QWidget::event(e);
    switch (e->type()) {
        case QEvent::Show:
            Tastatura::OrdineDeCitire(this);
            afisare_ = std::chrono::steady_clock::now();
            if (QWidget* activa = QApplication::activeWindow(); activa && activa != this) deschizator_ = activa;
            afisataDeCurand_ = true;
            // Shown again while still the active window (hidden without losing the focus):
            // no activation event follows, so this is the activation.
            if (EraActiva()) DevineActiva();
            break;
        case QEvent::WindowActivate:
            DevineActiva();
            if (QWidget* control = Tastatura::ControlLaActivare(this, ultimulControl_);
                control && control != QApplication::focusWidget())
                control->setFocus(Qt::ActiveWindowFocusReason);
            break;
        case QEvent::Hide:
            if (aveaTastatura) RedaTastaturaDeschizatorului();
            break;
        default: break;
    }
    return rezultat;
}
