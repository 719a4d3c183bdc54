// The register as a CSV file for a spreadsheet: a header row, then one row per assessment
// (its current version), last changed first: the id, the person record, the times, the
// evaluator, the state and, for each section, its letter, points, maximum and percentage.
//
// UTF-8 with a byte-order mark, rows ended by CRLF, fields quoted as RFC 4180 says. The
// field separator is ";" where the decimal separator is "," (so that a spreadsheet in a
// Romanian locale splits the columns), "," otherwise. Percentages are written as the sheet
// shows them, without "%". A text cell that a spreadsheet would take for a formula starts
// with an apostrophe (AdaugaText).
#pragma once

#include <string>
#include <string_view>

#include "registru/CititorRegistru.h"
#include "registru/Rezultat.h"

namespace ExportCsv {

// ";" for the decimal separator ",", "," for any other.
char SeparatorCampuri(const std::string& separatorZecimal);

// Appends one field: as it is, or in double quotes (a quote doubled) when it holds the
// separator, a quote, CR or LF.
void AdaugaCamp(std::string& csv, std::string_view camp, char separator);

// Appends a text that came from a user or a grid (a name, an address, a section's letter):
// control characters (line breaks and tabs among them) and direction marks become U+FFFD
// (TextSigur), and one that begins with "=", "+", "-" or "@" gets a leading apostrophe, so
// that a spreadsheet shows it instead of running it as a formula. The numbers the program writes
// (points, percentages, times) are appended with AdaugaCamp, as they are.
void AdaugaText(std::string& csv, std::string_view text, char separator);

// The whole text of the file (with its byte-order mark); false when the register could not
// be read (its message in registru.UltimaEroare()).
bool Construieste(CititorRegistru& registru, const std::string& separatorZecimal, std::string& csv);

// Writes the file through the program's whole-or-nothing writer; the cause when it could not
// (the file is then as it was).
Rezultat<void> Exporta(CititorRegistru& registru, const std::string& cale, const std::string& separatorZecimal);

}  // namespace ExportCsv
