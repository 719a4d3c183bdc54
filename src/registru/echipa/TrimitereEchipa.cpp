#include "registru/echipa/TrimitereEchipa.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "registru/echipa/ConexiuneEchipa.h"
#include "registru/echipa/JurnalEchipa.h"
#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"

namespace TrimitereEchipa {

namespace {

bool Inregistreaza(Registru& local, std::vector<PachetEvaluare>& lot, Rezultat& r) {
    if (lot.empty()) return true;
    if (!local.Iesire().MarcheazaTrimise(lot)) {
        r.Mesaj = local.UltimaEroare();
        return false;
    }
    r.Trimise += static_cast<long long>(lot.size());
    lot.clear();
    return true;
}

// The user's message for a send that ended with refusals: each one on its line.
std::string MesajRefuzuri(const Rezultat& r) {
    std::string mesaj;
    for (const std::string& refuz : r.Refuzate) mesaj += (mesaj.empty() ? "" : "\n") + refuz;
    return mesaj;
}

const char* const MesajAnulata =
    "Trimiterea a fost oprita; ce nu a fost trimis ramane pe acest calculator si va fi trimis data viitoare.";

// While it lives, a cancellation reaches the team connection's running statement.
class AnulareFolosita {
public:
    AnulareFolosita(AnulareEchipa* anulare, RegistruEchipa& echipa) : anulare_(anulare) {
        if (anulare_) anulare_->Foloseste(echipa.Anulator());
    }
    ~AnulareFolosita() {
        if (anulare_) anulare_->Foloseste({});
    }
    AnulareFolosita(const AnulareFolosita&) = delete;
    AnulareFolosita& operator=(const AnulareFolosita&) = delete;
    bool Anulata() const { return anulare_ && anulare_->Anulata(); }

private:
    AnulareEchipa* anulare_;
};

// The journal's rows go in batches of this many.
constexpr int MarimeLotJurnal = 200;

std::string MesajRupt(const std::string& registru, const std::string& ce) {
    return "Jurnalul registrului " + registru + " nu continua: " + ce +
           "; registrul a fost inlocuit cu o copie mai veche? Evaluarile au fost trimise, randurile jurnalului nu.";
}

// One register's chain from where it stands on the server: the row the server ends with must
// be this register's row of the same number, then the rows after it go in order. The message
// of a break or a failure; empty when every row went.
std::string TrimiteLantul(Registru& local, RegistruEchipa& echipa, const std::string& registru) {
    const auto pozitie = echipa.Jurnal().PozitiaLantului(registru);
    if (!pozitie) return echipa.UltimaEroare();
    if (pozitie->Nr > 0) {
        const auto acelasi = local.Iesire().RanduriJurnal(registru, pozitie->Nr - 1, 1);
        if (!acelasi) return local.UltimaEroare();
        const std::string nr = std::to_string(pozitie->Nr);
        if (acelasi->empty() || acelasi->front().Nr != pozitie->Nr)
            return MesajRupt(registru, "registrul echipei are " + nr + " randuri, acest calculator mai putine");
        if (acelasi->front().Hash != pozitie->Hash)
            return MesajRupt(registru, "registrul echipei are randul " + nr + " cu alt hash");
    }
    for (long long dupa = pozitie->Nr;;) {
        const auto randuri = local.Iesire().RanduriJurnal(registru, dupa, MarimeLotJurnal);
        if (!randuri) return local.UltimaEroare();
        if (randuri->empty()) return {};
        const auto primire = echipa.Jurnal().Primeste(*randuri);
        if (!primire) return echipa.UltimaEroare();
        if (!primire->Refuz.empty())
            return "Registrul echipei a refuzat jurnalul: " + primire->Refuz +
                   ". Evaluarile au fost trimise, randurile jurnalului de la acesta incolo nu.";
        dupa = randuri->back().Nr;
    }
}

// The journal's rows the team register lacks, after the packages (the versions they sign are
// there by then), for each register this one keeps rows of (none when it keeps no journal).
std::string TrimiteJurnalul(Registru& local, RegistruEchipa& echipa) {
    const auto registre = local.Iesire().RegistreJurnal();
    if (!registre) return local.UltimaEroare();
    for (const std::string& registru : *registre)
        if (std::string mesaj = TrimiteLantul(local, echipa, registru); !mesaj.empty()) return mesaj;
    return {};
}

}  // namespace

Rezultat Trimite(Registru& local, RegistruEchipa& echipa, const std::function<void(long long)>& dupaFiecare,
                 AnulareEchipa* anulare) {
    const AnulareFolosita folosita(anulare, echipa);
    Rezultat r;
    const auto iduri = local.Iesire().DeTrimis();
    if (!iduri) {
        r.Mesaj = local.UltimaEroare();
        r.Ramase = NecunoscutRamase;
        return r;
    }
    std::vector<PachetEvaluare> lot;
    long long primite = 0, nimic = 0;
    for (std::size_t inceput = 0; inceput < iduri->size() && r.Mesaj.empty(); inceput += MarimeLot) {
        if (folosita.Anulata()) {
            r.Mesaj = MesajAnulata;
            break;
        }
        const std::vector<std::string> parte(iduri->begin() + static_cast<std::ptrdiff_t>(inceput),
                                             iduri->begin() + static_cast<std::ptrdiff_t>(
                                                                  std::min(inceput + MarimeLot, iduri->size())));
        std::optional<std::vector<PachetEvaluare>> pachete = local.Iesire().Pachete(parte);
        if (!pachete) {
            r.Mesaj = local.UltimaEroare();
            break;
        }
        // Deleted here before it was sent: nothing to send.
        const auto goale = std::remove_if(pachete->begin(), pachete->end(), [](const PachetEvaluare& p) {
            return !p.Stearsa && p.Versiuni.empty() && p.Documente.empty();
        });
        nimic += pachete->end() - goale;
        pachete->erase(goale, pachete->end());
        if (pachete->empty()) continue;
        std::vector<RegistruEchipa::PrimireLot> primiri = echipa.PrimesteLot(*pachete);
        if (primiri.empty()) {
            r.Mesaj = folosita.Anulata() ? MesajAnulata : echipa.UltimaEroare();
            break;
        }
        for (std::size_t i = 0; i < primiri.size(); ++i) {
            if (primiri[i].primire != RegistruEchipa::Primire::Primit) {
                r.Refuzate.push_back(primiri[i].mesaj);
                continue;
            }
            lot.push_back(std::move((*pachete)[i]));
            if (dupaFiecare) dupaFiecare(++primite);
        }
        if (!Inregistreaza(local, lot, r)) break;
    }
    const bool inregistrat = Inregistreaza(local, lot, r);
    const std::string jurnal = r.Mesaj.empty() && inregistrat ? TrimiteJurnalul(local, echipa) : std::string();
    if (r.Mesaj.empty()) r.Mesaj = MesajRefuzuri(r);
    if (!jurnal.empty()) r.Mesaj += (r.Mesaj.empty() ? "" : "\n") + jurnal;
    r.Reusita = r.Mesaj.empty() && inregistrat;
    r.Ramase = static_cast<long long>(iduri->size()) - r.Trimise - nimic;
    return r;
}

namespace {

// A send that could not start: why, and how many assessments wait (unknown, and said so, when
// the local register cannot tell).
Rezultat Nepornita(Registru& local, const std::string& motiv) {
    Rezultat r;
    r.Ramase = NecunoscutRamase;
    r.Mesaj = motiv;
    if (const auto ramase = local.Iesire().NumaraNetrimise())
        r.Ramase = *ramase;
    else
        r.Mesaj += "\n" + local.UltimaEroare();
    return r;
}

}  // namespace

Rezultat Trimite(const std::string& caleLocala, const std::string& conexiuneEchipa,
                 const std::function<void(long long)>& dupaFiecare, AnulareEchipa* anulare, bool deschideMereu) {
    return Trimite(caleLocala, Registru::Optiuni{}, conexiuneEchipa, dupaFiecare, anulare, deschideMereu);
}

Rezultat Trimite(const std::string& caleLocala, Registru::Optiuni optiuniLocale, const std::string& conexiuneEchipa,
                 const std::function<void(long long)>& dupaFiecare, AnulareEchipa* anulare, bool deschideMereu) {
    Registru::Deschidere local = Registru::Deschide(caleLocala, std::move(optiuniLocale));
    if (!local.Registrul) return Rezultat{0, 0, false, local.Mesaj, {}};
    // The sends this one records name in the journal the login they go with.
    local.Registrul->SeteazaAutorul(Registru::Autor(conexiuneEchipa));
    // A setting that cannot work is said at once; with nothing to send, the server is not
    // even asked (a computer offline is not told so).
    const std::string eroare = ConexiuneEchipa::Citeste(conexiuneEchipa).Eroare;
    if (!eroare.empty()) return Nepornita(*local.Registrul, eroare);
    const bool nimic = local.Registrul->Iesire().NumaraNetrimise() == std::optional<long long>(0);
    if (nimic && !deschideMereu) return Rezultat{0, 0, true, {}, {}};
    RegistruEchipa::Deschidere echipa = RegistruEchipa::Deschide(conexiuneEchipa, RegistruEchipa::Scop::Trimitere);
    if (!echipa.Registrul || echipa.Registrul->DoarCitire())
        return Nepornita(*local.Registrul,
                         echipa.Mesaj +
                             (nimic ? "" : " Evaluarile raman pe acest calculator si vor fi trimise data viitoare."));
    return Trimite(*local.Registrul, *echipa.Registrul, dupaFiecare, anulare);
}

}  // namespace TrimitereEchipa
