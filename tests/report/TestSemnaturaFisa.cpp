// The sheet of a signed version: the same document with one more line at its end, naming the
// signer, the time, the meaning and the start of the content's fingerprint; text that came from
// outside is escaped there as everywhere in the sheet; an unsigned sheet stays byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "FisaDeTest.h"
#include "report/SalvareFisaRTF.h"

using namespace SalvareFisaRTF;

namespace {

Fisa Exemplu() {
    Fisa fisa = FisaDeTest::Incarca(
        {FisaDeTest::Sectiune("A. Autonomie", {FisaDeTest::Intrebare("Merge", {"da", "nu"})}, 50.0f, 1, 2)});
    fisa.DatePersoana.Nume = "Pop";
    return fisa;
}

TEST(SemnaturaFisa, OLinieInPlusLaSfarsitulFiseiSemnate) {
    const Fisa fisa = Exemplu();
    const SemnaturaFisa semnatura{"ana.pop", "14.12.2026 21:05", "Evaluare efectuata de mine si verificata",
                                  "3f2a9c01deadbeef0123456789abcdef0123456789abcdef0123456789abcdef"};
    const std::string nesemnata = ConstruiesteFisa(fisa, ",");
    std::string semnata;
    ConstruiesteFisa(fisa, ",", semnata, &semnatura);

    const std::string linie =
        " Semnat: ana.pop, 14.12.2026 21:05, Evaluare efectuata de mine si verificata, amprenta 3f2a9c01deadbeef...";
    const std::string sfarsit = "\\par}";
    ASSERT_EQ(nesemnata.substr(nesemnata.size() - sfarsit.size()), sfarsit);
    const std::string corp = nesemnata.substr(0, nesemnata.size() - sfarsit.size());
    EXPECT_EQ(semnata.substr(0, corp.size()), corp);
    const std::string adaos = semnata.substr(corp.size());
    EXPECT_NE(adaos.find(linie), std::string::npos) << adaos;
    EXPECT_EQ(adaos.substr(adaos.size() - sfarsit.size()), sfarsit);

    EXPECT_EQ(OctetiFisa(fisa, ",", nullptr), OctetiFisa(fisa, ","));
    EXPECT_NE(OctetiFisa(fisa, ",", &semnatura), OctetiFisa(fisa, ","));
}

// A signer's name as a register gives it cannot open a group or end the document.
TEST(SemnaturaFisa, NumeleSemnatarluiEsteEscapat) {
    const SemnaturaFisa semnatura{"x}{\\rtf1 \x1b[2J", "14.12.2026 21:05", "Evaluare", "00"};
    std::string document;
    ConstruiesteFisa(Exemplu(), ",", document, &semnatura);
    EXPECT_NE(document.find("Semnat: x\\}\\{\\\\rtf1 \xEF\xBF\xBD[2J"), std::string::npos) << document;
}

}  // namespace
