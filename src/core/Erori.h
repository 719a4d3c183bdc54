// Run-time errors of the program. Every failure that ends a run (and the file errors the
// two dialogs handle themselves) is one EroareRulare carrying the classic run-time error
// number, so that a report can name it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace Erori {

enum Cod : int {
    Overflow = 6,                 // "Overflow"
    IndiceInAfaraLimitelor = 9,   // "Subscript out of range"
    ImpartireLaZero = 11,         // "Division by zero"
    TipIncompatibil = 13,         // "Type mismatch" (a number field that is not a number)
    EroareInterna = 51,           // "Internal error" (a system failure with no number of its own)
    NumeFisierIncorect = 52,      // "Bad file name or number"
    FisierNegasit = 53,           // "File not found"
    EroareDispozitiv = 57,        // "Device I/O error"
    DiscPlin = 61,                // "Disk full"
    SfarsitDeFisier = 62,         // "Input past end of file"
    DispozitivIndisponibil = 68,  // "Device unavailable"
    PermisiuneRefuzata = 70,      // "Permission denied"
    EroareAccesCale = 75,         // "Path/File access error"
    CaleNegasita = 76,            // "Path not found"
};

// The error number of a failed system call's errno, the one table every file operation
// uses: 76 for a path that leads nowhere (ENOENT, ENOTDIR, ENAMETOOLONG, EINVAL, EILSEQ),
// 75 for a refusal (EEXIST, EACCES, EPERM, EROFS, EISDIR), 61 for a full disk or quota, 57
// for an input/output error, 51 for anything else; 0 for 0.
int DinErrno(int errnoValue);

// The English name of an error number as the classic run time spells it
// ("Overflow", "Subscript out of range", ...); "Application-defined error" otherwise.
const char* NumeEroare(int numar);

}  // namespace Erori

class EroareRulare : public std::runtime_error {
public:
    // offset: byte offset in the file being read where reading stopped, or -1.
    EroareRulare(int numar, std::string detalii = {}, std::int64_t offset = -1);

    int Numar() const noexcept { return numar_; }
    const char* Nume() const noexcept { return Erori::NumeEroare(numar_); }
    const std::string& Detalii() const noexcept { return detalii_; }
    std::int64_t Offset() const noexcept { return offset_; }

private:
    int numar_;
    std::string detalii_;
    std::int64_t offset_;
};
