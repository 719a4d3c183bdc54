// The current sheet in this computer's register: the assessment it is recorded as, written as
// it is filled (person, answers, results, saves and prints), the lock that tells the other
// running copies of the program that this one fills it, the run's grid that a new sheet returns
// to, and the start-up offer to continue a sheet left unfinished. One per session.
//
// Nothing here stops the program: a register that is off behaves as if the program kept none,
// and one that fails says so once and is left alone.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>

#include "core/Fisa.h"
#include "core/Model.h"
#include "windows/BlocareEvaluari.h"

class MesajeRegistru;
class RegistrulDinSetari;
class RegistruProgram;
class Registru;

class JurnalFisa {
public:
    JurnalFisa(Fisa& fisa, RegistrulDinSetari& registru, MesajeRegistru& mesaje, RegistruProgram& trimitere);

    // The grid of the run, read from the data file at cale (the SHA-256 of its bytes names the
    // grid in the register); a new sheet returns to this grid.
    void SeteazaGrila(const TipulGrila& grila, const std::string& cale);
    const TipulGrila& Grila() const { return grila_; }
    const BlocareEvaluari& Blocarea() const { return blocare_; }
    // The locks sit beside the register just opened.
    void RegistrulDeschis();
    // Forgets the assessment, its lock and the grid (the register closed).
    void Uita();

    // ---- The sheet in progress ----

    // The person data were confirmed: the first time starts the assessment of the current
    // sheet, later times record the changed person data.
    void PersoanaConfirmata();
    void RaspunsAles(std::int16_t sectiune, std::int16_t intrebare, std::int16_t varianta);
    void RezultateAfisate(std::int16_t sectiune);
    // A save or a print is recorded, then what is not sent yet goes to the team register.
    void FisaSalvata(const std::string& cale, std::string_view octeti);
    void FisaTiparita(const QString& imprimanta);
    // A new sheet begins: the next confirmation of person data starts a new assessment, on the
    // run's grid again if the sheet was an opened one on another grid.
    void FisaNoua();

    // ---- Start-up ----

    struct FisaNeterminata {
        std::string Id;
        QString Persoana;  // "Popescu Ion"
        QString Inceputa;  // "13.12.2026 14:05", local time
    };
    // The newest unfinished sheet that no other copy of the program is filling in.
    std::optional<FisaNeterminata> CautaFisaNeterminata();
    // The date and evaluator a new sheet proposes: today, and the last sheet's evaluator.
    TipulDatePersoana ValoriPropuse();

    // ---- An assessment of the register window ----

    // What became of an opening or a deletion. InAltaCopie: another running copy of the
    // program has the assessment open, so it is left as it is (the window says so).
    enum class Rezultat { Reusit, Esuat, InAltaCopie };
    // Loads the assessment into the current sheet and goes on recording it.
    Rezultat Deschide(const std::string& id);
    // The current sheet becomes a new one for the assessment's person (person data filled in,
    // answers empty).
    bool EvaluareNoua(const std::string& id);
    // Deletes the assessment and the sheets saved from it that are still on disk; a sheet that
    // cannot be deleted is named in a message.
    Rezultat Sterge(const std::string& id);

    // ---- A finalised assessment ----
    //
    // A change to a signed version is a correction: before it is recorded, the reason is asked
    // (by a window: the session sets who asks) and the correction opened with it, then the change
    // goes into the new version. Given up, the signed version stays as it is, the user is told
    // so, and nothing more of the sheet on screen is recorded (its save or print included) until
    // another sheet: the sheet itself keeps what was typed and can still be saved and printed.

    // Asks the reason and hands it to raspuns, or nothing when the user gave up.
    using CerereMotiv = std::function<void(std::function<void(std::optional<std::string> motiv)> raspuns)>;
    void SeteazaCerereaMotivului(CerereMotiv cerere) { cerereMotiv_ = std::move(cerere); }
    // The sheet on screen differs from its signed version and is not recorded.
    bool Neinregistrata() const { return neinregistrata_; }

private:
    // A change of the current sheet's record; false when the register refused it.
    using Pas = std::function<bool(Registru& registru, const std::string& id)>;
    void Schimba(Pas pas);
    void DupaMotiv(const std::string& id, std::optional<std::string> motiv);
    void UitaCorectura();
    bool Activ() const;
    std::optional<Fisa> FisaDinRegistru(const std::string& id);

    Fisa& fisa_;
    RegistrulDinSetari& registru_;
    MesajeRegistru& mesaje_;
    RegistruProgram& trimitere_;
    TipulGrila grila_;  // the run's grid, for a new sheet after an opened one
    std::string amprentaGrila_;
    BlocareEvaluari blocare_;    // the assessment of the current sheet, once started, and its lock
    bool grilaStraina_ = false;  // the current sheet was opened on another grid
    CerereMotiv cerereMotiv_;
    std::vector<Pas> asteapta_;    // the changes waiting for a correction's reason
    bool neinregistrata_ = false;  // the reason was not given: see Neinregistrata
};
