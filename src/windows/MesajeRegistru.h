// What the register tells the user, in the program's message box: a failure of this
// computer's register once, the rows a reading left out once each, and the end of a
// background send only when the box is free (it never takes the place of what the user is
// reading). The register's classes report; this is where their reports are spoken.
#pragma once

#include <set>
#include <string>
#include <vector>

#include <QString>

class CititorRegistru;
class RegistrulDinSetari;
class Sesiune;
struct RandOmis;

class MesajeRegistru {
public:
    MesajeRegistru(Sesiune& sesiune, const RegistrulDinSetari& registru);

    // Shows mesaj in the message box (nothing when it is empty).
    void Spune(const std::string& mesaj);
    // The failure of this computer's register, said once (see CititorRegistru::MesajDeAfisat).
    void SpuneEsecul();
    // The same, only when reusit is false: for a step of the register that may have failed.
    void SpuneDacaAEsuat(bool reusit);
    // The rows a reading left out, each said once in the session: the window shows the rest.
    void SpuneOmise(const std::vector<RandOmis>& omise);
    // Shows mesaj once no box is on screen; dropped when the program has no window left.
    void SpuneCandCasetaELibera(const QString& mesaj);
    // Forgets which rows were said (the register closed).
    void Uita() { omiseSpuse_.clear(); }

private:
    Sesiune& sesiune_;
    const RegistrulDinSetari& registru_;
    std::set<std::string> omiseSpuse_;
};
