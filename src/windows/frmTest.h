// The questionnaire window: one question of a section per page with its answer variants
// and their points, then a results page with the section's points and percentage.
#pragma once

#include <cstdint>

#include "chrome/FereastraSkin.h"
#include "core/Model.h"
#include "core/TablouFix.h"
#include "windows/Ferestre.h"

class ButonImagine;
class QButtonGroup;
class QLabel;
class QRadioButton;

class RegistruProgram;
class Sesiune;

class frmTest : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmTest;

    explicit frmTest(Sesiune& sesiune);

    // The start button of section s in the main window: shows this window at the
    // section's first question.
    static void DeschideSectiunea(Sesiune& sesiune, std::int16_t s);

    // Computes the results of the open section and shows them here and in the section's
    // row of the main window, which marks the section completed.
    void AfisareRezultate();

    // The section open in this window and the question shown; IntrebareCurenta equals the
    // section's NrIntrebari while its results page is shown.
    std::int16_t SectiuneCurenta = 0;
    std::int16_t IntrebareCurenta = 0;

    void optVariante_Click(int index);
    void imgPrev_Click();
    void imgNext_Click();
    void imgX_Click();
    void imgFinalizeaza_Click();

    QLabel* lblCaption = nullptr;
    QLabel* lblIntrebare = nullptr;
    // "Intrebarea 3 din 12" under the variants of a question page.
    QLabel* lblProgres = nullptr;
    // The variants' group, named by the question for a screen reader.
    QWidget* grupVariante = nullptr;
    TablouFix<QRadioButton*, NrMaximVariante> optVariante;
    TablouFix<QLabel*, NrMaximVariante> lblPunctaj;
    TablouFix<QWidget*, NrMaximVariante> imgBackVarianta;
    QWidget* imgBackRez = nullptr;
    QLabel* lblLabelPunctajFinal = nullptr;
    QLabel* lblLabelPunctajMaxim = nullptr;
    QLabel* lblLabelProcent = nullptr;
    QLabel* lblPunctajFinal = nullptr;
    QLabel* lblPunctajMaxim = nullptr;
    QLabel* lblProcent = nullptr;
    ButonImagine* imgPrev = nullptr;
    ButonImagine* imgNext = nullptr;
    ButonImagine* imgX = nullptr;
    // On the results page of a complete sheet recorded and not signed yet: finalises and signs it.
    ButonImagine* imgFinalizeaza = nullptr;

    // Shows the points text of variant row i ("<points> p").
    void SeteazaPunctaj(int i, const QString& text);

protected:
    // Digits 1 to 8 (or the arrow keys on the variants) choose a variant, Enter and
    // Backspace turn the page, Escape closes.
    void keyPressEvent(QKeyEvent* e) override;

private:
    TipulSectiune& Sectiune();  // the open section of the current sheet
    void CreeazaRandurile();
    void CreeazaRezultatele();
    void CreeazaButoanele();
    void SeteazaRezultat(QLabel* eticheta, const QString& text);
    void Inchide();
    void CreeazaFinalizarea();
    void ArataFinalizarea();

    QButtonGroup* grup_ = nullptr;
    Sesiune& sesiune_;
    RegistruProgram& registru_;  // the session's
};
