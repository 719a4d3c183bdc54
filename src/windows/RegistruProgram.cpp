#include "windows/RegistruProgram.h"

#include <algorithm>
#include <set>
#include <memory>

#include <QApplication>
#include <QDate>
#include <QDeadlineTimer>
#include <QFile>
#include <QLockFile>
#include <QPointer>
#include <QTimer>

#include "core/ScorSectiune.h"
#include "registru/AmprentaSha256.h"
#include "registru/echipa/VerificareEchipa.h"
#include "registru/echipa/ConexiuneEchipa.h"
#include "registru/birou/ExportCsv.h"
#include "registru/local/FiseSalvate.h"
#include "registru/PliereText.h"
#include "registru/local/Registru.h"
#include "registru/SetariRegistru.h"
#include "windows/Asteptare.h"
#include "windows/BlocareEvaluari.h"
#include "windows/CitireFundal.h"
#include "windows/EvolutieRegistru.h"
#include "windows/FunctiiGenerale.h"
#include "windows/MesajeRegistru.h"
#include "windows/RanduriRegistru.h"
#include "windows/TrimitereFundal.h"

using MesajeRegistru::Spune;

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

struct RegistruProgram::Stare {
    // First, so that a send in flight ends before the registers close.
    std::unique_ptr<TrimitereFundal> trimitere;
    std::unique_ptr<Registru> registru;
    std::string conexiuneEchipa;
    std::unique_ptr<CitireFundal> echipa;  // the team register read while a window shows it
    bool echipaDeschisa = false;           // its register opened
    std::vector<std::unique_ptr<CitireFundal>> inchise;  // closed, their threads still ending
    TipulGrila grila;                      // the run's grid, for a new sheet after an opened one
    std::string amprentaGrila;
    BlocareEvaluari fisa;       // the assessment of the current sheet, once started, and its lock
    bool grilaStraina = false;  // the current sheet was opened on another grid
    std::set<std::string> omiseSpuse;  // rows left out of a reading that the user was told of
};

RegistruProgram::RegistruProgram() : s_(std::make_unique<Stare>()) {}

RegistruProgram::~RegistruProgram() { Opreste(); }

// ---- Pieces used throughout ----

// A failure of the register is said once; the program goes on without it.
void RegistruProgram::SpuneOdata() { MesajeRegistru::SpuneOdata(s_->registru.get()); }

void RegistruProgram::Verifica(bool reusit) {
    if (!reusit) SpuneOdata();
}

bool RegistruProgram::Deschis(Vedere vedere) const {
    if (vedere == Vedere::Echipa) return s_->echipa && s_->echipaDeschisa;
    return s_->registru != nullptr;
}

// The sheet of a stored assessment of this computer; nothing (and the register's message,
// once) when it cannot be read.
std::optional<Fisa> RegistruProgram::FisaDinRegistru(const QString& id) {
    if (!Activ()) return std::nullopt;
    Fisa fisa;
    if (s_->registru->IncarcaFisa(id.toStdString(), fisa)) return fisa;
    SpuneOdata();
    return std::nullopt;
}

// The table's rows of what a search found; this computer's sheets another copy of the program
// fills are marked as such.
std::vector<RandEvaluare> RegistruProgram::Randuri(Vedere vedere, const std::vector<RezumatEvaluare>& gasite) const {
    const QStringList litere = RanduriRegistru::Litere(s_->grila);
    std::vector<RandEvaluare> randuri;
    randuri.reserve(gasite.size());
    for (const RezumatEvaluare& r : gasite) {
        randuri.push_back(RanduriRegistru::Rand(r, litere));
        if (vedere == Vedere::Locala && r.Stare == StareEvaluare::InLucru && s_->fisa.DeschisaInAltaCopie(r.Id))
            randuri.back().stare = QStringLiteral("in alta copie");
    }
    return randuri;
}

// ---- The run ----

