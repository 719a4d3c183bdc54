/*
 * Checks a journal's rows and builds the report that Text later renders. Three helpers each return
 * Romanian defect texts for one aspect of a row: its place in the chain, its own fields, and its
 * signature with the content it signed. Verificare walks each register's rows in turn. Chain
 * breaks go to Raport::Lant and everything else goes to the row's assessment. Verificare keeps
 * references to the key lookup, the fingerprint lookup and the deleted set, so these must outlive
 * it, and Gata moves the report out, so it is called once, after the last Registru.
 */
#include "registru/VerificareJurnal.h"

#include <algorithm>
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
    // A register's first row must be number 1, and each later row must be one more than the row
    // before. For example, if the previous row is 4, a row 7 reports "lipsesc randurile 5..6",
    // while a row 3 reports "numarul lui nu urmeaza dupa 4".
    const long long asteptat = precedent ? precedent->Nr + 1 : 1;
    if (r.Nr != asteptat)
        defecte.push_back(r.Nr > asteptat ? "lipsesc randurile " + std::to_string(asteptat) + ".." +
                                                std::to_string(r.Nr - 1) + " dinaintea lui"
                                          : "numarul lui nu urmeaza dupa " + std::to_string(asteptat - 1));
    if (r.Registru != registru) defecte.push_back("este al altui registru (" + r.Registru + ")");
    // The row is compared with the previous row's stored Hash, not a recomputed one. Whether that
    // stored hash matches its own fields is checked separately, by DefecteRand for that row.
    if (r.Anterior != (precedent ? precedent->Hash : SemnaturaJurnal::Inceput()))
        defecte.push_back("nu urmeaza randului dinaintea lui (hash-ul anterior difera)");
    return defecte;
}

// What is wrong with the row's own fields.
std::vector<std::string> DefecteRand(const RandJurnal& r) {
    std::vector<std::string> defecte;
    if (r.Hash != r.HashCalculat()) defecte.push_back("campurile lui au fost schimbate (hash-ul nu se potriveste)");
    if (!ActiuneCunoscuta(r.Actiune)) defecte.push_back("actiunea \"" + r.Actiune + "\" nu este cunoscuta");
    // An action that is not signed must carry neither a signature nor a key fingerprint.
    if (!r.Semnat() && !(r.Semnatura.empty() && r.Cheie.empty()))
        defecte.push_back("poarta o semnatura pe o actiune care nu se semneaza");
    return defecte;
}

// What is wrong with a signed row's signature and the content it was signed for; the content
// is not compared when the assessment was deleted (it is gone, its signature still checks).
std::vector<std::string> DefecteSemnatura(const RandJurnal& r, bool stearsaDupa, const CautaCheie& cheie,
                                          const std::optional<std::string>& acum) {
    std::vector<std::string> defecte;
    // A missing signature is the only defect reported, so the key lookup and the content checks
    // are skipped.
    if (r.Semnatura.empty()) return {"finalizarea nu este semnata"};
    const CheieGasita gasita = cheie(r);
    if (gasita.Stare == CheieGasita::Stare::Necunoscuta) defecte.push_back("cheia care a semnat nu este cunoscuta");
    if (gasita.Stare == CheieGasita::Stare::Revocata)
        defecte.push_back("cheia care a semnat era revocata" +
                          (gasita.RevocataLa.empty() ? std::string() : " de la " + gasita.RevocataLa));
    // The signature is checked only against a valid key. The key's fingerprint must equal the one
    // the row names, and the signature must verify over the row's stored Hash. An unknown or
    // revoked key is reported without checking the signature.
    if (gasita.Stare == CheieGasita::Stare::Valabila && (SemnaturaJurnal::AmprentaCheii(gasita.Publica) != r.Cheie ||
                                                         !SemnaturaJurnal::Valida(gasita.Publica, r.Hash, r.Semnatura)))
        defecte.push_back("semnatura nu este valida");
    if (r.Semnificatie != RandJurnal::SemnificatieSemnatura) defecte.push_back("semnificatia semnaturii difera");
    if (r.Actiune == RandJurnal::Corecteaza && r.Motiv.empty()) defecte.push_back("corectura nu are motiv");
    // When the content is compared, an absent fingerprint means the signed version is missing, and
    // a different fingerprint means the content was changed after signing.
    if (!stearsaDupa) {
        if (!acum)
            defecte.push_back("versiunea " + std::to_string(r.Versiune) + " semnata lipseste din registru");
        else if (*acum != r.Amprenta)
            defecte.push_back("continutul versiunii " + std::to_string(r.Versiune) + " s-a schimbat dupa semnare");
    }
    return defecte;
}

