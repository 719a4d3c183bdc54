// The folder list of the save dialog: the listed folder with its ancestors above it and its
// subfolders below it. A single click on an entry (or moving to it with the arrow keys)
// makes it the current folder, the destination of a save, and shows it open; a double
// click also lists its subfolders. The subfolders can be read again on request.
#pragma once

#include <QString>
#include <QTreeWidget>

class ListaFoldere : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListaFoldere(QWidget* parinte = nullptr);

    // The current (chosen) folder: "/" for the root, every other folder without a
    // trailing separator.
    const QString& Cale() const { return cale_; }

    // Opens a folder: it becomes the current one and its subfolders are listed. False, with
    // the list unchanged, when it is not an absolute path of a folder that exists and can be
    // read.
    bool SeteazaCale(const QString& cale);

    // Lists the current folder's subfolders (read again); the current folder stays.
    void Reciteste();

    // The full path of an entry.
    static QString CaleIntrare(const QTreeWidgetItem* intrare);

protected:
    // The entries are indented without branch marks: nothing here folds.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
    // Enter on an entry does what a double click does.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Deschide(QTreeWidgetItem* intrare);
    // Makes an entry the current folder without listing it again.
    void Alege(QTreeWidgetItem* intrare);
    void Umple();

    QString cale_;
};
