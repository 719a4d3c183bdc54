#include "windows/RegistruProgram.h"

#include <chrono>
#include <set>
#include <memory>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLockFile>
#include <QTimer>

#include "core/ScorSectiune.h"
#include "registru/echipa/ConexiuneEchipa.h"
#include "registru/echipa/JurnalEchipa.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/birou/ExportCsv.h"
#include "registru/local/FiseSalvate.h"
#include "registru/PliereText.h"
#include "registru/local/Registru.h"
#include "registru/SetariRegistru.h"
#include "windows/BlocareEvaluari.h"
#include "windows/CitireEchipa.h"
#include "windows/CorecturiProgram.h"
#include "windows/EvolutieRegistru.h"
#include "windows/FireEchipa.h"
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
// after the reading is closed; it writes through its own connection to this
// computer's register.
struct RegistruProgram::Echipa {
    std::unique_ptr<TrimitereFundal> trimitere;
    std::unique_ptr<CitireEchipa> echipa;  // the team register, read while a window shows it
};

namespace {

// Quitting waits this long at most for the team register's threads: a send's grace, then a
// moment for the statements cancelled to end.
constexpr std::chrono::milliseconds OprireFire = FireEchipa::GratieTrimitere + std::chrono::milliseconds(1000);

}  // namespace

RegistruProgram::RegistruProgram(RegistrulDinSetari& deschis, JurnalFisa& jurnal, MesajeRegistru& mesaje)
    : deschis_(deschis), jurnal_(jurnal), mesaje_(mesaje), fire_(std::make_unique<FireEchipa>()),
      e_(std::make_unique<Echipa>()) {}

RegistruProgram::~RegistruProgram() { Opreste(); }

// ---- Pieces used throughout ----

