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
    // The journal names the evaluator by the team register's login when one is set.
    if (registru_) registru_->SeteazaAutorul(Registru::Autor(setari.Echipa));
    cale_ = setari.Cale;
    echipa_ = setari.Echipa;
    return d.Mesaj;
}

void RegistrulDinSetari::Inchide() {
    registru_.reset();
    cale_.clear();
    echipa_.clear();
}
