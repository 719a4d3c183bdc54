// The office's figures for a period, on the register the register window shows (this
// computer's or the team's): the totals, a box plot of each section's percentages and the
// assessments per month as charts, and the lists under them (per evaluator, per month, the
// sections' spread, who changed, who is due for reassessment, likely duplicates). The figures
// print as a document ("Tipareste"), the due list exports as CSV and the register as data for
// a statistician (pseudonymised).
#pragma once

class Sesiune;

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chrome/FereastraSkin.h"
#include "registru/birou/SituatieBirou.h"
#include "report/RaportCifre.h"
#include "windows/Ferestre.h"
#include "windows/GardaCereri.h"
#include "windows/IndicatorAsteptare.h"
#include "windows/RegistruProgram.h"

class ButonImagine;
class QChartView;
class QDateEdit;
class QLabel;
class QTabWidget;
class QTableWidget;

class frmSituatie : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmSituatie;

    explicit frmSituatie(Sesiune& sesiune);

    // Opens the window (or brings it up) on the register of the view.
    static void Arata(Sesiune& sesiune, RegistruProgram::Vedere vedere);

    // Reads the register of the view (the team's on its own thread) and then shows its figures
    // for the period chosen (the current year at first).
    void Afiseaza(RegistruProgram::Vedere vedere);
    // Shows figures computed elsewhere (tests).
    void AfiseazaSituatia(const SituatieBirou::Situatie& situatie);

    void imgCalculeaza_Click();
    void imgTipareste_Click();
    void imgExport_Click();
    void imgStatistica_Click();
    void imgX_Click();
    // Writes the document "Tipareste" prints as a PDF in the sheets' folder and says where;
    // the path, or empty when it could not be written (said too).
    QString SalveazaPdf();

    // The document "Tipareste" prints.
    RaportCifre::Document Document() const;
    const SituatieBirou::Situatie& Situatia() const { return situatie_; }

    QLabel* lblCaption = nullptr;
    QLabel* lblRegistru = nullptr;
    QLabel* lblTotaluri = nullptr;
    QLabel* lblIncarca = nullptr;  // "Se incarca..." while the team register answers
    QLabel* lblCheie = nullptr;    // the sections' letters under the box plot
    std::unique_ptr<IndicatorAsteptare> asteptare;
    std::unique_ptr<GardaCereri> garda;  // the team register's answers reach the window while it lives
    QDateEdit* dtDe = nullptr;
    QDateEdit* dtPana = nullptr;
    QChartView* graficSectiuni = nullptr;
    QChartView* graficLuni = nullptr;
    QTabWidget* tabListe = nullptr;
    std::vector<QTableWidget*> tabele;  // in the order of the tabs
    ButonImagine* imgCalculeaza = nullptr;
    ButonImagine* imgTipareste = nullptr;
    ButonImagine* imgExport = nullptr;
    ButonImagine* imgStatistica = nullptr;
    ButonImagine* imgX = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreeazaControale();
    void CreeazaButoanele();
    SituatieBirou::Parametri Parametrii() const;
    // The figures of the period, with the requests for correction.
    SituatieBirou::Situatie Calculeaza() const;
    void PerioadaSchimbata();
    void FilaAleasa(int fila);

    RegistruProgram::Vedere vedere_ = RegistruProgram::Vedere::Locala;
    bool citit_ = false;  // the register's assessments are in evaluari_
    std::vector<RezumatEvaluare> evaluari_;
    std::vector<CerereCorectura> cereri_;  // the team register's requests for correction
    std::map<SituatieBirou::CheieSectiune, std::string> titluri_;
    SituatieBirou::Situatie situatie_;
    Sesiune& sesiune_;
    RegistruProgram& registru_;  // the session's
};
