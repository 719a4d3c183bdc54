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

#include "core/FunctiiGenerale.h"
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
#include "windows/JurnalFisa.h"
#include "windows/RegistrulDinSetari.h"
#include "windows/MesajeRegistru.h"
#include "windows/RanduriRegistru.h"
#include "windows/TrimitereFundal.h"

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// The team register, while one is set. The send is declared first, so it is destroyed last,
// after the reading threads are closed; it writes through its own connection to this
// computer's register.
struct RegistruProgram::Echipa {
    std::unique_ptr<TrimitereFundal> trimitere;
    std::string conexiuneEchipa;
    std::unique_ptr<CitireFundal> echipa;  // the team register read while a window shows it
    bool echipaDeschisa = false;           // its register opened
    std::vector<std::unique_ptr<CitireFundal>> inchise;  // closed, their threads still ending
};

RegistruProgram::RegistruProgram(RegistrulDinSetari& deschis, JurnalFisa& jurnal, MesajeRegistru& mesaje)
    : deschis_(deschis), jurnal_(jurnal), mesaje_(mesaje), e_(std::make_unique<Echipa>()) {}

RegistruProgram::~RegistruProgram() { Opreste(); }

// ---- Pieces used throughout ----

bool RegistruProgram::Deschis(Vedere vedere) const {
    if (vedere == Vedere::Echipa) return e_->echipa && e_->echipaDeschisa;
    return deschis_.Registrul() != nullptr;
}

// The table's rows of what a search found; this computer's sheets another copy of the program
// fills are marked as such.
std::vector<RandEvaluare> RegistruProgram::Randuri(Vedere vedere, const std::vector<RezumatEvaluare>& gasite) const {
    const QStringList litere = RanduriRegistru::Litere(jurnal_.Grila());
    std::vector<RandEvaluare> randuri;
    randuri.reserve(gasite.size());
    for (const RezumatEvaluare& r : gasite) {
        randuri.push_back(RanduriRegistru::Rand(r, litere));
        if (vedere == Vedere::Locala && r.Stare == StareEvaluare::InLucru && jurnal_.Blocarea().DeschisaInAltaCopie(r.Id))
            randuri.back().progres = QStringLiteral("in alta copie");
    }
    return randuri;
}

// ---- The run ----

void RegistruProgram::Porneste() {
    if (deschis_.Registrul()) return;
    mesaje_.Spune(deschis_.Deschide());
    if (!deschis_.Registrul()) return;
    jurnal_.RegistrulDeschis();
    PregatesteTrimiterea(deschis_.Cale(), deschis_.Echipa());
}

// The background send, its messages said as the register's are.
void RegistruProgram::PregatesteTrimiterea(const std::string& cale, const std::string& echipa) {
    if (!Activ() || echipa.empty()) return;
    e_->conexiuneEchipa = echipa;
    e_->trimitere = std::make_unique<TrimitereFundal>(cale, echipa);
    QObject::connect(e_->trimitere.get(), &TrimitereFundal::Terminata,
                     [this](const TrimitereEchipa::Rezultat&, const QString& mesaj) {
                         mesaje_.SpuneCandCasetaELibera(mesaj);
                     });
    // Once the windows of the start are up: the start never waits on the team register. A
    // connection string that does not check the server is said once.
    const QString avertisment = Text(ConexiuneEchipa::Citeste(echipa).Avertisment);
    QTimer::singleShot(0, e_->trimitere.get(), [this, avertisment] {
        mesaje_.SpuneCandCasetaELibera(avertisment);
        Trimite(false);
    });
}

void RegistruProgram::Opreste() {
    // The team's reading threads get a moment to close their connections; quitting never
    // waits on the network longer.
    InchideEchipa();
    const QDeadlineTimer termen(2000);
    for (const auto& citire : e_->inchise) citire->Opreste(static_cast<unsigned long>(termen.remainingTime()));
    e_ = std::make_unique<Echipa>();
    deschis_.Inchide();
    jurnal_.Uita();
    mesaje_.Uita();
}

bool RegistruProgram::Activ() const { return deschis_.Registrul() != nullptr; }

Registru* RegistruProgram::Registrul() { return deschis_.Registrul(); }

