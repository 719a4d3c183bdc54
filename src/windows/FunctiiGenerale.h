// The start-up routine and the routines that fill the windows and tie them together: the
// section list of the main window, the pages of the questionnaire window, the message box and
// the questions, the completeness check and the end of the program. Each works on the session
// it is given (its current sheet and its windows).
#pragma once

#include <string>

#include <QString>

#include "core/Fisa.h"
#include "core/ScorSectiune.h"
#include "core/Model.h"
#include "windows/IntrebariDaNu.h"

class Sesiune;

namespace FunctiiGenerale {

// Start-up: records the program folder, arms the splash's first tick and shows the splash.
void Main(Sesiune& s);

// Fills the eight section rows of the main window (bringing it into being, hidden): every
// row hidden, then title and start button for each loaded section.
void AfiseazaSectiuni(Sesiune& s);
// The coordinator's open requests on the current sheet's assessment, over its section rows
// (none for a sheet not in the register, or without requests).
void ArataCorectura(Sesiune& s);

// Fills the questionnaire window with question q of the section it has open.
void AfiseazaIntrebare(Sesiune& s, const TipulIntrebare& q);

// Hides every variant row and the whole results panel of the questionnaire window.
void AscundeVariante(Sesiune& s);

// Shows the message box with caption and message; returns at once.
void AfiseazaMesaj(Sesiune& s, const QString& caption, const QString& mesaj);

// Asks in the yes/no box: sets its caption and message and shows it; raspuns runs on the
// user's answer (the other windows enabled again first) and closes the box as its flow needs.
void IntreabaDaNu(Sesiune& s, const QString& caption, const QString& mesaj, IntrebariDaNu::Raspuns raspuns);
// The same for a question that interrupts another flow (closing, replacing a file): the
// question it interrupts is pending again once it is answered.
void IntreabaIntrerupand(Sesiune& s, const QString& caption, const QString& mesaj, IntrebariDaNu::Raspuns raspuns);
// The next question of a flow in the box that is still open: only its message changes.
void IntreabaInContinuare(Sesiune& s, IntrebariDaNu::Intrebare intrebare);
// Closes the yes/no box once answered; redaActivarea: the window it covered takes the keyboard.
void InchideIntrebarea(Sesiune& s, bool redaActivarea);

// True when every loaded section is completed; otherwise shows "Componentele nu sunt toate
// completate" (caption "Salvare") and returns false: the caller stops.
bool VerificaCompletare(Sesiune& s);

// Closes every window in the fixed order, which ends the program.
void InchideProgram(Sesiune& s);

// The close buttons of the main and person data windows: a sheet with unsaved input (or
// person data typed but not confirmed yet: dateTastate) asks first in the yes/no box; an
// untouched or saved sheet ends the program at once.
void CereInchiderea(Sesiune& s, bool dateTastate = false);

// "FISA <surname> <first name>": the sheet's default file name without ".rtf" and the title
// of its print job. A character no file name can hold ("/" and NUL) becomes "-".
QString TitluFisa(const Fisa& fisa);

// The new sheet after the current one was saved or given up: resets the sheet, closes the
// questionnaire window, shows the empty person data window and hides the main window.
void IncepeFisaNoua(Sesiune& s);
// The main window's new sheet: asks whether to begin one, then whether to save the current
// one first (yes opens the save dialog, which begins the new sheet after the save).
void IntreabaFisaNoua(Sesiune& s);
// Its second question on its own: save the current sheet first?
void IntreabaSalvareaInainte(Sesiune& s);

// A new sheet for the given person (an earlier assessment's): the person data window
// opens with them filled in and the answers empty.
void IncepeFisaNouaPentru(Sesiune& s, const TipulDatePersoana& persoana);

// The person data window for a new sheet, with the values the register proposes (today's
// date and the last evaluator) when the register is in use.
void ArataDatePersoana(Sesiune& s);

// The main window showing the current sheet as it stands: its sections, the results of
// the completed ones, its person; the other windows of a sheet closed.
void AfiseazaFisaCurenta(Sesiune& s);

// Start-up after the splash: the person data window, or first the offer to continue the
// unfinished sheet the register holds.
void IncepePrimaFisa(Sesiune& s);
// Opens an assessment of the register into the current sheet (continuing the unfinished one,
// or the register window's choice); false when it cannot be, the user told why.
bool DeschideEvaluarea(Sesiune& s, const std::string& id);
// Asks, then deletes the assessment and reloads the register window.
void StergeEvaluarea(Sesiune& s, const std::string& id, const QString& intrebare);

// Opens the register window (the main window's "Evaluari" button and key R).
void DeschideRegistrul(Sesiune& s);

// A file name in the folder of the last saved sheet (the home folder when none is kept).
QString CaleInFolderulFiselor(const QString& nume);

// Opens the save dialog (the save button of the main window and yes to saving before a
// new sheet).
void DeschideSalvarea(Sesiune& s);

// The user's decimal separator (the locale's): every number a window shows is written with it.
std::string SeparatorZecimal();

// The percentage text of a result followed by "%", e.g. "66,67%".
QString TextProcentAfisat(float procent);
// The same with one decimal, always written, for the tables and the charts: "66,7%", "100,0%"
// (the tooltip and the exports keep the two decimals).
QString TextProcentScurt(float procent);

}  // namespace FunctiiGenerale
