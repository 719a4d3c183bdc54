// Verifying the team register's journal from what its server holds, trusting none of what the
// server computed: every register's chain walked row by row (numbers without gaps, each row's
// anterior the hash before it, each hash recomputed), and every finalisation and correction
// checked against the version's content fingerprint recomputed from the server's own row and
// against the signature of the key its evaluator had registered and not revoked at its moment.
// The result speaks per assessment: signed by whom, when, with what meaning, its corrections
// with their reasons, or exactly which row is broken and how. No widgets and no Qt.
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "registru/RandJurnal.h"

namespace VerificareJurnalEchipa {

struct CheieEvaluator {
    std::string Login;
    std::string Cheie;     // the public key, 64 hex
    std::string Amprenta;  // as the server recorded it (recomputed here)
    std::string Adaugata;
    std::string Revocata;  // "" while it is valid
};

// What the server holds: every journal row (by register, then number), every key, and the
// content fingerprint of each version a signed row names, recomputed from the version's row
// (a version missing from the server has none), and the assessments deleted (whose versions
// the administrator may have erased since: their rows and signatures still check).
struct Continut {
    std::vector<RandJurnal> Randuri;
    std::vector<CheieEvaluator> Chei;
    std::map<std::pair<std::string, long long>, std::string> Amprente;
    std::set<std::string> Sterse;
};

// A finalisation, a correction or a deletion of an assessment, as its row tells it.
struct Fapta {
    RandJurnal Rand;
    std::string Semnatar;  // the key's fingerprint as shown ("3f2a 9c01 ..."), signed rows only
    bool ContinutSters = false;  // the version was erased after its assessment was deleted
};

struct Evaluare {
    std::string Id;
    std::vector<Fapta> Fapte;
    std::vector<std::string> Probleme;  // each one naming its register and row
};

struct Raport {
    std::vector<Evaluare> Evaluari;     // in the order their first row was met
    std::vector<std::string> Probleme;  // every problem, also those of no assessment
    std::size_t Registre = 0, Randuri = 0;
    bool Reusita() const { return Probleme.empty(); }
};

Raport Verifica(const Continut& continut);

}  // namespace VerificareJurnalEchipa
