// The register window's mark of each assessment's signature, from the check of this computer's
// journal: "semnata", "corectata" (signed again through a correction) or "RUPTA" (something in
// its rows does not hold), nothing for one never signed (the window shows it in the state's
// column); and the detail a person reads in the
// cell's tooltip and a screen reader in its name: who signed, when (local time), with what
// meaning, each correction with its reason, or each row that is broken and why.
#pragma once

#include <map>

#include <QString>
#include <QStringList>

#include "registru/VerificareJurnal.h"

struct MarcajSemnatura {
    QString Text;             // the cell: semnata / corectata / RUPTA
    QString Detaliu;          // one line per signature or fault, plain text
    int VersiuneSemnata = 0;  // the version its last valid signature is on
    // The tooltip: the detail escaped, so a reason that looks like markup shows as typed.
    QString Sfat() const;
};

namespace MarcajeSemnatura {

inline const QString Semnata = QStringLiteral("semnata");
inline const QString Corectata = QStringLiteral("corectata");
inline const QString Rupta = QStringLiteral("RUPTA");

// The mark of every assessment the journal names that was signed or is broken, by its id. A
// break of the chain itself makes every assessment signed after it broken too: its signature
// covers the rows before it.
std::map<QString, MarcajSemnatura> Din(const VerificareJurnal::Raport& raport);

}  // namespace MarcajeSemnatura
