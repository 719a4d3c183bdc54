// grila registru list [FILTRU]                  the assessments, newest first (by their day)
// grila registru export OUT.csv                 the register as CSV
// grila registru fisa ID OUT.rtf                the sheet of a stored assessment, as it was saved
// grila registru import IN.dat RASPUNSURI.json  records a complete assessment, prints its id;
//   [--din-nou]                                 one of the same person, day and answers on the same
//                                               grid is refused as already there, unless --din-nou
// grila registru sterge ID [--fisiere]          deletes an assessment; names the sheets saved from
//                                               it that are still on disk, or with --fisiere
//                                               deletes them too
// grila registru init CONEXIUNE                 creates the team register's tables, or brings an
//                                               older schema up to date
// grila registru trimite                        sends the assessments not sent yet to the team
//                                               register
// grila registru grila adauga [IN.dat]          registers in the team register a grid the office
//                                               adopts (default: the program's resa.dat); the
//                                               administrator's, once per data file
// grila registru cheie ..., verifica --echipa    the evaluators' keys and the team journal's
//                                               verification (ComandaJurnalEchipa.cpp)
// grila registru recuperare chei DOSAR          makes the office's key pair for the registers'
//                                               recovery files (ComandaRecuperare.cpp)
// grila registru recuperare deschide FISIER     opens a register's recovery file with the office's
//   --cheie-secreta CHEIE --iesire FISIER       secret key and writes the register's key to a file
// grila registru cheie arata | finalizeaza ID | corecteaza ID MOTIV | verifica
//                                               the evaluator's signing key, signing a complete
//                                               assessment, a correction's start, the journal's
//                                               check (ComandaSemnatura.cpp)
// grila registru recuperare scrie               writes the recovery file of a register whose key
//   [--registru CALE] [--cheie-publica FISIER]  the keyring keeps (ComandaRecuperare.cpp)
// grila registru parola schimba                 changes the password a register is sealed with
//   [--registru CALE] [--parola-fd N]           (ComandaParola.cpp)
//   [--parola-noua-fd M]
// grila registru cere-corectura | redeschide-corectura | corecturi
//                                               the coordinator's requests to correct an
//                                               assessment (ComandaCorecturi.cpp)
// grila registru verifica-conexiune             checks the way to the team register step by step
//                                               (name, TLS and certificate, login, role, schema)
// grila registru sigileaza                      seals (encrypts) a register an older version wrote
//                                               in the clear, once; the other commands refuse one
//
// The computer's register is always opened sealed (DeschidereLocala): with the key the desktop's
// keyring keeps, else with its password, from --parola-fd or typed at the terminal without echo.
//
// The computer's register is --registru CALE (default: the program's register, as its settings
// name it). list, export and fisa read the team register instead with --echipa (the settings'
// team register) or --conexiune CONEXIUNE (a libpq connection string); they open it without
// touching its schema, as the program does, so that a role that may only read and add rows can
// use them. trimite sends to --conexiune, or to the settings' team register. init is the one
// step that needs the right to create tables, and is run by the register's administrator.
// --separator C is the decimal separator of the percentages (default: the locale's).
// --parola-fd N reads the computer's register's password from the file descriptor N, one line,
// for the commands that open that register (list, export, fisa, import, sterge, trimite, sigileaza); it is
// kept for the opening and never printed.
//
// A reading leaves out an assessment whose row it cannot use (results of another shape, a
// percentage outside 0..100, points its grid cannot give, a grid that does not read), names
// each on stderr ("Evaluarea ID (Nume Prenume) a fost lasata deoparte: motiv.") and writes the
// rest: the exit status stays 0. fisa of such an assessment fails with a message naming it.
#include <time.h>

