#include "windows/RegistruProgram.h"

#include <algorithm>
#include <memory>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QTimer>

#include "registru/ConexiuneEchipa.h"
#include "registru/ExportCsv.h"
#include "registru/FiseSalvate.h"
#include "registru/PliereText.h"
#include "registru/Registru.h"
#include "registru/RegistruEchipa.h"
#include "registru/SetariRegistru.h"
#include "windows/Ferestre.h"
#include "windows/FunctiiGenerale.h"
#include "windows/TrimitereFundal.h"
#include "windows/frmIB.h"
#include "windows/frmMB.h"

namespace RegistruProgram {

namespace {

struct Stare {
    // First, so that a send in flight ends before the registers close.
    std::unique_ptr<TrimitereFundal> trimitere;
    std::unique_ptr<Registru> registru;
    std::string conexiuneEchipa;
    std::unique_ptr<RegistruEchipa> echipa;  // open for reading while the window shows it
    TipulGrila grila;                        // the run's grid, for a new sheet after an opened one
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

void Spune(const std::string& mesaj) {
    if (!mesaj.empty()) FunctiiGenerale::AfiseazaMesaj(QStringLiteral("Registru"), Text(mesaj));
}

// A failure of the register is said once; the program goes on without it.
void SpuneOdata(CititorRegistru* registru) {
    if (registru) Spune(registru->MesajDeAfisat());
}

void SpuneOdata() { SpuneOdata(S().registru.get()); }

CititorRegistru* Sursa(Vedere vedere) {
    if (vedere == Vedere::Echipa) return S().echipa.get();
    return S().registru.get();
}

// The box on screen, if one is: a message or a question the user has not answered yet.
QWidget* CasetaAfisata() {
    for (QWidget* caseta :
         {static_cast<QWidget*>(Ferestre::DacaExista<frmMB>()), static_cast<QWidget*>(Ferestre::DacaExista<frmIB>())})
        if (caseta && caseta->isVisible()) return caseta;
    return nullptr;
}

bool ProgramulArataFerestre() {
    const QWidgetList ferestre = QApplication::topLevelWidgets();
    return std::any_of(ferestre.begin(), ferestre.end(), [](const QWidget* w) { return w->isVisible(); });
}

// The end of a background send comes at any moment: its message waits until the box on
// screen is closed, instead of taking the place of what the user is reading, and is dropped
// when the program is closing.
void SpuneCandCasetaELibera(const QString& mesaj) {
    if (mesaj.isEmpty()) return;
    if (QWidget* caseta = CasetaAfisata()) {
        QObject::connect(caseta, &QObject::destroyed, [mesaj] {
            QTimer::singleShot(0, [mesaj] {
                if (ProgramulArataFerestre()) SpuneCandCasetaELibera(mesaj);
            });
        });
        return;
    }
    Spune(mesaj.toStdString());
}

// The background send, its messages said as the register's are.
void PregatesteTrimiterea(const SetariRegistru::Setari& setari) {
    if (!S().registru || setari.Echipa.empty()) return;
    S().conexiuneEchipa = setari.Echipa;
    S().trimitere = std::make_unique<TrimitereFundal>(setari.Cale, setari.Echipa);
    QObject::connect(S().trimitere.get(), &TrimitereFundal::Terminata,
                     [](const TrimitereEchipa::Rezultat&, const QString& mesaj) { SpuneCandCasetaELibera(mesaj); });
    // Once the windows of the start are up: the start never waits on the team register. A
    // connection string that does not check the server is said once.
    const QString avertisment = QString::fromStdString(ConexiuneEchipa::Citeste(setari.Echipa).Avertisment);
    QTimer::singleShot(0, S().trimitere.get(), [avertisment] {
        SpuneCandCasetaELibera(avertisment);
        Trimite(false);
    });
}

void Verifica(bool reusit) {
    if (!reusit) SpuneOdata();
}

// Another copy of the program filling in the same assessment holds its lock file.
// QLockFile makes it with the umask's mode: narrowed to the owner's, as the register's files.
std::unique_ptr<QLockFile> Blocheaza(const std::string& id) {
    const QString cale = Text(S().registru->Cale() + "." + id + ".lock");
    auto blocare = std::make_unique<QLockFile>(cale);
    blocare->setStaleLockTime(0);
    if (!blocare->tryLock(0)) return nullptr;
    QFile::setPermissions(cale, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    return blocare;
}

// This copy fills the assessment and holds its lock.
bool AlNostru(const std::string& id) { return id == S().id && S().blocare; }

// Another running copy of the program has the assessment open.
bool DeschisaInAltaCopie(const std::string& id) { return !AlNostru(id) && !Blocheaza(id); }

// The assessment's lock for an opening or a deletion: taken over from the sheet this copy
// fills, or taken now; nothing (and the user told why) when another copy holds it.
std::optional<std::unique_ptr<QLockFile>> BlocareaPentru(const std::string& id) {
    if (AlNostru(id)) return std::move(S().blocare);
    std::unique_ptr<QLockFile> blocare = Blocheaza(id);
    if (blocare) return blocare;
    Spune(
        "Evaluarea este deschisa in alta copie a programului: nu poate fi deschisa sau stearsa aici cat timp este"
        " deschisa acolo.");
    return std::nullopt;
}

void Urmareste(const std::string& id, std::unique_ptr<QLockFile> blocare = nullptr) {
    S().id = id;
    S().blocare = blocare ? std::move(blocare) : Blocheaza(id);
}

QString TextData(const RezumatEvaluare& r) {
    if (!r.Persoana.Data.empty()) return Text(r.Persoana.Data);
    return Text(PliereText::TextMomentLocal(r.Inceputa));
}

// Only a complete assessment is sent; one in progress has no answer yet.
QString TextTrimisa(const RezumatEvaluare& r) {
    if (r.Stare != StareEvaluare::Completa) return {};
    return r.Trimisa ? QStringLiteral("da") : QStringLiteral("nu");
}

RandEvaluare Rand(const RezumatEvaluare& r, const QStringList& litere) {
    RandEvaluare rand{Text(r.Id),
                      Text(r.Persoana.Nume),
                      Text(r.Persoana.Prenume),
                      Text(r.Persoana.Varsta),
                      TextData(r),
                      Text(r.Persoana.NumePrenumeComp),
                      r.Stare == StareEvaluare::Completa ? QStringLiteral("completa") : QStringLiteral("in lucru"),
                      TextTrimisa(r),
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
    for (int j = 0; j < S().grila.NrSectiuni; ++j)
        litere << Text(FunctiiGenerale::LiteraSectiune(S().grila.Sectiuni[j].Titlu));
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

// When an assessment was made, for the chart: the day the series is ordered by.
QDateTime MomentulEvaluarii(const RezumatEvaluare& r) {
    return QDate::fromString(Text(ZiuaEvaluarii(r)), Qt::ISODate).startOfDay();
}

// The sheet of a stored assessment; nothing (and the register's message, once) when it
// cannot be read.
std::optional<Fisa> FisaDinRegistru(const QString& id, Vedere vedere = Vedere::Locala) {
    CititorRegistru* registru = Sursa(vedere);
    if (!registru) return std::nullopt;
    Fisa fisa;
    if (registru->IncarcaFisa(id.toStdString(), fisa)) return fisa;
    SpuneOdata(registru);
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
    Spune(d.Mesaj);
    PregatesteTrimiterea(setari);
}

void Opreste() { S() = Stare(); }

bool Activ() { return S().registru != nullptr; }

Registru* Registrul() { return S().registru.get(); }

CititorRegistru* RegistrulVederii(Vedere vedere) { return Sursa(vedere); }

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
    Trimite(false);
}

void FisaTiparita(const QString& imprimanta) {
    if (!Activ() || S().id.empty()) return;
    Verifica(S().registru->InregistreazaTiparire(S().id, imprimanta.toStdString()));
    Trimite(false);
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

bool AreEchipa() { return S().trimitere != nullptr; }

void Trimite(bool ceruta) {
    if (!AreEchipa()) return;
    if (!ceruta && Netrimise().value_or(1) == 0) return;
    S().trimitere->Cere(ceruta);
}

TrimitereFundal* Trimiterea() { return S().trimitere.get(); }

std::optional<long long> Netrimise() {
    if (!Activ()) return std::nullopt;
    return S().registru->NumaraNetrimise();
}

bool DeschideEchipa() {
    if (S().echipa) return true;
    if (!AreEchipa()) return false;
    Registru::Optiuni optiuni;
    optiuni.ActualizeazaSchema = false;  // the program's role may only read and add rows
    RegistruEchipa::Deschidere d = RegistruEchipa::Deschide(S().conexiuneEchipa, optiuni);
    // Reading is all the window does: a schema newer than this program's reads as well.
    if (!d.Registrul) Spune(d.Mesaj);
    S().echipa = std::move(d.Registrul);
    return S().echipa != nullptr;
}

void InchideEchipa() { S().echipa.reset(); }

std::vector<RandEvaluare> Pagina(Vedere vedere, const QString& filtru, const OrdineEvaluari& ordine, int offset,
                                 int limita) {
    std::vector<RandEvaluare> randuri;
    CititorRegistru* registru = Sursa(vedere);
    if (!registru) return randuri;
    // No column chosen: newest first.
    const bool crescator = ordine.coloana >= 0 && ordine.crescator;
    const auto gasite =
        registru->Cauta(filtru.toStdString(), limita, offset, OrdineRegistru(ordine.coloana), crescator);
    if (!gasite) {
        SpuneOdata(registru);
        return randuri;
    }
    const QStringList litere = LitereGrila();
    randuri.reserve(gasite->size());
    for (const RezumatEvaluare& r : *gasite) {
        randuri.push_back(Rand(r, litere));
        if (vedere == Vedere::Locala && r.Stare == StareEvaluare::InLucru && DeschisaInAltaCopie(r.Id))
            randuri.back().stare = QStringLiteral("in alta copie");
    }
    return randuri;
}

bool Deschide(const QString& id) {
    std::optional<std::unique_ptr<QLockFile>> blocare = BlocareaPentru(id.toStdString());
    if (!blocare) return false;
    const std::optional<Fisa> fisa = FisaDinRegistru(id);
    if (!fisa) {
        if (id.toStdString() == S().id) S().blocare = std::move(*blocare);  // still filled here
        return false;
    }
    FunctiiGenerale::FisaCurenta() = *fisa;
    Urmareste(id.toStdString(), std::move(*blocare));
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

QStringList FiseSalvate(const QString& id) {
    QStringList fise;
    if (!Activ()) return fise;
    const auto ale = ::FiseSalvate::Ale(*S().registru, id.toStdString());
    if (!ale) SpuneOdata();
    for (const std::string& f : ale.value_or(std::vector<std::string>{})) fise << QFile::decodeName(f.c_str());
    return fise;
}

// The sheets are read before the assessment goes: the register forgets them with it.
bool Sterge(const QString& id) {
    if (!Activ()) return false;
    const std::optional<std::unique_ptr<QLockFile>> blocare = BlocareaPentru(id.toStdString());  // held till done
    if (!blocare) return false;
    const auto fise = ::FiseSalvate::Ale(*S().registru, id.toStdString());
    if (id.toStdString() == S().id) FisaNoua();  // the sheet on screen is no longer recorded
    const bool reusit = fise && S().registru->Sterge(id.toStdString());
    Verifica(reusit);
    if (!reusit) return false;
    const std::vector<std::string> ramase = ::FiseSalvate::Sterge(*fise);
    if (!ramase.empty()) {
        std::string mesaj = "Evaluarea a fost stearsa, dar aceste fise salvate nu au putut fi sterse:";
        for (const std::string& f : ramase) mesaj += "\n" + f;
        Spune(mesaj);
    }
    return true;
}

bool Exporta(Vedere vedere, const QString& cale, QString* eroare) {
    CititorRegistru* registru = Sursa(vedere);
    if (!registru) {
        if (eroare) *eroare = QStringLiteral("Registrul evaluarilor nu este folosit.");
        return false;
    }
    std::string mesaj;
    const bool reusit = ExportCsv::Exporta(*registru, QFile::encodeName(cale).toStdString(),
                                           FunctiiGenerale::SeparatorZecimal(), mesaj);
    if (!reusit && eroare) *eroare = Text(mesaj);
    return reusit;
}

DateEvolutie Evolutie(Vedere vedere, const QString& id) {
    DateEvolutie date;
    const std::optional<Fisa> incarcata = FisaDinRegistru(id, vedere);
    if (!incarcata) return date;
    const Fisa& fisa = *incarcata;
    const TipulDatePersoana& p = fisa.DatePersoana;
    date.persoana = Text(p.Nume + " " + p.Prenume);
    for (int j = 0; j < fisa.NrSectiuni; ++j) {
        const QString titlu = Text(fisa.Sectiuni[j].Titlu);
        const QString litera = Text(FunctiiGenerale::LiteraSectiune(fisa.Sectiuni[j].Titlu));
        date.titluri.emplace(litera, titlu);
        if (fisa.EsteCompletata(static_cast<std::int16_t>(j))) date.profil[litera] = fisa.Sectiuni[j].Procent;
    }
    CititorRegistru* registru = Sursa(vedere);
    const auto serie = registru->Evolutie(p.Nume, p.Prenume);
    if (!serie) {
        SpuneOdata(registru);
        return date;
    }
    for (const RezumatEvaluare& r : *serie) date.puncte.push_back({MomentulEvaluarii(r), Procente(r.Rezultate)});
    return date;
}

}  // namespace RegistruProgram
