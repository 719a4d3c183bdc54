// The new-folder dialog: creates a folder under the save dialog's current folder. An
// empty name and OK leave without creating anything; after a failure the dialog stays
// open with the typed name. Enter in the name box is OK.
#pragma once

#include "chrome/FereastraSkin.h"
#include "windows/Ferestre.h"

class ButonImagine;
class QLabel;
class QLineEdit;

class Sesiune;

class frmNF : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmNF;

    explicit frmNF(Sesiune& sesiune);

    void imgOK_Click();

    QLabel* lblCaption;
    QLineEdit* txtDir;
    ButonImagine* imgOK;

protected:
    // Escape closes the dialog without creating anything.
    void keyPressEvent(QKeyEvent* e) override;

private:
    Sesiune& sesiune_;
    void Inchide();
};
