// The register's tables and their history: each migration takes the schema from the
// version before it to its own number, as a list of SQL statements run in one transaction.
// The statements keep to SQL that SQLite and PostgreSQL both accept (no AUTOINCREMENT, no
// pragmas, keys of text or of columns the program fills), so that the same history builds
// both a computer's register and the team's.
#pragma once

#include <vector>

namespace SchemaRegistru {

struct Migrare {
    int Versiune;
    std::vector<const char*> Instructiuni;
};

// The migrations in order, the first taking an empty register to version 1.
const std::vector<Migrare>& Migrari();

// The schema version this program writes (the last migration's number).
int VersiuneCurenta();

}  // namespace SchemaRegistru
