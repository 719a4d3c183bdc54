/*
 * The chosen sheet supplies the person's name, the section titles and the profile of its completed
 * sections. The register's series for that person becomes dated points of completed-section
 * percentages. The profile's day comes from the chosen assessment's point when it is in the
 * series, otherwise from its sheet's person data.
 */
#include "windows/EvolutieRegistru.h"

#include <map>

#include <QDate>

#include "core/DataCalendar.h"
#include "core/Fisa.h"
#include "core/ScorSectiune.h"

namespace EvolutieRegistru {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// When an assessment was made, for the chart: the day the series is ordered by.
QDateTime MomentulEvaluarii(const RezumatEvaluare& r) {
    // A day that does not parse gives a null QDateTime, so that point carries no valid date.
    const std::optional<DataCalendar::Data> zi = DataCalendar::InceputIso(ZiuaEvaluarii(r));
    return zi ? QDate(zi->An, zi->Luna, zi->Ziua).startOfDay() : QDateTime();
}

std::map<QString, double> Procente(const std::vector<RezultatSectiune>& rezultate) {
    std::map<QString, double> procente;
    // Incomplete sections are left out, not set to zero.
    for (const RezultatSectiune& r : rezultate)
        if (r.Completata) procente[Text(r.Litera)] = r.Procent;
    return procente;
}

}  // namespace

std::optional<DateEvolutie> Citeste(CititorRegistru& registru, const std::string& id) {
    Fisa fisa;
    if (!registru.IncarcaFisa(id, fisa)) return std::nullopt;
    DateEvolutie date;
    const TipulDatePersoana& p = fisa.DatePersoana;
    date.persoana = Text(p.Nume + " " + p.Prenume);
    for (int j = 0; j < fisa.NrSectiuni; ++j) {
        const QString titlu = Text(fisa.Sectiuni[j].Titlu);
        const QString litera = Text(ScorSectiune::LiteraSectiune(fisa.Sectiuni[j].Titlu));
        // Two sections with the same letter keep the first title, while a later completed one
        // overwrites the profile's percentage.
        date.titluri.emplace(litera, titlu);
        if (fisa.EsteCompletata(static_cast<std::int16_t>(j))) date.profil[litera] = fisa.Sectiuni[j].Procent;
    }
    const auto serie = registru.Evolutie(p.Nume, p.Prenume);
    // A failed series read discards the sheet already loaded.
    if (!serie) return std::nullopt;
    for (const RezumatEvaluare& r : *serie) {
        date.puncte.push_back({MomentulEvaluarii(r), Procente(r.Rezultate)});
        if (r.Id == id) date.ziProfil = date.puncte.back().data.date();
    }
    if (!date.ziProfil.isValid()) {
        // One in progress is not in the series: the day of its sheet, when it has one.
        RezumatEvaluare aleasa;
        aleasa.Persoana = p;
        date.ziProfil = MomentulEvaluarii(aleasa).date();
    }
    return date;
}

}  // namespace EvolutieRegistru
