#include "SesiuneaTestului.h"

#include <QCoreApplication>

#include "windows/Aplicatie.h"
#include "windows/Sesiune.h"

namespace {

Aplicatie& AplicatiaTestului() { return *static_cast<Aplicatie*>(QCoreApplication::instance()); }

}  // namespace

Sesiune& Sesiunea() { return AplicatiaTestului().Sesiunea(); }

Sesiune& SesiuneNoua() { return AplicatiaTestului().SesiuneNoua(); }

QString IntrebareaInAsteptare() {
    const IntrebariDaNu::Intrebare* intrebare = Sesiunea().Intrebarile().Curenta();
    return intrebare ? intrebare->Mesaj : QString();
}
