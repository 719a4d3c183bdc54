// A new sheet and the completion of the sections.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/Erori.h"
#include "core/Fisa.h"

namespace {

// The fixture reaches the sheet's sections, section count and person data through references to
// its public members. The subscription records every completion notice in apeluri, in call order.
class FisaTest : public ::testing::Test {
protected:
    // Three section slots are filled but the count is set to 2, so slot 2 shows how reset and the
    // checks treat a slot beyond the loaded ones. Everything is marked completed before
    // subscribing, so setup leaves apeluri empty.
    void SetUp() override {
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
        fisa.AbonareCompletare([this](std::int16_t s, bool c) { apeluri.emplace_back(s, c); });
    }

    void ReseteazaFisa() { fisa.ReseteazaFisa(); }
    bool EsteCompletata(std::int16_t s) const { return fisa.EsteCompletata(s); }
    void MarcheazaCompletata(std::int16_t s, bool c) { fisa.MarcheazaCompletata(s, c); }
    bool ToateCompletate() const { return fisa.ToateCompletate(); }

    Fisa fisa;
    // decltype ties the reference's type to whatever fixed array the sheet uses for its sections.
    decltype(fisa.Sectiuni)& Sectiuni = fisa.Sectiuni;
    std::int16_t& NrSectiuni = fisa.NrSectiuni;
    TipulDatePersoana& DatePersoana = fisa.DatePersoana;
    std::vector<std::pair<std::int16_t, bool>> apeluri;
};

// Reset clears answers and results only in loaded sections. It empties the name, first name,
// address and handicap type and sets the age to "0", while the date and the evaluator's name and
// job stay. Each loaded section sends one not-completed notice, in index order.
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

// Only the first NrSectiuni flags decide the result, so unmarking slot 2 leaves it true. Every
// mark, loaded or not, still reaches the watcher.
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

// With no loaded sections, reset changes no slot and sends no notice, and the all-completed check
// is true because there is nothing to check.
TEST_F(FisaTest, FaraSectiuniIncarcateResetareaSiVerificareaNuFacNimic) {
    NrSectiuni = 0;
    ReseteazaFisa();
    EXPECT_TRUE(apeluri.empty());
    EXPECT_TRUE(ToateCompletate());
    EXPECT_EQ(Sectiuni[0].Intrebari[0].VariantaAleasa, 2);
}

// The completion flags are a fixed table of eight rows, 0..7, whatever the section count. Both
// setting and reading outside that range raise EroareRulare.
TEST_F(FisaTest, IndicatoriiExistaDoarPentruCeleOptRanduri) {
    for (const std::int16_t rand : {std::int16_t{-1}, std::int16_t{8}}) {
        EXPECT_THROW(MarcheazaCompletata(rand, true), EroareRulare);
        EXPECT_THROW(EsteCompletata(rand), EroareRulare);
    }
    EXPECT_NO_THROW(MarcheazaCompletata(7, true));
}

// A copy carries the answers, person data and completion flags but not the watchers, so a reset on
// the copy is silent and the original is untouched.
TEST_F(FisaTest, OCopiePastreazaRaspunsurileDarNuAbonamentele) {
    Fisa copie = fisa;
    EXPECT_EQ(copie.Sectiuni[1].Intrebari[1].VariantaAleasa, 2);
    EXPECT_EQ(copie.DatePersoana.Nume, "Popescu");
    EXPECT_TRUE(copie.EsteCompletata(1));
    copie.ReseteazaFisa();
    EXPECT_TRUE(apeluri.empty());  // the original's watcher hears nothing of the copy
    EXPECT_EQ(Sectiuni[1].Intrebari[1].VariantaAleasa, 2);
    EXPECT_TRUE(EsteCompletata(1));

    // Assigning over a watched sheet keeps its watchers.
    fisa = copie;
    // The sheet now holds the copy's reset flags, and this mark still reaches the fixture's
    // subscriber.
    MarcheazaCompletata(0, true);
    const std::vector<std::pair<std::int16_t, bool>> asteptat{{0, true}};
    EXPECT_EQ(apeluri, asteptat);
}

TEST_F(FisaTest, PlecareaStergeDoarAbonamentulPropriu) {
    std::vector<std::int16_t> alta;
    // The returned handle identifies this one subscription; Dezaboneaza uses it to remove only
    // that watcher, and the fixture's watcher keeps hearing notices.
    const Fisa::Abonament a = fisa.AbonareCompletare([&alta](std::int16_t s, bool) { alta.push_back(s); });
    MarcheazaCompletata(0, true);
    fisa.Dezaboneaza(a);
    fisa.Dezaboneaza(a);  // twice: nothing more happens
    MarcheazaCompletata(1, true);
    EXPECT_EQ(alta, std::vector<std::int16_t>{0});
    const std::vector<std::pair<std::int16_t, bool>> asteptat{{0, true}, {1, true}};
    EXPECT_EQ(apeluri, asteptat);
}

// A sheet built from a grid copies the section structure but starts every chosen answer at 0 and
// no section completed.
TEST(FisaDinGrila, IncepeFaraRaspunsuriSiFaraSectiuniCompletate) {
    TipulGrila grila;
    grila.NrSectiuni = 1;
    grila.Sectiuni[0].Titlu = "A";
    grila.Sectiuni[0].NrIntrebari = 1;
    grila.Sectiuni[0].Intrebari[0].NrVariante = 2;
    grila.Sectiuni[0].Intrebari[0].VariantaAleasa = 1;  // a stray answer in the grid is not carried
    Fisa fisa(grila);
    EXPECT_EQ(fisa.NrSectiuni, 1);
    EXPECT_EQ(fisa.Sectiuni[0].Titlu, "A");
    EXPECT_EQ(fisa.Sectiuni[0].Intrebari[0].VariantaAleasa, 0);
    EXPECT_FALSE(fisa.ToateCompletate());
    fisa.CalculeazaRezultate(0);
    EXPECT_FALSE(fisa.EsteCompletata(0));  // marked by whoever shows the results
}

}  // namespace

