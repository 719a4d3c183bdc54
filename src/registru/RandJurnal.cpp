#include "registru/RandJurnal.h"

#include <QSqlQuery>

#include "registru/AmprentaSha256.h"

namespace JurnalRegistru {

bool Semnata(const std::string& actiune) { return actiune == "finalizeaza" || actiune == "corecteaza"; }

std::string Hash(const RandJurnal& r) {
    const char separator = '\x1f';
    std::string text = "talvenor-jurnal-1";
    for (const std::string& camp : {r.Registru, std::to_string(r.Nr), r.Evaluare, std::to_string(r.Versiune),
                                    r.Actiune, r.Cine, r.Momentul, r.Motiv, r.Semnificatie, r.Amprenta, r.Cheie,
                                    r.Anterior}) {
        text += separator;
        text += camp;
    }
    return AmprentaSha256::Octeti(text);
}

RandJurnal Citeste(const QSqlQuery& q) {
    RandJurnal r;
    r.Registru = q.value(0).toString().toStdString();
    r.Nr = q.value(1).toLongLong();
    r.Evaluare = q.value(2).toString().toStdString();
    r.Versiune = q.value(3).toLongLong();
    int i = 4;
    for (std::string* camp : {&r.Actiune, &r.Cine, &r.Momentul, &r.Motiv, &r.Semnificatie, &r.Amprenta, &r.Cheie,
                              &r.Anterior, &r.Hash, &r.Semnatura})
        *camp = q.value(i++).toString().toStdString();
    return r;
}

}  // namespace JurnalRegistru
