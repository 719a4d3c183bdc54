// A window waiting on a register that answers from another thread: while any of its requests
// has not come back, the window shows the wait cursor and its "Se incarca..." line; the rest of
// the program keeps its cursor, and the window can still be used and closed.
#pragma once

#include <QObject>

class QLabel;
class QWidget;

class Asteptare : public QObject {
    Q_OBJECT
public:
    // eticheta: the window's line that says it is loading (hidden until then).
    Asteptare(QWidget* fereastra, QLabel* eticheta);

    void Incepe();
    void Termina();
    bool Activa() const { return cereri_ > 0; }

private:
    QWidget* fereastra_;
    QLabel* eticheta_;
    int cereri_ = 0;
};
