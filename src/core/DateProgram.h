// Where the program finds the files it ships with, and its version. A copy run from a folder
// keeps its files beside the executable; the installed program (bin/talvenor) keeps them in
// share/talvenor/ beside bin/. The folder beside the executable is looked at first.
#pragma once

#include <string>
#include <vector>

namespace DateProgram {

// The program's version ("1.1.1"), the project's version the build was made from.
const char* Versiune();

// The folder where the installed program keeps its shipped files, relative to the folder of
// its executable.
constexpr const char* FolderInstalat = "../share/talvenor/";

// Where the file named nume is looked for, in order, for a program whose executable is in
// folderProgram (ending in "/"): beside the executable, then in the installed folder (the
// path without "..": /usr/bin/ gives /usr/share/talvenor/).
std::vector<std::string> Locuri(const std::string& folderProgram, const std::string& nume);

// The first of the places that holds the file; the first place (beside the executable) when
// none does, so that a message about the missing file names where it was expected first.
std::string Cauta(const std::vector<std::string>& locuri);

// The folder of the running executable, ending in "/"; "./" when the system does not tell.
std::string FolderExecutabil();

}  // namespace DateProgram
