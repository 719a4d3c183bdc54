// The yes/no box. It returns no answer: its yes and no buttons carry out the step that
// the pending action ComandaConfirmare names. Enter, D or Y answer yes; Escape or N answer
// no.
#pragma once

#include <string>

#include "windows/CasetaModala.h"

class ButonImagine;

class frmIB : public CasetaModala {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmIB;

    // The pending action: what a yes or no does. It outlives the box, because the flow of a
    // new sheet goes on through the save dialog after the box has closed.
    enum class Comanda {
        Niciuna,
        PentruAModifica,      // empty person fields: yes goes on to the main window
        SigurNouaFisa,        // a new sheet: yes asks whether to save first
        Salvare,              // save first? yes opens the save dialog, no starts the new sheet
        NouaFisaDupaSalvare,  // the save dialog starts the new sheet after a save
        InchideProgramul,     // unsaved input: yes ends the program
        InlocuiesteFisierul,  // the file exists: yes saves over it, no goes back to the name
        ContinuaFisa,         // an unfinished sheet at start-up: yes continues it, no starts a new one
        StergeEvaluarea,      // yes deletes the assessment chosen in the register window
        SituatiaCaPdf,        // no printer: yes saves the office's figures as a PDF
    };
    static inline Comanda ComandaConfirmare = Comanda::Niciuna;
    // The two questions that interrupt a flow (closing, overwriting) keep the pending action
    // they found here and put it back once answered, so a new sheet waiting for its save
    // goes on.
    static inline Comanda ComandaIntrerupta = Comanda::Niciuna;
    // The assessment the register's two actions are about.
    static inline std::string EvaluareAleasa;

    frmIB();

    void imgDa_Click();
    void imgNu_Click();

    ButonImagine* imgDa = nullptr;
    ButonImagine* imgNu = nullptr;
    QLabel* lblTaste = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The answer to a question that interrupted a flow; false for the other actions.
    bool RaspundeIntreruperii(bool da);
};
