// The team register for the benchmarks: a PostgreSQL server of the benchmark's own, durable
// as an office's server is (each commit on disk), and on it a team register of 100,000
// complete assessments, filled once per run.
#pragma once

#include <string>

#include "ServerPostgres.h"

namespace EchipaMare {

constexpr int NrEvaluari = 100000;

AjutorRegistru::ServerPostgres& Server();
// The connection string of a new, empty team register (its schema made).
std::string RegistruNou();
// The connection string of the large team register.
const std::string& Conexiune();

}  // namespace EchipaMare
