// The start-up routine and the routines that fill the windows and tie them together:
// the owner of the current sheet, the section list of the main window, the pages of the
// questionnaire window, the message box, the completeness check and the end of the
// program.
#pragma once

#include <string>

#include <QString>

#include "core/Fisa.h"
#include "core/ScorSectiune.h"
#include "core/Model.h"

namespace FunctiiGenerale {

// The sheet the windows show and fill in: one for the whole run, made from the grid at
// start-up and cleared by a new sheet. Every window reaches it through here.
Fisa& FisaCurenta();

// The program's folder followed by "/": where resa.dat is read from.
extern std::string CaleAplicatie;

// Start-up: records the program folder, arms the splash's first tick and shows the splash.
void Main();

// Fills the eight section rows of the main window (bringing it into being, hidden): every
// row hidden, then title and start button for each loaded section.
void AfiseazaSectiuni();

// Fills the questionnaire window with question q of the section it has open.
void AfiseazaIntrebare(const TipulIntrebare& q);

// Hides every variant row and the whole results panel of the questionnaire window.
void AscundeVariante();

// Shows the message box with caption and message; returns at once.
void AfiseazaMesaj(const QString& caption, const QString& mesaj);

// Sets the yes/no box's caption and message and shows it; the caller has set the box's
// pending action (frmIB::ComandaConfirmare) before.
void IntreabaDaNu(const QString& caption, const QString& mesaj);

// True when every loaded section is completed; otherwise shows "Componentele nu sunt toate
// completate" (caption "Salvare") and returns false: the caller stops.
bool VerificaCompletare();

// Closes every window in the fixed order, which ends the program.
void InchideProgram();

// The close buttons of the main and person data windows: a sheet with unsaved input (or
// person data typed but not confirmed yet: dateTastate) asks first in the yes/no box; an
// untouched or saved sheet ends the program at once.
void CereInchiderea(bool dateTastate = false);

// "FISA <surname> <first name>": the sheet's default file name without ".rtf" and the title
// of its print job. A character no file name can hold ("/" and NUL) becomes "-".
QString TitluFisa();

// The new sheet after the current one was saved or given up: resets the sheet, closes the
// questionnaire window, shows the empty person data window and hides the main window.
void IncepeFisaNoua();

// A new sheet for the given person (an earlier assessment's): the person data window
// opens with them filled in and the answers empty.
void IncepeFisaNouaPentru(const TipulDatePersoana& persoana);

// The person data window for a new sheet, with the values the register proposes (today's
// date and the last evaluator) when the register is in use.
void ArataDatePersoana();

// The main window showing the current sheet as it stands: its sections, the results of
// the completed ones, its person; the other windows of a sheet closed.
void AfiseazaFisaCurenta();

// Start-up after the splash: the person data window, or first the offer to continue the
// unfinished sheet the register holds.
void IncepePrimaFisa();
// The answers to that offer and to deleting an assessment.
void ContinuaFisaNeterminata(const std::string& id);
void StergeEvaluareaAleasa(const std::string& id);

// Opens the register window (the main window's "Evaluari" button and key R).
void DeschideRegistrul();

// A file name in the folder of the last saved sheet (the home folder when none is kept).
QString CaleInFolderulFiselor(const QString& nume);

// Opens the save dialog (the save button of the main window and yes to saving before a
// new sheet).
void DeschideSalvarea();

// The user's decimal separator (the locale's): every number a window shows is written with it.
std::string SeparatorZecimal();

// The percentage text of a result followed by "%", e.g. "66,67%".
QString TextProcentAfisat(float procent);
// The same with one decimal, always written, for the tables and the charts: "66,7%", "100,0%"
// (the tooltip and the exports keep the two decimals).
QString TextProcentScurt(float procent);

}  // namespace FunctiiGenerale
