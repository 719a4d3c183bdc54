#include "windows/RegistrulDinSetari.h"

#include "registru/SetariRegistru.h"
#include "registru/local/Registru.h"

RegistrulDinSetari::RegistrulDinSetari() = default;
RegistrulDinSetari::~RegistrulDinSetari() = default;

std::string RegistrulDinSetari::Deschide() {
    if (registru_) return {};
    const SetariRegistru::Setari setari = SetariRegistru::Citeste();
    if (!setari.Activ) return {};
    Registru::Deschidere d = Registru::Deschide(setari.Cale);
    registru_ = std::move(d.Registrul);
    cale_ = setari.Cale;
    echipa_ = setari.Echipa;
    return d.Mesaj;
}

void RegistrulDinSetari::Inchide() {
    registru_.reset();
    cale_.clear();
    echipa_.clear();
}
