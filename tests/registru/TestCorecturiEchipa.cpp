// The coordinator's requests to correct an assessment, on a team register set up as an office
// sets it (init, ana and dan evaluators, sef the coordinator): who reads a request, who may
// write one, and the round trip from the request to the evaluator's computer and back with the
// version that answers it. Each case checks what the evaluator and the coordinator see.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "BirouDeTest.h"
#include "registru/AmprentaSha256.h"
#include "registru/CerereCorectura.h"
#include "registru/birou/SituatieBirou.h"
#include "registru/echipa/CorecturiEchipa.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/TrimitereEchipa.h"
#include "registru/local/Registru.h"

using namespace AjutorRegistru;

namespace {

class CorecturiTest : public BirouDeTest {
protected:
    std::string Trimisa(Registru& r, const std::string& cine, const std::string& nume) {
        auto id = r.InregistreazaFisaCompleta(FisaCompleta(nume, "Ion"), AmprentaSha256::Octeti("grila"));
        EXPECT_TRUE(id) << r.UltimaEroare();
        EXPECT_TRUE(Trimite(r, cine).Reusita);
        return id.value_or("");
    }

    TrimitereEchipa::Rezultat Trimite(Registru& local, const std::string& cine) {
        auto echipa = Echipa(cine);
        return echipa ? TrimitereEchipa::Trimite(local, *echipa) : TrimitereEchipa::Rezultat{};
    }

    std::string Cere(const std::string& evaluare, const std::string& comentariu,
                     const std::vector<std::string>& sectiuni = {}) {
        auto sef = Echipa("sef");
        const std::optional<std::string> id = sef->Corecturi().Cere(evaluare, comentariu, sectiuni);
        EXPECT_TRUE(id) << sef->UltimaEroare();
        return id.value_or("");
    }

    // The evaluator's computer reaches the server: his requests come to his register.
    void Aduce(Registru& local, const std::string& cine) {
        auto echipa = Echipa(cine);
        ASSERT_TRUE(AduceCorecturi(local, *echipa)) << echipa->UltimaEroare() << local.UltimaEroare();
    }

    // A new version of the assessment (another answer), complete, answering the request.
    void Corecteaza(Registru& local, const std::string& evaluare, const std::string& cerere, int varianta,
                    const std::string& motiv) {
        ASSERT_TRUE(local.Corecturi().IncepeCorectura(cerere, motiv)) << local.UltimaEroare();
        ASSERT_TRUE(local.InregistreazaRaspuns(evaluare, 0, 0, static_cast<std::int16_t>(varianta)));
        ASSERT_TRUE(local.MarcheazaCompleta(evaluare));
    }

