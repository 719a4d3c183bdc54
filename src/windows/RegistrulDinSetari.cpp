#include "windows/RegistrulDinSetari.h"

#include <utility>

#include "registru/SetariRegistru.h"
#include "registru/local/RecuperareCheie.h"
#include "registru/local/Registru.h"
#include "registru/local/SecretRegistru.h"

namespace {

std::string Impreuna(const std::string& a, const std::string& b) {
    if (a.empty() || b.empty()) return a + b;
    return a + "\n\n" + b;
}

}  // namespace

RegistrulDinSetari::RegistrulDinSetari() = default;
RegistrulDinSetari::~RegistrulDinSetari() = default;

void RegistrulDinSetari::Deschide(AccesRegistru::SursaChei& chei, AccesRegistru::Interlocutor& interlocutor,
                                  std::function<void(const std::string&)> gata) {
    const SetariRegistru::Setari setari = SetariRegistru::Citeste();
    if (registru_ || inCurs_ || !setari.Activ) return gata({});
    inCurs_ = true;
    avertisment_.clear();
    AccesRegistru::Cerere cerere{setari.Cale, AccesRegistru::Necifrat::Intreaba, {},
                                 DupaCheieNoua ? DupaCheieNoua : ScrieRecuperarea()};
    AccesRegistru::Deschide(std::move(cerere), chei, interlocutor,
                            [this, setari, gata = std::move(gata)](AccesRegistru::Deschis d) {
                                inCurs_ = false;
                                registru_ = std::move(d.Registrul);
                                // The journal names the evaluator by the team register's login when one is set.
                                if (registru_) registru_->SeteazaAutorul(Registru::Autor(setari.Echipa));
                                secret_ = std::move(d.Secret);
                                cale_ = setari.Cale;
                                echipa_ = setari.Echipa;
                                gata(d.Renuntat ? std::string() : Impreuna(d.Mesaj, avertisment_));
                            });
}

// A new key is sealed to the office's public key when the settings name one; a file that could
// not be written is said with the opening's message (the register itself opens all the same).
std::function<void(const std::string&, const BrelocRegistru::CheieRegistru&)> RegistrulDinSetari::ScrieRecuperarea() {
    return [this](const std::string& cale, const BrelocRegistru::CheieRegistru& cheie) {
        const Rezultat<std::string> scris = RecuperareCheie::ScrieDacaEsteCerut(cale, cheie);
        if (!scris) avertisment_ = scris.Mesaj();
    };
}

void RegistrulDinSetari::Inchide() {
    registru_.reset();
    secret_.reset();
    cale_.clear();
    echipa_.clear();
}
