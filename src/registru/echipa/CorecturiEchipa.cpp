/*
 * Runs the correction requests' statements on the team register's connection, through the
 * CititorRegistru::Stare it is given and shares with that register. Cere and Redeschide call the
 * server's functions and turn a refusal's SQLSTATE into a sentence. Lista, AleEvaluarilor and
 * Gaseste each narrow one private read (CereriCorectura::Citeste) by a SQL condition and its bound
 * values. Each of these calls clears the state's last error first, so a message left there belongs
 * to that call. AduceCorecturi chains a team read of recent requests into the local register's
 * store.
 */
#include "registru/echipa/CorecturiEchipa.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QVariant>

#include "registru/StareRegistru.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/SchemaEchipa.h"
#include "registru/local/Registru.h"

using namespace SqlRegistru;

namespace {

// The user's message for what the server refused to record.
std::string MesajRefuz(const CititorRegistru::Stare& s, const QSqlError& eroare) {
    // Only the SQLSTATEs named in SchemaEchipa get their own sentence; any other failure, a lost
    // connection included, is worded by the state's general Mesaj.
    const std::string sqlstate = eroare.nativeErrorCode().toStdString();
    if (sqlstate == SchemaEchipa::DoarCoordonator)
        return "Doar un coordonator poate cere corecturi in " + s.loc + ".";
    if (sqlstate == SchemaEchipa::EvaluareLipsa)
        return "Evaluarea nu este in " + s.loc + " sau a fost stearsa; nu se poate cere corectura ei.";
    if (sqlstate == SchemaEchipa::SectiuneLipsa) return "Grila evaluarii nu are sectiunea data.";
    if (sqlstate == SchemaEchipa::CerereLipsa) return "Cererea de corectura nu exista sau este deja deschisa.";
    if (sqlstate == SchemaEchipa::PachetStricat)
        return "Comentariul lipseste, are mai mult de 2000 de caractere sau caractere care nu se pot afisa.";
    return s.Mesaj(eroare);
}

// Joins the section letters with commas, e.g. {"A","C"} gives "A,C"; no letters give "", the
// single value sent when the whole assessment is meant.
std::string Alatura(const std::vector<std::string>& litere) {
    std::string text;
    for (const std::string& l : litere) text += (text.empty() ? "" : ",") + l;
    return text;
}

}  // namespace

CorecturiEchipa::CorecturiEchipa(CititorRegistru::Stare& stare) : s_(stare) {}

std::optional<std::string> CorecturiEchipa::Cere(const std::string& evaluare, const std::string& comentariu,
                                                 const std::vector<std::string>& sectiuni) {
    s_.ultimaEroare.clear();
    QSqlQuery q(s_.Baza());
    q.prepare(QStringLiteral("SELECT public.talvenor_cere_corectura(?, ?, ?)"));
    for (const std::string& v : {evaluare, comentariu, Alatura(sectiuni)}) q.addBindValue(Q(v));
    // A statement that runs but returns no row also fails the call, since the request's id is read
    // from that row.
    if (!q.exec() || !q.next()) {
        s_.Raporteaza(MesajRefuz(s_, q.lastError()));
        return std::nullopt;
    }
    return S(q.value(0));
}

bool CorecturiEchipa::Redeschide(const std::string& id, const std::string& comentariu) {
    s_.ultimaEroare.clear();
    QSqlQuery q(s_.Baza());
    q.prepare(QStringLiteral("SELECT public.talvenor_redeschide_corectura(?, ?)"));
    q.addBindValue(Q(id));
    q.addBindValue(Q(comentariu));
    // Success is the statement running; the function's returned value is not read.
    if (q.exec()) return true;
    s_.Raporteaza(MesajRefuz(s_, q.lastError()));
    return false;
}

