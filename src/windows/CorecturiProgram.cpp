/*
 * Functions for this computer read the local Registru directly and at once, giving an empty result
 * when RegistruProgram has none. Functions for the team register pass lambdas to
 * RegistruProgram::Ruleaza or Citeste with the Echipa view, and their answer arrives later in
 * gata. Echipa narrows a reader to the team register, and each team operation yields an empty
 * result or the initial error when the reader is not one. Marcheaza turns a list of requests into
 * marks on the rows.
 */
#include "windows/CorecturiProgram.h"

#include <map>
#include <memory>
#include <utility>

#include "registru/RandJurnal.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/local/Registru.h"
#include "windows/ModelEvaluari.h"
#include "windows/RegistruProgram.h"

namespace CorecturiProgram {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The cast runs only when the reader reports itself as the team register; a reader that reports it
// without being a RegistruEchipa also gives nullptr.
RegistruEchipa* Echipa(CititorRegistru& registru) {
    return registru.Echipa() ? dynamic_cast<RegistruEchipa*>(&registru) : nullptr;
}

// Runs lucru on the team register's thread; gata gets its error ("" when it succeeded).
void PeEchipa(RegistruProgram& registru, GardaCereri* garda, std::function<bool(CorecturiEchipa&)> lucru, Gata gata) {
    // The error starts as the "not open" message, so gata still gets a reason when lucru never
    // runs. It is shared by the two lambdas because the work writes it and gata reads it
    // afterwards.
    auto eroare = std::make_shared<std::string>("Registrul echipei nu este deschis.");
    registru.Ruleaza(
        RegistruProgram::Vedere::Echipa, garda,
        [lucru = std::move(lucru), eroare](CititorRegistru& r) {
            RegistruEchipa* echipa = Echipa(r);
            // Leaving here keeps the initial message as the answer.
            if (!echipa) return;
            *eroare = lucru(echipa->Corecturi()) ? std::string() : echipa->UltimaEroare();
        },
        [gata = std::move(gata), eroare] { gata(Text(*eroare)); });
}

}  // namespace

// nullopt keeps "no register" apart from a count of zero.
std::optional<long long> DeCorectat(RegistruProgram& registru) {
    Registru* local = registru.Registrul();
    if (!local) return std::nullopt;
    return local->Corecturi().NumaraDeschise();
}

std::vector<CerereCorectura> Deschise(RegistruProgram& registru, const std::string& evaluare) {
    Registru* local = registru.Registrul();
    if (!local) return {};
    // A failed read (an empty optional) becomes an empty list, the same as having no requests.
    auto cereri = evaluare.empty() ? local->Corecturi().Lista(true) : local->Corecturi().DeschiseAle(evaluare);
    return cereri.value_or(std::vector<CerereCorectura>{});
}

QString IncepeCorectura(RegistruProgram& registru, const CerereCorectura& cerere, const QString& motiv) {
    Registru* local = registru.Registrul();
    if (!local) return QStringLiteral("Registrul evaluarilor nu este folosit.");
    // The reason is trimmed once, so the request and the journal's cited reason carry the same
    // text.
    const std::string text = motiv.trimmed().toStdString();
    // The request is started first, so if the signature lookup or the journal's correction then
    // fails, the request stays started and only the later error is returned.
    if (!local->Corecturi().IncepeCorectura(cerere.Id, text)) return Text(local->UltimaEroare());
    std::optional<RandJurnal> semnatura;
    // A lookup that succeeds but finds no signature leaves semnatura empty, and the journal's
    // correction is skipped.
    if (!local->SemnaturaVersiunii(cerere.Evaluare, 0, semnatura)) return Text(local->UltimaEroare());
    // A signed version changes only through the journal's correction: the reason just typed is
    // its reason, so the evaluator is not asked a second one and the next signature cites the request.
    if (semnatura && !local->DeschideCorectura(cerere.Evaluare, CereriCorectura::MotivCitat(cerere.Id, text)))
        return Text(local->UltimaEroare());
    // An empty string means everything was recorded.
    return {};
}

QString TextComentarii(const std::vector<CerereCorectura>& cereri) {
    QStringList randuri;
    for (const CerereCorectura& c : cereri) {
        // simplified() below folds line breaks inside the comment into spaces, so each request
        // stays on one line. The sections are appended in brackets only when the request names
        // some.
        QString rand = QStringLiteral("De corectat (cererea ") + Text(CereriCorectura::IdScurt(c.Id)) +
                       QStringLiteral(", ") + Text(c.Autor) + QStringLiteral("): ") + Text(c.Comentariu);
        if (!c.Sectiuni.empty()) rand += QStringLiteral(" [sectiunile ") + Text(c.Sectiuni) + QLatin1Char(']');
        randuri << rand.simplified();
    }
    return randuri.join(QLatin1Char('\n'));
}

