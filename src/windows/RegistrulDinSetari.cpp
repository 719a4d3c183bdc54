#include "windows/RegistrulDinSetari.h"

#include <utility>

#include "registru/SetariRegistru.h"
#include "registru/local/Registru.h"
#include "registru/local/SecretRegistru.h"

RegistrulDinSetari::RegistrulDinSetari() = default;
RegistrulDinSetari::~RegistrulDinSetari() = default;

void RegistrulDinSetari::Deschide(AccesRegistru::SursaChei& chei, AccesRegistru::Interlocutor& interlocutor,
                                  std::function<void(const std::string&)> gata) {
    const SetariRegistru::Setari setari = SetariRegistru::Citeste();
    if (registru_ || inCurs_ || !setari.Activ) return gata({});
    inCurs_ = true;
    AccesRegistru::Cerere cerere{setari.Cale, AccesRegistru::Necifrat::Intreaba, {}, DupaCheieNoua};
    AccesRegistru::Deschide(std::move(cerere), chei, interlocutor,
                            [this, setari, gata = std::move(gata)](AccesRegistru::Deschis d) {
                                inCurs_ = false;
                                registru_ = std::move(d.Registrul);
                                secret_ = std::move(d.Secret);
                                cale_ = setari.Cale;
                                echipa_ = setari.Echipa;
                                gata(d.Renuntat ? std::string() : d.Mesaj);
                            });
}

void RegistrulDinSetari::Inchide() {
    registru_.reset();
    secret_.reset();
    cale_.clear();
    echipa_.clear();
}
