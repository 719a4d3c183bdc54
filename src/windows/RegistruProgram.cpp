#include "windows/RegistruProgram.h"

#include <memory>

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLockFile>

#include "registru/ExportCsv.h"
#include "registru/PliereText.h"
#include "registru/Registru.h"
#include "registru/SetariRegistru.h"
#include "windows/FunctiiGenerale.h"

namespace RegistruProgram {

namespace {

struct Stare {
    std::unique_ptr<Registru> registru;
    TipulGrila grila;  // the run's grid, for a new sheet after an opened one
    std::string amprentaGrila;
    std::string id;                      // the assessment of the current sheet, once started
    std::unique_ptr<QLockFile> blocare;  // held while this copy fills that assessment
    bool grilaStraina = false;           // the current sheet was opened on another grid
};

Stare& S() {
    static Stare stare;
    return stare;
}

QString Text(const std::string& s) { return QString::fromStdString(s); }

// A failure of the register is said once; the program goes on without it.
void SpuneOdata() {
    if (!S().registru) return;
    const std::string mesaj = S().registru->MesajDeAfisat();
    if (!mesaj.empty()) FunctiiGenerale::AfiseazaMesaj(QStringLiteral("Registru"), Text(mesaj));
}

void Verifica(bool reusit) {
    if (!reusit) SpuneOdata();
}

// Another copy of the program filling in the same assessment holds its lock file.
std::unique_ptr<QLockFile> Blocheaza(const std::string& id) {
    auto blocare = std::make_unique<QLockFile>(Text(S().registru->Cale() + "." + id + ".lock"));
    blocare->setStaleLockTime(0);
    if (!blocare->tryLock(0)) return nullptr;
    return blocare;
}

void Urmareste(const std::string& id) {
    S().id = id;
    S().blocare = Blocheaza(id);
}

QString TextData(const RezumatEvaluare& r) {
    if (!r.Persoana.Data.empty()) return Text(r.Persoana.Data);
    return Text(PliereText::TextMomentLocal(r.Inceputa));
}

RandEvaluare Rand(const RezumatEvaluare& r, const QStringList& litere) {
    RandEvaluare rand{Text(r.Id),
                      Text(r.Persoana.Nume),
                      Text(r.Persoana.Prenume),
                      Text(r.Persoana.Varsta),
                      TextData(r),
                      Text(r.Persoana.NumePrenumeComp),
                      r.Stare == StareEvaluare::Completa ? QStringLiteral("completa") : QStringLiteral("in lucru"),
                      {}};
    for (const QString& litera : litere) {
        QString procent;
        for (const RezultatSectiune& rez : r.Rezultate)
            if (rez.Completata && Text(rez.Litera) == litera) procent = FunctiiGenerale::TextProcentAfisat(rez.Procent);
        rand.procente << procent;
    }
    return rand;
}

QStringList LitereGrila() {
    QStringList litere;
    for (int j = 0; j < S().grila.NrSectiuni; ++j) litere << Text(S().grila.Sectiuni[j].Titlu).left(1);
    return litere;
}

std::map<QString, double> Procente(const std::vector<RezultatSectiune>& rezultate) {
    std::map<QString, double> procente;
    for (const RezultatSectiune& r : rezultate)
        if (r.Completata) procente[Text(r.Litera)] = r.Procent;
    return procente;
}

// The register's order for a column of the table; the sections' columns keep the newest
// first (a percentage is not one column of the register).
Registru::Ordine OrdineRegistru(int coloana) {
    switch (coloana) {
        case ModelEvaluari::Nume: return Registru::Ordine::Nume;
        case ModelEvaluari::Prenume: return Registru::Ordine::Prenume;
        case ModelEvaluari::Varsta: return Registru::Ordine::Varsta;
        case ModelEvaluari::Data: return Registru::Ordine::Data;
        case ModelEvaluari::Evaluator: return Registru::Ordine::Evaluator;
        case ModelEvaluari::Stare: return Registru::Ordine::Stare;
        default: return Registru::Ordine::Modificata;
    }
}

// When an assessment was made, for the chart: the sheet's own date when it is one, else
// its last change.
QDateTime MomentulEvaluarii(const RezumatEvaluare& r) {
    const QDate data = QDate::fromString(Text(r.Persoana.Data).trimmed(), QStringLiteral("d.M.yyyy"));
    if (data.isValid()) return data.startOfDay();
    return QDateTime::fromString(Text(r.Modificata), Qt::ISODateWithMs);
}

// The sheet of a stored assessment; nothing (and the register's message, once) when it
// cannot be read.
std::optional<Fisa> FisaDinRegistru(const QString& id) {
    if (!Activ()) return std::nullopt;
    Fisa fisa;
    if (S().registru->IncarcaFisa(id.toStdString(), fisa)) return fisa;
    SpuneOdata();
    return std::nullopt;
}

}  // namespace

void SeteazaGrila(const TipulGrila& grila, const std::string& cale) {
    if (!Activ()) return;
    S().grila = grila;
    S().amprentaGrila = Registru::AmprentaFisier(cale).value_or(std::string());
}

void Porneste() {
    if (S().registru) return;
    const SetariRegistru::Setari setari = SetariRegistru::Citeste();
    if (!setari.Activ) return;
    Registru::Deschidere d = Registru::Deschide(setari.Cale);
    S().registru = std::move(d.Registrul);
    if (!d.Mesaj.empty()) FunctiiGenerale::AfiseazaMesaj(QStringLiteral("Registru"), Text(d.Mesaj));
}

void Opreste() { S() = Stare(); }

bool Activ() { return S().registru != nullptr; }

Registru* Registrul() { return S().registru.get(); }

void PersoanaConfirmata() {
    if (!Activ()) return;
    const Fisa& fisa = FunctiiGenerale::FisaCurenta();
    if (!S().id.empty()) return Verifica(S().registru->InregistreazaPersoana(S().id, fisa.DatePersoana));
    const std::optional<std::string> id = S().registru->IncepeEvaluare(fisa, S().amprentaGrila);
    if (id) Urmareste(*id);
    Verifica(id.has_value());
}

void RaspunsAles(std::int16_t sectiune, std::int16_t intrebare, std::int16_t varianta) {
    if (!Activ() || S().id.empty()) return;
    Verifica(S().registru->InregistreazaRaspuns(S().id, sectiune, intrebare, varianta));
}

void RezultateAfisate(std::int16_t sectiune) {
    if (!Activ() || S().id.empty()) return;
    const Fisa& fisa = FunctiiGenerale::FisaCurenta();
    Verifica(
        S().registru->InregistreazaRezultate(S().id, sectiune, fisa.Sectiuni[sectiune], fisa.EsteCompletata(sectiune)));
}

void FisaSalvata(const std::string& cale, std::string_view octeti) {
    if (!Activ() || S().id.empty()) return;
    Verifica(S().registru->InregistreazaSalvare(S().id, cale, octeti));
}

void FisaTiparita(const QString& imprimanta) {
    if (!Activ() || S().id.empty()) return;
    Verifica(S().registru->InregistreazaTiparire(S().id, imprimanta.toStdString()));
}

void FisaNoua() {
    S().id.clear();
    S().blocare.reset();
    if (S().grilaStraina) {
        FunctiiGenerale::FisaCurenta().IncarcaGrila(S().grila);
        S().grilaStraina = false;
    }
}

std::optional<FisaNeterminata> CautaFisaNeterminata() {
    if (!Activ()) return std::nullopt;
    const auto fise = S().registru->FiseNeterminate();
    if (!fise) {
        SpuneOdata();
        return std::nullopt;
    }
    for (const RezumatEvaluare& r : *fise) {
        if (!Blocheaza(r.Id)) continue;  // another copy of the program is filling it in
        // A sheet confirmed with empty name fields still needs words in the question.
        const QString persoana = Text(r.Persoana.Nume + " " + r.Persoana.Prenume).trimmed();
        return FisaNeterminata{r.Id, persoana.isEmpty() ? QStringLiteral("o persoana fara nume") : persoana,
                               Text(PliereText::TextMomentLocal(r.Inceputa))};
    }
    return std::nullopt;
}

bool ContinuaFisa(const std::string& id) { return Deschide(Text(id)); }

TipulDatePersoana ValoriPropuse() {
    TipulDatePersoana valori;
    valori.Data = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    if (!Activ()) return valori;
    if (const std::optional<Evaluator> evaluator = S().registru->UltimulEvaluator()) {
        valori.NumePrenumeComp = evaluator->NumePrenume;
        valori.FuncLocMunca = evaluator->Functie;
    }
    return valori;
}

std::vector<RandEvaluare> Pagina(const QString& filtru, const OrdineEvaluari& ordine, int offset, int limita) {
    std::vector<RandEvaluare> randuri;
    if (!Activ()) return randuri;
    // No column chosen: newest first.
    const bool crescator = ordine.coloana >= 0 && ordine.crescator;
    const auto gasite =
        S().registru->Cauta(filtru.toStdString(), limita, offset, OrdineRegistru(ordine.coloana), crescator);
    if (!gasite) {
        SpuneOdata();
        return randuri;
    }
    const QStringList litere = LitereGrila();
    randuri.reserve(gasite->size());
    for (const RezumatEvaluare& r : *gasite) randuri.push_back(Rand(r, litere));
    return randuri;
}

bool Deschide(const QString& id) {
    const std::optional<Fisa> fisa = FisaDinRegistru(id);
    if (!fisa) return false;
    FunctiiGenerale::FisaCurenta() = *fisa;
    Urmareste(id.toStdString());
    S().grilaStraina = true;  // a new sheet goes back to the run's grid in every case
    return true;
}

bool EvaluareNoua(const QString& id) {
    const std::optional<Fisa> fisa = FisaDinRegistru(id);
    if (!fisa) return false;
    FisaNoua();
    Fisa& curenta = FunctiiGenerale::FisaCurenta();
    curenta.IncarcaGrila(S().grila);
    curenta.ReseteazaFisa();
    TipulDatePersoana persoana = fisa->DatePersoana;
    const TipulDatePersoana propuse = ValoriPropuse();
    persoana.Data = propuse.Data;
    if (!propuse.NumePrenumeComp.empty()) persoana.NumePrenumeComp = propuse.NumePrenumeComp;
    if (!propuse.FuncLocMunca.empty()) persoana.FuncLocMunca = propuse.FuncLocMunca;
    curenta.DatePersoana = persoana;
    return true;
}

bool Sterge(const QString& id) {
    if (!Activ()) return false;
    if (id.toStdString() == S().id) FisaNoua();  // the sheet on screen is no longer recorded
    const bool reusit = S().registru->Sterge(id.toStdString());
    Verifica(reusit);
    return reusit;
}

bool Exporta(const QString& cale, QString* eroare) {
    if (!Activ()) {
        if (eroare) *eroare = QStringLiteral("Registrul evaluarilor nu este folosit.");
        return false;
    }
    std::string mesaj;
    const bool reusit = ExportCsv::Exporta(*S().registru, QFile::encodeName(cale).toStdString(),
                                           FunctiiGenerale::SeparatorZecimal(), mesaj);
    if (!reusit && eroare) *eroare = Text(mesaj);
    return reusit;
}

DateEvolutie Evolutie(const QString& id) {
    DateEvolutie date;
    const std::optional<Fisa> incarcata = FisaDinRegistru(id);
    if (!incarcata) return date;
    const Fisa& fisa = *incarcata;
    const TipulDatePersoana& p = fisa.DatePersoana;
    date.persoana = Text(p.Nume + " " + p.Prenume);
    for (int j = 0; j < fisa.NrSectiuni; ++j)
        if (fisa.EsteCompletata(static_cast<std::int16_t>(j)))
            date.profil[Text(fisa.Sectiuni[j].Titlu).left(1)] = fisa.Sectiuni[j].Procent;
    const auto serie = S().registru->Evolutie(p.Nume, p.Prenume);
    if (!serie) {
        SpuneOdata();
        return date;
    }
    for (const RezumatEvaluare& r : *serie) date.puncte.push_back({MomentulEvaluarii(r), Procente(r.Rezultate)});
    return date;
}

}  // namespace RegistruProgram