// Letters keep the order in which they are first met, each once: if Litere gives A, B for one
// request and B, C for the next, the list is A, B, C.
QStringList LitereVizate(const std::vector<CerereCorectura>& cereri) {
    QStringList litere;
    for (const CerereCorectura& c : cereri)
        for (const std::string& l : CereriCorectura::Litere(c.Sectiuni))
            if (!litere.contains(Text(l))) litere << Text(l);
    return litere;
}

void Cere(RegistruProgram& registru, GardaCereri* garda, const std::string& evaluare, const QString& comentariu,
          const QStringList& sectiuni, Gata gata) {
    std::vector<std::string> litere;
    // Letters are trimmed and converted here, and the comment is converted in the capture, so the
    // work holds only its own std::string copies.
    for (const QString& l : sectiuni) litere.push_back(l.trimmed().toStdString());
    PeEchipa(
        registru, garda,
        [evaluare, comentariu = comentariu.toStdString(), litere](CorecturiEchipa& c) {
            // Success only means Cere returned a value; the value itself is dropped.
            return c.Cere(evaluare, comentariu, litere).has_value();
        },
        std::move(gata));
}

void Redeschide(RegistruProgram& registru, GardaCereri* garda, const std::string& idCerere,
                const QString& comentariu, Gata gata) {
    PeEchipa(
        registru, garda,
        [idCerere, comentariu = comentariu.toStdString()](CorecturiEchipa& c) {
            return c.Redeschide(idCerere, comentariu);
        },
        std::move(gata));
}

void AleEvaluarii(RegistruProgram& registru, GardaCereri* garda, const std::string& evaluare,
                  std::function<void(std::vector<CerereCorectura>)> gata) {
    // Unlike PeEchipa, no error reaches gata: a reader that is not the team register and a failed
    // read both give an empty list.
    registru.Citeste<std::vector<CerereCorectura>>(
        RegistruProgram::Vedere::Echipa, garda,
        [evaluare](CititorRegistru& r) {
            RegistruEchipa* echipa = Echipa(r);
            if (!echipa) return std::vector<CerereCorectura>{};
            return echipa->Corecturi().AleEvaluarilor({evaluare}).value_or(std::vector<CerereCorectura>{});
        },
        std::move(gata));
}

std::vector<CerereCorectura> AleEchipei(CititorRegistru& registru) {
    RegistruEchipa* echipa = Echipa(registru);
    if (!echipa) return {};
    return echipa->Corecturi().Lista().value_or(std::vector<CerereCorectura>{});
}

std::vector<CerereCorectura> AleEchipei(CititorRegistru& registru, const std::vector<RezumatEvaluare>& pagina) {
    RegistruEchipa* echipa = Echipa(registru);
    if (!echipa) return {};
    // Only the page's assessment ids are sent, so the read covers that page alone.
    std::vector<std::string> iduri;
    for (const RezumatEvaluare& r : pagina) iduri.push_back(r.Id);
    return echipa->Corecturi().AleEvaluarilor(iduri).value_or(std::vector<CerereCorectura>{});
}

void Marcheaza(std::vector<RandEvaluare>& randuri, const std::vector<CerereCorectura>& cereri) {
    std::map<QString, const CerereCorectura*> ultima;  // newest first: the first one of each assessment
    // emplace never overwrites a key already present, so the first request met for each assessment
    // stays. For an assessment whose requests come as [corectata v3, deschisa], the row shows
    // "corectata (v3)".
    for (const CerereCorectura& c : cereri) ultima.emplace(Text(c.Evaluare), &c);
    for (RandEvaluare& r : randuri) {
        const auto gasita = ultima.find(r.id);
        // A row whose assessment has no request keeps its fields unchanged; they are not cleared.
        if (gasita == ultima.end()) continue;
        const CerereCorectura& c = *gasita->second;
        // A corrected request shows the version that answered it: VersiuneRaspuns 3 gives
        // "corectata (v3)". Any other state shows its stored text.
        r.corectura = c.Stare == CereriCorectura::StareCorectata
                          ? QStringLiteral("corectata (v%1)").arg(c.VersiuneRaspuns)
                          : Text(c.Stare);
        r.corecturaDetaliu = Text(CereriCorectura::TextStare(c)) + QStringLiteral("\nCeruta de ") + Text(c.Autor) +
                             QStringLiteral(": ") + Text(c.Comentariu);
    }
}

}  // namespace CorecturiProgram
