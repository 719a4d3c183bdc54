// What the team register's server adds to the shared schema so that it trusts no login more
// than it must: the two roles an office gives its people, their rights, which rows each may
// read, and the one function through which an evaluator writes.
//
// - talvenor_evaluator: sends his own assessments (only through talvenor_primeste) and reads
//   only what he sent.
// - talvenor_coordonator: reads every assessment of the office and writes nothing but his
//   requests to correct one (only through talvenor_cere_corectura and
//   talvenor_redeschide_corectura); an evaluator reads those on his own assessments and
//   answers them only by sending a new version that names them.
// - the administrator (who runs "grila registru init", owns the tables and the function)
//   alone erases, changes the schema or touches the tables the program keeps for itself.
//
// talvenor_primeste records the sender from the login of the connection (session_user),
// accepts later rows of an assessment only from that login, accepts a grid only under the
// SHA-256 of its own snapshot, takes the points of every completed section from the answers
// and the grid, refuses a version already there with another content, and keeps "the current
// version" (the last one received; none once the assessment is deleted), so that the team's
// lists read like a computer's.
#pragma once

#include <vector>

namespace SchemaEchipa {

// Statements run in order, in one transaction, after the shared migrations; each may be run
// again (a later init brings roles, rights, policies and the function up to date).
const std::vector<const char*>& Securitate();

// The SQLSTATEs talvenor_primeste raises for a package it refuses.
inline constexpr const char* Conflict = "TV001";       // a version there with another content
inline constexpr const char* GrilaFalsa = "TV002";     // a grid under another grid's fingerprint
inline constexpr const char* GrilaLipsa = "TV003";     // a package on a grid not registered
inline constexpr const char* DocumentOrfan = "TV004";  // a document of a version not there
inline constexpr const char* PachetStricat = "TV005";  // answers outside the grid, a bad id
inline constexpr const char* AltExpeditor = "TV006";   // an assessment another login sent
inline constexpr const char* GrilaInvalida = "TV007";  // a grid that does not read as the program's
inline constexpr const char* PreaMare = "TV008";       // a package or a batch beyond the server's limits
// What talvenor_cere_corectura and talvenor_redeschide_corectura raise.
inline constexpr const char* EvaluareLipsa = "TV009";   // no such assessment, or it was deleted
inline constexpr const char* SectiuneLipsa = "TV010";   // a section letter its grid does not have
inline constexpr const char* CerereLipsa = "TV011";     // no such request, or one that cannot be reopened
inline constexpr const char* DoarCoordonator = "TV012"; // a login that is not a coordinator's

}  // namespace SchemaEchipa
