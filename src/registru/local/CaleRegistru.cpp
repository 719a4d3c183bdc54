#include "registru/local/CaleRegistru.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace CaleRegistru {

namespace {

namespace fs = std::filesystem;

// A refusal: the message says why and that nothing was changed.
struct Refuz {
    std::string mesaj;
};

[[noreturn]] void Refuza(const std::string& cale, const std::string& cauza) {
    throw Refuz{"Registrul de evaluari (" + cale + ") nu poate fi deschis: " + cauza +
                ". Fisierul a ramas neatins; registrul nu este folosit."};
}

// Creates the missing folders of the path, each with mode 0700.
void CreeazaFoldere(const fs::path& folder) {
    fs::path cale;
    for (const auto& parte : folder) {
        cale /= parte;
        struct stat st {};
        if (::mkdir(cale.c_str(), 0700) == 0 || (::stat(cale.c_str(), &st) == 0 && S_ISDIR(st.st_mode))) continue;
        throw Refuz{"Folderul registrului de evaluari (" + cale.string() + ") nu poate fi creat."};
    }
}

// Another user may replace a file in a folder that is theirs, or that they may write in and
// that lacks the sticky bit. The user's own group counts as the user (one group per user).
void VerificaFolderul(const std::string& cale, const fs::path& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return;  // opening the file reports the cause
    const std::string nume = folder.string();
    if (st.st_uid != ::geteuid() && st.st_uid != 0) Refuza(cale, "folderul " + nume + " este al altui utilizator");
    const bool altii = (st.st_mode & S_IWOTH) || ((st.st_mode & S_IWGRP) && st.st_gid != ::getegid());
    if (altii && !(st.st_mode & S_ISVTX)) Refuza(cale, "in folderul " + nume + " pot scrie si alti utilizatori");
}

// A new register: the file is made here, the owner's alone, never through a link.
void CreeazaFisierul(const std::string& cale) {
    const int fd = ::open(cale.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);  // otherwise (EEXIST: made meanwhile) the check below decides
}

// The file as it is, not through a link: a regular file of the user's. A file that cannot
// be opened at all (no right to read it) is checked by its own entry, and SQLite reports it.
void VerificaFisierul(const std::string& cale, const std::string& fisier, bool obligatoriu) {
    struct stat st {};
    const int fd = ::open(fisier.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        const int rezultat = ::fstat(fd, &st);
        ::close(fd);
        if (rezultat != 0) return;
    } else if (errno == ELOOP) {
        Refuza(cale, fisier + " este o legatura simbolica");
    } else if (errno == ENOENT && !obligatoriu) {
        return;
    } else if (::lstat(fisier.c_str(), &st) != 0) {
        return;
    }
    if (S_ISLNK(st.st_mode)) Refuza(cale, fisier + " este o legatura simbolica");
    if (!S_ISREG(st.st_mode)) Refuza(cale, fisier + " nu este un fisier obisnuit");
    if (st.st_uid != ::geteuid()) Refuza(cale, fisier + " este al altui utilizator");
}

bool ExistaJurnal(const std::string& cale) {
    struct stat st {};
    return ::stat((cale + "-wal").c_str(), &st) == 0 && st.st_size > 0;
}

// Percent-encodes every byte of a path but the unreserved ones and "/".
std::string Codifica(const std::string& cale) {
    std::string rezultat;
    for (const unsigned char c : cale) {
        const bool simplu = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                            c == '.' || c == '_' || c == '-' || c == '~';
        if (simplu) {
            rezultat += static_cast<char>(c);
            continue;
        }
        char cod[4];
        std::snprintf(cod, sizeof cod, "%%%02X", c);
        rezultat += cod;
    }
    return rezultat;
}

}  // namespace

Verificare Verifica(const std::string& cale) {
    Verificare v;
    try {
        const fs::path folder = fs::path(cale).parent_path();
        CreeazaFoldere(folder);
        VerificaFolderul(cale, folder.empty() ? fs::path(".") : folder);
        // The files SQLite opens beside the register first: nothing is created beside one that
        // was planted. A rollback journal counts as the others: SQLite plays a journal it finds
        // back into the register on the next open, whatever mode the register is kept in.
        for (const char* sufix : {"-journal", "-wal", "-shm"}) VerificaFisierul(cale, cale + sufix, false);
        CreeazaFisierul(cale);
        VerificaFisierul(cale, cale, true);
        v.DoarCitire =
            ::faccessat(AT_FDCWD, cale.c_str(), W_OK, AT_EACCESS) != 0 && (errno == EACCES || errno == EROFS);
    } catch (const Refuz& r) {
        v.Eroare = r.mesaj;
    }
    return v;
}

std::string AdresaDoarCitire(const std::string& cale) {
    // Nobody writes a file that its owner may not write: what it holds cannot change while it
    // is read, unless a journal of an unfinished write is still beside it.
    return "file:" + Codifica(cale) + (ExistaJurnal(cale) ? "?mode=ro" : "?mode=ro&immutable=1");
}

}  // namespace CaleRegistru
