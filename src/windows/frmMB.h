// The message box: a caption, a message and a close button. Enter or Escape close it too.
#pragma once

#include "windows/CasetaModala.h"

class ButonImagine;

class frmMB : public CasetaModala {
    Q_OBJECT
public:
    static constexpr Ferestre::Id IdFereastra = Ferestre::Id::frmMB;

    explicit frmMB(Sesiune& sesiune);

    void imgX_Click();

    ButonImagine* imgX = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
