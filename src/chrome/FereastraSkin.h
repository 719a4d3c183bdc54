// The base of every skinned window: borderless, fixed size given in twips, the window
// colour, no task-bar entry, destroyed on close, and the chrome (rounded outline, then the
// background picture) applied at every activation.
//
// An activation is the window being shown and becoming active, or becoming active while
// another window of the program was active just before; switching back from another
// program is not one: the window that was active last among the skinned windows is
// remembered, and becoming active again while it is still that window is no activation.
// The window is a frameless tool window (no task-bar entry, unless it asks for one) that
// still ends the program when it is the last one closed.
//
// Placed over another skinned window, a window never leaves a sliver of that window's
// caption strip showing just above its own (where it reads as a stray piece of its own
// caption): when its top would fall inside the other's strip, the two tops are made one.
//
// The keyboard (see chrome/Tastatura.h): at every show the Tab chain is set in reading
// order from the controls' places and the tables leave on Tab; at every activation the
// keyboard goes to the control last used, or the first one, never to the close button; and
// when the active window goes, the window it was opened from takes the keyboard back, unless
// a window shown after it (a box, the next step) is there to take it.
#pragma once

#include <chrono>

#include <utility>
#include <vector>

#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QWidget>

#include "chrome/Infatisare.h"

class QLabel;
class TragereCaption;

class FereastraSkin : public QWidget {
    Q_OBJECT
public:
    FereastraSkin(int latimeTwips, int inaltimeTwips, Infatisare::ListaImagini lista, const QString& cheieFundal,
                  QWidget* parinte = nullptr);

    // Centred on the screen (see above for a covered caption strip).
    void CentreazaPeEcran();
    // Makes the window latime pixels wide (never narrower than it was made, never wider than
    // the screen's free area), in the skin's wide form (Infatisare::Fundal): a control right of
    // the middle moves right by the width added, one across the middle grows by it. Call once
    // the controls are placed.
    void Latimea(int latime);
    // Gives the window an entry in the task bar (with the application's icon): a window that
    // can be found again once another program covers it. Call before the first show.
    void CuIntrareInBaraDeActivitati();
    // Centred over another window while that one is on screen, else on the screen (see above
    // for a covered caption strip).
    void CentreazaPeste(const QWidget* alta);
    // Number of activations seen so far (tests read it).
    int NumarActivari() const { return activari_; }

    // The window's keys as F1 lists them: each key (or keys) with what it does.
    using Taste = std::vector<std::pair<QString, QString>>;
    void SeteazaTaste(Taste taste) { taste_ = std::move(taste); }
    // The help text F1 shows: a title line, then one line per key.
    QString TextAjutor() const;

signals:
    void activata();

protected:
    // The window that was active when this one was shown (nothing when it is gone).
    QWidget* Deschizator() const { return deschizator_.data(); }
    // Runs at every activation. The default applies the outline and the background;
    // windows that have steps of their own override it and call AplicaChrome() where the
    // order of their steps puts it.
    virtual void LaActivare();
    void AplicaChrome();

    // Makes lbl the caption label by which the window is dragged.
    void FaCaption(QLabel* lbl);
    bool event(QEvent* e) override;
    // The background picture made at the last activation.
    void paintEvent(QPaintEvent* e) override;
    // Tab and Shift+Tab in reading order (see chrome/Tastatura.h).
    bool focusNextPrevChild(bool inainte) override;
    // F1 shows the window's keys in a small help box; other keys go on as usual.
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Moves the window up to the top of a visible skinned window whose caption strip its top
    // would otherwise cut across.
    void AcoperaCaptionulDedesubt();
    // The caption strip in screen coordinates: the caption label and the plate drawn
    // around it in the background picture; empty without a caption label.
    QRect BandaCaption() const;
    bool EsteActivare() const;
    bool EraActiva() const;
    void DevineActiva();
    // The keyboard to the window this one was opened from (see above).
    void RedaTastaturaDeschizatorului();

    Infatisare::ListaImagini lista_;
    QString cheieFundal_;
    TragereCaption* tragere_ = nullptr;
    QLabel* caption_ = nullptr;
    QPixmap fundal_;
    int latimeAdaugata_ = 0;  // what Latimea added to the window's own width
    bool afisataDeCurand_ = false;
    int activari_ = 0;
    Taste taste_;
    QPointer<QWidget> ultimulControl_;  // the last of its controls to have had the focus
    QPointer<QWidget> deschizator_;  // the window active when this one was shown
    std::chrono::steady_clock::time_point afisare_;  // when it was shown last
};
