// The yes/no box. It returns no answer: its yes and no buttons carry out the step that
// the pending action ComandaConfirmare names. D or Y answer yes, N answers no.
#pragma once

#include "windows/CasetaModala.h"

class ButonImagine;

class frmIB : public CasetaModala {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmIB;

    frmIB();

    void imgDa_Click();
    void imgNu_Click();

    ButonImagine* imgDa = nullptr;
    ButonImagine* imgNu = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