#include <algorithm>
#include <ctime>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "core/ScorSectiune.h"
#include "core/TextSigur.h"
#include "grila/CitireParola.h"
#include "grila/Comenzi.h"
#include "grila/DeschidereLocala.h"
#include "registru/AmprentaSha256.h"
#include "registru/echipa/ConexiuneEchipa.h"
#include "registru/echipa/CorecturiEchipa.h"
#include "registru/echipa/JurnalEchipa.h"
#include "registru/birou/ExportCsv.h"
#include "registru/local/FiseSalvate.h"
#include "registru/InstantaneuGrila.h"
#include "registru/local/Registru.h"
#include "registru/local/SigilareRegistru.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/SchemaRegistru.h"
#include "registru/SetariRegistru.h"
#include "registru/echipa/TrimitereEchipa.h"
#include "registru/echipa/VerificareEchipa.h"
#include "report/SalvareFisaRTF.h"

namespace {

const char* const Sintaxa =
    "registru list [FILTRU] | export OUT.csv | fisa ID OUT.rtf"
    " [--registru CALE | --echipa | --conexiune CONEXIUNE] [--separator C]\n"
    "           grila registru import IN.dat RASPUNSURI.json [--registru CALE] [--din-nou]\n"
    "           grila registru sterge ID [--fisiere] [--registru CALE]\n"
    "           grila registru raport [--de ZZ.LL.AAAA] [--pana ZZ.LL.AAAA] OUT.pdf|OUT.rtf"
    " [--registru CALE | --echipa | --conexiune CONEXIUNE]\n"
    "           grila registru export --statistica DOSAR [--pseudonim]"
    " [--registru CALE | --echipa | --conexiune CONEXIUNE]\n"
    "           grila registru init CONEXIUNE\n"
    "           grila registru trimite [--registru CALE] [--conexiune CONEXIUNE]\n"
    "           grila registru grila adauga [IN.dat] [--conexiune CONEXIUNE]\n"
    "           grila registru verifica-conexiune [--conexiune CONEXIUNE]\n"
    "           grila registru sigileaza [--registru CALE]\n"
    "           grila registru cere-corectura ID \"COMENTARIU\" [--sectiune LITERA]... [--conexiune CONEXIUNE]\n"
    "           grila registru redeschide-corectura ID_CERERE \"COMENTARIU\" [--conexiune CONEXIUNE]\n"
    "           grila registru corecturi [--registru CALE | --echipa | --conexiune CONEXIUNE]\n"
    "           grila registru cheie adauga LOGIN CHEIE | cheie revoca LOGIN AMPRENTA [--de-la MOMENT]"
    " [--conexiune CONEXIUNE]\n"
    "           grila registru verifica --echipa [--conexiune CONEXIUNE]\n"
    "           grila registru recuperare chei DOSAR\n"
    "           grila registru recuperare deschide FISIER --cheie-secreta CHEIE_SECRETA --iesire CHEIE\n"
    "           grila registru recuperare scrie [--registru CALE] [--cheie-publica FISIER]\n"
    "           grila registru cheie arata | finalizeaza ID | corecteaza ID MOTIV | verifica"
    " [--registru CALE] [--parola-fd N] [--parola-cheie-fd N]\n"
    "           grila registru parola schimba [--registru CALE] [--parola-fd N] [--parola-noua-fd M]\n"
    "           (list, export, fisa, import, sterge, trimite, sigileaza si corecturi iau si [--parola-fd N]: parola"
    " registrului, un rand din descriptorul N; --parola-cheie-fd N: parola cheii de semnare)\n"
    "           grila registru --help";

// The options, as bits of what a subcommand accepts and of what was given.
enum Optiune : unsigned { OptRegistru = 1, OptSeparator = 2, OptEchipa = 4, OptConexiune = 8, OptFisiere = 16,
                        OptDinNou = 32, OptParolaFd = 64 };

struct Argumente {
    std::string subcomanda;
    std::vector<std::string> pozitionale;
    unsigned date = 0;  // the options given
    std::string registru;
    std::string separator;
    std::string conexiune;
    std::string parolaFd;
    // The computer's register's password, read with --parola-fd, for the register's opening.
    CitireParola::Citire parola;
};

bool CitesteArgumente(const std::vector<std::string>& argumente, Argumente& a) {
    const std::map<std::string, std::pair<Optiune, std::string*>> cuValoare{
        {"--registru", {OptRegistru, &a.registru}},
        {"--separator", {OptSeparator, &a.separator}},
        {"--conexiune", {OptConexiune, &a.conexiune}},
        {"--parola-fd", {OptParolaFd, &a.parolaFd}}};
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& arg = argumente[i];
        const auto optiune = cuValoare.find(arg);
        if (optiune != cuValoare.end()) {
            if (i + 1 == argumente.size() || argumente[i + 1].empty()) return false;
            a.date |= optiune->second.first;
            *optiune->second.second = argumente[++i];
        } else if (arg == "--echipa") {
            a.date |= OptEchipa;
        } else if (arg == "--fisiere") {
            a.date |= OptFisiere;
        } else if (arg == "--din-nou") {
            a.date |= OptDinNou;
        } else if (a.subcomanda.empty()) {
            a.subcomanda = arg;
        } else {
            a.pozitionale.push_back(arg);
        }
    }
    return !a.subcomanda.empty();
}

