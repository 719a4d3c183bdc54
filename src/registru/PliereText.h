// Texts of the register that are not the sheet's own: the folded form of a name that search
// compares, and the times the register keeps (UTC) as the user reads them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace PliereText {

// A name as search compares it: letters without their diacritics ("Ș" and "ş" both become
// "s"), in lower case, with runs of white space made one space and none at the ends.
// Folding happens here, not in the database, so the register needs no collation of its own.
std::string Pliaza(std::string_view utf8);

// The words of a search text, each folded; empty words are dropped.
std::vector<std::string> CuvinteCautare(std::string_view utf8);

// A LIKE pattern that finds the text anywhere, with "%", "_" and "\" escaped by "\".
std::string ModelContine(std::string_view text);

// The current time in UTC as the register writes it: "2026-12-13T14:05:00.000Z".
std::string MomentUtc(long long msDeLaEpoca);

// A register time in the user's local time, "13.12.2026 14:05"; the text itself when it
// is not one.
std::string TextMomentLocal(const std::string& momentUtc);

}  // namespace PliereText
