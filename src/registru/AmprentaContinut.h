// A version's content fingerprint, the same value the team register's server computes for the
// version it holds (public.talvenor_amprenta): the person record's eight fields in the row's
// order, then the answers and the results, joined by the unit separator, as SHA-256 hex. A
// journal row that finalises or corrects a version carries it, and its signature covers it.
#pragma once

#include <string>

#include "core/Fisa.h"

namespace AmprentaContinut {

std::string Versiune(const TipulDatePersoana& persoana, const std::string& raspunsuri, const std::string& rezultate);

}  // namespace AmprentaContinut