    // The request as the coordinator reads it on the server.
    CerereCorectura PeServer(const std::string& id) {
        auto sef = Echipa("sef");
        const std::optional<CerereCorectura> c = sef->Corecturi().Gaseste(id);
        EXPECT_TRUE(c) << sef->UltimaEroare();
        return c.value_or(CerereCorectura{});
    }
};

TEST_F(CorecturiTest, CerereaAjungeDoarLaCelCareATrimisEvaluarea) {
    const std::string aPop = Trimisa(*ana, "ana", "Pop");
    const std::string aDinu = Trimisa(*dan, "dan", "Dinu");
    const std::string cerere = Cere(aPop, "Varsta nu corespunde actului", {"A"});

    const auto aleAnei = Echipa("ana")->Corecturi().Lista();
    ASSERT_TRUE(aleAnei && aleAnei->size() == 1);
    EXPECT_EQ(aleAnei->front().Comentariu, "Varsta nu corespunde actului");
    EXPECT_EQ(aleAnei->front().Autor, "sef");
    EXPECT_EQ(aleAnei->front().Sectiuni, "A");
    EXPECT_EQ(aleAnei->front().Nume, "Pop");
    EXPECT_TRUE(Echipa("dan")->Corecturi().Lista().value_or(std::vector<CerereCorectura>{{}}).empty());
    EXPECT_FALSE(Echipa("dan")->Corecturi().Gaseste(cerere));
    EXPECT_EQ(Echipa("sef")->Corecturi().AleEvaluarilor({aPop, aDinu}).value_or(std::vector<CerereCorectura>{}).size(),
              1u);
    EXPECT_TRUE(Echipa("dan")->Corecturi().AleEvaluarilor({aPop}).value_or(std::vector<CerereCorectura>{{}}).empty());

    // By plain SQL as each login.
    EXPECT_EQ(Ca(Conexiune("dan"), "SELECT count(*) FROM talvenor_citire.cereri_corectura").valoare, "0");
    EXPECT_EQ(Ca(Conexiune("dan"), "SELECT count(*) FROM public.cereri_corectura").sqlstate, "42501");
    EXPECT_EQ(Ca(Conexiune("ana"), "SELECT count(*) FROM talvenor_citire.cereri_corectura").valoare, "1");
    EXPECT_EQ(Ca(Conexiune("sef"), "SELECT count(*) FROM public.cereri_corectura").valoare, "1");

    Aduce(*dan, "dan");
    Aduce(*ana, "ana");
    EXPECT_EQ(dan->Corecturi().NumaraDeschise(), std::optional<long long>(0));
    EXPECT_EQ(ana->Corecturi().NumaraDeschise(), std::optional<long long>(1));
}

// Every way an evaluator could write a request by hand is refused; the coordinator's request
// reads as he made it afterwards.
TEST_F(CorecturiTest, EvaluatorulNuScrieCereriPrinSql) {
    const std::string aPop = Trimisa(*ana, "ana", "Pop");
    const std::string cerere = Cere(aPop, "Lipseste adresa");
    const std::string inserare =
        "INSERT INTO public.cereri_corectura (id, evaluare, versiune, comentariu, autor, expeditor, creata, stare)"
        " VALUES (gen_random_uuid()::text, $1, 1, 'x', 'sef', 'ana', '2026-01-01T00:00:00.000Z', 'deschisa')";
    for (const char* cine : {"ana", "dan"}) {
        EXPECT_EQ(Ca(Conexiune(cine), inserare, {aPop}).sqlstate, "42501") << cine;
        for (const std::string& sql :
             {std::string("UPDATE public.cereri_corectura SET stare = 'corectata'"),
              std::string("DELETE FROM public.cereri_corectura"),
              std::string("UPDATE talvenor_citire.cereri_corectura SET stare = 'inchisa'"),
              std::string("SELECT public.talvenor_cere_corectura('") + aPop + "', 'x', '')",
              "SELECT public.talvenor_redeschide_corectura('" + cerere + "', 'x')",
              "SELECT public.talvenor_raspunde_corectura('" + aPop + "', '{\"cerere\": \"" + cerere +
                  "\", \"numar\": 9}'::jsonb, 'x')"}) {
            // No right (42501); the reading view, a function's rows, takes no change at all (55000).
            const std::string stare = Ca(Conexiune(cine), sql).sqlstate;
            EXPECT_TRUE(stare == "42501" || stare == "55000") << cine << ": " << sql << " " << stare;
        }
    }
    EXPECT_FALSE(Echipa("ana")->Corecturi().Cere(aPop, "a mea", {}));
    const CerereCorectura c = PeServer(cerere);
    EXPECT_EQ(c.Stare, "deschisa");
    EXPECT_EQ(c.Comentariu, "Lipseste adresa");
    EXPECT_EQ(c.Autor, "sef");
}

// Asked while the evaluator is away: his next start brings it, it stays on his computer, and
// the corrected version he sends closes it with his reason.
TEST_F(CorecturiTest, CerereaFacutaCatLipsesteApareLaPornireSiCorecturaOInchide) {
    const std::string aPop = Trimisa(*ana, "ana", "Pop");
    const std::string cerere = Cere(aPop, "Raspunsul la A1 este gresit", {"A"});
    EXPECT_EQ(ana->Corecturi().NumaraDeschise(), std::optional<long long>(0));

    Aduce(*ana, "ana");
    const auto deschise = ana->Corecturi().DeschiseAle(aPop);
    ASSERT_TRUE(deschise && deschise->size() == 1);
    EXPECT_EQ(deschise->front().Comentariu, "Raspunsul la A1 este gresit");

    Corecteaza(*ana, aPop, cerere, 2, "am refacut A1");
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    const CerereCorectura c = PeServer(cerere);
    EXPECT_EQ(c.Stare, "corectata");
    EXPECT_EQ(c.VersiuneRaspuns, 2);
    EXPECT_EQ(c.MotivRaspuns, "Cerere de corectura " + cerere.substr(0, 8) + ": am refacut A1");
    EXPECT_GE(SituatieBirou::OreIntre(c.Creata, c.CorectataLa), 0);

    Aduce(*ana, "ana");
    EXPECT_EQ(ana->Corecturi().NumaraDeschise(), std::optional<long long>(0));
    const auto toate = ana->Corecturi().Lista(false);
    ASSERT_TRUE(toate && toate->size() == 1);
    EXPECT_EQ(toate->front().Stare, "corectata");
}

TEST_F(CorecturiTest, DouaCereriPeOEvaluareSeInchidFiecareCuVersiuneaEi) {
    const std::string aPop = Trimisa(*ana, "ana", "Pop");
    const std::string prima = Cere(aPop, "Prima observatie");
    const std::string aDoua = Cere(aPop, "A doua observatie", {"A"});
    Aduce(*ana, "ana");
    EXPECT_EQ(ana->Corecturi().NumaraDeschise(), std::optional<long long>(2));

    Corecteaza(*ana, aPop, prima, 2, "prima");
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    EXPECT_EQ(PeServer(prima).VersiuneRaspuns, 2);
    EXPECT_EQ(PeServer(aDoua).Stare, "deschisa");

    Aduce(*ana, "ana");
    Corecteaza(*ana, aPop, aDoua, 0, "a doua");
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    EXPECT_EQ(PeServer(prima).VersiuneRaspuns, 2);
    EXPECT_EQ(PeServer(aDoua).Stare, "corectata");
    EXPECT_EQ(PeServer(aDoua).VersiuneRaspuns, 3);
}

TEST_F(CorecturiTest, StergereaEvaluariiInchideCererileEi) {
    const std::string aPop = Trimisa(*ana, "ana", "Pop");
    const std::string cerere = Cere(aPop, "De verificat");
    ASSERT_TRUE(ana->Sterge(aPop));
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);