// The computer's register, sealed; one in the clear is sealed only by the sigileaza command.
AccesRegistru::Deschis DeschideLocal(const Argumente& a,
                                     AccesRegistru::Necifrat laNecifrat = AccesRegistru::Necifrat::Refuza) {
    return DeschidereLocala::Deschide(a.registru, laNecifrat, (a.date & OptParolaFd) ? &a.parola : nullptr);
}

// Whether a team register is named (by --conexiune or the settings); when none is, says how
// to name one.
bool EchipaAleasa(const Argumente& a) {
    if (!a.conexiune.empty()) {
        const std::string avertisment = ConexiuneEchipa::Citeste(a.conexiune).Avertisment;
        if (!avertisment.empty()) std::cerr << "grila registru: " << avertisment << "\n";
        return true;
    }
    std::cerr << "grila registru: nu este ales un registru al echipei. Dati-l cu --conexiune CONEXIUNE, "
                 "in variabila TALVENOR_REGISTRU_ECHIPA sau ca echipa=CONEXIUNE in sectiunea [registru] a "
                 "fisierului "
              << SetariRegistru::CaleFisierSetari() << ".\n";
    return false;
}

// One line, tab between fields; the texts defused (a name's control characters could move the
// terminal's cursor, a tab or a line break split the line).
void ScrieRand(const RezumatEvaluare& r, const std::string& separator) {
    std::string rand;
    for (const std::string* camp : {&r.Id, &r.Persoana.Nume, &r.Persoana.Prenume, &r.Persoana.Data,
                                    &r.Persoana.NumePrenumeComp}) {
        TextSigur::Adauga(rand, *camp);
        rand += '\t';
    }
    rand += r.Stare == StareEvaluare::Completa ? "completa" : "in lucru";
    for (const RezultatSectiune& s : r.Rezultate) {
        rand += '\t';
        TextSigur::Adauga(rand, s.Litera);
        rand += ' ' + ScorSectiune::TextProcent(s.Procent, separator) + '%';
    }
    std::cout << rand << '\n';
}

int Lista(CititorRegistru& registru, const Argumente& a) {
    // A page at a time, newest first, as the register window reads it; each page names the rows
    // it left out.
    const std::string filtru = a.pozitionale.empty() ? std::string() : a.pozitionale[0];
    constexpr int Pagina = 1000;
    for (int deplasare = 0;; deplasare += Pagina) {
        const auto pagina = registru.Cauta(filtru, Pagina, deplasare);
        if (!pagina) return 1;
        for (const RezumatEvaluare& r : *pagina) ScrieRand(r, a.separator);
        const std::size_t citite = pagina->size() + registru.RanduriOmise().size();
        if (citite < static_cast<std::size_t>(Pagina)) return 0;
        grila::ScrieOmise(registru);
    }
}

