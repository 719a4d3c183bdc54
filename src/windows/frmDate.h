// The person data window ("Fisa Noua"): the assessed person and the evaluator, copied into
// DatePersoana on confirmation; empty fields only after a warning that lists them.
#pragma once

#include <QStringList>

#include "chrome/FereastraSkin.h"
#include "core/Fisa.h"
#include "windows/Ferestre.h"

class ButonImagine;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class RegistruProgram;
class Sesiune;

class frmDate : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmDate;

    explicit frmDate(Sesiune& sesiune);

    void imgOK_Click();
    void imgX_Click();

    // Puts a person record into the boxes (the values a new sheet proposes, or the person of
    // an earlier assessment); empty fields leave their box empty.
    void Completeaza(const TipulDatePersoana& persoana);

    QLabel* lblCaption = nullptr;
    ButonImagine* imgOK = nullptr;
    ButonImagine* imgX = nullptr;
    QLineEdit* txtNume = nullptr;
    QLineEdit* txtPrenume = nullptr;
    QLineEdit* txtVarsta = nullptr;
    QPlainTextEdit* txtAdresa = nullptr;
    QPlainTextEdit* txtTipHandicap = nullptr;
    QLineEdit* txtNumePrenumeComp = nullptr;
    QLineEdit* txtFuncLocMunca = nullptr;
    QLineEdit* txtData = nullptr;

private:
    // Something is typed in one of the fields.
    bool AreText() const;
    QStringList Texte() const;

    QStringList texteCompletate_;  // what Completeaza put in the boxes
    void CreeazaCasute();
    void CreeazaEtichetele();
    Sesiune& sesiune_;
    RegistruProgram& registru_;  // the session's
};
