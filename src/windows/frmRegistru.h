// The register window: the assessments kept on this computer, newest first, with their
// person, date, evaluator, state and each section's percentage; a search by name as the
// user types; and the steps on the chosen assessment: open it, start a new assessment of
// the same person, delete it, export the register as CSV, show its person's change over
// time.
//
// With a team register set, the window also says which assessments were sent to it and how
// many are not yet, sends them on request, and can show the team's assessments instead:
// there the list, search, change over time and export read the team register, and the steps
// that act on this computer's sheets (open, new assessment, delete) are not offered.
#pragma once

class Sesiune;

#include <functional>
#include <memory>
#include <string>

#include <QPointer>
#include <QString>

#include "chrome/FereastraSkin.h"
#include "windows/Ferestre.h"
#include "windows/IndicatorAsteptare.h"
#include "windows/RegistruProgram.h"
#include "windows/frmMotiv.h"

class ButonImagine;
class GardaCereri;
class ModelEvaluari;
class PauzaTastare;
class QLabel;
class QMenu;
struct CerereCorectura;
class QLineEdit;
class QTableView;
struct RandEvaluare;

class frmRegistru : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmRegistru;

    explicit frmRegistru(Sesiune& sesiune);
    // Closes the team register the window was reading (or opening), without waiting on it.
    ~frmRegistru() override;

    void txtCauta_Change(const QString& text);
    void imgDeschide_Click();
    void imgEvaluareNoua_Click();
    void imgSterge_Click();
    void imgExport_Click();
    void imgEvolutie_Click();
    void imgTrimite_Click();
    void imgEchipa_Click();
    void imgMele_Click();
    void imgSchimbaParola_Click();
    void imgX_Click();
    // The coordinator's requests for correction: this computer's open ones (a list to choose
    // from, each opening its assessment once the evaluator says what he corrects), and in the
    // team's view asking for a correction of the selected assessment and reopening its last.
    void imgDeCorectat_Click();
    void DeschideCorectura(const CerereCorectura& cerere);
    void imgCereCorectura_Click();
    void imgRedeschide_Click();
    void AfiseazaDeCorectat();
    void imgFinalizeaza_Click();

    // Reads the rows again, keeping the filter (after a change to the register).
    void Reincarca();
    RegistruProgram::Vedere Vedere() const { return vedere_; }
    // The assessment of the selected row, or nullptr (a message says to choose one).
    const RandEvaluare* Selectata();
    // The width the table needs to show every column whole (names of 20 characters included).
    int LatimeTabelNecesara() const;
    // Lays the columns out in a table that wide: see the .cpp.
    void AsazaColoanele(int latimeTabel);
    // "301 evaluari, 154 de persoane": what the table's filter finds, under the table.
    static QString TextTotal(long long evaluari, long long persoane);

    QLabel* lblCaption = nullptr;
    QLineEdit* txtCauta = nullptr;
    QTableView* tblEvaluari = nullptr;
    QLabel* lblTotal = nullptr;
    ModelEvaluari* model = nullptr;
    ButonImagine* imgDeschide = nullptr;
    ButonImagine* imgEvaluareNoua = nullptr;
    ButonImagine* imgSterge = nullptr;
    ButonImagine* imgExport = nullptr;
    ButonImagine* imgEvolutie = nullptr;
    ButonImagine* imgX = nullptr;
    // Only for a register sealed with a password.
    ButonImagine* imgSchimbaParola = nullptr;
    // Signs the chosen assessment: enabled for a complete version of this computer not signed yet.
    ButonImagine* imgFinalizeaza = nullptr;
    // Only with a team register.
    QLabel* lblNetrimise = nullptr;
    ButonImagine* imgTrimite = nullptr;
    ButonImagine* imgVerifica = nullptr;  // the way to the team register, step by step
    ButonImagine* imgEchipa = nullptr;  // shows the team's assessments
    ButonImagine* imgMele = nullptr;    // back to this computer's
    QLabel* lblDoarCitire = nullptr;    // in place of the steps the team view does not offer
    QLabel* lblIncarca = nullptr;       // "Se incarca..." while the team register answers
    ButonImagine* imgDeCorectat = nullptr;     // this computer's open requests for correction
    QLabel* lblDeCorectat = nullptr;           // "(N)"
    ButonImagine* imgCereCorectura = nullptr;  // the team's view
    ButonImagine* imgRedeschide = nullptr;     // the team's view
    QMenu* meniuCorecturi = nullptr;           // the list "De corectat" opens
    std::unique_ptr<IndicatorAsteptare> asteptare;
    std::unique_ptr<GardaCereri> garda;  // the team register's answers reach the window while it lives
    std::unique_ptr<PauzaTastare> pauzaCautare;  // the team's search waits for a pause in the typing

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreeazaControale();
    void CreeazaButoanele();
    void CreeazaControaleEchipa();
    // Names for a screen reader and the control that has the keyboard first.
    void PregatesteTastatura();
    void AscundeTrimisa(bool ascunde);
    void ArataVederea(RegistruProgram::Vedere vedere);
    void AfiseazaNetrimise();
    void DupaTrimitere(long long trimise);
    bool Locala() const { return vedere_ == RegistruProgram::Vedere::Locala; }
    void AfiseazaTotalul();
    void CreeazaControaleCorectura();
    void AfiseazaControaleCorectura();
    // Asks for a line of text in the program's text box; raspuns gets it once accepted, while
    // this window is still open.
    void CereText(const frmMotiv::Intrebare& intrebare, std::function<void(const QString&)> raspuns);
    void CereSectiunile(const std::string& id, const QString& comentariu);
    // ---- Signatures ----
    void CreeazaFinalizarea();
    // The marks of the signatures, from one check of the view's journal (after each change, and
    // each load of the team's view: its register's journal, checked on its reading thread).
    void CitesteMarcajele();
    void CitesteMarcajeleEchipei();
    void ActualizeazaFinalizarea();

    RegistruProgram::Vedere vedere_ = RegistruProgram::Vedere::Locala;
    Sesiune& sesiune_;
    RegistruProgram& registru_;  // the session's
};
