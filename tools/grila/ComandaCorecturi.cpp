// grila registru cere-corectura ID "COMENTARIU" [--sectiune LITERA]... [--conexiune CONEXIUNE]
//     the coordinator asks the assessment's evaluator to correct it (the team register)
// grila registru redeschide-corectura ID_CERERE "COMENTARIU" [--conexiune CONEXIUNE]
//     the coordinator opens again a request answered or closed
// grila registru corecturi [--registru CALE | --echipa | --conexiune CONEXIUNE]
//     the requests: open, answered, closed, with the assessment, the author, the time and the
//     comment; this computer's copy by default, the team register's with --echipa/--conexiune
//
// The team register is --conexiune, else the settings' (as for trimite). Every text read from a
// register goes to the terminal through TextSigur.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "core/TextSigur.h"
#include "grila/CitireParola.h"
#include "grila/Comenzi.h"
#include "grila/DeschidereLocala.h"
#include "registru/CerereCorectura.h"
#include "registru/SetariRegistru.h"
#include "registru/echipa/ConexiuneEchipa.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/local/Registru.h"

namespace {

const char* const Sintaxa =
    "registru cere-corectura ID \"COMENTARIU\" [--sectiune LITERA]... [--conexiune CONEXIUNE]\n"
    "           grila registru redeschide-corectura ID_CERERE \"COMENTARIU\" [--conexiune CONEXIUNE]\n"
    "           grila registru corecturi [--registru CALE [--parola-fd N] | --echipa | --conexiune CONEXIUNE]";

// Parsed command line of the three correction subcommands; each subcommand then checks which
// fields may be set.
struct Argumente {
    std::string subcomanda, registru, conexiune;
    bool echipa = false;
    // The computer's register's password, from --parola-fd N.
    std::optional<CitireParola::Citire> parola;
    std::vector<std::string> pozitionale, sectiuni;
};

// Options that take a value fail when the value is missing or empty. Any other word starting with
// -- fails. The first plain word becomes the subcommand and later ones are positional. It fails
// when no subcommand is given.
bool Citeste(const std::vector<std::string>& argumente, Argumente& a) {
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& arg = argumente[i];
        const bool cuValoare =
            arg == "--sectiune" || arg == "--registru" || arg == "--conexiune" || arg == "--parola-fd";
        if (cuValoare && (i + 1 == argumente.size() || argumente[i + 1].empty())) return false;
        if (arg == "--sectiune")
            a.sectiuni.push_back(argumente[++i]);
        else if (arg == "--registru")
            a.registru = argumente[++i];
        else if (arg == "--conexiune")
            a.conexiune = argumente[++i];
        else if (arg == "--echipa")
            a.echipa = true;
        else if (arg == "--parola-fd") {
            const std::optional<int> fd = CitireParola::Descriptor(argumente[++i]);
            if (!fd || a.parola) return false;
            // The password is read, and its descriptor closed, while the arguments are being
            // parsed, whichever subcommand follows; a second --parola-fd fails instead.
            a.parola = CitireParola::DinDescriptor(*fd);
        }
        else if (arg.rfind("--", 0) == 0)
            return false;
        else if (a.subcomanda.empty())
            a.subcomanda = arg;
        else
            a.pozitionale.push_back(arg);
    }
    return !a.subcomanda.empty();
}

// When no connection is given, the team connection from the settings is used. An empty connection
// in both places prints the reason and returns null. A message from the opening is printed even if
// a register comes back.
std::unique_ptr<RegistruEchipa> DeschideEchipa(std::string conexiune) {
    if (conexiune.empty()) conexiune = SetariRegistru::Citeste().Echipa;
    if (conexiune.empty()) {
        std::cerr << "grila registru: nu este ales un registru al echipei (--conexiune CONEXIUNE sau setarile).\n";
        return nullptr;
    }
    RegistruEchipa::Deschidere d = RegistruEchipa::Deschide(conexiune, RegistruEchipa::Scop::Citire);
    if (!d.Mesaj.empty()) std::cerr << "grila registru: " << d.Mesaj << "\n";
    return std::move(d.Registrul);
}

int Esec(const std::string& mesaj) {
    std::cerr << "grila registru: " << mesaj << "\n";
    return 1;
}

int Cere(const Argumente& a) {
    // Takes exactly ID and COMMENT; --registru and --echipa are refused, since requests are always
    // made in the team register.
    if (a.pozitionale.size() != 2 || !a.registru.empty() || a.echipa) return grila::Utilizare(Sintaxa);
    std::unique_ptr<RegistruEchipa> echipa = DeschideEchipa(a.conexiune);
    if (!echipa) return 1;
    // On success the request's new id is printed; on failure the register's last error is printed.
    const std::optional<std::string> id = echipa->Corecturi().Cere(a.pozitionale[0], a.pozitionale[1], a.sectiuni);
    if (!id) return Esec(echipa->UltimaEroare());
    std::cout << "Cererea de corectura " << *id << " a fost inregistrata.\n";
    return 0;
}

