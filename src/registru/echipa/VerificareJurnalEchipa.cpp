/*
 * Walks the journal rows in the given order, checking each register's hash chain and each signed
 * row against the recorded fingerprints and the evaluators' registered keys, and gathers the
 * result into a Raport. Verificare holds the input by reference and fills one Raport as it goes.
 * Every finding is recorded twice: once in the report's global list and once under the assessment
 * the row belongs to. Ruleaza hands the report out by move, so each Verificare runs once, as
 * Verifica does with a temporary.
 */
#include "registru/echipa/VerificareJurnalEchipa.h"

#include <algorithm>

#include "registru/echipa/SemnaturaJurnal.h"

namespace VerificareJurnalEchipa {

namespace {

// A moment without its zone's suffix ("Z" or "+00:00"), so that two compare as times.
std::string Moment(const std::string& text) { return text.substr(0, 23); }

class Verificare {
public:
    explicit Verificare(const Continut& c) : c_(c) {}

    Raport Ruleaza() {
        std::string registru;
        const RandJurnal* anterior = nullptr;
        for (const RandJurnal& r : c_.Randuri) {
            // Rows are expected to be grouped by register. A new register name restarts the chain,
            // so a register that reappears later is counted again and starts over at row 1.
            if (r.Registru != registru) {
                registru = r.Registru;
                anterior = nullptr;
                ++raport_.Registre;
            }
            ++raport_.Randuri;
            Lant(r, anterior);
            if (JurnalRegistru::Semnata(r.Actiune)) Semnatura(r);
            if (JurnalRegistru::Semnata(r.Actiune) || r.Actiune == "sterge")
                Al(r.Evaluare).Fapte.push_back(Fapta{r, Semnatar(r), JurnalRegistru::Semnata(r.Actiune) && Stearsa(r)});
            // The next row is compared with this one even when this one had problems, so a single
            // gap or change is reported at the row where it occurs.
            anterior = &r;
        }
        return std::move(raport_);
    }

private:
    // Searches linearly by id; an unseen id is appended, which keeps assessments in the order of
    // their first row. The returned reference stays valid only until the next append.
    Evaluare& Al(const std::string& id) {
        const auto gasita = std::find_if(raport_.Evaluari.begin(), raport_.Evaluari.end(),
                                         [&](const Evaluare& e) { return e.Id == id; });
        if (gasita != raport_.Evaluari.end()) return *gasita;
        raport_.Evaluari.push_back(Evaluare{id, {}, {}});
        return raport_.Evaluari.back();
    }

    void Problema(const RandJurnal& r, const std::string& ce) {
        const std::string text = "registrul " + r.Registru + ", randul " + std::to_string(r.Nr) + ": " + ce;
        raport_.Probleme.push_back("Evaluarea " + r.Evaluare + ", " + text);
        Al(r.Evaluare).Probleme.push_back(text);
    }

    void Lant(const RandJurnal& r, const RandJurnal* anterior) {
        // Example: after row 4 the next row should be 5, so a row numbered 7 reports a jump from
        // row 4 to row 7. The first row of a register must be number 1 and name HashInceput as its
        // anterior.
        const long long asteptat = anterior ? anterior->Nr + 1 : 1;
        if (r.Nr != asteptat)
            Problema(r, "lantul sare de la randul " + std::to_string(asteptat - 1) + " la randul " + std::to_string(r.Nr));
        const std::string& inainte = anterior ? anterior->Hash : JurnalRegistru::HashInceput;
        if (r.Anterior != inainte) Problema(r, "nu urmeaza randului dinaintea lui (alt hash anterior)");
        // The hash is recomputed from the row's fields, so a changed field shows up here even when
        // the stored chain still links.
        if (JurnalRegistru::Hash(r) != r.Hash) Problema(r, "campurile lui nu mai dau hash-ul lui (randul a fost modificat)");
    }

    const CheieEvaluator* Cheia(const RandJurnal& r) const {
        // A key counts only for its own login. The fingerprint is recomputed from the stored
        // public key and matched against the one the row names.
        for (const CheieEvaluator& k : c_.Chei)
            if (k.Login == r.Cine && SemnaturaJurnal::AmprentaCheie(k.Cheie) == r.Cheie) return &k;
        return nullptr;
    }

    // A signed version erased with the person's data: nothing to compare its fingerprint to.
    bool Stearsa(const RandJurnal& r) const {
        // A version counts as erased only when no fingerprint is recorded for it and its
        // assessment is among those deleted. A missing version of an assessment that was not
        // deleted stays a problem.
        return c_.Amprente.count({r.Evaluare, r.Versiune}) == 0 && c_.Sterse.count(r.Evaluare) > 0;
    }

    std::string Semnatar(const RandJurnal& r) const {
        return JurnalRegistru::Semnata(r.Actiune) ? SemnaturaJurnal::Afisata(r.Cheie) : std::string();
    }

    void Semnatura(const RandJurnal& r) {
        if (r.Semnificatie != JurnalRegistru::Semnificatie) Problema(r, "semnificatia semnaturii nu este cea a programului");
        if (r.Actiune == "corecteaza" && r.Motiv.empty()) Problema(r, "corectura nu are motiv");
        const auto amprenta = c_.Amprente.find({r.Evaluare, r.Versiune});
        if (amprenta == c_.Amprente.end() && !Stearsa(r))
            Problema(r, "versiunea " + std::to_string(r.Versiune) + " nu este in registrul echipei");
        else if (amprenta != c_.Amprente.end() && amprenta->second != r.Amprenta)
            Problema(r, "versiunea " + std::to_string(r.Versiune) + " din registrul echipei are alt continut decat cel semnat");
        const CheieEvaluator* cheie = Cheia(r);
        if (!cheie) return Problema(r, "cheia " + SemnaturaJurnal::Afisata(r.Cheie) + " nu este o cheie inregistrata a lui " + r.Cine);
        // Moments are compared as text over their first 23 characters, so both sides must share
        // one layout. A signature at the revocation moment or later is flagged.
        if (!cheie->Revocata.empty() && Moment(r.Momentul) >= Moment(cheie->Revocata))
            Problema(r, "cheia " + SemnaturaJurnal::Afisata(r.Cheie) + " era revocata de la " + cheie->Revocata +
                            ", inaintea semnaturii (" + r.Momentul + ")");
        // The signature is checked over the recomputed hash, not the stored one.
        if (!SemnaturaJurnal::Verifica(JurnalRegistru::Hash(r), r.Semnatura, cheie->Cheie))
            Problema(r, "semnatura nu se verifica cu cheia " + SemnaturaJurnal::Afisata(r.Cheie) + " a lui " + r.Cine);
    }

    // This is a borrowed reference, so the Continut must outlive the Verificare.
    const Continut& c_;
    Raport raport_;
};

}  // namespace

Raport Verifica(const Continut& continut) { return Verificare(continut).Ruleaza(); }

}  // namespace VerificareJurnalEchipa