    const CerereCorectura c = PeServer(cerere);
    EXPECT_EQ(c.Stare, "inchisa");
    EXPECT_EQ(c.MotivInchidere, "evaluarea a fost stearsa");
    auto sef = Echipa("sef");
    EXPECT_FALSE(sef->Corecturi().Cere(aPop, "Inca una", {}));
    EXPECT_NE(sef->UltimaEroare().find("stearsa"), std::string::npos) << sef->UltimaEroare();
    EXPECT_FALSE(sef->Corecturi().Redeschide(cerere, "Din nou"));
    EXPECT_EQ(PeServer(cerere).Stare, "inchisa");
}

// dan plants in his own register a copy of the request on ana's assessment, tied to his own
// assessment, and sends a version that names it: the server refuses that version and ana's
// request stays open.
TEST_F(CorecturiTest, PachetulUnuiColegNuRaspundeCereriiAltuia) {
    const std::string aPop = Trimisa(*ana, "ana", "Pop");
    const std::string aDinu = Trimisa(*dan, "dan", "Dinu");
    const std::string cerere = Cere(aPop, "Doar pentru ana");
    CerereCorectura falsa;
    falsa.Id = cerere;
    falsa.Evaluare = aDinu;
    falsa.Versiune = 1;
    falsa.Comentariu = "falsa";
    falsa.Autor = "sef";
    falsa.Stare = "deschisa";
    falsa.Creata = "2026-01-01T00:00:00.000Z";
    ASSERT_TRUE(dan->Corecturi().Pastreaza({falsa}));
    Corecteaza(*dan, aDinu, cerere, 2, "raspund eu");

    const TrimitereEchipa::Rezultat r = Trimite(*dan, "dan");
    EXPECT_FALSE(r.Reusita);
    ASSERT_EQ(r.Refuzate.size(), 1u);
    EXPECT_NE(r.Refuzate[0].find("cereri de corectura"), std::string::npos) << r.Refuzate[0];
    const CerereCorectura c = PeServer(cerere);
    EXPECT_EQ(c.Stare, "deschisa");
    EXPECT_EQ(c.Evaluare, aPop);
}

