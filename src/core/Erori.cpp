/*
 * Maps error numbers to their classic English names and errno values to error numbers. It also
 * builds EroareRulare's text from the number, its name, the details and a byte offset. what() then
 * reads, for example, "53 File not found: x (octetul 12)" while the parts stay separately
 * readable.
 */
#include "core/Erori.h"

#include <cerrno>

namespace Erori {

const char* NumeEroare(int numar) {
    switch (numar) {
        case Overflow: return "Overflow";
        case IndiceInAfaraLimitelor: return "Subscript out of range";
        case ImpartireLaZero: return "Division by zero";
        case TipIncompatibil: return "Type mismatch";
        case EroareInterna: return "Internal error";
        case NumeFisierIncorect: return "Bad file name or number";
        case FisierNegasit: return "File not found";
        case EroareDispozitiv: return "Device I/O error";
        case DiscPlin: return "Disk full";
        case SfarsitDeFisier: return "Input past end of file";
        case DispozitivIndisponibil: return "Device unavailable";
        case PermisiuneRefuzata: return "Permission denied";
        case EroareAccesCale: return "Path/File access error";
        case CaleNegasita: return "Path not found";
        // Any number not listed, including 0 and negative values, gets the generic name.
        default: return "Application-defined error";
    }
}

int DinErrno(int errnoValue) {
    switch (errnoValue) {
        // An errno of 0 means nothing failed, so it maps to 0 rather than to 51.
        case 0: return 0;
        case ENOENT:
        case ENOTDIR:
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ: return CaleNegasita;
        case EEXIST:
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR: return EroareAccesCale;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return DiscPlin;
        case EIO: return EroareDispozitiv;
        // Any unlisted errno, for example ENOMEM, becomes 51.
        default: return EroareInterna;
    }
}

}  // namespace Erori

namespace {

// "53 File not found: detalii (octetul 12)"
std::string Mesaj(int numar, const std::string& detalii, std::int64_t offset) {
    std::string mesaj = std::to_string(numar) + " " + Erori::NumeEroare(numar);
    if (!detalii.empty()) mesaj += ": " + detalii;
    // Only a negative offset, such as the default -1, is left out; offset 0 is still printed.
    if (offset >= 0) mesaj += " (octetul " + std::to_string(offset) + ")";
    return mesaj;
}

}  // namespace

// The base class is built first, so Mesaj reads detalii before it is moved into detalii_.
EroareRulare::EroareRulare(int numar, std::string detalii, std::int64_t offset)
    : std::runtime_error(Mesaj(numar, detalii, offset)), numar_(numar), detalii_(std::move(detalii)), offset_(offset) {}