namespace {

// An empty result means the person data is accepted. Otherwise the message names the field's label
// and mentions control characters. Tabs and line breaks pass in the fields shown accepted, while
// NUL, a newline in the first name, an escape in the date and a lone CR in the evaluator's name
// are refused.
TEST(DatePersoanaRefuzate, CaractereleDeControlSuntRefuzateUndeNuAuLoc) {
    struct Caz {
        const char* descriere;
        // A pointer to member lets each row choose which string field of the record gets
        // overwritten.
        std::string TipulDatePersoana::*camp;
        std::string text;
        const char* eticheta;  // nullptr: accepted
    };
    const Caz cazuri[] = {
        {"nume obisnuit cu diacritice", &TipulDatePersoana::Nume, "Ștefănescu", nullptr},
        {"tab in nume", &TipulDatePersoana::Nume, "Pop\tIon", nullptr},
        {"randuri in adresa", &TipulDatePersoana::Adresa, "Str. Lunga 1\r\nBl. 2", nullptr},
        {"randuri in tipul de handicap", &TipulDatePersoana::TipHandicap, "locomotor\nmediu", nullptr},
        {"nul in nume", &TipulDatePersoana::Nume, std::string("Ra\0du", 5), "\"Nume\""},
        {"rand nou in prenume", &TipulDatePersoana::Prenume, "Ion\nel", "\"Prenume\""},
        {"escape in data", &TipulDatePersoana::Data, "01.\x1b[2J", "\"Data completarii\""},
        {"nul in adresa", &TipulDatePersoana::Adresa, std::string("a\0b", 3), "\"Adresa\""},
        {"CR in evaluator", &TipulDatePersoana::NumePrenumeComp, "Ana\r", "\"Numele si prenumele"},
    };
    for (const Caz& caz : cazuri) {
        // Each row starts from a fully valid record, so any refusal comes from the one field the
        // row changes.
        TipulDatePersoana p{"Pop", "Ion", "45", "Str. 1", "locomotor", "01.03.2024", "Ana Radu", "asistent"};
        p.*caz.camp = caz.text;
        const std::string motiv = MotivDatePersoanaRefuzate(p);
        if (caz.eticheta == nullptr) {
            EXPECT_EQ(motiv, "") << caz.descriere;
        } else {
            EXPECT_NE(motiv.find(caz.eticheta), std::string::npos) << caz.descriere << ": " << motiv;
            EXPECT_NE(motiv.find("caractere de control"), std::string::npos) << caz.descriere;
        }
    }
}

}  // namespace
