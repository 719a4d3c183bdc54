// A version's row (the table versiuni, the same on a computer and on the team's server): its
// columns in the table's order, and the person record's eight fields with the column each is
// kept in. Every statement that names the row's columns and every place that walks the
// person's fields (reading a row, binding its values, comparing two records, the package sent
// to the team register, whose keys are the column names) takes them from here, so that a
// field is added or moved in one place. Internal to src/registru.
//
// The schema's migrations keep their own text: they are the history of what was applied.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/Fisa.h"

namespace ColoaneVersiune {

struct CampPersoana {
    std::string TipulDatePersoana::*camp;
    const char* coloana;  // also the field's key in a package sent to the team register
};

// The eight fields in the row's order.
inline constexpr std::array<CampPersoana, 8> CampuriPersoana{{
    {&TipulDatePersoana::Nume, "nume"},
    {&TipulDatePersoana::Prenume, "prenume"},
    {&TipulDatePersoana::Varsta, "varsta"},
    {&TipulDatePersoana::Adresa, "adresa"},
    {&TipulDatePersoana::TipHandicap, "tip_handicap"},
    {&TipulDatePersoana::Data, "data_evaluarii"},
    {&TipulDatePersoana::NumePrenumeComp, "evaluator"},
    {&TipulDatePersoana::FuncLocMunca, "functie_evaluator"},
}};

// Consecutive runs of the row's columns.
enum class Parte {
    Persoana,        // the eight fields
    PersoanaSiChei,  // the eight fields, then the folded name, first name and "name first-name"
    Continut,        // the fields and the keys, then the answers and the results
    Toate,           // the assessment, number, current flag, state, start and last change, then the content
};

// The columns' names, in the row's order.
std::vector<const char*> Nume(Parte parte);

// The columns' names joined by ", ", each between inainte and dupa: Lista(Parte::Persoana, "v.")
// names them through a table alias, Lista(Parte::Persoana, "", " = ?") assigns them,
// Lista(Parte::Persoana, "v->>'", "'") reads them from a JSON object.
std::string Lista(Parte parte, const char* inainte = "", const char* dupa = "");

// "?, ?, ..." with one placeholder per column.
std::string Semne(Parte parte);

// One person as the register tells persons apart (the columns cheie_nume and cheie_prenume):
// the folded name and first name, joined by the unit separator. The office's figures and the
// statistics export group assessments by it.
std::string CheiePersoana(const TipulDatePersoana& p);

// The assessment's day as yyyymmdd (text order is date order), as an SQL expression over the
// row: the sheet's date (d.M.yyyy), else the day (UTC) its version was started, as
// ZiuaEvaluarii gives it. tabel: the table's alias with its dot ("v."), or "" for an index on
// the table itself (an index is used only for the same expression).
std::string CheieZi(const std::string& tabel);

}  // namespace ColoaneVersiune
