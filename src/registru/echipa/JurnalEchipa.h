// The journal and the evaluators' keys on the team register's server, over the connection of
// the RegistruEchipa that holds it (RegistruEchipa::Jurnal()): where a computer's chain stands
// there, adding its next rows, the administrator's keys, and reading everything back for the
// verification. It reports as the register does (empty, with the message in the register's
// UltimaEroare); a refusal of the server's own functions is said in their words.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "registru/CititorRegistru.h"
#include "registru/RandJurnal.h"
#include "registru/VerificareJurnal.h"

class JurnalEchipa {
public:
    explicit JurnalEchipa(CititorRegistru::Stare& stare);
    JurnalEchipa(const JurnalEchipa&) = delete;
    JurnalEchipa& operator=(const JurnalEchipa&) = delete;

    // The last row the server holds of a computer's register sent by this login (0 and the
    // chain's start when none).
    struct Pozitie {
        long long Nr = 0;
        std::string Hash;
    };
    std::optional<Pozitie> PozitiaLantului(const std::string& registru);

    // Adds rows in their order, up to the first the server refuses (the ones before it stay).
    struct Primire {
        std::size_t Primite = 0;
        std::string Refuz;  // the server's reason for the row after them; empty when all went
    };
    std::optional<Primire> Primeste(const std::vector<RandJurnal>& randuri);

    // The administrator's: an evaluator's public key (64 hex) added, its fingerprint given;
    // a key of his (its fingerprint, whole or its first 32 characters) revoked from a moment
    // (now when deLa is empty), the moment given.
    std::optional<std::string> AdaugaCheie(const std::string& login, const std::string& cheie);
    std::optional<std::string> RevocaCheie(const std::string& login, const std::string& amprenta,
                                           const std::string& deLa);

    // An evaluator's key as the server keeps it.
    struct CheieEvaluator {
        std::string Login;
        std::string Cheie;  // the public key, 64 hex
        std::string Adaugata;
        std::string Revocata;  // "" while it is valid
    };
    // What the server holds: every row (by register, then number), every key, the content
    // fingerprint of each version a signed row names, recomputed here from the version's row,
    // and the assessments deleted (whose versions the administrator may have erased since).
    struct Continut {
        std::vector<RandJurnal> Randuri;
        std::vector<CheieEvaluator> Chei;
        std::map<std::pair<std::string, int>, std::string> Amprente;
        std::set<std::string> Sterse;
    };
    std::optional<Continut> Citeste();
    // Whether this login may read the journal and the keys (an evaluator may not): asked of the
    // server's privileges, so a refusal is known without failing a statement.
    std::optional<bool> PoateCiti();

    // The signed row (finalisation or correction) of the assessment's latest version on the
    // server, when its signature checks with the signer's registered key; none for a role that
    // may not read the journal (an evaluator).
    std::optional<std::optional<RandJurnal>> SemnaturaVersiuniiCurente(const std::string& evaluare);

    // The journal's check over what Citeste read, trusting nothing the server computed: a
    // signed row's key is one registered to its signer, its fingerprint recomputed here, and
    // not revoked at the row's moment.
    static VerificareJurnal::Raport Verifica(const Continut& continut);

private:
    CititorRegistru::Stare& s_;
};
