// Checking a register's journal: the chain (numbers without gaps, each row naming the hash of
// the one before, each hash recomputed from its row's fields), every signature against the key
// its row names, and every signed version's content against the fingerprint it was signed
// with. The result is told per assessment (signed by whom, when, with what meaning, the
// corrections and their reasons) or, where something does not hold, by the row and what.
//
// It knows neither where the rows come from nor where keys are kept: a computer's register gives
// its own rows and its own key; the team register gives each computer's rows and looks keys up
// among the evaluators' registered ones by signer, fingerprint and time. Plain values in, plain
// values out: it reads nothing itself.
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "registru/RandJurnal.h"

namespace VerificareJurnal {

// A key as a lookup finds it for a signed row (its fingerprint, its signer, its moment): its
// public half (64 hex), or why there is none; a revoked key says from when.
struct CheieGasita {
    enum class Stare { Valabila, Necunoscuta, Revocata } Stare = Stare::Necunoscuta;
    std::string Publica;
    std::string RevocataLa;
};
using CautaCheie = std::function<CheieGasita(const RandJurnal& rand)>;
// A version's content fingerprint as the register holds it now; nothing when the version is
// not in the register.
using AmprentaActuala = std::function<std::optional<std::string>(const std::string& evaluare, int versiune)>;

struct Semnatura {
    long long Nr = 0;
    int Versiune = 0;
    bool Corectura = false;
    bool DateSterse = false;  // the assessment was deleted and its version is gone with the person's data
    std::string Cine, Momentul, Semnificatie, Motiv, Cheie;
};

struct Defect {
    long long Nr = 0;      // the row
    std::string Ce;        // what is wrong with it (Romanian, no full stop)
    std::string Registru;  // the register whose row it is
};

struct Evaluare {
    std::string Id;
    std::vector<Semnatura> Semnaturi;  // valid ones, oldest first
    std::vector<Defect> Defecte;
    bool Stearsa = false;
};

struct Raport {
    long long Randuri = 0;
    long long Registre = 0;
    std::vector<Evaluare> Evaluari;  // in the order the journal first names them
    std::vector<Defect> Lant;        // breaks that belong to no one assessment
    bool Intact() const;
};

// The rows of one register's journal, in the order of their numbers.
Raport Verifica(const std::vector<RandJurnal>& randuri, const CautaCheie& cheie, const AmprentaActuala& amprenta);

// The rows of several registers (the team register's), ordered by register then number: each
// register's chain is checked on its own. sterse names the assessments deleted where the rows
// were gathered: a signed version of theirs that is gone was erased with the person's data, not
// lost (its row and signature still check).
Raport Verifica(const std::vector<RandJurnal>& randuri, const CautaCheie& cheie, const AmprentaActuala& amprenta,
                const std::set<std::string>& sterse);

// The report for a person reading it: one block per assessment, then the journal's own line.
// A break names its register when the report covers more than one. Times as they are kept
// (UTC); texts the journal holds are made safe for a terminal.
std::string Text(const Raport& raport);

}  // namespace VerificareJurnal
