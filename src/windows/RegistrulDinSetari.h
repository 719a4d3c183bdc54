// This computer's register as the settings ask for it: opened once (nothing when the settings
// turn it off), sealed, through the one opening flow (AccesRegistru: the keyring's key, else the
// password, the sealing of a register an older version wrote in the clear), held open for the
// session, closed at its end. The team register's connection string comes from the same settings.
//
// The secret the register is sealed with is kept while the register is open, for the other
// connections of the session to it (the background send), and let go with it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "registru/local/AccesRegistru.h"

class Registru;
class SecretRegistru;

class RegistrulDinSetari {
public:
    RegistrulDinSetari();
    ~RegistrulDinSetari();

    // Opens the register once, as the settings say, asking the user through interlocutor what
    // the flow needs; then gata gets what the user should read about the opening ("" when
    // there is nothing to say, or the user chose to go on without the register).
    void Deschide(AccesRegistru::SursaChei& chei, AccesRegistru::Interlocutor& interlocutor,
                  std::function<void(const std::string& mesaj)> gata);
    void Inchide();

    // The open register, nullptr when off or unusable.
    Registru* Registrul() const { return registru_.get(); }
    // Its secret, nullptr when it is not open.
    const std::shared_ptr<const SecretRegistru>& Secret() const { return secret_; }
    // The register file's path and the team register's connection string of the settings it
    // was opened by ("" before that, or without a team register).
    const std::string& Cale() const { return cale_; }
    const std::string& Echipa() const { return echipa_; }

    // Called when a key is created for the register (unset: the office's recovery file is written
    // when the settings ask for one).
    std::function<void(const std::string& cale, const BrelocRegistru::CheieRegistru& cheie)> DupaCheieNoua;

private:
    std::function<void(const std::string&, const BrelocRegistru::CheieRegistru&)> ScrieRecuperarea();

    std::unique_ptr<Registru> registru_;
    std::shared_ptr<const SecretRegistru> secret_;
    std::string cale_;
    std::string echipa_;
    bool inCurs_ = false;      // the flow waits on the user
    std::string avertisment_;  // why the recovery file of a new key was not written
};
