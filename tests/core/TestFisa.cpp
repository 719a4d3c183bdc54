// A new sheet and the completion of the sections.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Erori.h"
#include "core/FunctiiBD.h"
#include "core/FunctiiGenerale.h"

using namespace FunctiiBD;
using FunctiiGenerale::DatePersoana;

namespace {

class FisaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ReseteazaTot();
        // Two loaded sections with answers, results and completion; a third slot not loaded.
        NrSectiuni = 2;
        for (int j = 0; j < 3; ++j) {
            TipulSectiune& s = Sectiuni[j];
            s.Titlu = "S" + std::to_string(j);
            s.NrIntrebari = 2;
            for (int i = 0; i < 2; ++i) {
                s.Intrebari[i].Text = "Q";
                s.Intrebari[i].NrVariante = 3;
                s.Intrebari[i].Variante[2].Punctaj = 4;
                s.Intrebari[i].VariantaAleasa = 2;
            }
            s.Punctaj = 8;
            s.PunctajMaxim = 8;
            s.Procent = 100.0f;
            MarcheazaCompletata(static_cast<std::int16_t>(j), true);
        }
        DatePersoana = {"Popescu",
                        "Ion",
                        "54",
                        "Str. Morii 3",
                        "locomotor, grav",
                        "12.03.2024",
                        "Ionescu Maria",
                        "asistent social, DGASPC"};
        SectiuneCurenta = 1;
        IntrebareCurenta = 2;
        SeteazaObservatorCompletare([this](std::int16_t s, bool c) { apeluri.emplace_back(s, c); });
    }
    void TearDown() override { ReseteazaTot(); }

    std::vector<std::pair<std::int16_t, bool>> apeluri;
};

TEST_F(FisaTest, ResetareaStergeRaspunsurileRezultateleSiCinciCampuriAlePersoanei) {
    ReseteazaFisa();
    for (int j = 0; j < 2; ++j) {
        const TipulSectiune& s = Sectiuni[j];
        EXPECT_EQ(s.Intrebari[0].VariantaAleasa, 0);
        EXPECT_EQ(s.Intrebari[1].VariantaAleasa, 0);
        EXPECT_EQ(s.Punctaj, 0);
        EXPECT_EQ(s.PunctajMaxim, 0);
        EXPECT_EQ(s.Procent, 0.0f);
        // The questionnaire itself stays.
        EXPECT_EQ(s.Titlu, "S" + std::to_string(j));
        EXPECT_EQ(s.Intrebari[1].Variante[2].Punctaj, 4);
        EXPECT_EQ(s.Intrebari[1].NrVariante, 3);
        EXPECT_FALSE(EsteCompletata(static_cast<std::int16_t>(j)));
    }
    EXPECT_EQ(Sectiuni[2].Intrebari[0].VariantaAleasa, 2);  // not a loaded section
    EXPECT_TRUE(EsteCompletata(2));
    EXPECT_EQ(NrSectiuni, 2);
    EXPECT_EQ(SectiuneCurenta, 0);
    EXPECT_EQ(IntrebareCurenta, 0);

    EXPECT_EQ(DatePersoana.Nume, "");
    EXPECT_EQ(DatePersoana.Prenume, "");
    EXPECT_EQ(DatePersoana.Adresa, "");
    EXPECT_EQ(DatePersoana.TipHandicap, "");
    EXPECT_EQ(DatePersoana.Varsta, "0");
    EXPECT_EQ(DatePersoana.Data, "12.03.2024");
    EXPECT_EQ(DatePersoana.NumePrenumeComp, "Ionescu Maria");
    EXPECT_EQ(DatePersoana.FuncLocMunca, "asistent social, DGASPC");

    const std::vector<std::pair<std::int16_t, bool>> asteptat{{0, false}, {1, false}};
    EXPECT_EQ(apeluri, asteptat);
}

TEST_F(FisaTest, ToateCompletateVerificaDoarSectiunileIncarcate) {
    EXPECT_TRUE(ToateCompletate());
    MarcheazaCompletata(2, false);
    EXPECT_TRUE(ToateCompletate());
    MarcheazaCompletata(1, false);
    EXPECT_FALSE(ToateCompletate());
    MarcheazaCompletata(1, true);
    EXPECT_TRUE(ToateCompletate());
    const std::vector<std::pair<std::int16_t, bool>> asteptat{{2, false}, {1, false}, {1, true}};
    EXPECT_EQ(apeluri, asteptat);
}

TEST_F(FisaTest, FaraSectiuniIncarcateResetareaSiVerificareaNuFacNimic) {
    NrSectiuni = 0;
    ReseteazaFisa();
    EXPECT_TRUE(apeluri.empty());
    EXPECT_TRUE(ToateCompletate());
    EXPECT_EQ(Sectiuni[0].Intrebari[0].VariantaAleasa, 2);
}

TEST_F(FisaTest, IndicatoriiExistaDoarPentruCeleOptRanduri) {
    for (const std::int16_t rand : {std::int16_t{-1}, std::int16_t{8}}) {
        EXPECT_THROW(MarcheazaCompletata(rand, true), EroareRulare);
        EXPECT_THROW(EsteCompletata(rand), EroareRulare);
    }
    EXPECT_NO_THROW(MarcheazaCompletata(7, true));
}

TEST_F(FisaTest, ResetareaTotalaRevineLaPornireaProgramului) {
    ReseteazaTot();
    EXPECT_EQ(NrSectiuni, 0);
    EXPECT_EQ(Sectiuni[0].Titlu, "");
    EXPECT_EQ(Sectiuni[0].Intrebari[0].VariantaAleasa, 0);
    EXPECT_FALSE(EsteCompletata(0));
    EXPECT_EQ(DatePersoana.Data, "");
    MarcheazaCompletata(0, true);
    EXPECT_TRUE(apeluri.empty());  // the observer is gone too
}

}  // namespace
