// The program's own use of the assessment register: the one register of the run (opened
// as the settings say, or none), the sheet in progress written to it as it is filled, the
// offer to continue an unfinished sheet, and what the register window asks of it. One object
// of the run, owned by the application, which hands it to the windows that use it.
//
// With a team register set, what is complete here is sent to it in the background: at
// start-up, after each save and print of a sheet, and when the user asks. The register
// window can also show the team's assessments, read from the team register.
//
// Nothing here stops the program: a register that is off behaves as if the program kept
// none, and one that fails says so once, in the message box, and is left alone; saving
// and printing a sheet never wait on it, nor on the team register.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/Fisa.h"
#include "core/Model.h"
#include "windows/ModelEvaluari.h"
#include "windows/frmEvolutie.h"

class Asteptare;
class BlocareEvaluari;
class CititorRegistru;
class FireEchipa;
struct RezumatEvaluare;
struct RandOmis;
class Registru;
class TrimitereFundal;

class RegistruProgram {
public:
    // Which register the window shows: this computer's or the team's (open by DeschideEchipa).
    enum class Vedere { Locala, Echipa };

    RegistruProgram();
    // Closes the registers (see Opreste).
    ~RegistruProgram();
    RegistruProgram(const RegistruProgram&) = delete;
    RegistruProgram& operator=(const RegistruProgram&) = delete;

    // Opens the register once, as the settings say (nothing when they turn it off), and with a
    // team register set, sends to it once the windows are up.
    void Porneste();
    // The grid of the run, read from the data file at cale (the SHA-256 of its bytes names the
    // grid in the register); a new sheet returns to this grid.
    void SeteazaGrila(const TipulGrila& grila, const std::string& cale);
    // Closes it (end of the run, tests), after a send in flight ends: the team register's threads
    // are stopped within a bound.
    void Opreste();
    bool Activ() const;

    // ---- The sheet in progress ----

    // The person data were confirmed: the first time starts the assessment of the current
    // sheet, later times record the changed person data.
    void PersoanaConfirmata();
    void RaspunsAles(std::int16_t sectiune, std::int16_t intrebare, std::int16_t varianta);
    void RezultateAfisate(std::int16_t sectiune);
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
    // Loads it into the current sheet and goes on recording it.
    bool ContinuaFisa(const std::string& id);
    // The date and evaluator a new sheet proposes: today, and the last sheet's evaluator.
    TipulDatePersoana ValoriPropuse();

    // ---- The team register ----

    // Whether a team register is set (this computer's register in use).
    bool AreEchipa() const;
    // Sends what is not sent yet, in the background. ceruta: the user asked, and is told how it
    // ended; otherwise nothing is started when there is nothing to send.
    void Trimite(bool ceruta);
    // The background send (nullptr without a team register): the windows hear when one ends.
    TrimitereFundal* Trimiterea();
    // The assessments of this computer with something not sent yet.
    std::optional<long long> Netrimise();
    // Opens the team register for reading (once), on a thread of its own: gata(true) when it is
    // open, gata(false) with its message shown when it cannot be; the window's asteptare is shown
    // meanwhile.
    void DeschideEchipa(Asteptare* asteptare, std::function<void(bool deschis)> gata);
    // Checks the way to the team register step by step on the team reader's thread, then
    // hands the report (each step on its line) to gata on the windows' thread.
    void VerificaConexiunea(Asteptare* asteptare, std::function<void(const std::string& raport, bool reusit)> gata);
    // Closes it without waiting: a query running is cancelled, the answers still due are dropped.
    void InchideEchipa();

    // ---- The register window ----


    // Runs lucru on the register of the view, then gata on the windows' thread: at once for this
    // computer's register; for the team's, on its reading thread while the window's asteptare is
    // shown, and gata is dropped when that window is gone. lucru runs only with a register and must
    // not touch the windows. A failure of the register is said (once) before gata runs.
    void Ruleaza(Vedere vedere, Asteptare* asteptare, std::function<void(CititorRegistru&)> lucru,
                 std::function<void()> gata);

    // The same, with what lucru makes handed to gata (T's default when there is no register).
    template <class T>
    void Citeste(Vedere vedere, Asteptare* asteptare, std::function<T(CititorRegistru&)> lucru,
                 std::function<void(T)> gata) {
        auto rezultat = std::make_shared<T>();
        Ruleaza(
            vedere, asteptare, [lucru = std::move(lucru), rezultat](CititorRegistru& r) { *rezultat = lucru(r); },
            [gata = std::move(gata), rezultat] { gata(std::move(*rezultat)); });
    }

    // A page of the window's table (see ModelEvaluari), handed to gata.
    void Pagina(Vedere vedere, const QString& filtru, const OrdineEvaluari& ordine, int offset, int limita,
                Asteptare* asteptare, std::function<void(std::vector<RandEvaluare>)> gata);
    bool Deschide(const QString& id);
    // The current sheet becomes a new one for the assessment's person (person data filled in,
    // answers empty).
    bool EvaluareNoua(const QString& id);
    // The sheets saved from the assessment that are still on disk as saved (see FiseSalvate).
    QStringList FiseSalvate(const QString& id);
    // Deletes the assessment and the sheets saved from it that are still on disk; a sheet that
    // cannot be deleted is named in a message.
    bool Sterge(const QString& id);
    // Writes the register of the view as CSV at cale; gata(true), or gata(false, the error).
    void Exporta(Vedere vedere, const QString& cale, Asteptare* asteptare,
                 std::function<void(bool scris, const QString& eroare)> gata);
    // The change over time of the assessment's person; gata gets nothing when it cannot be read.
    void Evolutie(Vedere vedere, const QString& id, Asteptare* asteptare,
                  std::function<void(std::optional<DateEvolutie>)> gata);

    // The register of the run (nullptr when off or unusable), for tests.
    Registru* Registrul();

private:
    struct Stare;
    void PregatesteTrimiterea(const std::string& cale, const std::string& echipa);
    void Verifica(bool reusit);
    void SpuneOdata();
    void SpuneOmise(const std::vector<RandOmis>& omise);
    bool Deschis(Vedere vedere) const;
    std::optional<Fisa> FisaDinRegistru(const QString& id);
    std::vector<RandEvaluare> Randuri(Vedere vedere, const std::vector<RezumatEvaluare>& gasite) const;

    std::unique_ptr<FireEchipa> fire_;  // the team register's threads, for the whole run
    std::unique_ptr<Stare> s_;
};