std::optional<std::vector<CerereCorectura>> CorecturiEchipa::Citeste(const char* conditie,
                                                                    const std::vector<std::string>& valori) {
    s_.ultimaEroare.clear();
    return s_.Protejat([&]() -> std::optional<std::vector<CerereCorectura>> {
        return CereriCorectura::Citeste(s_.Baza(), conditie, valori);
    });
}

std::optional<std::vector<CerereCorectura>> CorecturiEchipa::Lista(std::optional<int> zile) {
    // "1 = 1" lets the shared read take every request this login may see, with no value bound.
    if (!zile) return Citeste("1 = 1", {});
    // The cutoff is UTC text with milliseconds and a Z suffix; with zile = 30 it is the moment 30
    // days before now, bound twice, once for each moment column it is compared with.
    const std::string dela = QDateTime::currentDateTimeUtc()
                                 .addDays(-*zile)
                                 .toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"))
                                 .toStdString();
    return Citeste("(c.stare = 'deschisa' OR c.corectata_la >= ? OR c.inchisa_la >= ?)", {dela, dela});
}

std::optional<std::vector<CerereCorectura>> CorecturiEchipa::AleEvaluarilor(const std::vector<std::string>& evaluari) {
    // An empty page answers with no requests and runs no statement.
    if (evaluari.empty()) return std::vector<CerereCorectura>{};
    // One value for the whole page: the ids (UUIDs, without commas) joined.
    std::string lista;
    for (const std::string& id : evaluari) lista += (lista.empty() ? "" : ",") + id;
    return Citeste("c.evaluare = ANY (string_to_array(?, ','))", {lista});
}

std::optional<CerereCorectura> CorecturiEchipa::Gaseste(const std::string& inceputId) {
    // At least 8 characters, only lowercase hex digits and '-': this keeps LIKE's wildcards '%'
    // and '_' out of the pattern, so the prefix matches literally; an uppercase id is refused
    // here.
    if (inceputId.size() < 8 || inceputId.find_first_not_of("0123456789abcdef-") != std::string::npos) {
        s_.Raporteaza("Cererea de corectura se da prin id-ul ei (cel putin primele 8 caractere).");
        return std::nullopt;
    }
    auto gasite = Citeste("c.id LIKE ?", {inceputId + "%"});
    if (!gasite) return std::nullopt;
    // Exactly one match is required; a prefix shared by two ids gives the 'several' message
    // instead of picking one.
    if (gasite->size() != 1) {
        s_.Raporteaza(gasite->empty() ? "Nu exista cererea de corectura " + inceputId + "."
                                      : "Mai multe cereri de corectura incep cu " + inceputId + ".");
        return std::nullopt;
    }
    return gasite->front();
}

bool AduceCorecturi(Registru& local, RegistruEchipa& echipa) {
    // The local store is touched only when the team read succeeded; ZileRecente (30) brings the
    // answered and closed requests of the last 30 days besides the open ones.
    const auto cereri = echipa.Corecturi().Lista(CorecturiEchipa::ZileRecente);
    return cereri && local.Corecturi().Pastreaza(*cereri);
}

std::string AduceCorecturi(const std::string& caleLocala, CititorRegistru::Optiuni optiuni,
                           const std::string& conexiuneEchipa) {
    // The local register opens first; when either opening yields no register, its message is
    // returned. A warning an opening returns together with a register is not passed on.
    Registru::Deschidere local = Registru::Deschide(caleLocala, std::move(optiuni));
    if (!local.Registrul) return local.Mesaj;
    RegistruEchipa::Deschidere echipa = RegistruEchipa::Deschide(conexiuneEchipa, RegistruEchipa::Scop::Citire);
    if (!echipa.Registrul) return echipa.Mesaj;
    if (AduceCorecturi(*local.Registrul, *echipa.Registrul)) return {};
    // The register that failed holds the reason in its UltimaEroare; the team's message wins when
    // both hold one.
    return echipa.Registrul->UltimaEroare().empty() ? local.Registrul->UltimaEroare()
                                                    : echipa.Registrul->UltimaEroare();
}