// What the coordinator types and names is checked by the server.
TEST_F(CorecturiTest, CerereaCuComentariuSauSectiuneNepotrivitaEsteRefuzata) {
    const std::string aPop = Trimisa(*ana, "ana", "Pop");
    struct Caz {
        std::string evaluare, comentariu;
        std::vector<std::string> sectiuni;
    };
    const Caz cazuri[] = {
        {aPop, "", {}},
        {aPop, "   ", {}},
        {aPop, "text \x1b[31m rosu", {}},
        {aPop, "inversat \xE2\x80\xAE", {}},
        {aPop, std::string(2001, 'x'), {}},
        {aPop, "bun", {"Z"}},
        {aPop, "bun", {"A", ""}},
        {"00000000-0000-0000-0000-000000000000", "bun", {}},
        {"nu-e-un-id", "bun", {}},
    };
    auto sef = Echipa("sef");
    for (const Caz& c : cazuri) EXPECT_FALSE(sef->Corecturi().Cere(c.evaluare, c.comentariu, c.sectiuni)) << c.comentariu;
    EXPECT_TRUE(sef->Corecturi().Lista().value_or(std::vector<CerereCorectura>{{}}).empty());
    EXPECT_TRUE(sef->Corecturi().Cere(aPop, "doua randuri\nsunt bune", {"A", "\xC8\x98"})) << sef->UltimaEroare();
}

// Reopened on the correction, the request comes back open on the computer without the old
// reason, and the next correction answers it again.
TEST_F(CorecturiTest, CerereaRedeschisaSeCorecteazaDinNou) {
    const std::string aPop = Trimisa(*ana, "ana", "Pop");
    const std::string cerere = Cere(aPop, "Prima data");
    Aduce(*ana, "ana");
    Corecteaza(*ana, aPop, cerere, 2, "facut");
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    EXPECT_FALSE(Echipa("sef")->Corecturi().Redeschide("nu-exista-deloc", "x"));
    ASSERT_TRUE(Echipa("sef")->Corecturi().Redeschide(cerere, "Tot nu e bine"));
    EXPECT_FALSE(Echipa("sef")->Corecturi().Redeschide(cerere, "Iar"));

    Aduce(*ana, "ana");
    const auto deschise = ana->Corecturi().DeschiseAle(aPop);
    ASSERT_TRUE(deschise && deschise->size() == 1);
    EXPECT_EQ(deschise->front().Comentariu, "Tot nu e bine");
    EXPECT_EQ(deschise->front().Versiune, 2);
    EXPECT_EQ(deschise->front().MotivLocal, "");
    Corecteaza(*ana, aPop, cerere, 0, "a doua oara");
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    EXPECT_EQ(PeServer(cerere).VersiuneRaspuns, 3);
}

// The office's figures: per evaluator, in the period, with the median time to the answer.
TEST(SituatieCorecturi, NumaraPeEvaluatorSiMedianaPanaLaCorectura) {
    const auto cerere = [](const char* cine, const char* stare, const char* creata, const char* corectata) {
        CerereCorectura c;
        c.Expeditor = cine;
        c.Stare = stare;
        c.Creata = creata;
        c.CorectataLa = corectata;
        return c;
    };
    const std::vector<CerereCorectura> cereri{
        cerere("ana", "corectata", "2026-03-01T10:00:00.000Z", "2026-03-01T12:00:00.000Z"),
        cerere("ana", "corectata", "2026-03-02T10:00:00.000Z", "2026-03-02T16:00:00.000Z"),
        cerere("ana", "corectata", "2026-03-03T10:00:00.000Z", "2026-03-04T10:00:00.000Z"),
        cerere("ana", "deschisa", "2026-03-05T10:00:00.000Z", ""),
        cerere("dan", "inchisa", "2026-03-05T10:00:00.000Z", ""),
        cerere("dan", "corectata", "2025-12-31T10:00:00.000Z", "2026-01-01T10:00:00.000Z"),
    };
    const auto pe = SituatieBirou::Corecturi(cereri, {20260101, 20261231});
    ASSERT_EQ(pe.size(), 2u);
    EXPECT_EQ(pe[0].Evaluator, "ana");
    EXPECT_EQ(pe[0].Cereri, 4);
    EXPECT_EQ(pe[0].Corectate, 3);
    EXPECT_EQ(pe[0].Deschise, 1);
    EXPECT_DOUBLE_EQ(pe[0].MedianaOre, 6.0);
    EXPECT_EQ(pe[1].Cereri, 1);
    EXPECT_EQ(pe[1].Inchise, 1);
    EXPECT_EQ(pe[1].MedianaOre, -1);
}

}  // namespace