int Export(CititorRegistru& registru, const Argumente& a) {
    const Rezultat<void> scris = ExportCsv::Exporta(registru, a.pozitionale[0], a.separator);
    if (scris) return 0;
    std::cerr << "grila registru: " << scris.Mesaj() << "\n";
    return 1;
}

// The signature of the current version, when the register holds one (the team register's
// when its signature checks).
bool SemnaturaFisei(CititorRegistru& registru, const std::string& id, std::optional<SalvareFisaRTF::SemnaturaFisa>& s) {
    auto* local = dynamic_cast<Registru*>(&registru);
    std::optional<RandJurnal> rand;
    if (local && !local->SemnaturaVersiunii(id, 0, rand)) return false;
    if (auto* echipa = dynamic_cast<RegistruEchipa*>(&registru)) {
        auto semnat = echipa->Jurnal().SemnaturaVersiuniiCurente(id);
        if (!semnat) return false;
        rand = std::move(*semnat);
    }
    if (rand) s = SemnaturaJurnal::PentruFisa(*rand);
    return true;
}

int FisaEvaluare(CititorRegistru& registru, const Argumente& a) {
    Fisa fisa;
    std::optional<SalvareFisaRTF::SemnaturaFisa> semnatura;
    if (!registru.IncarcaFisa(a.pozitionale[0], fisa) || !SemnaturaFisei(registru, a.pozitionale[0], semnatura))
        return 1;
    // A failed write raises EroareRulare, which the tool reports with its number.
    SalvareFisaRTF::GenereazaFisa(fisa, a.pozitionale[1], a.separator, semnatura ? &*semnatura : nullptr);
    return 0;
}

// The complete assessment the register already holds of the same person (folded name and
// first name), on the same day (ZiuaEvaluarii: a sheet without a date is today's) with the same
// answers on the same grid; nothing when there is none, or the register cannot be read (its
// message then in UltimaEroare).
std::optional<RezumatEvaluare> AceeasiEvaluare(Registru& registru, const Fisa& fisa, const std::string& amprenta,
                                               bool& citit) {
    RezumatEvaluare noua;
    noua.Persoana = fisa.DatePersoana;
    const std::time_t acum = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&acum, &utc);
    char moment[32];
    std::strftime(moment, sizeof moment, "%Y-%m-%dT%H:%M:%SZ", &utc);
    noua.Inceputa = moment;
    const std::optional<std::vector<RezumatEvaluare>> serie =
        registru.Evolutie(fisa.DatePersoana.Nume, fisa.DatePersoana.Prenume);
    citit = serie.has_value();
    if (!serie) return std::nullopt;
    for (const RezumatEvaluare& r : *serie) {
        if (!r.Grila || r.Grila->Amprenta != amprenta || ZiuaEvaluarii(r) != ZiuaEvaluarii(noua)) continue;
        Fisa avuta;
        if (!registru.IncarcaFisa(r.Id, avuta, r.Versiune) || avuta.NrSectiuni != fisa.NrSectiuni) continue;
        bool aceleasi = true;
        for (int j = 0; aceleasi && j < fisa.NrSectiuni; ++j) {
            const TipulSectiune &x = fisa.Sectiuni[j], &y = avuta.Sectiuni[j];
            aceleasi = x.NrIntrebari == y.NrIntrebari;
            for (int q = 0; aceleasi && q < x.NrIntrebari; ++q)
                aceleasi = x.Intrebari[q].VariantaAleasa == y.Intrebari[q].VariantaAleasa;
        }
        if (aceleasi) return r;
    }
    return std::nullopt;
}

