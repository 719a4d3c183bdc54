/*
 * Converts assessment summaries from the register into table rows, and table columns into the
 * register's sort orders. A row keeps one percentage slot per letter given, in the same order, so
 * its cells line up with the model's section columns.
 */
#include "windows/RanduriRegistru.h"

#include "registru/PliereText.h"
#include "windows/FunctiiGenerale.h"

namespace RanduriRegistru {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

QString TextData(const RezumatEvaluare& r) {
    if (!r.Persoana.Data.empty()) return Text(r.Persoana.Data);
    // A sheet without its own date shows when the assessment was started.
    return Text(PliereText::TextMomentLocal(r.Inceputa));
}

// Only a complete assessment is sent; one in progress has no answer yet.
QString TextTrimisa(const RezumatEvaluare& r) {
    // An empty text leaves the cell blank instead of "nu" for an assessment still in progress.
    if (r.Stare != StareEvaluare::Completa) return {};
    return r.Trimisa ? QStringLiteral("da") : QStringLiteral("nu");
}

}  // namespace

RandEvaluare Rand(const RezumatEvaluare& r, const QStringList& litere) {
    RandEvaluare rand{Text(r.Id),
                      Text(r.Persoana.Nume),
                      Text(r.Persoana.Prenume),
                      Text(r.Persoana.Varsta),
                      TextData(r),
                      Text(r.Persoana.NumePrenumeComp),
                      r.Stare == StareEvaluare::Completa ? QStringLiteral("completa") : QStringLiteral("in lucru"),
                      TextTrimisa(r),
                      {},
                      {},
                      {},
                      {},
                      r.Versiune};
    // One entry is added per letter even when nothing matches, so positions stay aligned with the
    // columns.
    for (const QString& litera : litere) {
        QString procent, exact;
        for (const RezultatSectiune& rez : r.Rezultate) {
            // Results that are not completed are skipped; if several completed results share a
            // letter, the last one wins.
            if (!rez.Completata || Text(rez.Litera) != litera) continue;
            procent = FunctiiGenerale::TextProcentScurt(rez.Procent);
            exact = FunctiiGenerale::TextProcentAfisat(rez.Procent);
        }
        rand.procente << procent;
        rand.procenteExacte << exact;
    }
    return rand;
}

CititorRegistru::Ordine Ordine(int coloana) {
    using O = CititorRegistru::Ordine;
    switch (coloana) {
        case ModelEvaluari::Nume: return O::Nume;
        case ModelEvaluari::Prenume: return O::Prenume;
        case ModelEvaluari::Varsta: return O::Varsta;
        case ModelEvaluari::Data: return O::Data;
        case ModelEvaluari::Evaluator: return O::Evaluator;
        case ModelEvaluari::Progres: return O::Stare;
        // Trimisa, the section columns and -1 (no column) all sort by the last change.
        default: return O::Modificata;
    }
}

}  // namespace RanduriRegistru
