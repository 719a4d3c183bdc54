// The team register: one PostgreSQL database that the computers of an office send their
// complete assessments to, and that its coordinator reads. It is read as a computer's
// register is (CititorRegistru); what it receives goes through one function of its server
// (see SchemaEchipa), which records each assessment's sender from the login and checks what
// it is given.
#pragma once

#include <functional>

#include <string>
#include <vector>

#include "registru/CititorRegistru.h"
#include "registru/PachetEvaluare.h"

class RegistruEchipa : public CititorRegistru {
public:
    using Deschidere = DeschidereRegistru<RegistruEchipa>;

    // Opens the team register named by a libpq connection string (key=value pairs or a
    // postgresql:// address; a string holding a password is refused). With
    // Optiuni::ActualizeazaSchema (the administrator's "grila registru init"), creates the
    // tables or brings them up to date, and makes the roles, rights and policies; otherwise
    // the schema must be this program's already.
    static Deschidere Deschide(const std::string& conexiune, Optiuni optiuni);
    static Deschidere Deschide(const std::string& conexiune);

    // What became of a package sent.
    enum class Primire {
        Primit,    // it is here (or was already, the same)
        Conflict,  // a version here has another content: nothing of it was taken
        Refuzat,   // the server refused this package (its reason in UltimaEroare): the others may go
        Esec,      // the register cannot be used now (connection, rights, schema): stop sending
    };
    // Adds a package (one statement, one transaction on the server); what is here already
    // (the same assessment and version, the same deletion, the same document) is left as it
    // is, so that sending a package again adds nothing.
    Primire Primeste(const PachetEvaluare& pachet);

    // What cancels the statement this connection is running (PQcancel), callable from any
    // thread, also after the connection is closed; empty when there is no connection.
    std::function<void()> Anulator();

private:
    explicit RegistruEchipa(std::unique_ptr<Stare> stare);
    std::vector<std::string> grilePrimite_;  // grids known to be here (a package need not bring them again)
};
