// The program's own use of the assessment register: the one register of the session (opened
// as the settings say, or none, see RegistrulDinSetari) and what the register window asks of
// it. One object of the session, which hands it to the windows that use it; the current
// sheet's record in the register is JurnalFisa's.
//
// With a team register set, what is complete here is sent to it in the background: at
// start-up, after each save and print of a sheet, and when the user asks. The register
// window can also show the team's assessments, read from the team register.
//
// Nothing here stops the program: a register that is off behaves as if the program kept
// none, and one that fails says so once, in the message box (see MesajeRegistru), and is
// left alone; saving and printing a sheet never wait on it, nor on the team register.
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
#include "registru/Rezultat.h"
#include "registru/VerificareJurnal.h"
#include "registru/local/AccesRegistru.h"
#include "windows/ModelEvaluari.h"
#include "windows/frmEvolutie.h"

class GardaCereri;
class CititorRegistru;
class FireEchipa;
class JurnalFisa;
class MesajeRegistru;
class RegistrulDinSetari;
struct RezumatEvaluare;
struct RandOmis;
class Registru;
class TrimitereFundal;

class RegistruProgram {
public:
    // Which register the window shows: this computer's or the team's (open by DeschideEchipa).
    enum class Vedere { Locala, Echipa };

    RegistruProgram(RegistrulDinSetari& deschis, JurnalFisa& jurnal, MesajeRegistru& mesaje);
    // Closes the registers (see Opreste).
    ~RegistruProgram();
    RegistruProgram(const RegistruProgram&) = delete;
    RegistruProgram& operator=(const RegistruProgram&) = delete;

    // Opens the register once, as the settings say (nothing when they turn it off), sealed, with
    // the key from chei or what interlocutor asks the user; then, with a team register set, sends
    // to it once the windows are up. gata runs when the opening is over (at once when nothing
    // had to be asked).
    void Porneste(AccesRegistru::SursaChei& chei, AccesRegistru::Interlocutor& interlocutor,
                  std::function<void()> gata);
    // Closes it (end of the run, tests), after a send in flight ends: the team register's threads
    // are stopped within a bound.
    void Opreste();
    bool Activ() const;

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
    // open, gata(false) with its message shown when it cannot be; the window's wait is shown
    // meanwhile (garda: see GardaCereri).
    void DeschideEchipa(GardaCereri* garda, std::function<void(bool deschis)> gata);
    // Checks the way to the team register step by step on the team reader's thread, then
    // hands the report (each step on its line) to gata on the windows' thread.
    void VerificaConexiunea(GardaCereri* garda, std::function<void(const std::string& raport, bool reusit)> gata);
    // Closes it without waiting: a query running is cancelled, the answers still due are dropped.
    void InchideEchipa();

    // ---- The register window ----

    // Runs lucru on the register of the view, then gata on the windows' thread: at once for this
    // computer's register; for the team's, on its reading thread while the window's wait is
    // shown, and gata is dropped when the window's garda is gone. lucru runs only with a register
    // and must not touch the windows. A failure of the register is said (once) before gata runs.
    void Ruleaza(Vedere vedere, GardaCereri* garda, std::function<void(CititorRegistru&)> lucru,
                 std::function<void()> gata);

    // The same, with what lucru makes handed to gata (T's default when there is no register).
    template <class T>
    void Citeste(Vedere vedere, GardaCereri* garda, std::function<T(CititorRegistru&)> lucru,
                 std::function<void(T)> gata) {
        auto rezultat = std::make_shared<T>();
        Ruleaza(
            vedere, garda, [lucru = std::move(lucru), rezultat](CititorRegistru& r) { *rezultat = lucru(r); },
            [gata = std::move(gata), rezultat] { gata(std::move(*rezultat)); });
    }

    // A page of the window's table (see ModelEvaluari), handed to gata.
    void Pagina(Vedere vedere, const QString& filtru, const OrdineEvaluari& ordine, int offset, int limita,
                GardaCereri* garda, std::function<void(std::vector<RandEvaluare>)> gata);
    // The sheets saved from the assessment that are still on disk as saved (see FiseSalvate).
    QStringList FiseSalvate(const QString& id);
    // Writes the register of the view as CSV at cale; gata(true), or gata(false, the error).
    void Exporta(Vedere vedere, const QString& cale, GardaCereri* garda,
                 std::function<void(bool scris, const QString& eroare)> gata);
    // The change over time of the assessment's person; gata gets nothing when it cannot be read.
    void Evolutie(Vedere vedere, const QString& id, GardaCereri* garda,
                  std::function<void(std::optional<DateEvolutie>)> gata);
    // The check of the team register's journal, read and verified on its reading thread; gata
    // gets nothing, and no message is shown, for a login the server does not let read the
    // journal (an evaluator); a failure of the register is said as for any reading.
    void VerificaJurnalulEchipei(GardaCereri* garda,
                                 std::function<void(std::optional<VerificareJurnal::Raport>)> gata);

    // ---- The password this computer's register is sealed with ----

    // Whether the register is open and sealed with a password (not a keyring's key).
    bool SigilatCuParola();
    // Seals it with noua instead of veche; the message says why not (see Registru::SchimbaParola).
    Rezultat<void> SchimbaParola(const QString& veche, const QString& noua);

    // The register of the run (nullptr when off or unusable), for tests.
    Registru* Registrul();

private:
    struct Echipa;
    void PregatesteTrimiterea(const std::string& cale, const std::string& echipa);
    void Deschis(const std::string& mesaj);
    bool Deschis(Vedere vedere) const;
    std::vector<RandEvaluare> Randuri(Vedere vedere, const std::vector<RezumatEvaluare>& gasite) const;

    RegistrulDinSetari& deschis_;
    JurnalFisa& jurnal_;
    MesajeRegistru& mesaje_;
    // The team register's threads, for the whole run: declared before what uses them, so they
    // are stopped after it is gone.
    std::unique_ptr<FireEchipa> fire_;
    std::unique_ptr<Echipa> e_;  // the team register: the send and the reading
};
