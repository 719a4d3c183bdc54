// The session the window tests drive: the one of the program's application object that the
// test's main made. A fixture begins a new one for each test, so nothing a test leaves behind
// (the sheet, the questions, the printer source) reaches the next.
#pragma once

#include <QString>

class Sesiune;

// The application's current session.
Sesiune& Sesiunea();
// Ends the current session (its windows closed) and begins a new one.
Sesiune& SesiuneNoua();
// The message of the yes/no question waiting for its answer ("" when none is).
QString IntrebareaInAsteptare();
