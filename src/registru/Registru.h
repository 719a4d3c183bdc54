// The assessment register: the sheets as they are filled, the grids they were filled on,
// their versions and the documents made from them, kept in one SQLite file through Qt SQL.
//
// Every operation that writes is one transaction, committed durably before it returns. No
// operation throws: each reports failure by its result (false, nothing), keeps a Romanian
// message in UltimaEroare and leaves what the register already holds as it was. The caller
// goes on without the register; saving or printing a sheet never waits on it.
//
// A complete assessment is never overwritten: the first change to it (a different answer,
// person record or result) starts a new version that copies it, and the change goes there.
// Earlier versions stay readable.
//
// One Registru is one connection: use it from one thread at a time (create one per thread).
// Any number may be open at once, in one process or in several, on one file.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Fisa.h"
#include "core/Model.h"

enum class StareEvaluare : int { InLucru = 0, Completa = 1 };

// A section's results as the sheet shows them.
struct RezultatSectiune {
    std::int16_t Sectiune = 0;
    std::string Litera;  // the first character of the section's title
    std::int16_t Punctaj = 0;
    std::int16_t PunctajMaxim = 0;
    float Procent = 0.0f;
    bool Completata = false;
};

// One assessment in a list: its current version (or, in Evolutie, its last complete one).
struct RezumatEvaluare {
    std::string Id;
    int Versiune = 1;
    StareEvaluare Stare = StareEvaluare::InLucru;
    std::string Inceputa;    // when this version was started, UTC ("2026-12-13T14:05:00.000Z")
    std::string Modificata;  // its last change, UTC
    TipulDatePersoana Persoana;
    std::vector<RezultatSectiune> Rezultate;  // one per section of the grid, in order
    // Whether this version was sent to the team register (in Cauta only; every assessment
    // read from the team register was).
    bool Trimisa = false;
};

struct VersiuneEvaluare {
    int Versiune = 1;
    StareEvaluare Stare = StareEvaluare::InLucru;
    std::string Inceputa, Modificata;
};

enum class TipDocument : int { Salvat = 0, Tiparit = 1 };

struct DocumentEvaluare {
    int Versiune = 1;
    TipDocument Tip = TipDocument::Salvat;
    std::string Cale;        // the file saved
    std::string Imprimanta;  // the printer
    std::string Momentul;    // UTC
    std::string Amprenta;    // SHA-256 (hex) of the bytes saved
};

// What a computer sends of one assessment to the team register: its complete versions not sent
// yet and the grid it was filled on, the documents not sent yet (of those versions or of one
// sent before); or its deletion.
struct PachetEvaluare {
    struct Versiune {
        int Numar = 1;
        bool Curenta = false;
        std::string Inceputa, Modificata;
        TipulDatePersoana Persoana;
        std::string Raspunsuri, Rezultate;  // as the register keeps them
    };
    std::string Id;
    bool Stearsa = false;  // the assessment was deleted: only Id and StearsaLa count
    std::string StearsaLa;
    std::string Grila, Instantaneu, Creata;  // the grid's fingerprint and snapshot; when it was started
    std::vector<Versiune> Versiuni;
    std::vector<DocumentEvaluare> Documente;
};

struct Evaluator {
    std::string NumePrenume;  // TipulDatePersoana::NumePrenumeComp
    std::string Functie;      // TipulDatePersoana::FuncLocMunca
};

class Registru {
public:
    struct Optiuni {
        // How long a write waits for another copy of the program that is writing.
        int AsteptareMs = 2000;
        // The largest size the file may grow to, in pages (0: as large as the disk allows).
        long long PaginiMaxime = 0;
        // Milliseconds since the epoch, for the times the register writes (the system
        // clock when empty).
        std::function<long long()> Ceas;
        // Whether opening creates the tables or brings an older schema up to date. The program
        // opens the team register without: its role may only read and add rows, and
        // "grila registru init" prepares the schema.
        bool ActualizeazaSchema = true;
    };

    struct Deschidere;

    // $XDG_DATA_HOME/talvenor/registru.sqlite ($XDG_DATA_HOME when absolute, else
    // ~/.local/share).
    static std::string CaleImplicita();

    // Opens the register at cale, creating it (and missing folders, mode 0700; the file and
    // its journal files mode 0600) and bringing an older schema up to date. A register
    // written by a newer program opens read-only, with a message saying so.
    static Deschidere Deschide(const std::string& cale, Optiuni optiuni);
    static Deschidere Deschide(const std::string& cale);

    // Opens the team register, a PostgreSQL database named by a libpq connection string
    // (key=value pairs or a postgresql:// address; a string holding a password is refused).
    // Reading there leaves out the assessments deleted, and takes an assessment's last
    // version as its current one.
    static Deschidere DeschideEchipa(const std::string& conexiune, Optiuni optiuni);
    static Deschidere DeschideEchipa(const std::string& conexiune);
    bool Echipa() const;

    ~Registru();
    Registru(const Registru&) = delete;
    Registru& operator=(const Registru&) = delete;

    const std::string& Cale() const;
    bool DoarCitire() const;