void RegistruProgram::SeteazaGrila(const TipulGrila& grila, const std::string& cale) {
    if (!Activ()) return;
    s_->grila = grila;
    s_->amprentaGrila = AmprentaSha256::Fisier(cale).value_or(std::string());
}

void RegistruProgram::Porneste() {
    if (s_->registru) return;
    const SetariRegistru::Setari setari = SetariRegistru::Citeste();
    if (!setari.Activ) return;
    Registru::Deschidere d = Registru::Deschide(setari.Cale);
    s_->registru = std::move(d.Registrul);
    Spune(d.Mesaj);
    if (s_->registru) s_->fisa.FolosesteRegistrul(s_->registru->Cale());
    PregatesteTrimiterea(setari.Cale, setari.Echipa);
}

// The background send, its messages said as the register's are.
void RegistruProgram::PregatesteTrimiterea(const std::string& cale, const std::string& echipa) {
    if (!s_->registru || echipa.empty()) return;
    s_->conexiuneEchipa = echipa;
    s_->trimitere = std::make_unique<TrimitereFundal>(cale, echipa);
    QObject::connect(s_->trimitere.get(), &TrimitereFundal::Terminata,
                     [](const TrimitereEchipa::Rezultat&, const QString& mesaj) {
                         MesajeRegistru::SpuneCandCasetaELibera(mesaj);
                     });
    // Once the windows of the start are up: the start never waits on the team register. A
    // connection string that does not check the server is said once.
    const QString avertisment = Text(ConexiuneEchipa::Citeste(echipa).Avertisment);
    QTimer::singleShot(0, s_->trimitere.get(), [this, avertisment] {
        MesajeRegistru::SpuneCandCasetaELibera(avertisment);
        Trimite(false);
    });
}

void RegistruProgram::Opreste() {
    // The team's reading threads get a moment to close their connections; quitting never
    // waits on the network longer.
    InchideEchipa();
    const QDeadlineTimer termen(2000);
    for (const auto& citire : s_->inchise) citire->Opreste(static_cast<unsigned long>(termen.remainingTime()));
    s_ = std::make_unique<Stare>();
}

bool RegistruProgram::Activ() const { return s_->registru != nullptr; }

Registru* RegistruProgram::Registrul() { return s_->registru.get(); }

// ---- The sheet in progress ----

void RegistruProgram::PersoanaConfirmata() {
    if (!Activ()) return;
    const Fisa& fisa = FunctiiGenerale::FisaCurenta();
    const std::string& curenta = s_->fisa.Id();
    if (!curenta.empty()) return Verifica(s_->registru->InregistreazaPersoana(curenta, fisa.DatePersoana));
    const std::optional<std::string> id = s_->registru->IncepeEvaluare(fisa, s_->amprentaGrila);
    if (id) s_->fisa.Urmareste(*id);
    Verifica(id.has_value());
}

void RegistruProgram::RaspunsAles(std::int16_t sectiune, std::int16_t intrebare, std::int16_t varianta) {
    if (!Activ() || s_->fisa.Id().empty()) return;
    Verifica(s_->registru->InregistreazaRaspuns(s_->fisa.Id(), sectiune, intrebare, varianta));
}

void RegistruProgram::RezultateAfisate(std::int16_t sectiune) {
    if (!Activ() || s_->fisa.Id().empty()) return;
    const Fisa& fisa = FunctiiGenerale::FisaCurenta();
    Verifica(s_->registru->InregistreazaRezultate(s_->fisa.Id(), sectiune, fisa.Sectiuni[sectiune],
                                                  fisa.EsteCompletata(sectiune)));
}

void RegistruProgram::FisaSalvata(const std::string& cale, std::string_view octeti) {
    if (!Activ() || s_->fisa.Id().empty()) return;
    Verifica(s_->registru->InregistreazaSalvare(s_->fisa.Id(), cale, octeti));
    Trimite(false);
}

