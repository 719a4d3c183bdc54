// The main window: who is assessed, one row per section with its start button and, once
// the section is completed, its percentage and bar; save, print, new sheet and close.
#pragma once

#include <cstdint>
#include <vector>

#include "chrome/FereastraSkin.h"
#include "core/Model.h"
#include "core/TablouFix.h"
#include "windows/Ferestre.h"

// The main window's section rows: one for each section a grid may use.
constexpr int NrRanduriSectiuni = NrMaximSectiuniFolosite;

class ButonImagine;
class QFrame;
class QLabel;

class Sesiune;

class frmMain : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmMain;
    // Width of the percentage bar at 100 %, in twips.
    static constexpr int LatimeBaraTwips = 1700;

    explicit frmMain(Sesiune& sesiune);
    ~frmMain() override;

    // Row s shows the percentage text and a bar of procent % of its full width. Whether
    // they are visible follows the section's completion.
    void SeteazaProcent(std::int16_t s, const QString& text, float procent);
    // Names row s's start button for a screen reader: the section's title, whether it is
    // completed and its percentage.
    void NumesteRand(std::int16_t s);
    // The coordinator's comments on the assessment shown (empty: none, the line is hidden) and
    // the section rows they concern, marked.
    void ArataCorectura(const QString& comentarii, const std::vector<int>& randuri);

    QLabel* lblCaption = nullptr;
    ButonImagine* imgX = nullptr;
    QWidget* Image3 = nullptr;
    QLabel* lblNume = nullptr;
    QLabel* lblPrenume = nullptr;
    QLabel* lblVarsta = nullptr;
    QLabel* lblTipHandicap = nullptr;
    QLabel* lbladresa = nullptr;
    QLabel* lblCorectura = nullptr;  // what the coordinator asks to correct
    ButonImagine* imgSalveazaFisa = nullptr;
    ButonImagine* imgTipareste = nullptr;
    ButonImagine* imgFisaNoua = nullptr;
    ButonImagine* imgEvaluari = nullptr;

    TablouFix<QWidget*, NrRanduriSectiuni> imgBackSectiune;
    TablouFix<QLabel*, NrRanduriSectiuni> lblSectiune;
    TablouFix<ButonImagine*, NrRanduriSectiuni> imgTest;
    TablouFix<QFrame*, NrRanduriSectiuni> shpProcent;
    TablouFix<QLabel*, NrRanduriSectiuni> lblProc;

    void imgTest_Click(int index);
    void imgSalveazaFisa_Click();
    void imgTipareste_Click();
    void imgFisaNoua_Click();
    void imgEvaluari_Click();
    void imgX_Click();

protected:
    // The person's data first, then the outline and the background.
    void LaActivare() override;
    // Digits 1 to 8 start that row's section; S saves, T prints, N starts a new sheet, R
    // opens the register of assessments.
    void keyPressEvent(QKeyEvent* e) override;

private:
    Sesiune& sesiune_;
    void CreeazaControale();
    void CreeazaRand(int i);
    void UrmeazaCompletarea(std::int16_t s, bool completata);

    int abonament_ = 0;  // this window's subscription to the sheet's completion
};
