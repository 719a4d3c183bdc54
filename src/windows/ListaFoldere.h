// The folder list of the save dialog: the current folder with its ancestors above it and
// its subfolders below it. A double click opens an entry (it becomes the current folder);
// a single click only highlights it. The subfolders can be read again on request.
#pragma once

#include <QString>
#include <QTreeWidget>

class ListaFoldere : public QTreeWidget {
    Q_OBJECT
public:
    explicit ListaFoldere(QWidget* parinte = nullptr);

    // The current (opened) folder: "/" for the root, every other folder without a
    // trailing separator.
    const QString& Cale() const { return cale_; }

    // Opens a folder. False, with the list unchanged, when it is not an absolute path of a
    // folder that exists and can be read.
    bool SeteazaCale(const QString& cale);

    // Reads the current folder's subfolders again; the current folder stays.
    void Reciteste();

    // The full path of an entry.
    static QString CaleIntrare(const QTreeWidgetItem* intrare);

protected:
    // The entries are indented without branch marks: nothing here folds.
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}

private:
    void Deschide(QTreeWidgetItem* intrare);
    void Umple();

    QString cale_;
};
