// The user's base folders as the XDG base directory rules give them: the variable's value when
// it is an absolute path, else the default under the home folder (an empty or relative value is
// ignored, as the rules ask). The register, its settings and the windows' own files all find
// their folders here.
#pragma once

#include <string>

namespace FoldereXdg {

enum class Folder {
    Configurare,  // $XDG_CONFIG_HOME, else ~/.config
    Date,         // $XDG_DATA_HOME, else ~/.local/share
};

// The path of cale inside the folder (the folder itself when cale is empty), cleaned: no
// trailing or doubled separator, no "." or ".." parts. UTF-8.
std::string Cale(Folder folder, const std::string& cale = {});

}  // namespace FoldereXdg
