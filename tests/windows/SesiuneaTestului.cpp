#include "SesiuneaTestului.h"

#include <QCoreApplication>

#include "registru/local/SecretRegistru.h"
#include "windows/Aplicatie.h"
#include "windows/Sesiune.h"

namespace {

Aplicatie& AplicatiaTestului() { return *static_cast<Aplicatie*>(QCoreApplication::instance()); }

}  // namespace

Sesiune& Sesiunea() { return AplicatiaTestului().Sesiunea(); }

Sesiune& SesiuneNoua() {
    Sesiune& s = AplicatiaTestului().SesiuneNoua();
    s.SeteazaSursaChei(std::make_unique<CheiDeTest>());
    return s;
}

CheiDeTest& CheileTestului() { return static_cast<CheiDeTest&>(Sesiunea().Cheile()); }

BrelocRegistru::CheieRegistru CheiaFixa() {
    BrelocRegistru::CheieRegistru::Octeti octeti{};
    for (std::size_t i = 0; i < octeti.size(); ++i) octeti[i] = static_cast<unsigned char>(0xA0 + i);
    return BrelocRegistru::CheieRegistru(octeti);
}

std::shared_ptr<const SecretRegistru> SecretulFix() {
    const BrelocRegistru::CheieRegistru cheie = CheiaFixa();
    const QByteArray octeti(reinterpret_cast<const char*>(cheie.Valoare().data()), BrelocRegistru::CheieRegistru::Lungime);
    return std::make_shared<const SecretRegistru>(SecretRegistru::Cheie(octeti));
}

Rezultat<std::optional<BrelocRegistru::CheieRegistru>> CheiDeTest::Citeste(const std::string&) {
    ++citiri;
    using R = Rezultat<std::optional<BrelocRegistru::CheieRegistru>>;
    switch (stare) {
        case Stare::CheieFixa: return R(CheiaFixa());
        case Stare::FaraIntrare: return R(std::nullopt);
        case Stare::Absent: break;
    }
    return R::Esec("Niciun breloc al desktopului nu raspunde (brelocul testului este oprit).");
}

Rezultat<BrelocRegistru::CheieRegistru> CheiDeTest::Creeaza(const std::string&) {
    if (stare == Stare::Absent)
        return Rezultat<BrelocRegistru::CheieRegistru>::Esec("Niciun breloc al desktopului nu raspunde.");
    stare = Stare::CheieFixa;
    return CheiaFixa();
}

QString IntrebareaInAsteptare() {
    const IntrebariDaNu::Intrebare* intrebare = Sesiunea().Intrebarile().Curenta();
    return intrebare ? intrebare->Mesaj : QString();
}
