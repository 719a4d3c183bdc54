// Writing a file whole or not at all (POSIX): the bytes go to a temporary file beside the
// target, which is flushed to disk and then renamed over the target.
#pragma once

#include <string>
#include <string_view>

namespace ScriereAtomica {

// Writes octeti to path. The file written has mode 0600 (only its owner reads it), new or
// replacing one with other permissions. An existing file that is read-only is refused, not
// replaced; so is a target that is a symbolic link, whoever made it and wherever it leads:
// the write would land where the link's chain ends, which a link planted on the way (in a
// shared folder such as /tmp) decides. The folder part of path may go through links: it is
// opened once, as the kernel resolves it, and everything after happens in that folder.
// On failure the temporary file is removed, the target is untouched and EroareRulare is
// raised with the number Erori::DinErrno gives for the cause (76 no folder or a name the
// file system refuses, 75 no right to write, a folder in the way or a symbolic link, 61
// disk full, 57 input/output error, 51 any other failure) and a detail text that names the
// file and the cause.
void ScrieFisier(const std::string& path, std::string_view octeti);

// Raises the error ScrieFisier would raise for path before it writes anything (a folder that
// cannot be opened, a target that is a symbolic link, a folder or a read-only file), so that
// a writer of several files refuses before the first one is written.
void VerificaTinta(const std::string& path);

// Narrows an existing file that another writer made (a lock file) to its owner (mode 0600),
// never through a symbolic link: false, and the file left as it is, when path is a link or
// cannot be opened.
bool FaPrivat(const std::string& path);

}  // namespace ScriereAtomica