int Import(const Argumente& a) {
    Fisa fisa;
    if (!grila::FisaDinRaspunsuri(a.pozitionale[0], a.pozitionale[1], fisa, "registru import")) return 1;
    const std::string refuz = MotivDatePersoanaRefuzate(fisa.DatePersoana);
    if (!refuz.empty()) {
        std::cerr << "grila registru import: " << refuz << "\n";
        return 1;
    }
    const std::optional<std::string> amprenta = AmprentaSha256::Fisier(a.pozitionale[0]);
    if (!amprenta) {
        std::cerr << "grila registru: nu se poate citi " << a.pozitionale[0] << "\n";
        return 1;
    }
    AccesRegistru::Deschis deschis = DeschideLocal(a);
    if (!deschis.Mesaj.empty()) std::cerr << "grila registru: " << deschis.Mesaj << "\n";
    if (!deschis.Registrul) return 1;
    // The journal names the team login the rows will be sent with.
    deschis.Registrul->SeteazaAutorul(Registru::Autor(a.conexiune));
    if (!(a.date & OptDinNou)) {
        bool citit = false;
        const std::optional<RezumatEvaluare> avuta = AceeasiEvaluare(*deschis.Registrul, fisa, *amprenta, citit);
        if (!citit) {
            std::cerr << "grila registru: " << deschis.Registrul->UltimaEroare() << "\n";
            return 1;
        }
        if (avuta) {
            std::cerr << "grila registru import: registrul are deja evaluarea " << avuta->Id << " a persoanei "
                      << fisa.DatePersoana.Nume << ' ' << fisa.DatePersoana.Prenume << " din "
                      << (fisa.DatePersoana.Data.empty() ? std::string("ziua de azi") : fisa.DatePersoana.Data)
                      << ", cu aceleasi raspunsuri. Dati --din-nou ca sa o adaugati inca o data.\n";
            return 1;
        }
    }
    const std::optional<std::string> id = deschis.Registrul->InregistreazaFisaCompleta(fisa, *amprenta);
    if (!id) {
        std::cerr << "grila registru: " << deschis.Registrul->UltimaEroare() << "\n";
        return 1;
    }
    std::cout << *id << "\n";
    return 0;
}

void ScrieFisiere(const char* titlu, const std::vector<std::string>& fisiere) {
    if (fisiere.empty()) return;
    std::cout << titlu << "\n";
    for (const std::string& f : fisiere) std::cout << "  " << f << "\n";
}

// The sheets saved from the assessment are read before it goes: the register forgets them
// with it.
int StergeEvaluare(const Argumente& a) {
    AccesRegistru::Deschis deschis = DeschideLocal(a);
    if (!deschis.Mesaj.empty()) std::cerr << "grila registru: " << deschis.Mesaj << "\n";
    if (!deschis.Registrul) return 1;
    // The journal names the team login the rows will be sent with.
    deschis.Registrul->SeteazaAutorul(Registru::Autor(a.conexiune));
    Registru& registru = *deschis.Registrul;
    const std::string& id = a.pozitionale[0];
    const std::optional<std::vector<std::string>> fise = FiseSalvate::Ale(registru, id);
    if (!fise || !registru.Sterge(id)) {
        std::cerr << "grila registru: " << registru.UltimaEroare() << "\n";
        return 1;
    }
    std::cout << "Evaluarea " << id << " a fost stearsa din registru.\n";
    if (a.date & OptFisiere) {
        const std::vector<std::string> ramase = FiseSalvate::Sterge(*fise);
        std::vector<std::string> sterse;
        for (const std::string& f : *fise)
            if (std::find(ramase.begin(), ramase.end(), f) == ramase.end()) sterse.push_back(f);
        ScrieFisiere("Fise salvate sterse:", sterse);
        ScrieFisiere("Fise salvate care nu au putut fi sterse:", ramase);
        if (!ramase.empty()) return 1;
    } else {
        ScrieFisiere("Fisele salvate din ea raman pe disc (le sterge --fisiere):", *fise);
    }
    std::cout << "Exporturile CSV facute inainte raman pe disc si o pot cuprinde.\n";
    return 0;
}

