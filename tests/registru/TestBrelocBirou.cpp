// The office's keys in a desktop keyring of the test's own (BrelocDeTest): the pseudonyms' key
// found in the settings file is moved into the keyring once, the pseudonyms staying the same
// and the file no longer holding it; a key planted in the file afterwards is not used; a run
// with no keyring works as before, and refuses to make a new key when the key was moved. The
// recovery file of a register whose key the keyring keeps, written by grila from the office's
// public key in the settings, opens with the office's secret key to the same key.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QCoreApplication>

#include <filesystem>
#include <memory>
#include <string>

#include "AjutorRegistru.h"
#include "BrelocDeTest.h"
#include "registru/birou/CheiePseudonim.h"
#include "registru/local/BrelocRegistru.h"
#include "registru/local/RecuperareCheie.h"

using AjutorRegistru::BrelocDeTest;
using BrelocRegistru::CheieRegistru;
namespace fs = std::filesystem;

namespace {

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

const char* const NumeFix = "Popescu Ion";
// A key as a settings file of an earlier version holds it.
const std::string HexVechi = "00112233445566778899aabbccddeeff0123456789abcdef0011223344556677";
const std::string HexPlantat = "deadbeefdeadbeefdeadbeefdeadbeefdeadbeefdeadbeefdeadbeefdeadbeef";

std::string Octeti(const std::string& hex) { return QByteArray::fromHex(QByteArray::fromStdString(hex)).toStdString(); }

class BrelocBirouTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!BrelocDeTest::CeLipseste().isEmpty()) return;
        breloc_ = std::make_unique<BrelocDeTest>();
        breloc_->AplicaInProces();
        static int argc = 1;
        static char nume[] = "test_breloc_birou";
        static char* argv[] = {nume, nullptr};
        aplicatie_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite() {
        aplicatie_.reset();
        breloc_.reset();
    }
    void SetUp() override {
        if (!breloc_)
            GTEST_SKIP() << "lipsesc programele brelocului de test: " << BrelocDeTest::CeLipseste().toStdString();
        ++numar_;
        folder_ = fs::path(breloc_->Folder().toStdString()) / ("caz" + std::to_string(numar_));
        fs::create_directories(folder_);
    }

    // A settings file of this test's own (each names its own keyring entry).
    std::string Setari() const { return (folder_ / "talvenor.conf").string(); }
    void ScrieSetari(const std::string& text) const { AjutorRegistru::ScrieFisier(Setari(), text); }
    std::string CitesteSetari() const { return AjutorRegistru::CitesteFisier(Setari()); }

    static AjutorRegistru::Rulare Ruleaza(const char* program, const QStringList& argumente,
                                          const QProcessEnvironment& mediu) {
        // A guard against a hang only: the calls end within their own bound, far below it.
        return AjutorRegistru::Ruleaza(QString::fromLatin1(program), argumente, mediu, 90000);
    }

    static std::unique_ptr<BrelocDeTest> breloc_;
    static std::unique_ptr<QCoreApplication> aplicatie_;
    static int numar_;
    fs::path folder_;
};

std::unique_ptr<BrelocDeTest> BrelocBirouTest::breloc_;
std::unique_ptr<QCoreApplication> BrelocBirouTest::aplicatie_;
int BrelocBirouTest::numar_ = 0;

TEST_F(BrelocBirouTest, CheiaDinSetariSeMutaOdataSiPseudonimeleRaman) {
    ScrieSetari("[registru]\ncale=/srv/registru.sqlite\ncheie_pseudonim=" + HexVechi + "\nreevaluare_luni=6\n");
    const std::string pseudonimInainte = CheiePseudonim::Pseudonim(Octeti(HexVechi), NumeFix);

    const auto mutata = CheiePseudonim::CitesteSauCreeaza(Setari());
    ASSERT_TRUE(mutata) << mutata.Mesaj();
    EXPECT_EQ(CheiePseudonim::Pseudonim(*mutata, NumeFix), pseudonimInainte);
    const std::string dupa = CitesteSetari();
    EXPECT_FALSE(Contine(dupa, HexVechi)) << dupa;
    EXPECT_FALSE(Contine(dupa, "cheie_pseudonim=")) << dupa;
    EXPECT_TRUE(Contine(dupa, "cheie_pseudonim_in_breloc=true")) << dupa;
    // The rest of the settings as they were.
    EXPECT_TRUE(Contine(dupa, "cale=/srv/registru.sqlite")) << dupa;
    EXPECT_TRUE(Contine(dupa, "reevaluare_luni=6")) << dupa;
    EXPECT_EQ(AjutorRegistru::Mod(Setari()), 0600u);
    const auto inBreloc = BrelocRegistru::CitesteIntrarea(CheiePseudonim::IntrareBreloc(Setari()));
    ASSERT_TRUE(inBreloc && inBreloc->has_value()) << inBreloc.Mesaj();
    EXPECT_EQ(std::string((*inBreloc)->Valoare().begin(), (*inBreloc)->Valoare().end()), Octeti(HexVechi));

    // A second run changes nothing.
    const auto aDoua = CheiePseudonim::CitesteSauCreeaza(Setari());
    ASSERT_TRUE(aDoua) << aDoua.Mesaj();
    EXPECT_EQ(*aDoua, *mutata);
    EXPECT_EQ(CitesteSetari(), dupa);
}

