// The register's tables and their history: each migration takes the schema from the
// version before it to its own number, as a list of SQL statements run in one transaction.
// The statements keep to SQL that SQLite and PostgreSQL both accept (no AUTOINCREMENT, no
// pragmas, keys of text or of columns the program fills), so that the same history builds
// both a computer's register and the team's.
//
// The migrations run here too: the register's version, and the run that brings a register up to
// this program's version.
#pragma once

#include <vector>

class QSqlDatabase;

namespace SchemaRegistru {

struct Migrare {
    int Versiune;
    std::vector<const char*> Instructiuni;
};

// The migrations in order, the first taking an empty register to version 1.
const std::vector<Migrare>& Migrari();

// The schema version this program writes (the last migration's number).
int VersiuneCurenta();

// The schema version of an open register (0 for an empty one).
int VersiuneaBazei(const QSqlDatabase& db);

// Runs the migrations the register lacks, each in its own transaction started with
// inceputScriere (and the lock blocareSchema takes, when given), after reading the version
// again under the write lock: another copy of the program may have run it meanwhile. Raises
// SqlRegistru::EroareSql when a statement fails (that migration is undone).
void Migreaza(const QSqlDatabase& db, const char* inceputScriere, const char* blocareSchema);

// On a computer's register (SQLite), the index that lists the current versions newest first by
// the assessment's day (the register window's first page): without it every row's day is
// computed and sorted before the first page shows. Made when missing; it is no part of the
// schema's history (the team register orders its rows on the server).
void IndexeazaZilele(const QSqlDatabase& db);

}  // namespace SchemaRegistru
