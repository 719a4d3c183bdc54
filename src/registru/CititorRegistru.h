// Reading an assessment register: the lists, the search, a person's series, the sheet of a
// stored assessment, an export's walk. Both registers are read the same way: a computer's
// (Registru, SQLite) and the team's (RegistruEchipa, PostgreSQL), which keep one schema and
// the same meaning of "current version" (the team's server keeps it for what it receives).
//
// No operation throws: each reports failure by its result (false, nothing), keeps a Romanian
// message in UltimaEroare and leaves what the register holds as it was.
//
// One register object is one connection: use it from one thread at a time (create one per
// thread).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Evaluare.h"
#include "core/Fisa.h"
#include "core/Model.h"

class SecretRegistru;

// The day an assessment was made, as yyyy-mm-dd: the sheet's own date when it is one (d.M.yyyy),
// else the day its version was started. A person's series is ordered and drawn by it.
std::string ZiuaEvaluarii(const RezumatEvaluare& r);

// The result of opening a register: the register (empty when it cannot be used) and a message
// for the user (the cause when it cannot be used; why it is read-only when it opened so).
template <typename T>
struct DeschidereRegistru {
    std::unique_ptr<T> Registrul;
    std::string Mesaj;
};

class CititorRegistru {
public:
    struct Optiuni {
        // How long a write waits for another copy of the program that is writing.
        int AsteptareMs = 2000;
        // The largest size the file may grow to, in pages (0: as large as the disk allows).
        long long PaginiMaxime = 0;
        // Milliseconds since the epoch, for the times the register writes (the system
        // clock when empty).
        std::function<long long()> Ceas;
        // The laptop's register only: the key or passphrase it is sealed with (SQLCipher). With
        // none, the file is one in the clear. Held where it is wiped when the last holder goes;
        // the register drops its own hold once the file is open.
        std::shared_ptr<const SecretRegistru> Secret{};
    };

    virtual ~CititorRegistru();
    CititorRegistru(const CititorRegistru&) = delete;
    CititorRegistru& operator=(const CititorRegistru&) = delete;

    // Whether this is the team register.
    bool Echipa() const;
    // The file, or the team register's description ("dbname pe host").
    const std::string& Cale() const;
    bool DoarCitire() const;

    // The message of the last failed operation (empty when none failed).
    const std::string& UltimaEroare() const;
    // The message of the first failure, once: later calls give an empty text, so that the
    // user is told once that the register cannot be used.
    std::string MesajDeAfisat();

    // The assessments the last reading left out (Cauta, Numara, Parcurge, Evolutie,
    // FiseNeterminate, NrMaximSectiuni each start the list anew). A reading that leaves rows
    // out still succeeds and gives the others: one row never stops a list, an export or the
    // office's figures.
    const std::vector<RandOmis>& RanduriOmise() const;

    // The assessments whose current version is in progress, newest change first.
    std::optional<std::vector<RezumatEvaluare>> FiseNeterminate();
    // The sheet of an assessment (version 0: the current one) on the grid it was filled on:
    // person record, answers, results as recorded and completion. A row that cannot be used
    // fails with a message that names the assessment and why.
    bool IncarcaFisa(const std::string& id, Fisa& fisa, int versiune = 0);
    bool GrilaEvaluarii(const std::string& id, TipulGrila& grila);
    // The evaluator of the sheet changed last.
    std::optional<Evaluator> UltimulEvaluator();
    // Current versions, newest first (by ZiuaEvaluarii, then the last change), whose folded
    // "name first-name" holds every word of the filter (an empty filter takes all); at most
    // limita from deplasare on.
    std::optional<std::vector<RezumatEvaluare>> Cauta(const std::string& filtru, int limita, int deplasare = 0);
    std::optional<long long> Numara(const std::string& filtru);
    // The persons among them: distinct folded name and first name.
    std::optional<long long> NumaraPersoane(const std::string& filtru);
    // The same page in another order, by a column of the register window's table (ties
    // newest first; Data is the day of ZiuaEvaluarii).
    enum class Ordine { Modificata, Nume, Prenume, Varsta, Data, Evaluator, Stare };
    std::optional<std::vector<RezumatEvaluare>> Cauta(const std::string& filtru, int limita, int deplasare,
                                                      Ordine ordine, bool crescator);
    // The person's complete assessments (same folded name and first name), each by its
    // last complete version, oldest first.
    std::optional<std::vector<RezumatEvaluare>> Evolutie(const std::string& nume, const std::string& prenume);
    std::optional<std::vector<VersiuneEvaluare>> Versiuni(const std::string& id);
    std::optional<std::vector<DocumentEvaluare>> Documente(const std::string& id);
    // Every current version, last changed first, one at a time (for an export; the visitor may
    // keep what it is given); false when the reading stopped on an error. The rows are streamed
    // (the team register sends them one at a time), so the visitor must not use this register.
    bool Parcurge(const std::function<void(RezumatEvaluare&&)>& vizitator);
    // The largest number of sections of any grid an assessment was filled on (grids that do
    // not read are left out).
    std::optional<int> NrMaximSectiuni();

    struct Stare;

protected:
    explicit CititorRegistru(std::unique_ptr<Stare> stare);
    // Whether a version v of a list was sent to the team register (every version the team
    // register holds was).
    virtual const char* ConditieTrimisa() const;
    Stare& Intern() const { return *s_; }

private:
    std::unique_ptr<Stare> s_;
};