// One walk over the rows of one or more registers, each register's chain on its own.
class Verificare {
public:
    Verificare(const CautaCheie& cheie, const AmprentaActuala& amprenta, const std::set<std::string>& sterse)
        : cheie_(cheie), amprenta_(amprenta), sterse_(sterse) {}

    // The rows [inceput, sfarsit) of the register of the first.
    void Registru(std::vector<RandJurnal>::const_iterator inceput, std::vector<RandJurnal>::const_iterator sfarsit) {
        // There are two passes. The first records each assessment's last deletion row, because
        // later rows overwrite earlier ones in the map. This lets a signed row that comes before
        // the deletion know it was deleted afterwards.
        ++raport_.Registre;
        std::map<std::string, long long> stergere;  // the last deletion's row, per assessment
        for (auto r = inceput; r != sfarsit; ++r)
            if (r->Actiune == RandJurnal::Sterge) stergere[r->Evaluare] = r->Nr;
        const RandJurnal* precedent = nullptr;
        for (auto r = inceput; r != sfarsit; ++r) {
            ++raport_.Randuri;
            // The first row's register is the one every row in the range must belong to.
            for (std::string& ce : DefecteLegatura(*r, precedent, inceput->Registru))
                raport_.Lant.push_back({r->Nr, std::move(ce), r->Registru});
            Rand(*r, stergere);
            // This points into the caller's vector, which stays unchanged for the whole walk.
            precedent = &*r;
        }
    }

    Raport Gata() { return std::move(raport_); }

private:
    // index_ maps an id to its position in Evaluari, so assessments keep the order of their first
    // mention. It persists across Registru calls, so the same id in two registers shares one
    // entry.
    Evaluare& Al(const std::string& id) {
        const auto [loc, nou] = index_.emplace(id, raport_.Evaluari.size());
        if (nou) raport_.Evaluari.push_back(Evaluare{id, {}, {}, false});
        return raport_.Evaluari[loc->second];
    }

    void Rand(const RandJurnal& r, const std::map<std::string, long long>& stergere) {
        Evaluare& e = Al(r.Evaluare);
        for (std::string& ce : DefecteRand(r)) e.Defecte.push_back({r.Nr, std::move(ce), r.Registru});
        // A single deletion row, or membership in sterse, marks the assessment as deleted for the
        // whole report.
        if (r.Actiune == RandJurnal::Sterge || sterse_.count(r.Evaluare) > 0) e.Stearsa = true;
        if (!r.Semnat()) return;
        // Once signed, an assessment is signed again only through a correction.
        if (r.Actiune == RandJurnal::Finalizeaza && !e.Semnaturi.empty())
            e.Defecte.push_back({r.Nr, "a fost semnata din nou fara o corectura", r.Registru});
        const std::optional<std::string> acum = amprenta_(r.Evaluare, r.Versiune);
        const auto sters = stergere.find(r.Evaluare);
        // For example, a row signed at number 5 with a deletion at 9 counts as deleted, so its
        // content is not compared. An assessment named in sterse counts as deleted only when its
        // version is absent.
        const bool stearsa = (sters != stergere.end() && sters->second > r.Nr) || (!acum && sterse_.count(r.Evaluare));
        std::vector<std::string> defecte = DefecteSemnatura(r, stearsa, cheie_, acum);
        for (std::string& ce : defecte) e.Defecte.push_back({r.Nr, std::move(ce), r.Registru});
        // Only a signature with no defect is recorded. DateSterse marks one whose assessment was
        // deleted and whose version is gone.
        if (defecte.empty())
            e.Semnaturi.push_back({r.Nr, r.Versiune, r.Actiune == RandJurnal::Corecteaza, stearsa && !acum, r.Cine,
                                   r.Momentul, r.Semnificatie, r.Motiv, r.Cheie});
    }

