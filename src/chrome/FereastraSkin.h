// The base of every skinned window: borderless, fixed size given in twips, the window
// colour, no task-bar entry, destroyed on close, and the chrome (rounded outline, then the
// background picture) applied at every activation.
//
// An activation is the window being shown and becoming active, or becoming active while
// another window of the program was active just before; switching back from another
// program is not one: the window that was active last among the skinned windows is
// remembered, and becoming active again while it is still that window is no activation.
// The window is a frameless tool window (no task-bar entry) that still ends the program
// when it is the last one closed.
#pragma once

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

    void CentreazaPeEcran();
    // Number of activations seen so far (tests read it).
    int NumarActivari() const { return activari_; }

signals:
    void activata();

protected:
    // Runs at every activation. The default applies the outline and the background;
    // windows that have steps of their own override it and call AplicaChrome() where the
    // order of their steps puts it.
    virtual void LaActivare();
    void AplicaChrome();

    // Makes lbl the caption label by which the window is dragged.
    void FaCaption(QLabel* lbl);

    bool event(QEvent* e) override;

private:
    bool EsteActivare() const;
    bool EraActiva() const;
    void DevineActiva();

    Infatisare::ListaImagini lista_;
    QString cheieFundal_;
    TragereCaption* tragere_ = nullptr;
    bool afisataDeCurand_ = false;
    int activari_ = 0;
};
