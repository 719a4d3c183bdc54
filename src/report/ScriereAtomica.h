// Writing a file whole or not at all (POSIX): the bytes go to a temporary file beside the
// target, which is flushed to disk and then renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace ScriereAtomica {

// Writes octeti to path. The file written has mode 0600 (only its owner reads it), new or
// replacing one with other permissions. An existing file that is read-only is refused, not replaced;
// so is a symbolic link that another user owns in a world-writable sticky folder.
// On failure the temporary file is removed, the target is untouched and EroareRulare is
// raised with the number Erori::DinErrno gives for the cause (76 no folder or a name the
// file system refuses, 75 no right to write or a folder in the way, 61 disk full, 57
// input/output error, 51 any other failure) and a detail text that names the file and the
// cause.
void ScrieFisier(const std::string& path, std::string_view octeti);

}  // namespace ScriereAtomica
