// The data of the chart of a person's change over time, read from a register: the person and
// the sections' titles from the chosen assessment's sheet, its profile and its day, and one point per
// complete assessment of the person at the day it was made. Plain reading: it runs on
// whichever thread owns the register.
#pragma once

#include <optional>
#include <string>

#include "registru/CititorRegistru.h"
#include "windows/frmEvolutie.h"

namespace EvolutieRegistru {

// Nothing when the assessment or the person's series cannot be read (the register keeps why).
std::optional<DateEvolutie> Citeste(CititorRegistru& registru, const std::string& id);

}  // namespace EvolutieRegistru
