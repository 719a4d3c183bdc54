// grila registru cheie adauga LOGIN CHEIE        registers an evaluator's public signing key (64
//                                                hex) in the team register; the administrator's
// grila registru cheie revoca LOGIN AMPRENTA     revokes one of his keys (its fingerprint, whole or
//   [--de-la MOMENT]                             as shown) from MOMENT (UTC, AAAA-LL-ZZTHH:MM:SS.mmmZ;
//                                                default now): signatures dated after it no longer
//                                                count, the ones before it still do
// grila registru verifica --echipa               verifies the team register's journal: every chain,
//                                                every signed row against its version and its key;
//                                                prints, per assessment, who signed it and when, its
//                                                corrections with their reasons, or what is broken
//                                                (the same report as a computer's verifica, one
//                                                checker for both), and exits 1 on any break
//
// Each takes --conexiune CONEXIUNE (default: the settings' team register).
#include <iostream>
#include <string>
#include <vector>

#include "grila/Comenzi.h"
#include "registru/SetariRegistru.h"
#include "registru/echipa/ConexiuneEchipa.h"
#include "registru/echipa/JurnalEchipa.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/RandJurnal.h"
#include "registru/VerificareJurnal.h"

namespace {

const char* const Sintaxa =
    "registru cheie adauga LOGIN CHEIE [--conexiune CONEXIUNE]\n"
    "           grila registru cheie revoca LOGIN AMPRENTA [--de-la MOMENT] [--conexiune CONEXIUNE]\n"
    "           grila registru verifica --echipa [--conexiune CONEXIUNE]";

struct Argumente {
    std::vector<std::string> pozitionale;  // after the subcommand
    std::string conexiune, deLa;
    bool echipa = false;
};

bool Citeste(const std::vector<std::string>& argumente, Argumente& a) {
    for (std::size_t i = 1; i < argumente.size(); ++i) {
        const std::string& arg = argumente[i];
        std::string* valoare = arg == "--conexiune" ? &a.conexiune : arg == "--de-la" ? &a.deLa : nullptr;
        if (valoare) {
            if (++i == argumente.size() || argumente[i].empty() || !valoare->empty()) return false;
            *valoare = argumente[i];
        } else if (arg == "--echipa") {
            a.echipa = true;
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            a.pozitionale.push_back(arg);
        }
    }
    if (a.conexiune.empty()) a.conexiune = SetariRegistru::Citeste().Echipa;
    return true;
}

int Eroare(const std::string& mesaj) {
    std::cerr << "grila registru: " << mesaj << "\n";
    return 1;
}

std::unique_ptr<RegistruEchipa> Deschide(const Argumente& a, RegistruEchipa::Scop scop) {
    if (a.conexiune.empty()) {
        Eroare("nu este ales un registru al echipei. Dati-l cu --conexiune CONEXIUNE.");
        return nullptr;
    }
    RegistruEchipa::Deschidere d = RegistruEchipa::Deschide(a.conexiune, scop);
    if (!d.Mesaj.empty()) std::cerr << "grila registru: " << d.Mesaj << "\n";
    return std::move(d.Registrul);
}

// A fingerprint as typed: whole, or grouped in fours as it is shown (one argument or several).
std::string Amprenta(const std::vector<std::string>& parti) {
    std::string amprenta;
    for (const std::string& p : parti)
        for (const char c : p)
            if (c != ' ') amprenta += c;
    return amprenta;
}

int Cheie(const Argumente& a) {
    const std::vector<std::string>& p = a.pozitionale;
    const bool adauga = p.size() == 3 && p[0] == "adauga" && a.deLa.empty();
    const bool revoca = p.size() >= 3 && p[0] == "revoca";
    if (a.echipa || !(adauga || revoca)) return grila::Utilizare(Sintaxa);
    auto echipa = Deschide(a, RegistruEchipa::Scop::Trimitere);
    if (!echipa) return 1;
    const std::string loc = ConexiuneEchipa::Loc(echipa->Cale());
    if (adauga) {
        const auto amprenta = echipa->Jurnal().AdaugaCheie(p[1], p[2]);
        if (!amprenta) return Eroare(echipa->UltimaEroare());
        std::cout << "Cheia lui " << p[1] << " (amprenta " << SemnaturaJurnal::AmprentaGrupata(*amprenta)
                  << ") este inregistrata in " << loc << ".\n";
        return 0;
    }
    const auto moment =
        echipa->Jurnal().RevocaCheie(p[1], Amprenta(std::vector<std::string>(p.begin() + 2, p.end())), a.deLa);
    if (!moment) return Eroare(echipa->UltimaEroare());
    std::cout << "Cheia lui " << p[1] << " este revocata de la " << *moment
              << ": semnaturile de dupa acest moment nu mai sunt valabile.\n";
    return 0;
}

int Verifica(const Argumente& a) {
    if (!a.pozitionale.empty() || !a.deLa.empty()) return grila::Utilizare(Sintaxa);
    auto echipa = Deschide(a, RegistruEchipa::Scop::Citire);
    if (!echipa) return 1;
    const auto continut = echipa->Jurnal().Citeste();
    if (!continut) return Eroare(echipa->UltimaEroare());
    const VerificareJurnal::Raport raport = JurnalEchipa::Verifica(*continut);
    std::cout << VerificareJurnal::Text(raport);
    return raport.Intact() ? 0 : 1;
}

}  // namespace

bool EsteComandaJurnalEchipa(const std::vector<std::string>& argumente) {
    if (argumente.empty()) return false;
    if (argumente[0] == "cheie") return argumente.size() > 1 && (argumente[1] == "adauga" || argumente[1] == "revoca");
    for (const std::string& arg : argumente)
        if (arg == "--echipa" || arg == "--conexiune") return argumente[0] == "verifica";
    return false;
}

int ComandaJurnalEchipa(const std::vector<std::string>& argumente) {
    Argumente a;
    if (!Citeste(argumente, a)) return grila::Utilizare(Sintaxa);
    return argumente[0] == "cheie" ? Cheie(a) : Verifica(a);
}
