// The content of a grid (titles, questions, variants and their points) as a JSON text the
// register keeps beside each assessment, so that the assessment reads as it was filled even
// after the data file changes; and the grid rebuilt from that text.
#pragma once

#include <string>

#include "core/Model.h"

namespace InstantaneuGrila {

// The grid's sections 0 .. NrSectiuni-1, their questions and variants as JSON. Answers and
// results are not part of it.
std::string Scrie(const TipulGrila& grila);

// The grid a text from Scrie describes; false (grila unchanged) when the text is not one or
// holds more sections, questions or variants than the records can take.
bool Citeste(const std::string& text, TipulGrila& grila);

}  // namespace InstantaneuGrila
