// The register window's table as the register gives it: a row of the table from an
// assessment's summary, and the register's order for a column of the table.
#pragma once

#include <vector>

#include <QStringList>

#include "core/ScorSectiune.h"
#include "registru/CititorRegistru.h"
#include "windows/ModelEvaluari.h"

namespace RanduriRegistru {

// The row of an assessment: its person, date (the sheet's, else when it was started, local
// time), evaluator, state, whether it was sent, and each section's percentage by the
// position of its letter in litere (empty where the section is not completed), with one
// decimal and with two.
RandEvaluare Rand(const RezumatEvaluare& r, const QStringList& litere);

// The letters of the sections of a grid or a sheet, as the table heads its columns.
template <class Grila>
QStringList Litere(const Grila& grila) {
    QStringList litere;
    for (int j = 0; j < grila.NrSectiuni; ++j)
        litere << QString::fromStdString(ScorSectiune::LiteraSectiune(grila.Sectiuni[j].Titlu));
    return litere;
}

// Their whole titles, in the same order (the columns' tooltips).
template <class Grila>
QStringList Titluri(const Grila& grila) {
    QStringList titluri;
    for (int j = 0; j < grila.NrSectiuni; ++j) titluri << QString::fromStdString(grila.Sectiuni[j].Titlu);
    return titluri;
}

// The register's order for a column of the table; the sections' columns keep the newest
// first (a percentage is not one column of the register).
CititorRegistru::Ordine Ordine(int coloana);

}  // namespace RanduriRegistru
