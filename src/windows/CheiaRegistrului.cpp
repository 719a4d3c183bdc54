/*
 * Turns the register's questions into windows. CereParola picks frmParola's mode from the kind of
 * password and hands the user's answer to incearca. IntreabaSigilarea asks through the shared
 * yes/no box under the caption REGISTRU.
 */
#include "windows/CheiaRegistrului.h"

#include <utility>

#include "windows/FunctiiGenerale.h"
#include "windows/Sesiune.h"
#include "windows/frmParola.h"

CheiaRegistrului::CheiaRegistrului(Sesiune& sesiune) : sesiune_(sesiune) {}

void CheiaRegistrului::CereParola(Parola fel, const QString& motiv, Incercare incearca) {
    const frmParola::Mod mod = fel == Parola::Noua ? frmParola::Mod::Creare : frmParola::Mod::Deschidere;
    Sesiune& s = sesiune_;
    Ferestre::Instanta<frmParola>(s).Cere(mod, motiv, [&s, incearca = std::move(incearca)](std::optional<QString> p) {
        const bool data = p.has_value();
        // A cancelled window (no value) or an accepted password ends here. Only a given password
        // that incearca rejects makes the window, if it still exists, ask again.
        if (incearca(std::move(p)) || !data) return;
        if (frmParola* fereastra = Ferestre::DacaExista<frmParola>(s)) fereastra->ParolaGresita();
    });
}

void CheiaRegistrului::IntreabaSigilarea(const QString& intrebare, Raspuns raspuns) {
    FunctiiGenerale::IntreabaDaNu(sesiune_, QStringLiteral("REGISTRU"), intrebare, std::move(raspuns));
}
