#include "windows/FireEchipa.h"

FireEchipa::FireEchipa()
    : anulator_(QStringLiteral("anulare-echipa"), std::chrono::milliseconds(0), nullptr),
      trimitere_(QStringLiteral("trimitere-echipa"), GratieTrimitere, &anulator_),
      citire_(QStringLiteral("citire-echipa"), std::chrono::milliseconds(0), &anulator_) {}

// The reading and the send are abandoned (and their statements cancelled) before the
// canceller is waited for, in the members' destructors.
FireEchipa::~FireEchipa() { Opreste(GratieTrimitere); }

bool FireEchipa::Opreste(std::chrono::milliseconds ms) {
    const QDeadlineTimer termen(ms);
    citire_.Incheie();
    trimitere_.Incheie();
    const bool trimis = trimitere_.Asteapta(termen);
    const bool citit = citire_.Asteapta(termen);
    // Last: the cancellations the others asked for run before it ends.
    anulator_.Incheie();
    const bool anulat = anulator_.Asteapta(termen);
    return trimis && citit && anulat;
}
