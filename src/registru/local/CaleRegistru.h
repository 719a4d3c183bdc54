// The register's file, checked before SQLite opens it. The register holds health data: a path
// that another user could have prepared (a symbolic link, a file of theirs, a folder they may
// write in) would let them read what is recorded, so such a path is refused, the file is left
// as it is and the program goes on without a register.
//
// POSIX only, as the whole-or-nothing writer.
#pragma once

#include <string>

namespace CaleRegistru {

struct Verificare {
    std::string Eroare;       // empty when the file may be used; otherwise the user's message
    bool DoarCitire = false;  // the file exists and the user may not write it
};

// Creates the missing folders of cale (mode 0700) and a missing file (mode 0600, with
// O_EXCL | O_NOFOLLOW, so never through a link), then checks, on the file opened with
// O_NOFOLLOW, that it is a regular file owned by the user, as the files SQLite opens beside
// it are when they exist (-journal, -wal, -shm), in a folder owned by the user (or the superuser) that no one else may write
// in, unless it has the sticky bit (as /tmp). A file the user may not write opens read-only.
Verificare Verifica(const std::string& cale);

// The SQLite URI that opens cale for reading without creating a file beside it: immutable
// (no journal files, no locks) when no write-ahead journal is waiting to be read, else
// read-only.
std::string AdresaDoarCitire(const std::string& cale);

}  // namespace CaleRegistru