    // The message of the last failed operation (empty when none failed).
    const std::string& UltimaEroare() const;
    // The message of the first failure, once: later calls give an empty text, so that the
    // user is told once that the register cannot be used.
    std::string MesajDeAfisat();

    // SHA-256 (lower-case hex) of bytes, and of a file's bytes (nothing if unreadable).
    static std::string Amprenta(std::string_view octeti);
    static std::optional<std::string> AmprentaFisier(const std::string& cale);

    // ---- Writing: each call one durable transaction ----

    // Starts an assessment of the sheet's person on the sheet's grid, identified by the
    // SHA-256 of its data file (the grid is kept the first time it is seen). Whatever the
    // sheet already holds (answers, results, completion) is recorded with it. Gives the id (a
    // time-ordered UUID).
    std::optional<std::string> IncepeEvaluare(const Fisa& fisa, const std::string& amprentaGrila);
    // The same, for a sheet that is complete already (an earlier sheet brought in).
    std::optional<std::string> InregistreazaFisaCompleta(const Fisa& fisa, const std::string& amprentaGrila);

    bool InregistreazaPersoana(const std::string& id, const TipulDatePersoana& persoana);
    bool InregistreazaRaspuns(const std::string& id, std::int16_t sectiune, std::int16_t intrebare,
                              std::int16_t varianta);
    // Punctaj, PunctajMaxim and Procent of the section as shown, and its completion.
    bool InregistreazaRezultate(const std::string& id, std::int16_t sectiune, const TipulSectiune& rezultate,
                                bool completata);
    bool MarcheazaCompleta(const std::string& id);
    // A sheet saved (its bytes as written) or printed; the assessment becomes complete.
    bool InregistreazaSalvare(const std::string& id, const std::string& cale, std::string_view octeti);
    bool InregistreazaTiparire(const std::string& id, const std::string& imprimanta);
    // Removes the assessment with every version, answer, result and document record. One that
    // was sent to the team register leaves its deletion to be sent.
    bool Sterge(const std::string& id);

    // ---- Sending to the team register ----

    // The assessments with something to send (a complete version not sent yet, a deletion),
    // oldest first.
    std::optional<std::vector<std::string>> DeTrimis();
    // How many complete versions and deletions are still to send.
    std::optional<long long> NumaraNetrimise();
    // What is to be sent of one of them.
    std::optional<PachetEvaluare> Pachet(const std::string& id);
    // Adds a package here (in the team register), in one transaction; what is here already
    // (the same assessment and version, the same deletion) is left as it is, so that sending a
    // package again adds nothing.
    bool Primeste(const PachetEvaluare& pachet);
    // Records the packages as sent (all in one transaction).
    bool MarcheazaTrimise(const std::vector<PachetEvaluare>& pachete);

    // ---- Reading ----

    // The assessments whose current version is in progress, newest change first.
    std::optional<std::vector<RezumatEvaluare>> FiseNeterminate();
    // The sheet of an assessment (version 0: the current one) on the grid it was filled on:
    // person record, answers, results as recorded and completion.
    bool IncarcaFisa(const std::string& id, Fisa& fisa, int versiune = 0);
    bool GrilaEvaluarii(const std::string& id, TipulGrila& grila);
    // The evaluator of the sheet changed last.
    std::optional<Evaluator> UltimulEvaluator();
    // Current versions, last changed first, whose folded "name first-name" holds every
    // word of the filter (an empty filter takes all); at most limita from deplasare on.
    std::optional<std::vector<RezumatEvaluare>> Cauta(const std::string& filtru, int limita, int deplasare = 0);
    std::optional<long long> Numara(const std::string& filtru);
    // The same page in another order, by a column of the register window's table (ties
    // newest first).
    enum class Ordine { Modificata, Nume, Prenume, Varsta, Data, Evaluator, Stare };
    std::optional<std::vector<RezumatEvaluare>> Cauta(const std::string& filtru, int limita, int deplasare,
                                                      Ordine ordine, bool crescator);
    // The person's complete assessments (same folded name and first name), each by its
    // last complete version, oldest first.
    std::optional<std::vector<RezumatEvaluare>> Evolutie(const std::string& nume, const std::string& prenume);
    std::optional<std::vector<VersiuneEvaluare>> Versiuni(const std::string& id);
    std::optional<std::vector<DocumentEvaluare>> Documente(const std::string& id);
    // Every current version, last changed first, one at a time (for an export); false when
    // the reading stopped on an error.
    bool Parcurge(const std::function<void(const RezumatEvaluare&)>& vizitator);
    // The largest number of sections of any grid an assessment was filled on.
    std::optional<int> NrMaximSectiuni();

    struct Stare;

private:
    explicit Registru(std::unique_ptr<Stare> stare);
    static Deschidere Deschis(std::unique_ptr<Stare> stare, bool deschis);
    std::unique_ptr<Stare> s_;
};

// The result of Deschide: the register (empty when it cannot be used) and a message for the
// user (the cause when it cannot be used; why it is read-only when it opened so).
struct Registru::Deschidere {
    std::unique_ptr<Registru> Registrul;
    std::string Mesaj;
};
