// One row of an assessment journal, as a computer's register writes it and the team register
// keeps it: who did what to which version, when, chained to the row before it by its hash and,
// on a finalisation or a correction, signed with the evaluator's key. No name, address or answer
// goes into a row: deleting a person's data leaves a chain that still checks.
//
// The row's hash is the SHA-256 (lower-case hex) of its fields joined by the unit separator
// after the tag "talvenor-jurnal-1": registru, nr, evaluare, versiune, actiune, cine, momentul,
// motiv, semnificatie, amprenta, cheie, anterior. The signature is Ed25519 over the hash's 32
// bytes, so a signed row commits to the whole chain before it.
#pragma once

#include <string>

class QSqlQuery;

struct RandJurnal {
    std::string Registru;  // the id of the computer's register that wrote it
    long long Nr = 0;      // 1, 2, 3, ... without gaps within that register
    std::string Evaluare;
    long long Versiune = 0;  // 0 when the action has none
    std::string Actiune;     // incepe, completeaza, finalizeaza, corecteaza, sterge, trimite
    std::string Cine;
    std::string Momentul;
    std::string Motiv;
    std::string Semnificatie;
    std::string Amprenta;  // the version's content fingerprint, or ""
    std::string Cheie;     // the signing key's fingerprint, or "" on an unsigned row
    std::string Anterior;  // the previous row's hash; HashInceput for the first
    std::string Hash;
    std::string Semnatura;  // hex of the 64-byte signature, or ""
    std::string Primit;     // the team register only: when its server received the row
};

namespace JurnalRegistru {

// The anterior of a register's first row.
inline const std::string HashInceput(64, '0');
// The meaning a finalisation or a correction is signed with.
inline constexpr const char* Semnificatie = "Evaluare efectuata de mine si verificata";

// Whether an action is one the evaluator signs (finalizeaza, corecteaza).
bool Semnata(const std::string& actiune);

// The row's hash from its fields (its own Hash and Semnatura aside).
std::string Hash(const RandJurnal& rand);

// The table's columns in RandJurnal's order, Primit aside, for a SELECT; and the row a query
// over them is on (Primit left empty).
inline constexpr const char* Coloane =
    "registru, nr, evaluare, versiune, actiune, cine, momentul, motiv, semnificatie, amprenta, cheie, anterior, hash,"
    " semnatura";
RandJurnal Citeste(const QSqlQuery& q);

}  // namespace JurnalRegistru
