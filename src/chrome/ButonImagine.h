// A picture that acts as a button: pressing any mouse button on it shows "<key>2",
// releasing shows "<key>1" wherever the pointer then is, and a release over the button
// emits clicked() after the released picture is back.
#pragma once

#include <QLabel>
#include <QString>

class ButonImagine : public QLabel {
    Q_OBJECT
public:
    // cheie: the key without its last digit, e.g. "btnx" for btnx1 / btnx2 (ilsData1).
    ButonImagine(const QString& cheie, QWidget* parinte);

    const QString& Cheie() const { return cheie_; }
    bool EsteApasat() const { return apasat_; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void ArataImaginea(int stare);

    QString cheie_;
    bool apasat_ = false;
};
