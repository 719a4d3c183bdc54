/*
 * Records the current sheet's life in the local register, and does nothing when no register is
 * open. Confirming the person starts an assessment whose id the lock tracks. Each answer, result,
 * save and print is written under that id, and a new sheet releases the lock. Opening a stored
 * assessment loads it into the shared sheet under its lock and marks the grid as foreign, so the
 * next new sheet reloads the run's grid. A change the register refuses is queued while a reason is
 * asked through cerereMotiv_. The queue is replayed after DeschideCorectura, or, without a reason,
 * the sheet stops being recorded until the next new sheet.
 */
#include "windows/JurnalFisa.h"

#include <QDate>
#include <QLockFile>

#include "registru/AmprentaSha256.h"
#include "registru/PliereText.h"
#include "registru/local/FiseSalvate.h"
#include "registru/local/Registru.h"
#include "windows/MesajeRegistru.h"
#include "windows/RegistruProgram.h"
#include "windows/RegistrulDinSetari.h"

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

JurnalFisa::JurnalFisa(Fisa& fisa, RegistrulDinSetari& registru, MesajeRegistru& mesaje, RegistruProgram& trimitere)
    : fisa_(fisa), registru_(registru), mesaje_(mesaje), trimitere_(trimitere) {}

bool JurnalFisa::Activ() const { return registru_.Registrul() != nullptr; }

void JurnalFisa::SeteazaGrila(const TipulGrila& grila, const std::string& cale) {
    if (!Activ()) return;
    grila_ = grila;
    // An unreadable grid file leaves the fingerprint empty through value_or.
    amprentaGrila_ = AmprentaSha256::Fisier(cale).value_or(std::string());
}

void JurnalFisa::RegistrulDeschis() {
    if (Activ()) blocare_.FolosesteRegistrul(registru_.Registrul()->Cale());
}

void JurnalFisa::Uita() {
    UitaCorectura();
    grila_ = TipulGrila();
    amprentaGrila_.clear();
    // The lock is released before it is pointed at no register.
    blocare_.Elibereaza();
    blocare_.FolosesteRegistrul({});
    grilaStraina_ = false;
}

// The sheet of a stored assessment of this computer; nothing (and the register's message,
// once) when it cannot be read.
std::optional<Fisa> JurnalFisa::FisaDinRegistru(const std::string& id) {
    if (!Activ()) return std::nullopt;
    Fisa fisa;
    if (registru_.Registrul()->IncarcaFisa(id, fisa)) return fisa;
    mesaje_.SpuneEsecul();
    return std::nullopt;
}

// ---- The sheet in progress ----

void JurnalFisa::PersoanaConfirmata() {
    if (!Activ()) return;
    Registru& registru = *registru_.Registrul();
    const std::string& curenta = blocare_.Id();
    // With an assessment already tracked, the person change is recorded on it through Schimba, so
    // it can wait for a reason like any other change.
    if (!curenta.empty())
        return Schimba(
            [this](Registru& r, const std::string& id) { return r.InregistreazaPersoana(id, fisa_.DatePersoana); });
    const std::optional<std::string> id = registru.IncepeEvaluare(fisa_, amprentaGrila_);
    // The lock follows only an id actually created; a failure is reported through SpuneDacaAEsuat.
    if (id) blocare_.Urmareste(*id);
    mesaje_.SpuneDacaAEsuat(id.has_value());
}

void JurnalFisa::RaspunsAles(std::int16_t sectiune, std::int16_t intrebare, std::int16_t varianta) {
    Schimba(
        [=](Registru& r, const std::string& id) { return r.InregistreazaRaspuns(id, sectiune, intrebare, varianta); });
}

void JurnalFisa::RezultateAfisate(std::int16_t sectiune) {
    Schimba([this, sectiune](Registru& r, const std::string& id) {
        return r.InregistreazaRezultate(id, sectiune, fisa_.Sectiuni[sectiune], fisa_.EsteCompletata(sectiune));
    });
}