int Redeschide(const Argumente& a) {
    if (a.pozitionale.size() != 2 || !a.sectiuni.empty() || !a.registru.empty() || a.echipa)
        return grila::Utilizare(Sintaxa);
    std::unique_ptr<RegistruEchipa> echipa = DeschideEchipa(a.conexiune);
    if (!echipa) return 1;
    // The request is looked up first, and the reopening uses the Id of the record found; a missing
    // request and a refused reopening both report the register's last error.
    const std::optional<CerereCorectura> cerere = echipa->Corecturi().Gaseste(a.pozitionale[0]);
    if (!cerere || !echipa->Corecturi().Redeschide(cerere->Id, a.pozitionale[1])) return Esec(echipa->UltimaEroare());
    std::cout << "Cererea de corectura " << cerere->Id << " a fost redeschisa.\n";
    return 0;
}

void Scrie(const CerereCorectura& c) {
    using TextSigur::Curata;
    // Every text from the register goes through Curata; only the version number is formatted here.
    std::string text = Curata(c.Stare) + "  " + Curata(c.Id) + "  evaluarea " + Curata(c.Evaluare);
    if (!c.Nume.empty() || !c.Prenume.empty()) text += " (" + Curata(c.Nume) + " " + Curata(c.Prenume) + ")";
    text += ", versiunea " + std::to_string(c.Versiune);
    if (!c.Sectiuni.empty()) text += ", sectiunile " + Curata(c.Sectiuni);
    text += "\n  ceruta de " + Curata(c.Autor) + " la " + Curata(c.Creata) + ": " + Curata(c.Comentariu) + "\n";
    // For a request that is not open, its state text is printed with the answer time and the
    // closing time joined into one parenthesis; an open one shows its local reason, if it has one.
    if (c.Stare != CereriCorectura::StareDeschisa)
        text += "  " + Curata(CereriCorectura::TextStare(c)) + " (" + Curata(c.CorectataLa + c.InchisaLa) + ")\n";
    else if (!c.MotivLocal.empty())
        text += "  corectura inceputa: " + Curata(c.MotivLocal) + "\n";
    std::cout << text;
}

int Lista(const Argumente& a) {
    // --registru cannot go with --echipa or --conexiune; positional arguments and --sectiune are
    // refused.
    if (!a.pozitionale.empty() || !a.sectiuni.empty() || (!a.registru.empty() && (a.echipa || !a.conexiune.empty())))
        return grila::Utilizare(Sintaxa);
    std::optional<std::vector<CerereCorectura>> cereri;
    std::string eroare;
    if (a.echipa || !a.conexiune.empty()) {
        std::unique_ptr<RegistruEchipa> echipa = DeschideEchipa(a.conexiune);
        if (!echipa) return 1;
        cereri = echipa->Corecturi().Lista();
        eroare = echipa->UltimaEroare();
    } else {
        // The local copy is the one named by --registru or, failing that, the settings' path; the
        // password read from --parola-fd, if any, is passed on.
        AccesRegistru::Deschis d =
            DeschidereLocala::Deschide(a.registru.empty() ? SetariRegistru::Citeste().Cale : a.registru,
                                       AccesRegistru::Necifrat::Refuza, a.parola ? &*a.parola : nullptr);
        if (!d.Registrul) return Esec(d.Mesaj);
        cereri = d.Registrul->Corecturi().Lista(false);
        eroare = d.Registrul->UltimaEroare();
    }
    if (!cereri) return Esec(eroare);
    // Open first, then answered, then closed; newest first within each.
    for (const char* stare : {CereriCorectura::StareDeschisa, CereriCorectura::StareCorectata,
                              CereriCorectura::StareInchisa})
        for (const CerereCorectura& c : *cereri)
            if (c.Stare == stare) Scrie(c);
    if (cereri->empty()) std::cout << "Nu exista cereri de corectura.\n";
    return 0;
}

}  // namespace

bool EsteComandaCorecturi(const std::vector<std::string>& argumente) {
    return !argumente.empty() && (argumente[0] == "cere-corectura" || argumente[0] == "redeschide-corectura" ||
                                  argumente[0] == "corecturi");
}

int ComandaCorecturi(const std::vector<std::string>& argumente) {
    Argumente a;
    if (!Citeste(argumente, a)) return grila::Utilizare(Sintaxa);
    if (a.subcomanda == "cere-corectura") return Cere(a);
    if (a.subcomanda == "redeschide-corectura") return Redeschide(a);
    // Any subcommand other than the two above goes to the listing.
    return Lista(a);
}
