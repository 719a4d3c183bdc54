#include "windows/Ferestre.h"

#include <array>
#include <cstddef>

#include <stdexcept>

#include <QPointer>

namespace Ferestre {

namespace {

// One place per id: the last id of the enumeration closes the list.
constexpr std::size_t NumarFerestre = static_cast<std::size_t>(Id::frmSituatie) + 1;

std::array<QPointer<QWidget>, NumarFerestre>& Registru() {
    static std::array<QPointer<QWidget>, NumarFerestre> ferestre;
    return ferestre;
}

QPointer<QWidget>& Loc(Id id) { return Registru()[static_cast<std::size_t>(id)]; }

RegistruProgram*& RegistrulDat() {
    static RegistruProgram* registru = nullptr;
    return registru;
}

}  // namespace

QWidget* Deschisa(Id id) { return Loc(id).data(); }

void Inregistreaza(Id id, QWidget* w) { Loc(id) = w; }

void FolosesteRegistrul(RegistruProgram* registru) { RegistrulDat() = registru; }

RegistruProgram& Registrul() {
    if (!RegistrulDat()) throw std::logic_error("ferestrele nu au primit registrul programului");
    return *RegistrulDat();
}

void Inchide(Id id) {
    QPointer<QWidget>& loc = Loc(id);
    if (loc.isNull()) return;
    QWidget* w = loc.data();
    if (w->close()) loc.clear();
}

void Activeaza(std::initializer_list<Id> lista, bool activ) {
    for (Id id : lista) {
        if (QWidget* w = Deschisa(id)) w->setEnabled(activ);
    }
}

}  // namespace Ferestre