void RegistruProgram::FisaTiparita(const QString& imprimanta) {
    if (!Activ() || s_->fisa.Id().empty()) return;
    Verifica(s_->registru->InregistreazaTiparire(s_->fisa.Id(), imprimanta.toStdString()));
    Trimite(false);
}

void RegistruProgram::FisaNoua() {
    s_->fisa.Elibereaza();
    if (s_->grilaStraina) {
        FunctiiGenerale::FisaCurenta().IncarcaGrila(s_->grila);
        s_->grilaStraina = false;
    }
}

// ---- Start-up ----

std::optional<RegistruProgram::FisaNeterminata> RegistruProgram::CautaFisaNeterminata() {
    if (!Activ()) return std::nullopt;
    const auto fise = s_->registru->FiseNeterminate();
    if (!fise) {
        SpuneOdata();
        return std::nullopt;
    }
    for (const RezumatEvaluare& r : *fise) {
        if (!s_->fisa.Blocheaza(r.Id)) continue;  // another copy of the program is filling it in
        // A sheet confirmed with empty name fields still needs words in the question.
        const QString persoana = Text(r.Persoana.Nume + " " + r.Persoana.Prenume).trimmed();
        return FisaNeterminata{r.Id, persoana.isEmpty() ? QStringLiteral("o persoana fara nume") : persoana,
                               Text(PliereText::TextMomentLocal(r.Inceputa))};
    }
    return std::nullopt;
}

bool RegistruProgram::ContinuaFisa(const std::string& id) { return Deschide(Text(id)); }

TipulDatePersoana RegistruProgram::ValoriPropuse() {
    TipulDatePersoana valori;
    valori.Data = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    if (!Activ()) return valori;
    if (const std::optional<Evaluator> evaluator = s_->registru->UltimulEvaluator()) {
        valori.NumePrenumeComp = evaluator->NumePrenume;
        valori.FuncLocMunca = evaluator->Functie;
    }
    return valori;
}

// ---- The team register ----

bool RegistruProgram::AreEchipa() const { return s_->trimitere != nullptr; }

void RegistruProgram::Trimite(bool ceruta) {
    if (!AreEchipa()) return;
    if (!ceruta && Netrimise().value_or(1) == 0) return;
    s_->trimitere->Cere(ceruta);
}

TrimitereFundal* RegistruProgram::Trimiterea() { return s_->trimitere.get(); }

std::optional<long long> RegistruProgram::Netrimise() {
    if (!Activ()) return std::nullopt;
    return s_->registru->Iesire().NumaraNetrimise();
}

void RegistruProgram::DeschideEchipa(Asteptare* asteptare, std::function<void(bool)> gata) {
    if (Deschis(Vedere::Echipa)) return gata(true);
    if (!AreEchipa()) return gata(false);
    if (!s_->echipa) s_->echipa = std::make_unique<CitireFundal>(s_->conexiuneEchipa);
    CitireFundal* citire = s_->echipa.get();
    if (asteptare) asteptare->Incepe();
    const QPointer<Asteptare> a(asteptare);
    QObject* destinatar = asteptare ? static_cast<QObject*>(asteptare) : qApp;
    citire->Deschide(destinatar, [this, a, citire, gata = std::move(gata)](const std::string& mesaj) {
        if (a) a->Termina();
        if (s_->echipa.get() != citire) return;  // closed while it opened
        // Reading is all the windows do: a schema newer than this program's reads as well.
        s_->echipaDeschisa = mesaj.empty();
        if (!s_->echipaDeschisa) {
            InchideEchipa();
            Spune(mesaj);
        }
        gata(s_->echipaDeschisa);
    });
}

