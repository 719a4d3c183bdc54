// What a window shows while it waits on a register that answers from another thread: while
// any of its requests has not come back, the window has the wait cursor and its "Se incarca..."
// line; the rest of the program keeps its cursor, and the window can still be used and closed.
#pragma once

class QLabel;
class QWidget;

class IndicatorAsteptare {
public:
    // eticheta: the window's line that says it is loading (hidden until then).
    IndicatorAsteptare(QWidget& fereastra, QLabel& eticheta);

    // A request went out / came back; the wait shows from the first out to the last back.
    void Incepe();
    void Termina();
    bool Activ() const { return cereri_ > 0; }

private:
    QWidget& fereastra_;
    QLabel& eticheta_;
    int cereri_ = 0;
};