// The register a reading works on: the computer's, or the team's with --echipa or --conexiune
// (its schema as it is: preparing it is init's work).
DeschidereRegistru<CititorRegistru> DeschideRegistrul(const Argumente& a) {
    if (!(a.date & (OptEchipa | OptConexiune))) {
        AccesRegistru::Deschis d = DeschideLocal(a);
        return {std::move(d.Registrul), d.Mesaj};
    }
    if (!EchipaAleasa(a)) return {};
    RegistruEchipa::Deschidere d = RegistruEchipa::Deschide(a.conexiune, RegistruEchipa::Scop::Citire);
    return {std::move(d.Registrul), d.Mesaj};
}

template <int (*Executa)(CititorRegistru&, const Argumente&)>
int CuRegistru(const Argumente& a) {
    DeschidereRegistru<CititorRegistru> deschis = DeschideRegistrul(a);
    if (!deschis.Mesaj.empty()) std::cerr << "grila registru: " << deschis.Mesaj << "\n";
    if (!deschis.Registrul) return 1;
    CititorRegistru& registru = *deschis.Registrul;
    const int stare = Executa(registru, a);
    grila::ScrieOmise(registru);
    if (stare == 1 && !registru.UltimaEroare().empty())
        std::cerr << "grila registru: " << registru.UltimaEroare() << "\n";
    return stare;
}

int Init(const Argumente& a) {
    RegistruEchipa::Deschidere deschis = RegistruEchipa::Deschide(a.pozitionale[0], RegistruEchipa::Scop::Init);
    if (!deschis.Registrul || deschis.Registrul->DoarCitire()) {
        std::cerr << "grila registru: " << deschis.Mesaj << "\n";
        return 1;
    }
    std::cout << ConexiuneEchipa::Loc(deschis.Registrul->Cale()) << " este pregatit (schema "
              << SchemaRegistru::VersiuneCurenta() << ").\n";
    return 0;
}

// A send from the command line asks the team register even with nothing to send, so that a
// setting that cannot work is said when it is made, not at the first assessment.
int Trimite(const Argumente& a) {
    if (!EchipaAleasa(a)) return 1;
    // Opened once for its secret, then by the send itself.
    AccesRegistru::Deschis local = DeschideLocal(a);
    if (!local.Registrul) {
        std::cerr << "grila registru: " << local.Mesaj << "\n";
        return 1;
    }
    local.Registrul.reset();
    CititorRegistru::Optiuni optiuni;
    optiuni.Secret = local.Secret;
    const TrimitereEchipa::Rezultat r = TrimitereEchipa::Trimite(a.registru, optiuni, a.conexiune, {}, nullptr, true);
    std::cout << "Trimise: " << r.Trimise << "\n";
    // The coordinator's requests on this computer's assessments come back with the send.
    if (r.Reusita)
        if (const std::string eroare = AduceCorecturi(a.registru, optiuni, a.conexiune); !eroare.empty())
            std::cerr << "grila registru: cererile de corectura nu au putut fi citite: " << eroare << "\n";
    if (r.Reusita) return 0;
    if (r.Ramase > 0) std::cout << "Raman de trimis: " << r.Ramase << "\n";
    for (const std::string& refuz : r.Refuzate) std::cout << "Refuzata: " << refuz << "\n";
    std::cerr << "grila registru: " << r.Mesaj << "\n";
    return 1;
}

// Each step on its line, its message indented below it; the check stops at the first step
// that fails.
int VerificaConexiunea(const Argumente& a) {
    if (!EchipaAleasa(a)) return 1;
    const VerificareEchipa::Rezultat r = VerificareEchipa::Verifica(a.conexiune, [](const VerificareEchipa::Pas& p) {
        std::string text = p.Titlu + (p.Reusit ? ": in regula\n" : ": ESUAT\n");
        std::string mesaj = p.Mesaj;
        for (std::size_t inceput = 0; inceput < mesaj.size();) {
            const std::size_t sfarsit = std::min(mesaj.find('\n', inceput), mesaj.size());
            text += "  " + mesaj.substr(inceput, sfarsit - inceput) + "\n";
            inceput = sfarsit + 1;
        }
        std::cout << text << std::flush;
    });
    if (r.Reusita) {
        std::cout << "Conexiunea la registrul echipei este in regula.\n";
        return 0;
    }
    std::cerr << "grila registru: verificarea conexiunii s-a oprit la pasul \"" << r.Pasi.back().Titlu << "\".\n";
    return 1;
}