void RegistruProgram::VerificaConexiunea(Asteptare* asteptare,
                                         std::function<void(const std::string&, bool)> gata) {
    if (!AreEchipa()) return;
    if (!s_->echipa) s_->echipa = std::make_unique<CitireFundal>(s_->conexiuneEchipa);
    auto rezultat = std::make_shared<VerificareEchipa::Rezultat>();
    if (asteptare) asteptare->Incepe();
    const QPointer<Asteptare> a(asteptare);
    QObject* destinatar = asteptare ? static_cast<QObject*>(asteptare) : qApp;
    s_->echipa->Cere(
        destinatar,
        [rezultat, conexiune = s_->conexiuneEchipa](CititorRegistru*) { *rezultat = VerificareEchipa::Verifica(conexiune); },
        [a, rezultat, gata = std::move(gata)] {
            if (a) a->Termina();
            std::string raport = rezultat->Reusita ? "Legatura cu registrul echipei este in regula:"
                                                   : "Legatura cu registrul echipei nu merge:";
            for (const VerificareEchipa::Pas& pas : rezultat->Pasi)
                raport += "\n" + std::string(pas.Reusit ? "[da] " : "[NU] ") + pas.Titlu + ": " + pas.Mesaj;
            gata(raport, rezultat->Reusita);
        });
}

void RegistruProgram::InchideEchipa() {
    auto& inchise = s_->inchise;
    inchise.erase(std::remove_if(inchise.begin(), inchise.end(), [](const auto& c) { return c->Terminata(); }),
                  inchise.end());
    if (s_->echipa) {
        s_->echipa->Inchide();
        inchise.push_back(std::move(s_->echipa));
    }
    s_->echipaDeschisa = false;
}

// ---- The register window ----

// The rows a reading left out, each said once in the run: the window shows the rest.
void RegistruProgram::SpuneOmise(const std::vector<RandOmis>& omise) {
    std::string text;
    for (const RandOmis& omis : omise)
        if (s_->omiseSpuse.insert(omis.Id).second) text += (text.empty() ? "" : "\n") + TextRandOmis(omis);
    Spune(text);
}

void RegistruProgram::Ruleaza(Vedere vedere, Asteptare* asteptare, std::function<void(CititorRegistru&)> lucru,
                              std::function<void()> gata) {
    auto mesaj = std::make_shared<std::string>();
    auto omise = std::make_shared<std::vector<RandOmis>>();
    auto lucreaza = [lucru = std::move(lucru), mesaj, omise](CititorRegistru* registru) {
        if (!registru) return;
        lucru(*registru);
        *mesaj = registru->MesajDeAfisat();
        *omise = registru->RanduriOmise();
    };
    auto termina = [this, gata = std::move(gata), mesaj, omise] {
        Spune(*mesaj);
        SpuneOmise(*omise);
        gata();
    };
    if (vedere == Vedere::Locala || !Deschis(vedere)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        lucreaza(vedere == Vedere::Locala ? s_->registru.get() : nullptr);
        QApplication::restoreOverrideCursor();
        return termina();
    }
    if (asteptare) asteptare->Incepe();
    const QPointer<Asteptare> a(asteptare);
    QObject* destinatar = asteptare ? static_cast<QObject*>(asteptare) : qApp;
    s_->echipa->Cere(destinatar, std::move(lucreaza), [a, termina = std::move(termina)] {
        if (a) a->Termina();
        termina();
    });
}

void RegistruProgram::Pagina(Vedere vedere, const QString& filtru, const OrdineEvaluari& ordine, int offset,
                             int limita, Asteptare* asteptare, std::function<void(std::vector<RandEvaluare>)> gata) {
    // No column chosen: newest first.
    const bool crescator = ordine.coloana >= 0 && ordine.crescator;
    const CititorRegistru::Ordine dupa = RanduriRegistru::Ordine(ordine.coloana);
    const std::string text = filtru.toStdString();
    using Gasite = std::optional<std::vector<RezumatEvaluare>>;
    Citeste<Gasite>(
        vedere, asteptare,
        [=](CititorRegistru& registru) { return registru.Cauta(text, limita, offset, dupa, crescator); },
        [this, vedere, gata = std::move(gata)](Gasite gasite) {
            gata(gasite ? Randuri(vedere, *gasite) : std::vector<RandEvaluare>{});
        });
}