TEST_F(BrelocBirouTest, CheiaNouaSeFaceDoarInBreloc) {
    const auto noua = CheiePseudonim::CitesteSauCreeaza(Setari());
    ASSERT_TRUE(noua) << noua.Mesaj();
    EXPECT_EQ(noua->size(), 32u);
    const std::string setari = CitesteSetari();
    EXPECT_FALSE(Contine(setari, "cheie_pseudonim=")) << setari;
    EXPECT_EQ(AjutorRegistru::Mod(Setari()), 0600u);
    const auto aDoua = CheiePseudonim::CitesteSauCreeaza(Setari());
    ASSERT_TRUE(aDoua) << aDoua.Mesaj();
    EXPECT_EQ(*aDoua, *noua);
}

// Whoever can write the settings file plants a key they know, hoping to read names back out
// of the next export's pseudonyms: the keyring's key is used, and the planted line goes.
TEST_F(BrelocBirouTest, CheiaPlantataInSetariNuEsteFolosita) {
    ScrieSetari("[registru]\ncheie_pseudonim=" + HexVechi + "\n");
    ASSERT_TRUE(CheiePseudonim::CitesteSauCreeaza(Setari()));
    ScrieSetari("[registru]\ncheie_pseudonim_in_breloc=true\ncheie_pseudonim=" + HexPlantat + "\n");

    const auto cheie = CheiePseudonim::CitesteSauCreeaza(Setari());
    ASSERT_TRUE(cheie) << cheie.Mesaj();
    EXPECT_EQ(CheiePseudonim::Pseudonim(*cheie, NumeFix), CheiePseudonim::Pseudonim(Octeti(HexVechi), NumeFix));
    EXPECT_FALSE(Contine(CitesteSetari(), HexPlantat)) << CitesteSetari();
}

// The keyring lost the moved key: a new one would change every pseudonym, so none is made.
TEST_F(BrelocBirouTest, CheiaMutataPierdutaNuEsteInlocuita) {
    ScrieSetari("[registru]\ncheie_pseudonim=" + HexVechi + "\n");
    ASSERT_TRUE(CheiePseudonim::CitesteSauCreeaza(Setari()));
    ASSERT_TRUE(BrelocRegistru::StergeIntrarea(CheiePseudonim::IntrareBreloc(Setari())));
    const std::string inainte = CitesteSetari();

    const auto cheie = CheiePseudonim::CitesteSauCreeaza(Setari());
    ASSERT_FALSE(cheie);
    EXPECT_TRUE(Contine(cheie.Mesaj(), "brelocul nu o mai are")) << cheie.Mesaj();
    EXPECT_EQ(CitesteSetari(), inainte);
    const auto inBreloc = BrelocRegistru::CitesteIntrarea(CheiePseudonim::IntrareBreloc(Setari()));
    ASSERT_TRUE(inBreloc) << inBreloc.Mesaj();
    EXPECT_FALSE(inBreloc->has_value());
}

