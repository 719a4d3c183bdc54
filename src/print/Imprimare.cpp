#include "print/Imprimare.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "core/Erori.h"
#include "print/ImprimantaQt.h"

namespace Imprimare {

namespace {

std::int32_t Long(long long valoare) {
    if (valoare < INT32_MIN || valoare > INT32_MAX) throw EroareRulare(Erori::Overflow);
    return static_cast<std::int32_t>(valoare);
}

// A single-precision value to the nearest 32-bit integer, halves to even.
std::int32_t RotunjesteLong(float valoare) {
    if (!std::isfinite(valoare)) throw EroareRulare(Erori::Overflow);
    return Long(static_cast<long long>(std::nearbyint(static_cast<double>(valoare))));
}

// The device of the page in progress, for drawing and for measuring.
void Context(FormatareInterval& fr, Imprimanta& imprimanta) {
    fr.hdc = imprimanta.Context();
    fr.hdcTarget = fr.hdc;
}

// The page loop. Returns -1 when the whole text was printed, otherwise the first character
// that no page could hold.
std::int32_t TiparestePagini(Imprimanta& imprimanta, ControlRTF& rtf, std::int32_t stanga, std::int32_t sus,
                             std::int32_t dreapta, std::int32_t jos) {
    imprimanta.Tipareste(QStringLiteral(" "));
    imprimanta.ScalaInTwips();
    const std::int32_t decalajStanga =
        RotunjesteLong(imprimanta.PixeliInTwipsX(static_cast<float>(imprimanta.DecalajFizicX())));
    const std::int32_t decalajSus =
        RotunjesteLong(imprimanta.PixeliInTwipsY(static_cast<float>(imprimanta.DecalajFizicY())));

    FormatareInterval fr;
    fr.rc = DreptunghiDesen(stanga, sus, dreapta, jos, decalajStanga, decalajSus, imprimanta.Latime(),
                            imprimanta.Inaltime());
    fr.rcPage = {0, 0, RotunjesteLong(imprimanta.LatimeScala()), RotunjesteLong(imprimanta.InaltimeScala())};
    Context(fr, imprimanta);
    fr.chrg = {0, -1};
    const std::int32_t lungime = static_cast<std::int32_t>(rtf.Text().size());

    bool nimicNuIncape = false;
    for (;;) {
        const std::int32_t urmator = rtf.FormateazaInterval(true, &fr);
        if (urmator >= lungime) break;
        if (urmator <= fr.chrg.cpMin) {  // not one line fitted: another page would not help
            nimicNuIncape = true;
            break;
        }
        fr.chrg.cpMin = urmator;
        imprimanta.PaginaNoua();
        imprimanta.Tipareste(QStringLiteral(" "));
        Context(fr, imprimanta);
    }
    imprimanta.SfarsitDocument();
    rtf.FormateazaInterval(false, nullptr);
    return nimicNuIncape ? fr.chrg.cpMin : -1;
}

}  // namespace

DreptunghiTwips DreptunghiDesen(std::int32_t stanga, std::int32_t sus, std::int32_t dreapta, std::int32_t jos,
                                std::int32_t decalajStanga, std::int32_t decalajSus, std::int32_t latime,
                                std::int32_t inaltime) {
    DreptunghiTwips rc;
    rc.stanga = Long(static_cast<long long>(stanga) - decalajStanga);
    rc.sus = Long(static_cast<long long>(sus) - decalajSus);
    rc.dreapta = Long(Long(static_cast<long long>(latime) - dreapta) - static_cast<long long>(decalajStanga));
    rc.jos = Long(Long(static_cast<long long>(inaltime) - jos) - static_cast<long long>(decalajSus));
    return rc;
}

void TiparesteRTF(Imprimanta& imprimanta, ControlRTF& rtf, std::int32_t stanga, std::int32_t sus, std::int32_t dreapta,
                  std::int32_t jos) {
    std::int32_t oprit = -1;
    try {
        oprit = TiparestePagini(imprimanta, rtf, stanga, sus, dreapta, jos);
    } catch (...) {
        imprimanta.Abandoneaza();
        rtf.FormateazaInterval(false, nullptr);
        throw;
    }
    if (oprit >= 0) {
        throw EroareImprimare("Textul de la caracterul " + std::to_string(oprit) +
                              " nu incape in pagina; fisa a fost tiparita numai pana acolo");
    }
}

void TiparesteRTF(ControlRTF& rtf, std::int32_t stanga, std::int32_t sus, std::int32_t dreapta, std::int32_t jos) {
    const std::unique_ptr<ImprimantaQt> imprimanta = ImprimantaQt::Implicita();
    TiparesteRTF(*imprimanta, rtf, stanga, sus, dreapta, jos);
}

}  // namespace Imprimare
