// A picture that acts as a button: pressing any mouse button on it shows "<key>2",
// releasing shows "<key>1" wherever the pointer then is, and a release of the left button
// over the button emits clicked() after the released picture is back. The label starts at
// the size of its picture; a window places it with setGeometry(Infatisare::DinTwips(...)).
// A screen reader reads it as a push button with the name it is given (by default the key's
// word: "btnok" is "OK"); Tab reaches it (a click does not take the focus), Space or Enter
// press it, and while it has the keyboard's focus it draws a focus frame.
#pragma once

#include <QRect>
#include <QString>

#include "chrome/ImagineFixa.h"

// A QLabel (through ImagineFixa), so its picture stays as it is in a disabled window.
class ButonImagine : public ImagineFixa {
    Q_OBJECT
public:
    // cheie: the key without its last digit, e.g. "btnx" for btnx1 / btnx2 (ilsData1).
    ButonImagine(const QString& cheie, QWidget* parinte);
    // The same, placed at a rectangle given in twips.
    ButonImagine(const QString& cheie, QWidget* parinte, const QRect& twips);
    ButonImagine(const QString& cheie, QWidget* parinte, const QRect& twips, const QString& nume);

    const QString& Cheie() const { return cheie_; }
    // Shows another picture (cheie as above) under another name: one button whose step
    // changes, in the same place of the window and of Tab.
    void SchimbaImaginea(const QString& cheie, const QString& nume);
    bool EsteApasat() const { return apasat_; }
    // The key of the picture on show, e.g. "btnx2" while held (tests read it).
    const QString& CheieAfisata() const { return cheieAfisata_; }

    // Clicks the button as a release of the left button over it does.
    Q_INVOKABLE void Apasa();

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void ArataImaginea(int stare);

    QString cheie_;
    QString cheieAfisata_;
    bool apasat_ = false;
};
