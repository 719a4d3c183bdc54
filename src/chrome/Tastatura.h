// How the keyboard moves inside a skinned window, the same in every window:
// - Tab and Shift+Tab go through the controls in reading order (top to bottom, and left to
//   right on one line), taken from where the controls stand; the caption's close button
//   comes last, after the window's content;
// - a table is one stop of that walk: the arrow keys move between its cells, Tab leaves it;
// - a window that gets the keyboard back gives it to the control last used in it, or to its
//   first control in reading order, never to its close button.
#pragma once

#include <vector>

class QWidget;

namespace Tastatura {

// The controls of the window that Tab stops at, in reading order, the close button last
// (hidden ones included: Tab passes over them while they are hidden).
std::vector<QWidget*> ControaleInOrdine(QWidget* fereastra);

// Sets the window's Tab chain to ControaleInOrdine and makes every table of the window
// leave on Tab.
void OrdineDeCitire(QWidget* fereastra);

// The control Tab (inainte) or Shift+Tab goes to from deLa: the next one in reading order
// that can take the keyboard, from the last back to the first; of a group of option buttons
// only the chosen one (the arrow keys choose among them). Nothing when no control can take it.
QWidget* Urmatorul(QWidget* fereastra, QWidget* deLa, bool inainte);

// The caption's close button (the picture button "btnx").
bool EsteButonInchidere(const QWidget* w);

// Where the keyboard goes when the window becomes active: the control that has the window's
// focus, else the one that had it when the window last lost the keyboard (tinutMinte: a box
// that disables the window takes its focus away), when it can still take it and is not the
// close button; else the first control in reading order that can take it; else (a window
// whose only control is its close button) nothing.
QWidget* ControlLaActivare(QWidget* fereastra, QWidget* tinutMinte);

}  // namespace Tastatura
