// A search that waits for a pause in the typing: one search once the keys stop for a while,
// not one per key. The window's wait shows from the first key of a run of keys, so the user
// sees at once that the list is about to change.
#pragma once

#include <chrono>
#include <functional>

#include <QTimer>

class IndicatorAsteptare;

class PauzaTastare {
public:
    // dupaPauza: the search, run once the keys stopped for pauza.
    PauzaTastare(IndicatorAsteptare& asteptare, std::chrono::milliseconds pauza, std::function<void()> dupaPauza);

    // A key: the pause starts over.
    void Tasta();
    // Keys came and the pause after them has not ended yet.
    bool Asteapta() const { return timer_.isActive(); }

private:
    void DupaPauza();

    IndicatorAsteptare& asteptare_;
    std::function<void()> dupaPauza_;
    QTimer timer_;
};