// The administrator registers a grid the office adopts: evaluators' assessments on it are
// then taken by the team register, and read with its titles and texts.
int AdaugaGrila(const Argumente& a) {
    if (a.pozitionale.empty() || a.pozitionale[0] != "adauga") return grila::Utilizare(Sintaxa);
    TipulGrila date;
    const std::string fisier =
        grila::DateIntrare(std::vector<std::string>(a.pozitionale.begin() + 1, a.pozitionale.end()));
    if (!grila::IncarcaDate(fisier, date)) return 1;
    if (!EchipaAleasa(a)) return 1;
    RegistruEchipa::Deschidere deschis =
        RegistruEchipa::Deschide(a.conexiune, RegistruEchipa::Scop::Trimitere, RegistruEchipa::Optiuni{1000, 0, {}});
    if (!deschis.Registrul) {
        std::cerr << "grila registru: " << deschis.Mesaj << "\n";
        return 1;
    }
    const std::optional<bool> noua = deschis.Registrul->AdaugaGrila(date);
    if (!noua) {
        std::cerr << "grila registru: " << deschis.Registrul->UltimaEroare() << "\n";
        return 1;
    }
    std::cout << "Grila din " << fisier << " (amprenta " << AmprentaSha256::Octeti(InstantaneuGrila::Scrie(date))
              << ") " << (*noua ? "a fost inregistrata in " : "era deja inregistrata in ")
              << ConexiuneEchipa::Loc(deschis.Registrul->Cale()) << ".\n";
    return 0;
}

// Seals a register in the clear once (a stopped sealing is finished); one sealed already is
// only opened, to check its key.
int Sigileaza(const Argumente& a) {
    const bool necifrat = SigilareRegistru::CeContine(a.registru) == SigilareRegistru::Continut::Necifrat;
    AccesRegistru::Deschis deschis = DeschideLocal(a, AccesRegistru::Necifrat::Sigileaza);
    if (!deschis.Mesaj.empty()) std::cerr << "grila registru: " << deschis.Mesaj << "\n";
    if (!deschis.Registrul) return 1;
    std::cout << "Registrul " << a.registru << (necifrat ? " a fost sigilat.\n" : " este sigilat.\n");
    return 0;
}

struct Subcomanda {
    int (*executa)(const Argumente&);
    std::size_t minimPozitionale, maximPozitionale;
    unsigned optiuni;  // the options it accepts
};

const unsigned OptCitire = OptRegistru | OptSeparator | OptEchipa | OptConexiune | OptParolaFd;

const std::map<std::string, Subcomanda> Subcomenzi{
    {"list", {&CuRegistru<&Lista>, 0, 1, OptCitire}},
    {"export", {&CuRegistru<&Export>, 1, 1, OptCitire}},
    {"fisa", {&CuRegistru<&FisaEvaluare>, 2, 2, OptCitire}},
    {"import", {&Import, 2, 2, OptRegistru | OptSeparator | OptDinNou | OptParolaFd}},
    {"sterge", {&StergeEvaluare, 1, 1, OptRegistru | OptFisiere | OptParolaFd}},
    {"init", {&Init, 1, 1, 0}},
    {"trimite", {&Trimite, 0, 0, OptRegistru | OptConexiune | OptParolaFd}},
    {"grila", {&AdaugaGrila, 1, 2, OptConexiune}},
    {"verifica-conexiune", {&VerificaConexiunea, 0, 0, OptConexiune}},
    {"sigileaza", {&Sigileaza, 0, 0, OptRegistru | OptParolaFd}},
};