// With no keyring to ask, the key stays in the file as it always was; a key moved to the
// keyring is not replaced by a new one in the file.
TEST_F(BrelocBirouTest, FaraBrelocCheiaRamaneInSetari) {
    const struct {
        const char* caz;
        const char* setari;  // nullptr: no settings file
        bool reusit;
        const char* asteptat;  // in the output
    } cazuri[] = {
        {"cheia in fisier", "cheie_pseudonim=", true, nullptr},
        {"fara fisier", nullptr, true, nullptr},
        {"cheia mutata", "cheie_pseudonim_in_breloc=true", false, "este in brelocul desktopului"},
    };
    for (const auto& caz : cazuri) {
        SetUp();
        const std::string continut =
            caz.setari ? "[registru]\n" + std::string(caz.setari) + (caz.reusit ? HexVechi : "") + "\n" : "";
        if (caz.setari) ScrieSetari(continut);
        const auto r = Ruleaza(CHEIE_BRELOC_EXE, {QStringLiteral("pseudonim"), QString::fromStdString(Setari())},
                               breloc_->MediuFaraMagistrala());
        ASSERT_TRUE(r.Terminat) << caz.caz;
        const std::string iesire = r.Iesire.toStdString();
        EXPECT_EQ(r.Cod, caz.reusit ? 0 : 1) << caz.caz << ": " << iesire;
        if (caz.asteptat) {
            EXPECT_TRUE(Contine(iesire, caz.asteptat)) << caz.caz << ": " << iesire;
        }
        if (caz.setari && caz.reusit) {
            EXPECT_TRUE(Contine(iesire, CheiePseudonim::Pseudonim(Octeti(HexVechi), NumeFix))) << iesire;
            EXPECT_EQ(CitesteSetari(), continut) << caz.caz;
        }
        if (!caz.setari) {
            EXPECT_TRUE(Contine(CitesteSetari(), "cheie_pseudonim=")) << caz.caz;
        }
        if (!caz.reusit) {
            EXPECT_EQ(CitesteSetari(), continut) << caz.caz;
        }
    }
}

// grila registru recuperare scrie, for a register whose key the keyring keeps: the file opens
// with the office's secret key to that key; a setting that is not the office's public key, or
// a register the keyring has no key for, writes nothing.
TEST_F(BrelocBirouTest, GrilaScrieRecuperareaCheiiDinBreloc) {
    const auto chei = RecuperareCheie::CreeazaCheileBiroului((folder_ / "birou").string());
    ASSERT_TRUE(chei) << chei.Mesaj();
    const std::string registru = (folder_ / "registru.sqlite").string();
    const auto cheie = BrelocRegistru::CreeazaCheia(registru);
    ASSERT_TRUE(cheie) << cheie.Mesaj();
    const std::string publica = AjutorRegistru::CitesteFisier(chei->CheiePublica);
    const std::string base64 = publica.substr(publica.find('\n') + 1, 44);
    const fs::path setari = fs::path(breloc_->Folder().toStdString()) / "config/talvenor/talvenor.conf";
    fs::create_directories(setari.parent_path());
    const QStringList scrie{QStringLiteral("registru"), QStringLiteral("recuperare"), QStringLiteral("scrie"),
                            QStringLiteral("--registru")};
    const std::string recuperare = RecuperareCheie::CaleRecuperare(registru);

    const struct {
        const char* caz;
        std::string setare;
        std::string registru;
        const char* eroare;
    } refuzate[] = {
        {"setare falsificata", "cheie_recuperare=nu-este-o-cheie", registru, "nu este cheia publica"},
        {"fara setare", "activ=true", registru, "nu este data cheia publica"},
        {"registru fara cheie", "cheie_recuperare=" + base64, (folder_ / "altul.sqlite").string(), "nu tine o cheie"},
    };
    for (const auto& caz : refuzate) {
        AjutorRegistru::ScrieFisier(setari, "[registru]\n" + caz.setare + "\n");
        const auto r = Ruleaza(GRILA_EXE, scrie + QStringList{QString::fromStdString(caz.registru)}, breloc_->Mediu());
        ASSERT_TRUE(r.Terminat) << caz.caz;
        EXPECT_EQ(r.Cod, 1) << caz.caz << ": " << r.Iesire.toStdString();
        EXPECT_TRUE(Contine(r.Iesire.toStdString(), caz.eroare)) << caz.caz << ": " << r.Iesire.toStdString();
        EXPECT_FALSE(fs::exists(RecuperareCheie::CaleRecuperare(caz.registru))) << caz.caz;
    }

    AjutorRegistru::ScrieFisier(setari, "[registru]\ncheie_recuperare=" + base64 + "\n");
    const auto scris = Ruleaza(GRILA_EXE, scrie + QStringList{QString::fromStdString(registru)}, breloc_->Mediu());
    ASSERT_EQ(scris.Cod, 0) << scris.Iesire.toStdString();
    const std::string iesire = (folder_ / "cheie.bin").string();
    const auto deschis = Ruleaza(
        GRILA_EXE,
        {QStringLiteral("registru"), QStringLiteral("recuperare"), QStringLiteral("deschide"),
         QString::fromStdString(recuperare), QStringLiteral("--cheie-secreta"),
         QString::fromStdString(chei->CheieSecreta), QStringLiteral("--iesire"), QString::fromStdString(iesire)},
        breloc_->Mediu());
    ASSERT_EQ(deschis.Cod, 0) << deschis.Iesire.toStdString();
    EXPECT_EQ(AjutorRegistru::CitesteFisier(iesire), std::string(cheie->Valoare().begin(), cheie->Valoare().end()));
}

}  // namespace