void JurnalFisa::FisaSalvata(const std::string& cale, std::string_view octeti) {
    // Saves and prints bypass Schimba: they are never queued for a reason, and are skipped once
    // the sheet is no longer recorded.
    if (!Activ() || blocare_.Id().empty() || neinregistrata_) return;
    mesaje_.SpuneDacaAEsuat(registru_.Registrul()->InregistreazaSalvare(blocare_.Id(), cale, octeti));
    trimitere_.Trimite(false);
}

void JurnalFisa::FisaTiparita(const QString& imprimanta) {
    if (!Activ() || blocare_.Id().empty() || neinregistrata_) return;
    mesaje_.SpuneDacaAEsuat(registru_.Registrul()->InregistreazaTiparire(blocare_.Id(), imprimanta.toStdString()));
    trimitere_.Trimite(false);
}

void JurnalFisa::FisaNoua() {
    UitaCorectura();
    blocare_.Elibereaza();
    // Only an opened assessment sets grilaStraina_; the run's grid is reloaded once, then the flag
    // clears.
    if (grilaStraina_) {
        fisa_.IncarcaGrila(grila_);
        grilaStraina_ = false;
    }
}

// ---- Start-up ----

std::optional<JurnalFisa::FisaNeterminata> JurnalFisa::CautaFisaNeterminata() {
    if (!Activ()) return std::nullopt;
    const auto fise = registru_.Registrul()->FiseNeterminate();
    if (!fise) {
        mesaje_.SpuneEsecul();
        return std::nullopt;
    }
    for (const RezumatEvaluare& r : *fise) {
        if (!blocare_.Blocheaza(r.Id)) continue;  // another copy of the program is filling it in
        // A sheet confirmed with empty name fields still needs words in the question.
        const QString persoana = Text(r.Persoana.Nume + " " + r.Persoana.Prenume).trimmed();
        // The first unfinished assessment this copy can lock is offered; those locked elsewhere
        // are skipped.
        return FisaNeterminata{r.Id, persoana.isEmpty() ? QStringLiteral("o persoana fara nume") : persoana,
                               Text(PliereText::TextMomentLocal(r.Inceputa))};
    }
    return std::nullopt;
}

TipulDatePersoana JurnalFisa::ValoriPropuse() {
    TipulDatePersoana valori;
    // The date is proposed even without a register.
    valori.Data = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    if (!Activ()) return valori;
    if (const std::optional<Evaluator> evaluator = registru_.Registrul()->UltimulEvaluator()) {
        valori.NumePrenumeComp = evaluator->NumePrenume;
        valori.FuncLocMunca = evaluator->Functie;
    }
    return valori;
}

// ---- An assessment of the register window ----

JurnalFisa::Rezultat JurnalFisa::Deschide(const std::string& id) {
    BlocareEvaluari::Blocare blocare = blocare_.Pentru(id);
    if (!blocare) return Rezultat::InAltaCopie;
    const std::optional<Fisa> fisa = FisaDinRegistru(id);
    if (!fisa) {
        blocare_.Reia(id, std::move(blocare));  // still filled here, if it was
        return Rezultat::Esuat;
    }
    // Only after a successful read is the shared sheet replaced, pending corrections dropped and
    // the lock handed to the tracker.
    fisa_ = *fisa;
    UitaCorectura();
    blocare_.Urmareste(id, std::move(blocare));
    grilaStraina_ = true;  // a new sheet goes back to the run's grid in every case
    return Rezultat::Reusit;
}

bool JurnalFisa::EvaluareNoua(const std::string& id) {
    const std::optional<Fisa> fisa = FisaDinRegistru(id);
    if (!fisa) return false;
    // FisaNoua releases the previous lock; the new sheet has no id until its person is confirmed.
    FisaNoua();
    fisa_.IncarcaGrila(grila_);
    fisa_.ReseteazaFisa();
    TipulDatePersoana persoana = fisa->DatePersoana;
    const TipulDatePersoana propuse = ValoriPropuse();
    // The old person's data is kept, with today's date. The evaluator's name and function are
    // replaced only when the register proposes non-empty ones.
    persoana.Data = propuse.Data;
    if (!propuse.NumePrenumeComp.empty()) persoana.NumePrenumeComp = propuse.NumePrenumeComp;
    if (!propuse.FuncLocMunca.empty()) persoana.FuncLocMunca = propuse.FuncLocMunca;
    fisa_.DatePersoana = persoana;
    return true;
}

