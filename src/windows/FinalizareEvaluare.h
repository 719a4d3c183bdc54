// Finalising an assessment from the windows: its evaluator's signature on the current version,
// with the meaning "Evaluare efectuata de mine si verificata". The signing key's passphrase is
// asked in the password window; the first time, the key is made (the passphrase typed twice)
// and its fingerprint is shown at the end, for the administrator who registers it. A wrong
// passphrase is said in the window, which waits for another try; nothing is signed until one
// opens the key, and nothing at all when the user gives up.
//
// Argon2id takes about a second (and some hundred megabytes) for each opening or making of
// the key: that runs on a thread of the pool while the password window waits; the signing
// itself is one short transaction of the register, on the windows' thread.
#pragma once

#include <functional>
#include <string>

#include "registru/local/CheieEvaluator.h"

class Sesiune;

namespace FinalizareEvaluare {

// How the flow ended: gata(true) after the version was signed (the window that started it shows
// it); gata(false) when nothing was signed.
using Gata = std::function<void(bool semnata)>;

// Signs the current version of assessment id. completeaza: the sheet on screen is complete and
// its version in the register becomes complete first (the results page, before any save).
void Porneste(Sesiune& s, const std::string& id, bool completeaza, Gata gata);
// The same, a new key made with these Argon2id limits (tests use small ones).
void Porneste(Sesiune& s, const std::string& id, bool completeaza, Gata gata, CheieEvaluator::Limite limite);

// Whether the register's current version of id is complete and not signed yet.
bool SePoateFinaliza(Sesiune& s, const std::string& id);
// Whether the current sheet's current version is signed already.
bool Semnata(Sesiune& s, const std::string& id);

}  // namespace FinalizareEvaluare
