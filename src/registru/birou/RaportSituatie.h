// The office's figures (SituatieBirou) as tables, charts and a whole document: what the
// "Situatia biroului" window shows and what it and `grila registru raport` print.
#pragma once

#include <string>

#include "registru/birou/SituatieBirou.h"
#include "report/RaportCifre.h"

namespace RaportSituatie {

// "01.01.2026 - 31.12.2026" ("inceput" / "azi" for an open end).
std::string TextPerioada(const SituatieBirou::Perioada& perioada);
// A percentage or mean with two decimals and the separator given: "52,80".
std::string TextZecimal(double valoare, const std::string& separator = ",");

RaportCifre::Tabel Totaluri(const SituatieBirou::Situatie& s);
RaportCifre::Tabel PeEvaluatori(const SituatieBirou::Situatie& s);
// The requests for correction per evaluator and the median time to answer them (team register).
RaportCifre::Tabel Corecturi(const SituatieBirou::Situatie& s, const std::string& separator = ",");
RaportCifre::Tabel PeLuni(const SituatieBirou::Situatie& s);
// The tables and charts with decimals write them with separator (the window: the run's).
RaportCifre::Tabel Sectiuni(const SituatieBirou::Situatie& s, const std::string& separator = ",");
RaportCifre::Tabel Schimbari(const SituatieBirou::Situatie& s, const std::string& separator = ",");
RaportCifre::Tabel Scadente(const SituatieBirou::Situatie& s);
RaportCifre::Tabel Duplicate(const SituatieBirou::Situatie& s);
RaportCifre::Grafic Grafic(const SituatieBirou::Distributie& d, const std::string& separator = ",");
// The labels of the histogram's intervals: "0-10", ..., "90-100".
std::vector<std::string> Intervale();

// The whole document; echipa names the register (the team's or the computer's), luni the
// reassessment period the due list was made with.
RaportCifre::Document Document(const SituatieBirou::Situatie& s, bool echipa, int luni,
                               const std::string& separator = ",");

// A table as CSV for a spreadsheet (UTF-8 with a byte-order mark, CRLF, the spreadsheet export's
// field writer and separator).
std::string Csv(const RaportCifre::Tabel& tabel, const std::string& separatorZecimal);

}  // namespace RaportSituatie
