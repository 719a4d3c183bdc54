// The team register: one PostgreSQL database that the computers of an office send their
// complete assessments to, and that its coordinator reads. It is read as a computer's
// register is (CititorRegistru); what it receives goes through one function of its server
// (see SchemaEchipa), which records each assessment's sender from the login and checks what
// it is given.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <string>
#include <vector>

#include "registru/CititorRegistru.h"
#include "registru/PachetEvaluare.h"
#include "registru/echipa/CorecturiEchipa.h"

class JurnalEchipa;
class QSqlQuery;

class RegistruEchipa : public CititorRegistru {
public:
    using Deschidere = DeschidereRegistru<RegistruEchipa>;

    // What the register is opened for. Only Init changes its schema: it creates the tables or
    // brings them up to date, and makes the roles, rights and policies (the administrator's
    // "grila registru init"); for reading and sending the schema must be this program's
    // already (the program's roles may only read and add rows).
    enum class Scop { Citire, Trimitere, Init };

    // Opens the team register named by a libpq connection string (key=value pairs or a
    // postgresql:// address; a string holding a password is refused) for scop.
    static Deschidere Deschide(const std::string& conexiune, Scop scop, Optiuni optiuni = {});
    ~RegistruEchipa() override;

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

    // What became of each package of a batch, in its order, with the user's message for one
    // refused or in conflict.
    struct PrimireLot {
        Primire primire = Primire::Esec;
        std::string mesaj;
    };
    // Adds a batch of packages in one call and one transaction of the server, each package
    // under a savepoint of its own (one refused never undoes another). Empty when the batch
    // failed as a whole (UltimaEroare says why; nothing of it was taken).
    std::vector<PrimireLot> PrimesteLot(const std::vector<PachetEvaluare>& pachete);

    // The administrator's registration of a grid the office adopts (its snapshot, under the
    // SHA-256 of the snapshot): true when it is registered now, false when it was already;
    // nothing when the server refused it (UltimaEroare says why).
    std::optional<bool> AdaugaGrila(const TipulGrila& grila);

    // The coordinator's requests to correct an assessment (see CorecturiEchipa).
    CorecturiEchipa& Corecturi();

    // What cancels the statement this connection is running (PQcancel), callable from any
    // thread, also after the connection is closed; empty when there is no connection.
    std::function<void()> Anulator();

    // The assessments' journal and the evaluators' keys on this register's server.
    JurnalEchipa& Jurnal();

private:
    explicit RegistruEchipa(std::unique_ptr<Stare> stare);
    std::vector<std::string> grilePrimite_;  // grids known to be here (a package need not bring them again)
    // The batch statement, prepared once for the connection's life (it goes before the state
    // that closes the connection).
    std::unique_ptr<QSqlQuery> lot_;
    std::unique_ptr<CorecturiEchipa> corecturi_;
    std::unique_ptr<JurnalEchipa> jurnal_;
};
