// A computer's register keeps its journal (RandJurnal.h) here: the register's id, the rows added
// in the same transaction as the action they record, the signed rows of a finalising or a
// correction, the reasons of corrections under way, and what is needed to check the whole.
// Internal to src/registru; every function runs on the register's connection, inside the
// caller's transaction when it writes, and raises SqlRegistru::EroareSql / EroareRegistru.
#pragma once

#include <QSqlDatabase>

#include <optional>
#include <string>
#include <vector>

#include "registru/RandJurnal.h"

class CheieDeblocata;

namespace JurnalLocal {

// What a computer's register adds when it opens for writing, outside the shared
// schema: its id (made once), the triggers that refuse to change or delete a journal row, and
// the reasons of corrections under way.
void Pregateste(const QSqlDatabase& db);

std::string IdRegistru(const QSqlDatabase& db);

// Appends a row: the caller fills evaluare, versiune, actiune, cine, momentul and, as the action
// has them, motiv and amprenta; the number, the link to the row before and the hash are the
// journal's. With a key, the row is signed (its meaning and the key's fingerprint with it).
RandJurnal Adauga(const QSqlDatabase& db, RandJurnal rand, const CheieDeblocata* cheie = nullptr);

// Every row, in the order of their numbers.
std::vector<RandJurnal> Toate(const QSqlDatabase& db);

// The signed row of a version (its finalising or its correction), if it has one.
std::optional<RandJurnal> Semnatura(const QSqlDatabase& db, const std::string& id, int versiune);

// A version's content fingerprint as its row holds it now; nothing when there is no such row.
std::optional<std::string> AmprentaVersiunii(const QSqlDatabase& db, const std::string& id, int versiune);

// The reason a correction was opened with for the version that carries it.
void DeschideCorectura(const QSqlDatabase& db, const std::string& id, int versiune, const std::string& motiv);
std::optional<std::string> MotivCorectura(const QSqlDatabase& db, const std::string& id, int versiune);
void UitaCorecturile(const QSqlDatabase& db, const std::string& id);

// Who acts: the login of the team register's connection text when it names one (user=...),
// else the system's user name.
std::string Autor(const std::string& conexiuneEchipa);

}  // namespace JurnalLocal
