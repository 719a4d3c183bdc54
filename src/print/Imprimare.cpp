#include "print/Imprimare.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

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

// Where each page starts, and the first character no page could hold (-1 when all fit).
struct Paginare {
    std::vector<std::int32_t> inceputuri;
    std::int32_t nimicNuIncape = -1;
};

// Measures page after page, each from the first character the one before could not hold.
Paginare Pagineaza(ControlRTF& rtf, FormatareInterval fr, std::int32_t lungime) {
    Paginare p;
    std::int32_t cp = 0;
    for (;;) {
        p.inceputuri.push_back(cp);
        fr.chrg = {cp, -1};
        const std::int32_t urmator = rtf.FormateazaInterval(false, &fr);
        if (urmator >= lungime) break;
        if (urmator <= cp) {  // not one line fitted: another page would not help
            p.nimicNuIncape = cp;
            break;
        }
        cp = urmator;
    }
    return p;
}

// The page loop: lays the pages out, then draws each with its foot. Returns -1 when the
// whole text was printed, otherwise the first character that no page could hold.
std::int32_t TiparestePagini(Imprimanta& imprimanta, ControlRTF& rtf, std::int32_t stanga, std::int32_t sus,
                             std::int32_t dreapta, std::int32_t jos, const std::optional<SubsolPagina>& subsol) {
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
    const Paginare paginare = Pagineaza(rtf, fr, static_cast<std::int32_t>(rtf.Text().size()));
    const std::vector<std::int32_t>& inceputuri = paginare.inceputuri;
    const int pagini = static_cast<int>(inceputuri.size());
    for (int k = 0; k < pagini; ++k) {
        if (k > 0) {
            imprimanta.PaginaNoua();
            imprimanta.Tipareste(QStringLiteral(" "));
            Context(fr, imprimanta);
        }
        // Each page ends where the layout ended it, so the count on every foot holds.
        fr.chrg = {inceputuri[k], k + 1 < pagini ? inceputuri[k + 1] : -1};
        rtf.FormateazaInterval(true, &fr);
        if (fr.hdc) DeseneazaSubsol(*fr.hdc, fr.rc, fr.rcPage, rtf.FontCorp(), TextSubsol(subsol, k + 1, pagini));
    }
    imprimanta.SfarsitDocument();
    rtf.FormateazaInterval(false, nullptr);
    return paginare.nimicNuIncape;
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
                  std::int32_t jos, const std::optional<SubsolPagina>& subsol) {
    std::int32_t oprit = -1;
    try {
        oprit = TiparestePagini(imprimanta, rtf, stanga, sus, dreapta, jos, subsol);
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

void TiparesteRTF(ControlRTF& rtf, std::int32_t stanga, std::int32_t sus, std::int32_t dreapta, std::int32_t jos,
                  const std::optional<SubsolPagina>& subsol) {
    const std::unique_ptr<ImprimantaQt> imprimanta = ImprimantaQt::Implicita();
    TiparesteRTF(*imprimanta, rtf, stanga, sus, dreapta, jos, subsol);
}

}  // namespace Imprimare
