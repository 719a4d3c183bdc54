// The save dialog: the evaluator picks a folder and a file name and the completed sheet is
// written there as RTF. It proposes "FISA <surname> <first name>.rtf", remembers the
// folder of the last save, and, when it was opened by the new-sheet flow, starts the new
// sheet after a successful save.
#pragma once

#include <QString>

#include "chrome/FereastraSkin.h"
#include "windows/Ferestre.h"

class ButonImagine;
class ListaFoldere;
class QComboBox;
class QLabel;
class QLineEdit;

class RegistruProgram;
class Sesiune;

class frmSalveaza : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmSalveaza;

    explicit frmSalveaza(Sesiune& sesiune);

    void imgSalveazaFisa_Click();
    void imgNewFolder_Click();
    void imgX_Click();
    void lstDrive_Change(int index);

    // The current folder of the folder list and a re-read of its subfolders (the
    // new-folder dialog uses both).
    QString CaleCurenta() const;
    void RecitesteFoldere();

    // "FISA " + surname + " " + first name + ".rtf", as typed, with "/" and NUL made "-".
    QString NumeImplicit() const;
    // Up to and including the last "." then "rtf"; ".rtf" appended when there is no ".".
    static QString AplicaExtensia(const QString& nume);

    // The answer to "replace the existing file?": yes writes the sheet over it, no goes
    // back to the name, selected for editing.
    void RaspunsInlocuire(bool da);

    // The new-sheet flow opened the dialog: the new sheet begins after a successful save, and
    // not at all when the dialog closes without one.
    void IncepeFisaNouaDupaSalvare() { fisaNouaDupaSalvare_ = true; }
    bool FisaNouaInAsteptare() const { return fisaNouaDupaSalvare_; }

    QLabel* lblCaption;
    QLineEdit* txtFileName;
    ListaFoldere* lstDir;
    QComboBox* lstDrive;
    ButonImagine* imgNewFolder;
    ButonImagine* imgSalveazaFisa;
    ButonImagine* imgX;

protected:
    void LaActivare() override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreeazaControale();
    void Initializeaza();
    // The home folder, or the root when the home folder cannot be opened.
    void DeschideFolderulImplicit();
    // Writes the sheet to cale and reports the result; the dialog closes after a save.
    void Scrie(const QString& cale);
    void SelecteazaNumele();

    QString caleDeInlocuit_;
    QString numeDePastrat_;
    bool fisaNouaDupaSalvare_ = false;
    Sesiune& sesiune_;
    RegistruProgram& registru_;  // the session's
};
