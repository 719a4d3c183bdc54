// The register's settings in the program's settings file,
// $XDG_CONFIG_HOME/talvenor/talvenor.conf (INI, read through QSettings):
//
//   [registru]
//   activ=false                  ; the program keeps no register (default true)
//   cale=/path/to/registru.sqlite  ; another file (default Registru::CaleImplicita())
#pragma once

#include <string>

namespace SetariRegistru {

struct Setari {
    bool Activ = true;
    std::string Cale;  // the register file to open
};

// $XDG_CONFIG_HOME/talvenor/talvenor.conf ($XDG_CONFIG_HOME when absolute, else ~/.config).
std::string CaleFisierSetari();

// The settings of that file (the defaults when it is missing or holds none).
Setari Citeste();
Setari Citeste(const std::string& fisierSetari);

}  // namespace SetariRegistru
