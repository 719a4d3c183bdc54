/*
 * Turns the journal check's report into one mark per signed or broken assessment, keyed by its id.
 * The valid signatures and the faults become plain-text lines. The cell's word is picked as RUPTA
 * first, then corectata, then semnata. The tooltip form escapes that text and breaks it at its
 * line ends.
 */
#include "windows/MarcajeSemnatura.h"

#include <set>
#include <string>

#include "core/TextSigur.h"
#include "registru/PliereText.h"

namespace MarcajeSemnatura {

namespace {

// A text of the journal as a window line: characters that steer a display replaced.
QString Sigur(const std::string& text) { return QString::fromStdString(TextSigur::Curata(text)); }

QString Linie(const VerificareJurnal::Semnatura& s) {
    QString linie = (s.Corectura ? QStringLiteral("Corectata de ") : QStringLiteral("Semnata de ")) + Sigur(s.Cine) +
                    QStringLiteral(", ") + QString::fromStdString(PliereText::TextMomentLocal(s.Momentul)) +
                    QStringLiteral(", versiunea %1: \"").arg(s.Versiune) + Sigur(s.Semnificatie) + QLatin1Char('"');
    if (s.Corectura) linie += QStringLiteral("; motivul: \"") + Sigur(s.Motiv) + QLatin1Char('"');
    return linie;
}

QString Linie(const VerificareJurnal::Defect& d, const char* unde) {
    return QString::fromLatin1(unde) + QStringLiteral("RUPT la randul %1: ").arg(d.Nr) + Sigur(d.Ce);
}

MarcajSemnatura Marcaj(const VerificareJurnal::Evaluare& e, const VerificareJurnal::Raport& raport) {
    QStringList linii;
    bool corectata = false, rupta = !e.Defecte.empty();
    long long ultimaSemnatura = 0;
    std::set<long long> defecte;
    for (const auto& d : e.Defecte) defecte.insert(d.Nr);
    for (const auto& s : e.Semnaturi) {
        // A row whose fields were changed names whoever the changer wrote: its fault is said, not its name.
        if (defecte.count(s.Nr)) continue;
        linii << Linie(s);
        corectata = corectata || s.Corectura;
        // Signatures are taken in the order given, so this ends as the row of the last one that is
        // not itself faulty.
        ultimaSemnatura = s.Nr;
    }
    for (const auto& d : e.Defecte) linii << Linie(d, "");
    for (const auto& d : raport.Lant) {
        // A chain break counts only up to the last valid signature: signed at row 40, a break at
        // row 25 makes it RUPTA, while one at row 60 does not.
        if (d.Nr > ultimaSemnatura || e.Semnaturi.empty()) continue;
        linii << Linie(d, "Jurnalul: ");
        rupta = true;
    }
    // A break wins over a correction, and a correction over a plain signature.
    const QString text = rupta ? Rupta : corectata ? Corectata : Semnata;
    return {text, linii.join(QLatin1Char('\n')), e.Semnaturi.empty() ? 0 : e.Semnaturi.back().Versiune};
}

}  // namespace

std::map<QString, MarcajSemnatura> Din(const VerificareJurnal::Raport& raport) {
    std::map<QString, MarcajSemnatura> marcaje;
    for (const VerificareJurnal::Evaluare& e : raport.Evaluari) {
        // An assessment that was never signed and is not broken gets no mark.
        if (e.Semnaturi.empty() && e.Defecte.empty()) continue;
        marcaje[QString::fromStdString(e.Id)] = Marcaj(e, raport);
    }
    return marcaje;
}

}  // namespace MarcajeSemnatura

// Escaping comes before the line ends become <br>, so those tags are not escaped in turn.
QString MarcajSemnatura::Sfat() const {
    // One line per signature or fault, not wrapped.
    return QStringLiteral("<p style='white-space:pre'>") +
           Detaliu.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")) + QStringLiteral("</p>");
}