// The sheets are read before the assessment goes: the register forgets them with it.
JurnalFisa::Rezultat JurnalFisa::Sterge(const std::string& id) {
    if (!Activ()) return Rezultat::Esuat;
    const BlocareEvaluari::Blocare blocare = blocare_.Pentru(id);  // held till done
    if (!blocare) return Rezultat::InAltaCopie;
    Registru& registru = *registru_.Registrul();
    const auto fise = ::FiseSalvate::Ale(registru, id);
    // Forgotten before the register deletion, so nothing more is recorded under the id being
    // deleted.
    if (id == blocare_.Id()) FisaNoua();  // the sheet on screen is no longer recorded
    // The register entry is deleted only when the saved sheets were listed; the files go only
    // after it.
    const bool reusit = fise && registru.Sterge(id);
    mesaje_.SpuneDacaAEsuat(reusit);
    if (!reusit) return Rezultat::Esuat;
    const std::vector<std::string> ramase = ::FiseSalvate::Sterge(*fise);
    if (!ramase.empty()) {
        std::string mesaj = "Evaluarea a fost stearsa, dar aceste fise salvate nu au putut fi sterse:";
        for (const std::string& f : ramase) mesaj += "\n" + f;
        mesaje_.Spune(mesaj);
    }
    return Rezultat::Reusit;
}

// ---- A finalised assessment ----

// A change the register refuses on a signed version waits for the reason; the changes that come
// while it is asked wait with it.
void JurnalFisa::Schimba(Pas pas) {
    if (!Activ() || blocare_.Id().empty() || neinregistrata_) return;
    // While a reason is being asked, later changes join the queue, so their order is kept.
    if (!asteapta_.empty()) return asteapta_.push_back(std::move(pas));
    Registru& registru = *registru_.Registrul();
    const std::string id = blocare_.Id();
    if (pas(registru, id)) return;
    std::optional<RandJurnal> semnatura;
    // A reason is asked only when a request callback is set and the register reports a signature
    // for the id's version 0; otherwise the failure is reported.
    if (!cerereMotiv_ || !registru.SemnaturaVersiunii(id, 0, semnatura) || !semnatura) return mesaje_.SpuneEsecul();
    // The refused step goes first in the queue, ahead of the steps added while the reason is
    // asked.
    asteapta_.push_back(std::move(pas));
    cerereMotiv_([this, id](std::optional<std::string> motiv) { DupaMotiv(id, std::move(motiv)); });
}

void JurnalFisa::DupaMotiv(const std::string& id, std::optional<std::string> motiv) {
    const std::vector<Pas> pasi = std::move(asteapta_);
    // The queue is emptied so Schimba stops queuing; the steps replayed below call the register
    // directly.
    asteapta_.clear();
    // When another sheet came in the meantime, the queued steps are dropped.
    if (!Activ() || id != blocare_.Id()) return;  // another sheet meanwhile
    Registru& registru = *registru_.Registrul();
    if (!motiv) {
        // From here Schimba, FisaSalvata and FisaTiparita do nothing until UitaCorectura runs for
        // a new or opened sheet.
        neinregistrata_ = true;
        return mesaje_.Spune(
            "Schimbarea nu a fost inregistrata in registru: evaluarea ramane cum a fost semnata. Fisa de pe ecran "
            "pastreaza ce ati scris si poate fi salvata si tiparita, dar nu se mai inregistreaza.");
    }
    if (!registru.DeschideCorectura(id, *motiv)) return mesaje_.Spune(registru.UltimaEroare());
    // The replay stops at the first step that fails, and later steps are not tried.
    for (const Pas& pas : pasi)
        if (!pas(registru, id)) return mesaje_.SpuneEsecul();
}

void JurnalFisa::UitaCorectura() {
    asteapta_.clear();
    neinregistrata_ = false;
}
