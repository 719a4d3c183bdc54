/*
 * Keeps the cancelled flag and the current canceller under one mutex, so that a cancellation and a
 * newly installed canceller cannot miss each other.
 */
#include "registru/echipa/AnulareEchipa.h"

#include <utility>

void AnulareEchipa::Anuleaza() {
    std::lock_guard<std::mutex> blocare(m_);
    anulata_ = true;
    if (anulator_) anulator_();
}

bool AnulareEchipa::Anulata() const {
    std::lock_guard<std::mutex> blocare(m_);
    return anulata_;
}

void AnulareEchipa::Foloseste(std::function<void()> anulator) {
    std::lock_guard<std::mutex> blocare(m_);
    anulator_ = std::move(anulator);
    // Once cancelled, a connection handed over later is cancelled as soon as its canceller is
    // installed.
    if (anulata_ && anulator_) anulator_();
}
