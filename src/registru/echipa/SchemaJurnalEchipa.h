// What the team register's server keeps for the assessments' journal, after the shared schema
// and the server's own objects (SchemaEchipa):
//
// - chei_evaluatori: each evaluator's public signing keys, written by the administrator alone
//   (talvenor_adauga_cheie, talvenor_revoca_cheie), read by the coordinator, and by each
//   evaluator for his own rows. A key is never deleted; a revocation has a moment, after which
//   the key's signatures no longer count (the ones before it still do).
// - jurnal: the computers' journal rows, which nobody changes or deletes (not even its owner: a
//   trigger refuses). An evaluator adds rows only through talvenor_primeste_jurnal, which takes a
//   row only when it continues its register's chain on the server, its hash recomputes, it is
//   the caller's, and, for a finalisation or a correction, the version it names is there with
//   the content fingerprint it signs and its key is the caller's and was valid at its moment.
//   talvenor_jurnal_pozitie tells a computer where its chain stands on the server.
//
// The server cannot check an Ed25519 signature: the program does, when it verifies the team
// register ("grila registru verifica --echipa").
#pragma once

class QSqlDatabase;

namespace SchemaJurnalEchipa {

// Brings the keys' table and its functions up to date, and the journal's rights, trigger and
// functions when the register has the journal's table. Run by init, in its transaction, after
// SchemaEchipa::Securitate(); raises SqlRegistru::EroareSql when a statement fails.
void Aplica(const QSqlDatabase& db);

// The SQLSTATEs of its functions.
inline constexpr const char* JurnalRupt = "TV009";     // a row that does not continue the server's chain
inline constexpr const char* RandRefuzat = "TV010";    // a row malformed, not the caller's, not signed right
inline constexpr const char* CheieRefuzata = "TV011";  // a key the administrator cannot add or revoke
inline constexpr const char* Neschimbabil = "TV012";   // a journal row or a key changed or deleted

}  // namespace SchemaJurnalEchipa
