// The register for a statistician: a folder with
//   evaluari_lung.csv  one row per assessment and section (its current version),
//   evaluari_lat.csv   one row per assessment, the sections side by side,
//   codebook.txt       every column (name, meaning, type, unit, allowed values) and every
//                      question of the grids with its variants and their points,
//   citeste.R          reads both files with their types and labels (base R only) and prints
//                      the count and mean percentage of each section,
//   citeste.sps        the same for SPSS (GET DATA, VARIABLE LABELS, VALUE LABELS).
//
// The CSV files are the same on every computer: UTF-8 without a byte-order mark, ";" between
// fields, "," as decimal separator (what read.csv2 reads), dates as yyyy-mm-dd, codes as
// numbers with their labels in the codebook. Fields are written by the spreadsheet export's
// field writer.
//
// Pseudonymised, names, addresses and evaluators become HMAC-SHA256 pseudonyms under a key of
// the settings (see CheiePseudonim), so that a person keeps the same key across exports, and
// the texts typed freely (disability type, evaluator's position) are left out.
#pragma once

#include <string>
#include <vector>

#include "registru/local/Registru.h"
#include "registru/birou/SituatieBirou.h"
#include "registru/Rezultat.h"

namespace ExportStatistica {

struct Optiuni {
    bool Pseudonim = false;
    std::string Cheie;  // the pseudonyms' key (its bytes), when Pseudonim
};

struct Date {
    std::vector<RezumatEvaluare> Evaluari;
    std::vector<SituatieBirou::GrilaFolosita> Grile;
    std::map<SituatieBirou::CheieSectiune, std::string> Titluri;
    int NrSectiuni = 0;  // the most sections of any assessment
};

// Everything the files are made of; false when the register could not be read.
bool Citeste(CititorRegistru& registru, Date& date);

constexpr const char* FisierLung = "evaluari_lung.csv";
constexpr const char* FisierLat = "evaluari_lat.csv";
constexpr const char* FisierCodebook = "codebook.txt";
constexpr const char* FisierR = "citeste.R";
constexpr const char* FisierSps = "citeste.sps";

std::string CsvLung(const Date& date, const Optiuni& optiuni);
std::string CsvLat(const Date& date, const Optiuni& optiuni);
std::string Codebook(const Date& date, const Optiuni& optiuni);
std::string ScriptR(const Date& date, const Optiuni& optiuni);
// folder: where SPSS finds the CSV files (the export's folder, absolute).
std::string ScriptSps(const Date& date, const Optiuni& optiuni, const std::string& folder);

// Writes the five files into folder (made when missing), each whole or not at all; the cause
// when it could not.
Rezultat<void> Exporta(CititorRegistru& registru, const std::string& folder, const Optiuni& optiuni);
Rezultat<void> Scrie(const Date& date, const std::string& folder, const Optiuni& optiuni);

}  // namespace ExportStatistica
