// The small line at the foot of every printed page: on the left the sheet it belongs to
// ("FISA Nume Prenume - Data completarii: DATA"), from the second page on, and on the right
// "Pagina k din n". It lies in the bottom margin, below the drawing rectangle of the text.
#pragma once

#include <optional>

#include <QFont>
#include <QString>

#include "print/ControlRTF.h"

class QPainter;

namespace Imprimare {

// Whose sheet a printout is: the person's name as the sheet writes it and the date it was
// filled in.
struct SubsolPagina {
    QString titlu;  // "FISA Nume Prenume"
    QString data;
};

SubsolPagina SubsolFisa(const QString& numePrenume, const QString& data);

// The sheet a document's text belongs to, from its lines "Nume si prenume: X" and "Data
// completarii: D" (the first of each); nothing when either is missing.
std::optional<SubsolPagina> SubsolDinText(const QString& text);

// The two ends of page k of n: the left one is empty on the first page and without a sheet.
struct LiniaSubsol {
    QString stanga;
    QString dreapta;
};

LiniaSubsol TextSubsol(const std::optional<SubsolPagina>& subsol, int pagina, int pagini);

// Draws the line in fontCorp at 8 points, between the left and right edges of rc, in the
// band between the bottom of rc and the bottom of the printable area rcPage (at the top of
// that band when it is lower than the line).
void DeseneazaSubsol(QPainter& pictor, const DreptunghiTwips& rc, const DreptunghiTwips& rcPage, const QFont& fontCorp,
                     const LiniaSubsol& linie);

}  // namespace Imprimare
