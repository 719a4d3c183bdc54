// One row of an assessment register's journal, the same on a computer and on the team's server:
// what happened to which version, who did it and when, chained to the row before it by its hash,
// and, on a finalising or a correction, the evaluator's Ed25519 signature over that hash.
//
// hash: SHA-256 (lower-case hex) of the UTF-8 fields joined by 0x1F, after the label
// "talvenor-jurnal-1": registru, nr, evaluare, versiune, actiune, cine, momentul, motiv,
// semnificatie, amprenta, cheie, anterior. A signature over the 32 bytes of the hash commits to
// the whole chain before the row. The journal holds no name, address or answer: an assessment
// deleted leaves a chain that still checks.
#pragma once

#include <string>
#include <string_view>

#include "report/SalvareFisaRTF.h"

class QSqlQuery;

struct RandJurnal {
    std::string Registru;  // the id of the computer's register the row was written in
    long long Nr = 0;      // 1, 2, 3, ... within that register
    std::string Evaluare;
    int Versiune = 0;     // 0 when the action concerns no version (a deletion)
    std::string Actiune;  // RandJurnal::Incepe, ...
    std::string Cine;
    std::string Momentul;  // UTC, "2026-12-14T20:05:00.000Z"
    std::string Motiv;
    std::string Semnificatie;
    std::string Amprenta;  // the version's content fingerprint, when the action has one
    std::string Cheie;     // the fingerprint of the key that signed, on signed rows
    std::string Anterior;  // the hash of the row before (64 zeros before the first)
    std::string Hash;
    std::string Semnatura;  // hex of the 64-byte signature, on signed rows
    std::string Primit;     // the team register only: when its server received the row

    static constexpr const char* Incepe = "incepe";
    static constexpr const char* Completeaza = "completeaza";
    static constexpr const char* Finalizeaza = "finalizeaza";
    static constexpr const char* Corecteaza = "corecteaza";
    static constexpr const char* Sterge = "sterge";
    static constexpr const char* Trimite = "trimite";
    // What a signature declares.
    static constexpr const char* SemnificatieSemnatura = "Evaluare efectuata de mine si verificata";

    // Whether the action carries a signature (finalizeaza, corecteaza).
    bool Semnat() const;
    // The hash of the row's fields as they are now.
    std::string HashCalculat() const;

    // The table's columns in the struct's order, Primit aside, for a SELECT; and the row a
    // query over them stands on (Primit left empty).
    static constexpr const char* Coloane =
        "registru, nr, evaluare, versiune, actiune, cine, momentul, motiv, semnificatie, amprenta, cheie, anterior,"
        " hash, semnatura";
    static RandJurnal Citeste(const QSqlQuery& q);
};

namespace SemnaturaJurnal {

// The anterior of the first row.
const std::string& Inceput();
// The fingerprint of a public key given as 64 hex characters: SHA-256 hex of its 32 bytes;
// empty when the text is not such a key.
std::string AmprentaCheii(std::string_view publicaHex);
// "3f2a 9c01 ...": the first 32 hex characters of a fingerprint, in groups of four.
std::string AmprentaGrupata(std::string_view amprenta);
// Whether semnaturaHex is the key's Ed25519 signature over the 32 bytes hashHex names.
bool Valida(std::string_view publicaHex, std::string_view hashHex, std::string_view semnaturaHex);
// Bytes from lower-case hex of exactly lungime bytes; false for any other text.
bool DinHex(std::string_view hex, unsigned char* octeti, std::size_t lungime);
std::string InHex(const unsigned char* octeti, std::size_t lungime);
// A signed row as its version's sheet shows it, the time in this computer's zone
// ("14.12.2026 21:05").
SalvareFisaRTF::SemnaturaFisa PentruFisa(const RandJurnal& rand);

}  // namespace SemnaturaJurnal
