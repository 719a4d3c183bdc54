// The splash window: the product title, the version and the logo while the program
// starts. Its first timer tick does the start-up work.
#pragma once

#include "chrome/FereastraSkin.h"
#include "windows/Ferestre.h"

#include "core/Erori.h"
#include "core/Model.h"

#include <string>

class QLabel;
class QTimer;

// A data file the program cannot use (missing, damaged, empty, too many sections): the
// report tells the user to reinstall the program.
class EroareGrila : public EroareRulare {
public:
    using EroareRulare::EroareRulare;
};

class RegistruProgram;
class Sesiune;

class frmSplash : public FereastraSkin {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmSplash;
    static constexpr int IntervalMs = 2000;

    explicit frmSplash(Sesiune& sesiune);

    // The timer's tick. Only the first tick of the run (the session's start-up still waiting) works: it shows
    // reads resa.dat, shows the person data window, fills the section rows and closes the
    // splash. A data file it cannot use raises EroareGrila before any window is shown.
    void tmrWait_Timer();

    QLabel* lblProductName0 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* lblProductName1 = nullptr;
    QLabel* lblProductName2 = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCredit = nullptr;
    QWidget* imgLogo = nullptr;
    QTimer* tmrWait = nullptr;

protected:
    // The splash takes its outline and background when it loads, not at activation.
    void LaActivare() override {}
    void keyPressEvent(QKeyEvent* e) override;

private:
    void CreeazaControale();
    // Reads and checks the grid (throws EroareGrila); kept until the register is open.
    void CitesteGrila();
    // The rest of the start, once the register is open or left off.
    void DupaRegistru();
    TipulGrila grila_;
    std::string caleGrila_;
    Sesiune& sesiune_;
    RegistruProgram& registru_;  // the session's
};
