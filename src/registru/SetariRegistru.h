// The register's settings in the program's settings file,
// $XDG_CONFIG_HOME/talvenor/talvenor.conf (INI, read through QSettings):
//
//   [registru]
//   activ=false                  ; the program keeps no register (default true)
//   cale=/path/to/registru.sqlite  ; another file (default Registru::CaleImplicita())
//   echipa="host=server dbname=registru user=ana"  ; the team register (libpq connection
//                                                  ; string, no password; default none)
//   reevaluare_luni=12           ; a person is due for reassessment when the last complete
//                                ; assessment is older than this (months, default 12)
//   cheie_recuperare=BASE64      ; the office's public key (the key line of its
//                                ; cheie-publica-birou.txt): each new register key is also
//                                ; sealed to it, in REGISTRU.recuperare (default none)
//
// The environment variable TALVENOR_REGISTRU_ECHIPA, when set, takes the place of echipa
// (set and empty: no team register).
#pragma once

#include <string>

namespace SetariRegistru {

struct Setari {
    bool Activ = true;
    std::string Cale;    // the register file to open
    std::string Echipa;  // the team register's connection string (empty: none)
    int LuniReevaluare = 12;
    std::string CheieRecuperare;  // the office's public key, as written (empty: none)
};

// $XDG_CONFIG_HOME/talvenor/talvenor.conf ($XDG_CONFIG_HOME when absolute, else ~/.config).
std::string CaleFisierSetari();

// The settings of that file (the defaults when it is missing or holds none).
Setari Citeste();
Setari Citeste(const std::string& fisierSetari);

}  // namespace SetariRegistru
