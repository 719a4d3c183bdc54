#include "registru/VerificareJurnal.h"

#include <map>
#include <set>

#include "core/TextSigur.h"

namespace VerificareJurnal {

namespace {

bool ActiuneCunoscuta(const std::string& a) {
    for (const char* cunoscuta : {RandJurnal::Incepe, RandJurnal::Completeaza, RandJurnal::Finalizeaza,
                                  RandJurnal::Corecteaza, RandJurnal::Sterge, RandJurnal::Trimite})
        if (a == cunoscuta) return true;
    return false;
}

// What is wrong with the row's place in the chain: the journal's, not one assessment's (a row
// missing could have been anyone's).
std::vector<std::string> DefecteLegatura(const RandJurnal& r, const RandJurnal* precedent,
                                         const std::string& registru) {
    std::vector<std::string> defecte;
    const long long asteptat = precedent ? precedent->Nr + 1 : 1;
    if (r.Nr != asteptat)
        defecte.push_back(r.Nr > asteptat ? "lipsesc randurile " + std::to_string(asteptat) + ".." +
                                                std::to_string(r.Nr - 1) + " dinaintea lui"
                                          : "numarul lui nu urmeaza dupa " + std::to_string(asteptat - 1));
    if (r.Registru != registru) defecte.push_back("este al altui registru (" + r.Registru + ")");
    if (r.Anterior != (precedent ? precedent->Hash : SemnaturaJurnal::Inceput()))
        defecte.push_back("nu urmeaza randului dinaintea lui (hash-ul anterior difera)");
    return defecte;
}

// What is wrong with the row's own fields.
std::vector<std::string> DefecteRand(const RandJurnal& r) {
    std::vector<std::string> defecte;
    if (r.Hash != r.HashCalculat()) defecte.push_back("campurile lui au fost schimbate (hash-ul nu se potriveste)");
    if (!ActiuneCunoscuta(r.Actiune)) defecte.push_back("actiunea \"" + r.Actiune + "\" nu este cunoscuta");
    if (!r.Semnat() && !(r.Semnatura.empty() && r.Cheie.empty()))
        defecte.push_back("poarta o semnatura pe o actiune care nu se semneaza");
    return defecte;
}

// What is wrong with a signed row's signature and the content it was signed for; nothing when
// the assessment was deleted after (its content is gone, its signature still checks).
std::vector<std::string> DefecteSemnatura(const RandJurnal& r, bool stearsaDupa, const CautaCheie& cheie,
                                          const AmprentaActuala& amprenta) {
    std::vector<std::string> defecte;
    if (r.Semnatura.empty()) return {"finalizarea nu este semnata"};
    const CheieGasita gasita = cheie(r.Cheie, r.Momentul);
    if (gasita.Stare == CheieGasita::Stare::Necunoscuta) defecte.push_back("cheia care a semnat nu este cunoscuta");
    if (gasita.Stare == CheieGasita::Stare::Revocata) defecte.push_back("cheia care a semnat era revocata");
    if (gasita.Stare == CheieGasita::Stare::Valabila && (SemnaturaJurnal::AmprentaCheii(gasita.Publica) != r.Cheie ||
                                                         !SemnaturaJurnal::Valida(gasita.Publica, r.Hash, r.Semnatura)))
        defecte.push_back("semnatura nu este valida");
    if (r.Semnificatie != RandJurnal::SemnificatieSemnatura) defecte.push_back("semnificatia semnaturii difera");
    if (r.Actiune == RandJurnal::Corecteaza && r.Motiv.empty()) defecte.push_back("corectura nu are motiv");
    if (!stearsaDupa) {
        const std::optional<std::string> acum = amprenta(r.Evaluare, r.Versiune);
        if (!acum)
            defecte.push_back("versiunea " + std::to_string(r.Versiune) + " semnata lipseste din registru");
        else if (*acum != r.Amprenta)
            defecte.push_back("continutul versiunii " + std::to_string(r.Versiune) + " s-a schimbat dupa semnare");
    }
    return defecte;
}

Evaluare& Al(Raport& raport, std::map<std::string, std::size_t>& index, const std::string& id) {
    const auto [loc, nou] = index.emplace(id, raport.Evaluari.size());
    if (nou) raport.Evaluari.push_back(Evaluare{id, {}, {}, false});
    return raport.Evaluari[loc->second];
}

}  // namespace

bool Raport::Intact() const {
    if (!Lant.empty()) return false;
    for (const Evaluare& e : Evaluari)
        if (!e.Defecte.empty()) return false;
    return true;
}

Raport Verifica(const std::vector<RandJurnal>& randuri, const CautaCheie& cheie, const AmprentaActuala& amprenta) {
    Raport raport;
    raport.Randuri = static_cast<long long>(randuri.size());
    std::map<std::string, long long> stergere;  // the last deletion's row, per assessment
    for (const RandJurnal& r : randuri)
        if (r.Actiune == RandJurnal::Sterge) stergere[r.Evaluare] = r.Nr;
    std::map<std::string, std::size_t> index;
    const RandJurnal* precedent = nullptr;
    for (const RandJurnal& r : randuri) {
        Evaluare& e = Al(raport, index, r.Evaluare);
        for (std::string& ce : DefecteLegatura(r, precedent, randuri.front().Registru))
            raport.Lant.push_back({r.Nr, std::move(ce)});
        for (std::string& ce : DefecteRand(r)) e.Defecte.push_back({r.Nr, std::move(ce)});
        precedent = &r;
        if (r.Actiune == RandJurnal::Sterge) e.Stearsa = true;
        if (!r.Semnat()) continue;
        // Once signed, an assessment is signed again only through a correction.
        if (r.Actiune == RandJurnal::Finalizeaza && !e.Semnaturi.empty())
            e.Defecte.push_back({r.Nr, "a fost semnata din nou fara o corectura"});
        const auto sters = stergere.find(r.Evaluare);
        std::vector<std::string> defecte =
            DefecteSemnatura(r, sters != stergere.end() && sters->second > r.Nr, cheie, amprenta);
        for (std::string& ce : defecte) e.Defecte.push_back({r.Nr, std::move(ce)});
        if (defecte.empty())
            e.Semnaturi.push_back({r.Nr, r.Versiune, r.Actiune == RandJurnal::Corecteaza, r.Cine, r.Momentul,
                                   r.Semnificatie, r.Motiv, r.Cheie});
    }
    return raport;
}

namespace {

std::string Sigur(const std::string& text) { return TextSigur::Curata(text); }

void ScrieSemnatura(std::string& text, const Semnatura& s) {
    text += s.Corectura ? "  corectata de " : "  semnata de ";
    text += Sigur(s.Cine) + ", " + s.Momentul + ", versiunea " + std::to_string(s.Versiune) + ": \"" +
            Sigur(s.Semnificatie) + "\"";
    if (s.Corectura) text += "; motivul: \"" + Sigur(s.Motiv) + "\"";
    text += " (cheia " + SemnaturaJurnal::AmprentaGrupata(s.Cheie) + ")\n";
}

}  // namespace

std::string Text(const Raport& raport) {
    std::string text;
    for (const Evaluare& e : raport.Evaluari) {
        text += "Evaluarea " + Sigur(e.Id) + (e.Stearsa ? " (stearsa)" : "") + ":\n";
        for (const Semnatura& s : e.Semnaturi) ScrieSemnatura(text, s);
        if (e.Semnaturi.empty() && e.Defecte.empty()) text += "  nesemnata\n";
        for (const Defect& d : e.Defecte) text += "  RUPT la randul " + std::to_string(d.Nr) + ": " + d.Ce + "\n";
    }
    for (const Defect& d : raport.Lant) text += "Jurnalul: RUPT la randul " + std::to_string(d.Nr) + ": " + d.Ce + "\n";
    text += raport.Intact() ? "Jurnalul este intreg: " + std::to_string(raport.Randuri) + " randuri.\n"
                            : "Jurnalul NU este intreg.\n";
    return text;
}

}  // namespace VerificareJurnal