bool RegistruProgram::Deschis(Vedere vedere) const {
    if (vedere == Vedere::Echipa) return e_->echipa && e_->echipa->Deschisa();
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

void RegistruProgram::Porneste(AccesRegistru::SursaChei& chei, AccesRegistru::Interlocutor& interlocutor,
                               std::function<void()> gata) {
    if (deschis_.Registrul()) {
        if (gata) gata();
        return;
    }
    deschis_.Deschide(chei, interlocutor, [this, gata = std::move(gata)](const std::string& mesaj) {
        Deschis(mesaj);
        if (gata) gata();
    });
}

void RegistruProgram::Deschis(const std::string& mesaj) {
    mesaje_.Spune(mesaj);
    if (!deschis_.Registrul()) return;
    jurnal_.RegistrulDeschis();
    PregatesteTrimiterea(deschis_.Cale(), deschis_.Echipa());
}

// The background send, its messages said as the register's are.
void RegistruProgram::PregatesteTrimiterea(const std::string& cale, const std::string& echipa) {
    if (!Activ() || echipa.empty()) return;
    e_->trimitere = std::make_unique<TrimitereFundal>(fire_->Trimitere(), cale, deschis_.Secret(), echipa);
    e_->echipa = std::make_unique<CitireEchipa>(fire_->Citire(), echipa);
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
    // The team's connections get a moment to close, a send in flight to end; quitting never
    // waits on the network longer.
    InchideEchipa();
    fire_->Opreste(OprireFire);
    e_ = std::make_unique<Echipa>();
    deschis_.Inchide();
    jurnal_.Uita();
    mesaje_.Uita();
}

bool RegistruProgram::Activ() const { return deschis_.Registrul() != nullptr; }

Registru* RegistruProgram::Registrul() { return deschis_.Registrul(); }

// ---- The password ----

bool RegistruProgram::SigilatCuParola() { return Registrul() && Registrul()->SigilatCuParola(); }

// Every page is rewritten with the new key on the register's own connection: a send in flight
// reads the file through a connection of its own, so the change waits for it to end.
Rezultat<void> RegistruProgram::SchimbaParola(const QString& veche, const QString& noua) {
    if (!Registrul()) return Rezultat<void>::Esec("Registrul de evaluari nu este deschis; parola nu a fost schimbata.");
    if (const TrimitereFundal* trimitere = Trimiterea(); trimitere && trimitere->InCurs())
        return Rezultat<void>::Esec(
            "Evaluarile se trimit acum registrului echipei; schimbati parola dupa ce trimiterea se termina.");
    return Registrul()->SchimbaParola(veche, noua);
}

// ---- The team register ----

bool RegistruProgram::AreEchipa() const { return e_->trimitere != nullptr; }

void RegistruProgram::Trimite(bool ceruta) {
    if (!AreEchipa()) return;
    // Nothing to send: the coordinator's requests are still brought back.
    if (!ceruta && Netrimise().value_or(1) == 0) return e_->trimitere->AduceCorecturi();
    e_->trimitere->Cere(ceruta);
}

TrimitereFundal* RegistruProgram::Trimiterea() { return e_->trimitere.get(); }

std::optional<long long> RegistruProgram::Netrimise() {
    if (!Activ()) return std::nullopt;
    return deschis_.Registrul()->Iesire().NumaraNetrimise();
}

void RegistruProgram::DeschideEchipa(GardaCereri* garda, std::function<void(bool)> gata) {
    if (Deschis(Vedere::Echipa)) return gata(true);
    if (!AreEchipa()) return gata(false);
    e_->echipa->Deschide(garda, [this, gata = std::move(gata)](const std::string& mesaj) {
        // Reading is all the windows do: a schema newer than this program's reads as well.
        if (!mesaj.empty()) {
            InchideEchipa();
            mesaje_.Spune(mesaj);
        }
        gata(mesaj.empty());
    });
}

void RegistruProgram::VerificaConexiunea(GardaCereri* garda,
                                         std::function<void(const std::string&, bool)> gata) {
    if (AreEchipa()) e_->echipa->Verifica(garda, std::move(gata));
}

void RegistruProgram::InchideEchipa() {
    if (e_->echipa) e_->echipa->Inchide();
}

// ---- The register window ----

void RegistruProgram::Ruleaza(Vedere vedere, GardaCereri* garda, std::function<void(CititorRegistru&)> lucru,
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
    e_->echipa->Cere(garda, std::move(lucreaza), std::move(termina));
}

void RegistruProgram::Pagina(Vedere vedere, const QString& filtru, const OrdineEvaluari& ordine, int offset,
                             int limita, GardaCereri* garda, std::function<void(std::vector<RandEvaluare>)> gata) {
    // No column chosen: newest first.
    const bool crescator = ordine.coloana >= 0 && ordine.crescator;
    const CititorRegistru::Ordine dupa = RanduriRegistru::Ordine(ordine.coloana);
    const std::string text = filtru.toStdString();
    struct Gasite {
        std::optional<std::vector<RezumatEvaluare>> randuri;
        std::vector<CerereCorectura> cereri;  // the team's view: each row's request for correction
    };
    Citeste<Gasite>(
        vedere, garda,
        [=](CititorRegistru& registru) {
            Gasite g{registru.Cauta(text, limita, offset, dupa, crescator), {}};
            if (g.randuri && vedere == Vedere::Echipa) g.cereri = CorecturiProgram::AleEchipei(registru, *g.randuri);
            return g;
        },
        [this, vedere, gata = std::move(gata)](Gasite gasite) {
            std::vector<RandEvaluare> randuri = gasite.randuri ? Randuri(vedere, *gasite.randuri)
                                                               : std::vector<RandEvaluare>{};
            CorecturiProgram::Marcheaza(randuri, gasite.cereri);
            gata(std::move(randuri));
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

void RegistruProgram::Exporta(Vedere vedere, const QString& cale, GardaCereri* garda,
                              std::function<void(bool, const QString&)> gata) {
    if (!Deschis(vedere)) return gata(false, QStringLiteral("Registrul evaluarilor nu este folosit."));
    const std::string fisier = QFile::encodeName(cale).toStdString();
    const std::string separator = FunctiiGenerale::SeparatorZecimal();
    using Scriere = std::pair<bool, std::string>;
    Citeste<Scriere>(
        vedere, garda,
        [fisier, separator](CititorRegistru& registru) {
            const Rezultat<void> scris = ExportCsv::Exporta(registru, fisier, separator);
            return Scriere{static_cast<bool>(scris), scris.Mesaj()};
        },
        [gata = std::move(gata)](Scriere s) { gata(s.first, Text(s.second)); });
}

void RegistruProgram::Evolutie(Vedere vedere, const QString& id, GardaCereri* garda,
                               std::function<void(std::optional<DateEvolutie>)> gata) {
    Citeste<std::optional<DateEvolutie>>(
        vedere, garda,
        [id = id.toStdString()](CititorRegistru& registru) { return EvolutieRegistru::Citeste(registru, id); },
        std::move(gata));
}

void RegistruProgram::VerificaJurnalulEchipei(GardaCereri* garda,
                                              std::function<void(std::optional<VerificareJurnal::Raport>)> gata) {
    using Raport = std::optional<VerificareJurnal::Raport>;
    Citeste<Raport>(
        Vedere::Echipa, garda,
        [](CititorRegistru& registru) -> Raport {
            auto* echipa = registru.Echipa() ? dynamic_cast<RegistruEchipa*>(&registru) : nullptr;
            if (!echipa || echipa->Jurnal().PoateCiti() != true) return std::nullopt;
            const std::optional<JurnalEchipa::Continut> continut = echipa->Jurnal().Citeste();
            if (!continut) return std::nullopt;
            return JurnalEchipa::Verifica(*continut);
        },
        std::move(gata));
}
