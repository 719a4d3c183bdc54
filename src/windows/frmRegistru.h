// The register window: the assessments kept on this computer, newest first, with their
// person, date, evaluator, state and each section's percentage; a search by name as the
// user types; and the steps on the chosen assessment: open it, start a new assessment of
// the same person, delete it, export the register as CSV, show its person's change over
// time.
#pragma once

#include <QString>

#include "chrome/FereastraSkin.h"
#include "windows/Ferestre.h"

class ButonImagine;
class ModelEvaluari;
class QLabel;
class QLineEdit;
class QTableView;
struct RandEvaluare;

class frmRegistru : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmRegistru;

    frmRegistru();

    void txtCauta_Change(const QString& text);
    void imgDeschide_Click();
    void imgEvaluareNoua_Click();
    void imgSterge_Click();
    void imgExport_Click();
    void imgEvolutie_Click();
    void imgX_Click();

    // Reads the rows again, keeping the filter (after a change to the register).
    void Reincarca();
    // The assessment of the selected row, or nullptr (a message says to choose one).
    const RandEvaluare* Selectata();

    QLabel* lblCaption = nullptr;
    QLineEdit* txtCauta = nullptr;
    QTableView* tblEvaluari = nullptr;
    ModelEvaluari* model = nullptr;
    ButonImagine* imgDeschide = nullptr;
    ButonImagine* imgEvaluareNoua = nullptr;
    ButonImagine* imgSterge = nullptr;
    ButonImagine* imgExport = nullptr;
    ButonImagine* imgEvolutie = nullptr;
    ButonImagine* imgX = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreeazaControale();
    void CreeazaButoanele();
};