    const CautaCheie& cheie_;
    const AmprentaActuala& amprenta_;
    const std::set<std::string>& sterse_;
    Raport raport_;
    std::map<std::string, std::size_t> index_;
};

}  // namespace

// An empty report, with no rows, counts as intact.
bool Raport::Intact() const {
    if (!Lant.empty()) return false;
    for (const Evaluare& e : Evaluari)
        if (!e.Defecte.empty()) return false;
    return true;
}

// All rows are taken as one register, and every row's Registru is compared with the first row's.
// Empty input leaves Registre at 0.
Raport Verifica(const std::vector<RandJurnal>& randuri, const CautaCheie& cheie, const AmprentaActuala& amprenta) {
    static const std::set<std::string> niciuna;
    Verificare v(cheie, amprenta, niciuna);
    if (!randuri.empty()) v.Registru(randuri.begin(), randuri.end());
    return v.Gata();
}

Raport Verifica(const std::vector<RandJurnal>& randuri, const CautaCheie& cheie, const AmprentaActuala& amprenta,
                const std::set<std::string>& sterse) {
    Verificare v(cheie, amprenta, sterse);
    // Rows of one register must be adjacent. Each run of equal Registru values is checked as its
    // own chain and counted as one register, starting again at number 1.
    for (auto inceput = randuri.begin(); inceput != randuri.end();) {
        const auto sfarsit =
            std::find_if(inceput, randuri.end(), [&](const RandJurnal& r) { return r.Registru != inceput->Registru; });
        v.Registru(inceput, sfarsit);
        inceput = sfarsit;
    }
    return v.Gata();
}

namespace {

// Every text the journal holds passes through here before it reaches the output.
std::string Sigur(const std::string& text) { return TextSigur::Curata(text); }

void ScrieSemnatura(std::string& text, const Semnatura& s) {
    text += s.Corectura ? "  corectata de " : "  semnata de ";
    text += Sigur(s.Cine) + ", " + Sigur(s.Momentul) + ", versiunea " + std::to_string(s.Versiune) + ": \"" +
            Sigur(s.Semnificatie) + "\"";
    if (s.Corectura) text += "; motivul: \"" + Sigur(s.Motiv) + "\"";
    text += " (cheia " + SemnaturaJurnal::AmprentaGrupata(s.Cheie) + ")";
    if (s.DateSterse) text += "; datele ei au fost sterse";
    text += "\n";
}

// "RUPT la randul 3" and, when the report covers several registers, whose row it is.
std::string Rupt(const Raport& raport, const Defect& d) {
    std::string text = "RUPT la randul " + std::to_string(d.Nr);
    // The register is named only when the report covers more than one, since otherwise it is
    // implied.
    if (raport.Registre > 1) text += " al registrului " + Sigur(d.Registru);
    return text + ": " + Sigur(d.Ce) + "\n";
}

}  // namespace

std::string Text(const Raport& raport) {
    std::string text;
    for (const Evaluare& e : raport.Evaluari) {
        text += "Evaluarea " + Sigur(e.Id) + (e.Stearsa ? " (stearsa)" : "") + ":\n";
        for (const Semnatura& s : e.Semnaturi) ScrieSemnatura(text, s);
        // "nesemnata" appears only when there are neither valid signatures nor defects. Defects
        // alone are enough to explain the assessment.
        if (e.Semnaturi.empty() && e.Defecte.empty()) text += "  nesemnata\n";
        for (const Defect& d : e.Defecte) text += "  " + Rupt(raport, d);
    }
    for (const Defect& d : raport.Lant) text += "Jurnalul: " + Rupt(raport, d);
    // The register count is added only when there is more than one, for example " in 3 registre".
    const std::string registre =
        raport.Registre > 1 ? " in " + std::to_string(raport.Registre) + " registre" : std::string();
    text += raport.Intact() ? "Jurnalul este intreg: " + std::to_string(raport.Randuri) + " randuri" + registre + ".\n"
                            : "Jurnalul NU este intreg.\n";
    return text;
}

}  // namespace VerificareJurnal
