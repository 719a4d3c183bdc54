/*
 * Builds the tree as a single nested chain from the root down to the listed folder, with that
 * folder's subfolders as its children. Each entry keeps its full path in a data role. Moving the
 * current entry only sets cale_ and redraws which icons show open. A double click or Enter goes
 * through SeteazaCale, which checks the path and rebuilds everything through Umple.
 */
#include "windows/ListaFoldere.h"

#include <QKeyEvent>

#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStyle>
#include <QTimer>
#include <QTreeWidgetItemIterator>

namespace {

constexpr int RolCale = Qt::UserRole;
// Set true only on the chain entries so Alege keeps them open; subfolder entries leave it unset
// and read false.
constexpr int RolLant = Qt::UserRole + 1;  // the listed folder and its ancestors

// Root first: "/home/ana" gives "/", "/home", "/home/ana"; a failing cdUp also ends the walk.
QStringList Ascendenti(const QString& cale) {
    QStringList lant;
    QDir dir(cale);
    lant.prepend(dir.absolutePath());
    while (!dir.isRoot() && dir.cdUp()) lant.prepend(dir.absolutePath());
    return lant;
}

// The root has an empty file name, so it shows as its full path.
QString NumeAfisat(const QString& cale) {
    const QString nume = QFileInfo(cale).fileName();
    return nume.isEmpty() ? cale : nume;
}

}  // namespace

ListaFoldere::ListaFoldere(QWidget* parinte) : QTreeWidget(parinte) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setIndentation(10);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setIconSize(QSize(14, 14));
    connect(this, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* intrare, int) { Deschide(intrare); });
    connect(this, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* intrare) { Alege(intrare); });
}

QString ListaFoldere::CaleIntrare(const QTreeWidgetItem* intrare) {
    return intrare ? intrare->data(0, RolCale).toString() : QString();
}

bool ListaFoldere::SeteazaCale(const QString& cale) {
    if (cale.isEmpty() || !QDir::isAbsolutePath(cale)) return false;
    // cleanPath drops a trailing separator and resolves "." and "..", so each folder has one
    // spelling in Cale. Execute permission is what lets a folder be entered and its subfolders
    // listed.
    const QString curata = QDir::cleanPath(cale);
    const QFileInfo info(curata);
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return false;
    cale_ = curata;
    Umple();
    return true;
}

void ListaFoldere::Reciteste() { Umple(); }

void ListaFoldere::keyPressEvent(QKeyEvent* e) {
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && currentItem()) {
        e->accept();
        Deschide(currentItem());
        return;
    }
    QTreeWidget::keyPressEvent(e);
}

void ListaFoldere::Deschide(QTreeWidgetItem* intrare) {
    const QString cale = CaleIntrare(intrare);
    // The first click of the double click has already chosen it: list it all the same.
    if (!cale.isEmpty()) SeteazaCale(cale);
}

void ListaFoldere::Alege(QTreeWidgetItem* intrare) {
    const QString cale = CaleIntrare(intrare);
    if (cale.isEmpty()) return;  // the list is being emptied
    cale_ = cale;
    const QIcon deschis = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon inchis = style()->standardIcon(QStyle::SP_DirIcon);
    // Every entry is visited: the chain and the chosen entry show open, and all others closed, so
    // a subfolder chosen before goes back to closed.
    for (QTreeWidgetItemIterator it(this); *it; ++it) {
        const bool deschisa = (*it)->data(0, RolLant).toBool() || *it == intrare;
        (*it)->setIcon(0, deschisa ? deschis : inchis);
    }
}

void ListaFoldere::Umple() {
    // The view may move its current entry while it is refilled: the listing follows the
    // folder chosen before, and the last step chooses it again.
    const QString listat = cale_;
    clear();
    const QIcon deschis = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon inchis = style()->standardIcon(QStyle::SP_DirIcon);

    QTreeWidgetItem* parinte = nullptr;
    for (const QString& cale : Ascendenti(listat)) {
        // Each ancestor is the child of the one before, so parinte ends as the listed folder's
        // entry, the parent of its subfolders.
        auto* intrare = parinte ? new QTreeWidgetItem(parinte) : new QTreeWidgetItem(this);
        intrare->setText(0, NumeAfisat(cale));
        intrare->setIcon(0, deschis);
        intrare->setData(0, RolCale, cale);
        intrare->setData(0, RolLant, true);
        parinte = intrare;
    }
    const QDir dir(listat);
    // Hidden folders are left out because QDir::Hidden is not asked for; names sort ignoring case.
    const QStringList subfoldere = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& nume : subfoldere) {
        auto* intrare = new QTreeWidgetItem(parinte);
        intrare->setText(0, nume);
        intrare->setIcon(0, inchis);
        intrare->setData(0, RolCale, dir.filePath(nume));
    }
    expandAll();
    // setCurrentItem sends no change when the entry is already current, so Alege is called
    // directly to set cale_ back to listat and redraw the icons.
    setCurrentItem(parinte);
    Alege(parinte);
    // The current folder's parent heads the view, so the way up shows with the subfolders.
    // Scrolled once the view has laid the entries out.
    QTimer::singleShot(0, this, [this] {
        QTreeWidgetItem* curent = currentItem();
        if (!curent) return;
        scrollToItem(curent->parent() ? curent->parent() : curent, QAbstractItemView::PositionAtTop);
    });
}
