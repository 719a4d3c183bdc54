// A computer's assessment register: the sheets as they are filled, the grids they were
// filled on, their versions and the documents made from them, kept in one SQLite file through
// Qt SQL, and what is still to be sent to the team register (its outbox, CutieIesire).
//
// Every operation that writes is one transaction, committed durably before it returns. No
// operation throws (see CititorRegistru). The caller goes on without the register; saving or
// printing a sheet never waits on it.
//
// A complete assessment is never overwritten: the first change to it (a different answer,
// person record or result) starts a new version that copies it, and the change goes there.
// Earlier versions stay readable.
//
// Any number may be open at once, in one process or in several, on one file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "core/Fisa.h"
#include "core/Model.h"
#include "registru/CititorRegistru.h"
#include "registru/RandJurnal.h"
#include "registru/VerificareJurnal.h"
#include "registru/Rezultat.h"
#include "registru/local/CorecturiLocale.h"
#include "registru/local/CutieIesire.h"

class CheieDeblocata;

class Registru : public CititorRegistru {
public:
    using Deschidere = DeschidereRegistru<Registru>;

    // $XDG_DATA_HOME/talvenor/registru.sqlite ($XDG_DATA_HOME when absolute, else
    // ~/.local/share).
    static std::string CaleImplicita();

    // Opens the register at cale, creating it (and missing folders, mode 0700; the file and
    // its journal files mode 0600) and bringing an older schema up to date. A register
    // written by a newer program opens read-only, with a message saying so.
    static Deschidere Deschide(const std::string& cale, Optiuni optiuni);
    static Deschidere Deschide(const std::string& cale);

    // ---- Writing: each call one durable transaction ----

    // Starts an assessment of the sheet's person on the sheet's grid, identified by the
    // SHA-256 of its data file (the grid is kept the first time it is seen). Whatever the
    // sheet already holds (answers, results, completion) is recorded with it. Gives the id (a
    // time-ordered UUID).
    std::optional<std::string> IncepeEvaluare(const Fisa& fisa, const std::string& amprentaGrila);
    // The same, for a sheet that is complete already (an earlier sheet brought in), complete
    // in the same transaction.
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

    // ---- The journal and signing ----
    //
    // Every action above adds its row to the register's journal (RandJurnal.h) in its own
    // transaction. A complete version becomes final when its evaluator signs it; a final version
    // is never changed: a change starts a correction, which needs its reason, and the corrected
    // version is signed again in its turn.

    // Who the journal names as acting (the system's user name until set).
    void SeteazaAutorul(std::string cine);
    // The evaluator's name for the journal: the login the team register's connection text names
    // (user=...), else the system's user name.
    static std::string Autor(const std::string& conexiuneEchipa);
    // Signs the current version of the assessment, which must be complete and not signed yet,
    // with the key given: "finalizeaza", or "corecteaza" with the reason of the correction the
    // version carries.
    bool Finalizeaza(const std::string& id, const CheieDeblocata& cheie);
    // Starts a correction of a final assessment: a new version, copied from the signed one, that
    // takes the changes; the reason (not empty) goes with its signing.
    bool DeschideCorectura(const std::string& id, const std::string& motiv);
    // The signed row of a version (0: the current one); empty when it is not signed. False when
    // the register cannot be read.
    bool SemnaturaVersiunii(const std::string& id, int versiune, std::optional<RandJurnal>& semnatura);
    // The journal checked against the evaluator's key beside the register (CheieEvaluator) and
    // the versions as the register holds them now.
    std::optional<VerificareJurnal::Raport> VerificaJurnalul();

    // ---- Sending to the team register ----

    // What is still to be sent, and the record of what was.
    CutieIesire& Iesire();
    // The coordinator's requests to correct this computer's assessments, as last read from the
    // team register, and the reasons typed for their corrections.
    CorecturiLocale& Corecturi();

    // ---- The password it is sealed with ----

    // Whether the file was opened with a password (not with a keyring's key, not in the clear).
    bool SigilatCuParola() const { return cuParola_; }
    // Seals the register with noua instead of veche, rewriting every page
    // (DriverCifrat::SchimbaSecretul): veche must open the file, and noua must have at least
    // SecretRegistru::LungimeMinimaParola characters; otherwise the file is left as it was and
    // the message says why. The register goes on open.
    Rezultat<void> SchimbaParola(const QString& veche, const QString& noua);

    ~Registru() override;

private:
    explicit Registru(std::unique_ptr<Stare> stare);
    std::optional<std::string> Inregistreaza(const Fisa& fisa, const std::string& amprentaGrila, StareEvaluare stare);
    static Deschidere Deschis(std::unique_ptr<Stare> stare, bool deschis);
    const char* ConditieTrimisa() const override;
    RandJurnal Rand(const std::string& id, int versiune, const char* actiune) const;
    std::unique_ptr<CutieIesire> iesire_;
    std::unique_ptr<CorecturiLocale> corecturi_;
    std::string autor_;
    bool cuParola_ = false;
};
