// What the message box and the yes/no box share: the caption and the message label, and
// the way they make themselves modal by disabling every other window of the program
// while they are the active window.
#pragma once

#include <QString>

#include "chrome/FereastraSkin.h"
#include "windows/Ferestre.h"

class QLabel;

class CasetaModala : public FereastraSkin {
    Q_OBJECT
public:
    // The message as given; carriage returns break its lines on screen.
    const QString& Mesaj() const { return mesaj_; }
    void SeteazaCaption(const QString& caption);
    void SeteazaMesaj(const QString& mesaj);

    QLabel* lblCaption = nullptr;
    QLabel* lblMessage = nullptr;

    void DezactiveazaCelelalte();
    void ActiveazaCelelalte();
    // After the box closed: the window it was opened over takes the keyboard again, else the
    // window it covered (without a window manager nothing else would make it active).
    void RedaActivarea();

protected:
    // cealalta: the other box, which this one disables too.
    CasetaModala(Sesiune& sesiune, Ferestre::Id cealalta);

    // The message's letters, smaller step by step (down to a least size) until it fits that high.
    void MicsoreazaMesajul(int inaltime);

    // Outline and background, then every other window disabled.
    void LaActivare() override;

    Sesiune& sesiune_;

private:
    Ferestre::Id cealalta_;
    QString mesaj_;
};