bool RegistruProgram::Deschide(const QString& id) {
    std::optional<BlocareEvaluari::Blocare> blocare = s_->fisa.Pentru(id.toStdString());
    if (!blocare) return false;
    const std::optional<Fisa> fisa = FisaDinRegistru(id);
    if (!fisa) {
        s_->fisa.Reia(id.toStdString(), std::move(*blocare));  // still filled here, if it was
        return false;
    }
    FunctiiGenerale::FisaCurenta() = *fisa;
    s_->fisa.Urmareste(id.toStdString(), std::move(*blocare));
    s_->grilaStraina = true;  // a new sheet goes back to the run's grid in every case
    return true;
}

bool RegistruProgram::EvaluareNoua(const QString& id) {
    const std::optional<Fisa> fisa = FisaDinRegistru(id);
    if (!fisa) return false;
    FisaNoua();
    Fisa& curenta = FunctiiGenerale::FisaCurenta();
    curenta.IncarcaGrila(s_->grila);
    curenta.ReseteazaFisa();
    TipulDatePersoana persoana = fisa->DatePersoana;
    const TipulDatePersoana propuse = ValoriPropuse();
    persoana.Data = propuse.Data;
    if (!propuse.NumePrenumeComp.empty()) persoana.NumePrenumeComp = propuse.NumePrenumeComp;
    if (!propuse.FuncLocMunca.empty()) persoana.FuncLocMunca = propuse.FuncLocMunca;
    curenta.DatePersoana = persoana;
    return true;
}

QStringList RegistruProgram::FiseSalvate(const QString& id) {
    QStringList fise;
    if (!Activ()) return fise;
    const auto ale = ::FiseSalvate::Ale(*s_->registru, id.toStdString());
    if (!ale) SpuneOdata();
    for (const std::string& f : ale.value_or(std::vector<std::string>{})) fise << QFile::decodeName(f.c_str());
    return fise;
}

// The sheets are read before the assessment goes: the register forgets them with it.
bool RegistruProgram::Sterge(const QString& id) {
    if (!Activ()) return false;
    const auto blocare = s_->fisa.Pentru(id.toStdString());  // held till done
    if (!blocare) return false;
    const auto fise = ::FiseSalvate::Ale(*s_->registru, id.toStdString());
    if (id.toStdString() == s_->fisa.Id()) FisaNoua();  // the sheet on screen is no longer recorded
    const bool reusit = fise && s_->registru->Sterge(id.toStdString());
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

void RegistruProgram::Exporta(Vedere vedere, const QString& cale, Asteptare* asteptare,
                              std::function<void(bool, const QString&)> gata) {
    if (!Deschis(vedere)) return gata(false, QStringLiteral("Registrul evaluarilor nu este folosit."));
    const std::string fisier = QFile::encodeName(cale).toStdString();
    const std::string separator = FunctiiGenerale::SeparatorZecimal();
    using Scriere = std::pair<bool, std::string>;
    Citeste<Scriere>(
        vedere, asteptare,
        [fisier, separator](CititorRegistru& registru) {
            const Rezultat<void> scris = ExportCsv::Exporta(registru, fisier, separator);
            return Scriere{static_cast<bool>(scris), scris.Mesaj()};
        },
        [gata = std::move(gata)](Scriere s) { gata(s.first, Text(s.second)); });
}

void RegistruProgram::Evolutie(Vedere vedere, const QString& id, Asteptare* asteptare,
                               std::function<void(std::optional<DateEvolutie>)> gata) {
    Citeste<std::optional<DateEvolutie>>(
        vedere, asteptare,
        [id = id.toStdString()](CititorRegistru& registru) { return EvolutieRegistru::Citeste(registru, id); },
        std::move(gata));
}