bool Potrivite(const Subcomanda& s, const Argumente& a) {
    const bool echipa = a.date & (OptEchipa | OptConexiune);
    // Reading names one register: the computer's or the team's.
    const bool amandoua = (s.optiuni & OptEchipa) && echipa && (a.date & OptRegistru);
    return a.pozitionale.size() >= s.minimPozitionale && a.pozitionale.size() <= s.maximPozitionale &&
           (a.date & ~s.optiuni) == 0 && !amandoua;
}

// The password from --parola-fd N. False after saying why on standard error: N not a
// descriptor's number (usage; no message kept), or the line not read.
bool CitesteParola(Argumente& a) {
    const std::optional<int> fd = CitireParola::Descriptor(a.parolaFd);
    if (!fd) {
        std::cerr << "grila registru: --parola-fd cere numarul unui descriptor de fisier.\n";
        return false;
    }
    a.parola = CitireParola::DinDescriptor(*fd);
    if (!a.parola.citita) std::cerr << "grila registru: " << a.parola.mesaj << "\n";
    return a.parola.citita;
}

}  // namespace

void grila::ScrieOmise(const CititorRegistru& registru) {
    for (const RandOmis& omis : registru.RanduriOmise()) std::cerr << "grila registru: " << TextRandOmis(omis) << "\n";
}

std::unique_ptr<CititorRegistru> grila::DeschideRegistruCitire(const std::string& cale, bool echipa,
                                                        const std::string& conexiune, const std::string& parolaFd) {
    Argumente a;
    a.parolaFd = parolaFd;
    if (!parolaFd.empty()) {
        a.date |= OptParolaFd;
        if (!CitesteParola(a)) return nullptr;
    }
    const SetariRegistru::Setari setari = SetariRegistru::Citeste();
    if (echipa) a.date |= OptEchipa;
    a.registru = cale.empty() ? setari.Cale : cale;
    a.conexiune = conexiune.empty() ? setari.Echipa : conexiune;
    DeschidereRegistru<CititorRegistru> deschis = DeschideRegistrul(a);
    if (!deschis.Mesaj.empty()) std::cerr << "grila registru: " << deschis.Mesaj << "\n";
    return std::move(deschis.Registrul);
}

int ComandaRegistru(const std::vector<std::string>& argumente) {
    if (argumente.size() == 1 && (argumente[0] == "--help" || argumente[0] == "-h" || argumente[0] == "ajutor")) {
        std::cout << "Utilizare: grila " << Sintaxa << "\n";
        return 0;
    }
    if (EsteComandaSituatie(argumente)) return ComandaSituatie(argumente);
    if (EsteComandaRecuperare(argumente)) return ComandaRecuperare(argumente);
    if (EsteComandaJurnalEchipa(argumente)) return ComandaJurnalEchipa(argumente);
    if (EsteComandaSemnatura(argumente)) return ComandaSemnatura(argumente);
    if (EsteComandaParola(argumente)) return ComandaParola(argumente);
    if (EsteComandaCorecturi(argumente)) return ComandaCorecturi(argumente);
    Argumente a;
    if (!CitesteArgumente(argumente, a)) return grila::Utilizare(Sintaxa);
    const auto subcomanda = Subcomenzi.find(a.subcomanda);
    if (subcomanda == Subcomenzi.end() || !Potrivite(subcomanda->second, a)) return grila::Utilizare(Sintaxa);
    if (a.separator.empty())
        a.separator = grila::SeparatorLocal();
    else if (!grila::SeparatorAcceptat(a.separator, "registru"))
        return 2;
    if ((a.date & OptParolaFd) && !CitesteParola(a)) return a.parola.mesaj.empty() ? 2 : 1;
    const SetariRegistru::Setari setari = SetariRegistru::Citeste();
    if (a.registru.empty()) a.registru = setari.Cale;
    if (a.conexiune.empty()) a.conexiune = setari.Echipa;
    return subcomanda->second.executa(a);
}
