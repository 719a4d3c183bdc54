// The fingerprint a computer signs is the one the team register computes for the same version
// when it receives it: a signature made on the laptop can be checked against the server's copy.
#include <gtest/gtest.h>

#include <string>

#include "RegistruDeTest.h"
#include "SemnaturaDeTest.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/TrimitereEchipa.h"

using namespace AjutorRegistru;

namespace {

TEST(AmprentaEchipa, ServerulCalculeazaAmprentaSemnata) {
    SemnaturaDeTest::RegistruSemnat s;
    const std::string baza = Server().BazaNoua();
    auto e = RegistruEchipa::Deschide(Server().Conexiune(baza), RegistruEchipa::Scop::Init);
    ASSERT_TRUE(e.Registrul) << e.Mesaj;
    ASSERT_EQ(e.Registrul->AdaugaGrila(Grila()), std::optional<bool>(true)) << e.Registrul->UltimaEroare();
    // A name outside ASCII, so that both sides join the same UTF-8.
    const std::string id = s.Semnata("Ștefănescu", "Îon");
    const TrimitereEchipa::Rezultat trimis = TrimitereEchipa::Trimite(s.R(), *e.Registrul);
    // The assessment goes; its journal, signed by ana.pop but sent by the administrator with no
    // key registered, is refused and said to be.
    ASSERT_EQ(trimis.Trimise, 1) << trimis.Mesaj;
    EXPECT_TRUE(trimis.Mesaj.find("Registrul echipei a refuzat jurnalul") != std::string::npos) << trimis.Mesaj;
    const std::string peServer =
        Server().Valoare("SELECT amprenta FROM versiuni WHERE evaluare = '" + id + "' AND versiune = 1", baza);
    const RandJurnal semnat = s.Jurnal()[2];
    ASSERT_EQ(semnat.Actiune, "finalizeaza");
    EXPECT_EQ(semnat.Amprenta, peServer);
    EXPECT_EQ(s.Jurnal().back().Actiune, "trimite");
    EXPECT_TRUE(s.R().VerificaJurnalul()->Intact());
}

}  // namespace
