// The yes/no box. It holds no answer of its own: its yes and no buttons hand the answer to the
// question on top of the session's questions (see IntrebariDaNu), whose continuation carries
// out the step. Enter, D or Y answer yes; Escape or N answer no.
#pragma once

#include "windows/CasetaModala.h"

class ButonImagine;

class frmIB : public CasetaModala {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmIB;

    explicit frmIB(Sesiune& sesiune);

    void imgDa_Click();
    void imgNu_Click();

    ButonImagine* imgDa = nullptr;
    ButonImagine* imgNu = nullptr;
    QLabel* lblTaste = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Raspunde(bool da);
};
