// This computer's register as the settings ask for it: opened once (nothing when the settings
// turn it off), held open for the session, closed at its end. The team register's connection
// string comes from the same settings.
#pragma once

#include <memory>
#include <string>

class Registru;

class RegistrulDinSetari {
public:
    RegistrulDinSetari();
    ~RegistrulDinSetari();

    // Opens the register once, as the settings say. Returns what the user should read about
    // the opening ("" when there is nothing to say).
    std::string Deschide();
    void Inchide();

    // The open register, nullptr when off or unusable.
    Registru* Registrul() const { return registru_.get(); }
    // The register file's path and the team register's connection string of the settings it
    // was opened by ("" before that, or without a team register).
    const std::string& Cale() const { return cale_; }
    const std::string& Echipa() const { return echipa_; }

private:
    std::unique_ptr<Registru> registru_;
    std::string cale_;
    std::string echipa_;
};
