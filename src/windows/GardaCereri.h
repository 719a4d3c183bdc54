// What the answers of a window's requests to a register on another thread are tied to: the
// window holds it, and once it is gone (the window closing) an answer still on its way is
// dropped instead of reaching a window that no longer exists. It names the window's wait
// indicator, shown while one of those requests is out.
#pragma once

#include <QObject>

class IndicatorAsteptare;

class GardaCereri : public QObject {
public:
    explicit GardaCereri(IndicatorAsteptare& asteptare);

    IndicatorAsteptare& Asteptarea() const { return asteptare_; }

private:
    IndicatorAsteptare& asteptare_;
};
