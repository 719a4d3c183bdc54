/*
 * Each key restarts a single-shot timer. The wait indicator starts only on the first key of a run
 * and ends just before the search runs, once the timer fires.
 */
#include "windows/PauzaTastare.h"

#include <utility>

#include "windows/IndicatorAsteptare.h"

PauzaTastare::PauzaTastare(IndicatorAsteptare& asteptare, std::chrono::milliseconds pauza,
                           std::function<void()> dupaPauza)
    : asteptare_(asteptare), dupaPauza_(std::move(dupaPauza)) {
    timer_.setSingleShot(true);
    timer_.setInterval(pauza);
    QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] { DupaPauza(); });
}

void PauzaTastare::Tasta() {
    if (!timer_.isActive()) asteptare_.Incepe();
    timer_.start();
}

void PauzaTastare::DupaPauza() {
    asteptare_.Termina();
    dupaPauza_();
}
