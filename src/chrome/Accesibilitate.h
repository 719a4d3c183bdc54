// What a screen reader is told about the skin's controls, in one place: the picture buttons
// are push buttons with a press action, a label names the box it stands before, a set of
// controls can be read as a group named by its question, and a box announces itself when it
// opens. Roles that differ from what Qt would report for the widget's class are given
// through one accessibility factory, installed once by the first skinned control.
#pragma once

#include <QAccessible>
#include <QString>

class QLabel;
class QWidget;

namespace Accesibilitate {

// Installs the factory (only the first call does anything).
void Instaleaza();

// The role a screen reader reports for w, instead of the one of its class.
void SeteazaRol(QWidget* w, QAccessible::Role rol);
QAccessible::Role Rol(const QWidget* w);

// The name (and, if given, the description) a screen reader reads for w; a change is
// announced while w is on screen.
void Numeste(QWidget* w, const QString& nume, const QString& descriere = QString());

// Ties a label to the control it names: the label becomes the control's buddy and the
// control is named by the label's text without its closing colon.
void LeagaEticheta(QLabel* eticheta, QWidget* control);

// The label's text as a name: no trailing colon, no line breaks.
QString NumeDinEticheta(const QString& text);

// Tells a screen reader that the alert w has opened, with its name and description.
void AnuntaAlerta(QWidget* w);

// Whether the keyboard, not the mouse, was used last, so that a control with the focus
// draws its focus frame (a mouse user never sees one).
bool FocusDinTastatura(const QWidget* w);
// Draws the focus frame on w (call from its paint event while FocusDinTastatura(w) and
// w has the focus).
void DeseneazaCadruFocus(QWidget* w);

}  // namespace Accesibilitate
