// grila registru export --statistica DOSAR [--pseudonim]
//     the register for a statistician: long and wide CSV, codebook, R and SPSS scripts
// grila registru raport [--de DATA] [--pana DATA] OUT.pdf|OUT.rtf
//     the office's figures for a period (default: the current year) as a document
//
// Both read the computer's register (--registru CALE, default the settings'), or the team's
// with --echipa or --conexiune CONEXIUNE, as the other reading commands do, and like them name
// on stderr each assessment left out because its row cannot be used (exit status 0).
// --parola-fd N gives the computer's register's password, as for the other commands.
#include <QCoreApplication>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "grila/Comenzi.h"
#include "registru/birou/CheiePseudonim.h"
#include "registru/birou/ExportStatistica.h"
#include "registru/SetariRegistru.h"
#include "registru/birou/SituatieBirou.h"
#include "registru/echipa/RegistruEchipa.h"

#ifdef GRILA_CU_PDF
#include <QApplication>

#include "print/DesenRaport.h"
#include "registru/birou/RaportSituatie.h"
#endif

namespace {

const char* const Sintaxa =
    "registru export --statistica DOSAR [--pseudonim] [--registru CALE [--parola-fd N] | --echipa | --conexiune "
    "CONEXIUNE]\n"
    "           grila registru raport [--de ZZ.LL.AAAA] [--pana ZZ.LL.AAAA] OUT.pdf|OUT.rtf"
    " [--registru CALE [--parola-fd N] | --echipa | --conexiune CONEXIUNE]";

struct Argumente {
    std::string subcomanda;
    std::vector<std::string> pozitionale;
    std::map<std::string, std::string> valori;  // the options with a value
    bool echipa = false, pseudonim = false;
};

bool CitesteArgumente(const std::vector<std::string>& argumente, Argumente& a) {
    for (std::size_t i = 0; i < argumente.size(); ++i) {
        const std::string& arg = argumente[i];
        if (arg == "--statistica" || arg == "--registru" || arg == "--conexiune" || arg == "--de" || arg == "--pana" ||
            arg == "--parola-fd") {
            if (i + 1 == argumente.size() || argumente[i + 1].empty() || a.valori.count(arg)) return false;
            a.valori[arg] = argumente[++i];
        } else if (arg == "--echipa") {
            a.echipa = true;
        } else if (arg == "--pseudonim") {
            a.pseudonim = true;
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else if (a.subcomanda.empty()) {
            a.subcomanda = arg;
        } else {
            a.pozitionale.push_back(arg);
        }
    }
    const bool echipa = a.echipa || a.valori.count("--conexiune");
    return !(echipa && (a.valori.count("--registru") || a.valori.count("--parola-fd")));
}

std::string Valoare(const Argumente& a, const char* optiune) {
    const auto v = a.valori.find(optiune);
    return v == a.valori.end() ? std::string() : v->second;
}

std::unique_ptr<CititorRegistru> Deschide(const Argumente& a) {
    const std::string conexiune = Valoare(a, "--conexiune");
    return grila::DeschideRegistruCitire(Valoare(a, "--registru"), a.echipa || !conexiune.empty(), conexiune,
                                         Valoare(a, "--parola-fd"));
}

int Esec(CititorRegistru* registru, const std::string& mesaj) {
    std::cerr << "grila registru: " << (mesaj.empty() && registru ? registru->UltimaEroare() : mesaj) << "\n";
    return 1;
}

int Statistica(const Argumente& a) {
    ExportStatistica::Optiuni optiuni;
    if (a.pseudonim) {
        const auto aplicatie = grila::AplicatieBreloc();
        const auto cheie = CheiePseudonim::CitesteSauCreeaza(SetariRegistru::CaleFisierSetari());
        if (!cheie) return Esec(nullptr, cheie.Mesaj());
        optiuni.Pseudonim = true;
        optiuni.Cheie = *cheie;
    }
    const std::unique_ptr<CititorRegistru> registru = Deschide(a);
    if (!registru) return 1;
    const Rezultat<void> scris = ExportStatistica::Exporta(*registru, Valoare(a, "--statistica"), optiuni);
    grila::ScrieOmise(*registru);
    return scris ? 0 : Esec(registru.get(), scris.Mesaj());
}

#ifdef GRILA_CU_PDF
// The period: --de and --pana, each defaulting to the current year's end.
bool Perioada(const Argumente& a, SituatieBirou::Perioada& p) {
    const int an = SituatieBirou::Astazi() / 10000;
    p = {an * 10000 + 101, an * 10000 + 1231};
    for (const auto& [optiune, zi] : {std::pair{"--de", &p.De}, std::pair{"--pana", &p.Pana}}) {
        const std::string text = Valoare(a, optiune);
        if (text.empty()) continue;
        *zi = SituatieBirou::ZiDinText(text);
        if (!*zi) {
            std::cerr << "grila registru raport: " << optiune << " " << text << " nu este o data ZZ.LL.AAAA\n";
            return false;
        }
    }
    return true;
}

int Raport(const Argumente& a) {
    SituatieBirou::Perioada perioada;
    if (!Perioada(a, perioada)) return 2;
    // Made before the register is opened: the keyring's calls run on its event loop.
    const auto aplicatie = grila::AplicatieGrafica();
    const std::unique_ptr<CititorRegistru> registru = Deschide(a);
    if (!registru) return 1;
    std::vector<RezumatEvaluare> evaluari;
    const bool citit = SituatieBirou::Citeste(*registru, evaluari);
    grila::ScrieOmise(*registru);
    if (!citit) return Esec(registru.get(), "");
    SituatieBirou::Parametri p;
    p.Intervalul = perioada;
    p.Azi = SituatieBirou::Astazi();
    p.LuniReevaluare = SetariRegistru::Citeste().LuniReevaluare;
    p.Titluri = SituatieBirou::Titluri(SituatieBirou::Grile(*registru, evaluari));
    SituatieBirou::Situatie situatie = SituatieBirou::Calculeaza(evaluari, p);
    if (auto* echipa = dynamic_cast<RegistruEchipa*>(registru.get()))
        situatie.Corecturi = SituatieBirou::Corecturi(
            echipa->Corecturi().Lista().value_or(std::vector<CerereCorectura>{}), perioada);
    const RaportCifre::Document document = RaportSituatie::Document(situatie, registru->Echipa(), p.LuniReevaluare);
    const std::string& cale = a.pozitionale[0];
    const bool rtf = cale.size() > 4 && cale.compare(cale.size() - 4, 4, ".rtf") == 0;
    std::string mesaj;
    if (rtf ? DesenRaport::ScrieRtf(document, cale, mesaj) : DesenRaport::ScriePdf(document, cale, mesaj)) return 0;
    return Esec(nullptr, mesaj);
}
#endif

}  // namespace

bool EsteComandaSituatie(const std::vector<std::string>& argumente) {
    if (argumente.empty()) return false;
    const bool statistica = std::find(argumente.begin(), argumente.end(), "--statistica") != argumente.end();
    return argumente[0] == "raport" || (argumente[0] == "export" && statistica);
}

int ComandaSituatie(const std::vector<std::string>& argumente) {
    Argumente a;
    if (!CitesteArgumente(argumente, a)) return grila::Utilizare(Sintaxa);
    if (a.subcomanda == "export" && a.pozitionale.empty() && a.valori.count("--statistica") &&
        !a.valori.count("--de") && !a.valori.count("--pana"))
        return Statistica(a);
#ifdef GRILA_CU_PDF
    if (a.subcomanda == "raport" && a.pozitionale.size() == 1 && !a.pseudonim && !a.valori.count("--statistica"))
        return Raport(a);
#endif
    return grila::Utilizare(Sintaxa);
}
