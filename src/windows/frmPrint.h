// The print status window and the printing of the completed sheet on the default printer.
//
// frmPrint is a small plain rectangle (not rounded, not skinned, no input) that shows the
// printer's name while the sheet prints, and closes itself at the first tick of its timer,
// 5 s after it was created. It holds the hidden rich-text control the sheet is loaded into.
#pragma once

#include <functional>
#include <memory>

#include <QWidget>

#include "print/ControlRTF.h"
#include "windows/Ferestre.h"

class Imprimanta;
class QLabel;
class QTimer;

class Sesiune;

class frmPrint : public QWidget {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmPrint;
    static constexpr int IntervalTimer = 5000;  // ms

    explicit frmPrint(Sesiune& sesiune);

    void Form_Activate();
    void tmrWait10secs_Timer();

    QTimer* tmrWait10secs = nullptr;
    ControlRTF rtfPrint;  // never shown
    QLabel* lblImprimanta = nullptr;
    QLabel* lblCaption = nullptr;

protected:
    bool event(QEvent* e) override;

private:
    Sesiune& sesiune_;
};

// The print button's steps after the completeness check: the status window with the
// printer's name, the sheet loaded from memory into the rich-text control, then every page
// on the default printer, in a job titled after the sheet. Any failure (no default printer,
// a sheet that does not load, a printer error) is shown in the message box "Eroare" with its cause; the status
// window closes on its timer in every case.
void TiparesteFisa(Sesiune& s);
// It prints where the session's source of printers says (Sesiune::Imprimantele).
