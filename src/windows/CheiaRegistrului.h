// What the opening of this computer's register asks the user, through the session's windows:
// the password in the password window (frmParola), the sealing of a register found in the clear
// in the yes/no box. A wrong password keeps the password window open and asks again.
#pragma once

#include "registru/local/AccesRegistru.h"

class Sesiune;

class CheiaRegistrului : public AccesRegistru::Interlocutor {
public:
    explicit CheiaRegistrului(Sesiune& sesiune);

    void CereParola(Parola fel, const QString& motiv, Incercare incearca) override;
    void IntreabaSigilarea(const QString& intrebare, Raspuns raspuns) override;

private:
    Sesiune& sesiune_;
};