// ---- The team register ----

bool RegistruProgram::AreEchipa() const { return e_->trimitere != nullptr; }

void RegistruProgram::Trimite(bool ceruta) {
    if (!AreEchipa()) return;
    if (!ceruta && Netrimise().value_or(1) == 0) return;
    e_->trimitere->Cere(ceruta);
}

TrimitereFundal* RegistruProgram::Trimiterea() { return e_->trimitere.get(); }

std::optional<long long> RegistruProgram::Netrimise() {
    if (!Activ()) return std::nullopt;
    return deschis_.Registrul()->NumaraNetrimise();
}

void RegistruProgram::DeschideEchipa(Asteptare* asteptare, std::function<void(bool)> gata) {
    if (Deschis(Vedere::Echipa)) return gata(true);
    if (!AreEchipa()) return gata(false);
    if (!e_->echipa) e_->echipa = std::make_unique<CitireFundal>(e_->conexiuneEchipa);
    CitireFundal* citire = e_->echipa.get();
    if (asteptare) asteptare->Incepe();
    const QPointer<Asteptare> a(asteptare);
    QObject* destinatar = asteptare ? static_cast<QObject*>(asteptare) : qApp;
    citire->Deschide(destinatar, [this, a, citire, gata = std::move(gata)](const std::string& mesaj) {
        if (a) a->Termina();
        if (e_->echipa.get() != citire) return;  // closed while it opened
        // Reading is all the windows do: a schema newer than this program's reads as well.
        e_->echipaDeschisa = mesaj.empty();
        if (!e_->echipaDeschisa) {
            InchideEchipa();
            mesaje_.Spune(mesaj);
        }
        gata(e_->echipaDeschisa);
    });
}

void RegistruProgram::VerificaConexiunea(Asteptare* asteptare,
                                         std::function<void(const std::string&, bool)> gata) {
    if (!AreEchipa()) return;
    if (!e_->echipa) e_->echipa = std::make_unique<CitireFundal>(e_->conexiuneEchipa);
    auto rezultat = std::make_shared<VerificareEchipa::Rezultat>();
    if (asteptare) asteptare->Incepe();
    const QPointer<Asteptare> a(asteptare);
    QObject* destinatar = asteptare ? static_cast<QObject*>(asteptare) : qApp;
    e_->echipa->Cere(
        destinatar,
        [rezultat, conexiune = e_->conexiuneEchipa](CititorRegistru*) { *rezultat = VerificareEchipa::Verifica(conexiune); },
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
    auto& inchise = e_->inchise;
    inchise.erase(std::remove_if(inchise.begin(), inchise.end(), [](const auto& c) { return c->Terminata(); }),
                  inchise.end());
    if (e_->echipa) {
        e_->echipa->Inchide();
        inchise.push_back(std::move(e_->echipa));
    }
    e_->echipaDeschisa = false;
}

// ---- The register window ----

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
        mesaje_.Spune(*mesaj);
        mesaje_.SpuneOmise(*omise);
        gata();
    };
    if (vedere == Vedere::Locala || !Deschis(vedere)) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        lucreaza(vedere == Vedere::Locala ? deschis_.Registrul() : nullptr);
        QApplication::restoreOverrideCursor();
        return termina();
    }
    if (asteptare) asteptare->Incepe();
    const QPointer<Asteptare> a(asteptare);
    QObject* destinatar = asteptare ? static_cast<QObject*>(asteptare) : qApp;
    e_->echipa->Cere(destinatar, std::move(lucreaza), [a, termina = std::move(termina)] {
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

QStringList RegistruProgram::FiseSalvate(const QString& id) {
    QStringList fise;
    if (!Activ()) return fise;
    const auto ale = ::FiseSalvate::Ale(*deschis_.Registrul(), id.toStdString());
    if (!ale) mesaje_.SpuneEsecul();
    for (const std::string& f : ale.value_or(std::vector<std::string>{})) fise << QFile::decodeName(f.c_str());
    return fise;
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
            std::string mesaj;
            const bool scris = ExportCsv::Exporta(registru, fisier, separator, mesaj);
            return Scriere{scris, mesaj};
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
