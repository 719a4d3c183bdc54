/*
 * Lista closes and enables windows through their slots, and a session's list is reached through
 * Sesiune::Ferestrele.
 */
#include "windows/Ferestre.h"

#include "windows/Sesiune.h"

namespace Ferestre {

void Lista::Inchide(Id id) {
    QPointer<QWidget>& w = loc(id);
    if (w.isNull()) return;
    // A window that refuses to close keeps its slot and still counts as open.
    if (w->close()) w.clear();
}

void Lista::Activeaza(std::initializer_list<Id> lista, bool activ) const {
    for (Id id : lista) {
        if (QWidget* w = Deschisa(id)) w->setEnabled(activ);
    }
}

Lista& DinSesiune(Sesiune& sesiune) { return sesiune.Ferestrele(); }

}  // namespace Ferestre
