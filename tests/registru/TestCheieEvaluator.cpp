// The evaluator's signing key: made once, only its owner's, opened only with its passphrase to a
// key whose signatures check; a file planted or edited beside the register (another shape, limits
// that would make opening it cost without end, a public key that is not the sealed one, a link,
// a file others may write) is refused with a message and signs nothing.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "SemnaturaDeTest.h"
#include "registru/AmprentaSha256.h"
#include "registru/RandJurnal.h"
#include "registru/local/CheieEvaluator.h"

using namespace AjutorRegistru;
using SemnaturaDeTest::LimiteMici;
using SemnaturaDeTest::Parola;
namespace fs = std::filesystem;

namespace {

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

// Splits on '\n' and keeps only the lines that end in one, so a trailing piece with no newline is
// dropped. For example, "a\nb" gives {"a"}. A key file that ends properly therefore yields exactly
// its lines.
std::vector<std::string> Linii(const std::string& text) {
    std::vector<std::string> linii;
    for (std::size_t i = 0, j; (j = text.find('\n', i)) != std::string::npos; i = j + 1)
        linii.push_back(text.substr(i, j - i));
    return linii;
}

// Gives every line its own '\n'. For text that ends in a newline, Uneste(Linii(t)) equals t, so a
// planted file changes only what its entry edits.
std::string Uneste(const std::vector<std::string>& linii) {
    std::string text;
    for (const std::string& l : linii) text += l + "\n";
    return text;
}

class CheieTest : public ::testing::Test {
protected:
    std::string Cale() const { return (folder / "cheie-evaluator").string(); }
    // A failed creation is recorded without stopping the test and returns an empty string.
    // LimiteMici keeps opening the key cheap in every test.
    std::string Creeaza() {
        const Rezultat<std::string> publica = CheieEvaluator::Creeaza(Cale(), Parola, LimiteMici());
        EXPECT_TRUE(publica) << publica.Mesaj();
        return publica ? *publica : std::string();
    }
    FolderTemporar folder;
};

TEST_F(CheieTest, SeFaceODataDoarAProprietaruluiSiSemneazaCuParolaEi) {
    // With the umask at 0, the 0600 checked below is the mode the creation itself chose, not what
    // a mask removed.
    Umask masca(0);
    const std::string publica = Creeaza();
    // 64 characters: the public key as hex, the same shape the AltaCheiePublica entry writes.
    EXPECT_EQ(publica.size(), 64u);
    EXPECT_EQ(Mod(Cale()), 0600u);
    EXPECT_EQ(CheieEvaluator::Cale((folder / "registru.sqlite").string()), Cale());
    const std::string text = CitesteFisier(Cale());
    EXPECT_FALSE(Contine(text, Parola));

    // Made once: a second making leaves the first key as it was.
    const Rezultat<std::string> iar = CheieEvaluator::Creeaza(Cale(), "alta parola lunga", LimiteMici());
    // The second passphrase differs, yet the call is refused and the file's bytes stay identical.
    EXPECT_FALSE(iar);
    EXPECT_EQ(CitesteFisier(Cale()), text);

    auto cheie = CheieEvaluator::Deblocheaza(Cale(), Parola);
    ASSERT_TRUE(cheie) << cheie.Mesaj();
    EXPECT_EQ((*cheie)->Publica(), publica);
    EXPECT_EQ(*CheieEvaluator::Publica(Cale()), publica);
    // What is signed is a SHA-256 digest. The check against another row's digest shows the
    // signature is bound to its input.
    const std::string hash = AmprentaSha256::Octeti("un rand");
    const std::string semnatura = (*cheie)->Semneaza(hash);
    EXPECT_TRUE(SemnaturaJurnal::Valida(publica, hash, semnatura));
    EXPECT_FALSE(SemnaturaJurnal::Valida(publica, AmprentaSha256::Octeti("alt rand"), semnatura));
    EXPECT_EQ((*cheie)->Amprenta(), SemnaturaJurnal::AmprentaCheii(publica));
    EXPECT_EQ(SemnaturaJurnal::AmprentaGrupata((*cheie)->Amprenta()).size(), 39u);
}

TEST_F(CheieTest, OParolaScurtaNuFaceCheie) {
    for (const char* parola : {"", "1234567", "ăăăăăăă"}) {
        const Rezultat<std::string> r = CheieEvaluator::Creeaza(Cale(), parola, LimiteMici());
        EXPECT_FALSE(r) << parola;
        EXPECT_TRUE(Contine(r.Mesaj(), "cel putin 8 caractere")) << r.Mesaj();
        // A refused passphrase leaves no file behind.
        EXPECT_FALSE(fs::exists(Cale()));
    }
    EXPECT_TRUE(CheieEvaluator::Creeaza(Cale(), "ăăăăăăăă", LimiteMici()));
}

// What a planted or edited file looks like, from the good one's lines.
struct FisierPlantat {
    // nume becomes the test's name suffix, fa builds the planted text from the good file's lines,
    // and mesaj is a part the refusal message must contain.
    const char* nume;
    std::function<std::string(std::vector<std::string>)> fa;
    const char* mesaj;
};

// Takes the lines by value, so each entry edits its own copy.
std::string Inlocuieste(std::vector<std::string> l, std::size_t i, const std::string& linie) {
    l[i] = linie;
    return Uneste(l);
}

const FisierPlantat Plantate[] = {
    {"AntetStrain", [](auto l) { return Inlocuieste(l, 0, "talvenor-cheie-evaluator 2"); }, "nu are forma"},
    {"RandInPlus", [](auto l) { return Uneste(l) + "comentariu\n"; }, "nu are forma"},
    {"FaraUltimulSfarsitDeRand",
     [](auto l) {
         std::string t = Uneste(l);
         t.pop_back();
         return t;
     },
     "nu are forma"},
    {"HexCuMajuscule",
     [](auto l) {
         for (char& c : l[1]) c = static_cast<char>(toupper(c));
         return Uneste(l);
     },
     "nu are forma"},
    {"OperatiiFaraSfarsit", [](auto l) { return Inlocuieste(l, 3, "operatii 4294967295"); }, "nu are forma"},
    {"MemorieUriasa", [](auto l) { return Inlocuieste(l, 4, "memorie 4398046511104"); }, "nu are forma"},
    {"NumarCuZeroInFata", [](auto l) { return Inlocuieste(l, 3, "operatii 01"); }, "nu are forma"},
    {"CifruTaiat", [](auto l) { return Inlocuieste(l, 6, l[6].substr(0, l[6].size() - 2)); }, "nu are forma"},
    {"AltaCheiePublica", [](auto l) { return Inlocuieste(l, 1, "publica " + std::string(64, 'a')); },
     "cheia publica din el nu este a cheii secrete"},
    {"PreaMare", [](auto l) { return Uneste(l) + std::string(2000, 'x'); }, "prea mare"},
};

class FisierPlantatTest : public CheieTest, public ::testing::WithParamInterface<FisierPlantat> {};

TEST_P(FisierPlantatTest, EsteRefuzatSiNuSemneaza) {
    Creeaza();
    const std::vector<std::string> linii = Linii(CitesteFisier(Cale()));
    // The index-based edits in Plantate depend on the good file having exactly seven lines.
    ASSERT_EQ(linii.size(), 7u);
    fs::remove(Cale());
    ScrieFisier(Cale(), GetParam().fa(linii));
    ::chmod(Cale().c_str(), 0600);
    const auto cheie = CheieEvaluator::Deblocheaza(Cale(), Parola);
    EXPECT_FALSE(cheie);
    EXPECT_TRUE(Contine(cheie.Mesaj(), GetParam().mesaj)) << cheie.Mesaj();
    // The message must also name the file's path.
    EXPECT_TRUE(Contine(cheie.Mesaj(), Cale())) << cheie.Mesaj();
}

INSTANTIATE_TEST_SUITE_P(, FisierPlantatTest, ::testing::ValuesIn(Plantate),
                         [](const ::testing::TestParamInfo<FisierPlantat>& info) { return info.param.nume; });

// Both opening and reading the public key refuse a link to a good file. Mode 0622 is refused as
// well, and restoring 0600 opens the same bytes again.
TEST_F(CheieTest, NuCitesteOLegaturaSauUnFisierPeCareAltiiIlPotScrie) {
    Creeaza();
    const std::string buna = (folder / "buna").string();
    fs::rename(Cale(), buna);
    fs::create_symlink(buna, Cale());
    EXPECT_FALSE(CheieEvaluator::Deblocheaza(Cale(), Parola));
    EXPECT_FALSE(CheieEvaluator::Publica(Cale()));
    fs::remove(Cale());
    fs::rename(buna, Cale());
    ::chmod(Cale().c_str(), 0622);
    EXPECT_FALSE(CheieEvaluator::Deblocheaza(Cale(), Parola));
    ::chmod(Cale().c_str(), 0600);
    EXPECT_TRUE(CheieEvaluator::Deblocheaza(Cale(), Parola));
}

}  // namespace
