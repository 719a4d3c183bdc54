// grila registru finalizeaza, corecteaza, verifica and cheie arata as an evaluator runs them: a
// wrong passphrase signs nothing, the signed sheet carries its line, a correction needs its
// reason, the check fails on a file edited afterwards, and a signature the journal holds checks
// with the stock openssl tool, as an auditor would check it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>

#include "AjutorRegistru.h"
#include "SemnaturaDeTest.h"
#include "registru/RandJurnal.h"
#include "registru/local/CheieEvaluator.h"

using namespace AjutorRegistru;
namespace fs = std::filesystem;

namespace {

struct Iesire {
    int stare = -1;
    std::string iesire, erori;
};

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

class ComandaSemnatura : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "date").c_str(), 1);
        unsetenv("TALVENOR_REGISTRU_ECHIPA");
        // No desktop keyring: the register is sealed with the password the tool reads on descriptor 5.
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder / "fara-magistrala").string()).c_str(), 1);
        ScrieFisier(folder / "parola-registru", std::string(ParolaRegistrului) + "\n");
        ScrieFisier(folder / "raspunsuri.json", R"({"person": {"Nume": "Pop", "Prenume": "Ion", "Varsta": 52,
            "Adresa": "Str. Mare", "TipHandicap": "vizual", "Data": "01.02.2024", "NumePrenumeComp": "Ana",
            "FuncLocMunca": "asistent"}, "answers": [[2, 1, 0], [1], [0, 2]]})");
        fs::create_directories(folder / "r");
        ASSERT_TRUE(CheieEvaluator::Creeaza(CheieEvaluator::Cale(Registru()), SemnaturaDeTest::Parola,
                                            SemnaturaDeTest::LimiteMici()));
    }

    static constexpr const char* ParolaRegistrului = "parola registrului de test";
    std::string Registru() const { return (folder / "r" / "registru.sqlite").string(); }

    // The tool with the key's passphrase on descriptor 3, from the file parola, and the register's
    // password on descriptor 5 (unless the command gives one of its own).
    Iesire Grila(const std::string& argumente, const std::string& parola = "") const {
        ScrieFisier(folder / "parola", parola + "\n");
        const std::string registru = argumente.find("--parola-fd") != std::string::npos
                                         ? std::string()
                                         : " --parola-fd 5 5<'" + (folder / "parola-registru").string() + "'";
        const std::string comanda = "'" GRILA_EXE "' registru " + argumente + " --registru '" + Registru() + "'" +
                                    registru +
                                    (parola.empty() ? "" : " --parola-cheie-fd 3 3<'" + (folder / "parola").string() + "'") +
                                    " 2>'" + (folder / "erori").string() + "' </dev/null";
        Iesire r;
        FILE* proces = popen(comanda.c_str(), "r");
        char bucata[512];
        for (std::size_t n; proces && (n = fread(bucata, 1, sizeof bucata, proces)) > 0;) r.iesire.append(bucata, n);
        const int stare = proces ? pclose(proces) : -1;
        r.stare = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
        r.erori = CitesteFisier(folder / "erori");
        return r;
    }

    std::string Importa() const {
        const Iesire r = Grila("import '" RESA_DAT "' '" + (folder / "raspunsuri.json").string() + "'");
        EXPECT_EQ(r.stare, 0) << r.erori;
        return r.iesire.substr(0, r.iesire.find('\n'));
    }

    FolderTemporar folder;
};

TEST_F(ComandaSemnatura, FinalizareaCorecturaSiVerificarea) {
    const std::string id = Importa();
    ASSERT_EQ(id.size(), 36u);

    Iesire r = Grila("finalizeaza " + id, "parola gresita");
    EXPECT_EQ(r.stare, 1);
    EXPECT_TRUE(Contine(r.erori, "Parola cheii de semnare nu este buna")) << r.erori;
    // The key's passphrase given as the register's password (--parola-fd) unlocks nothing, and
    // without --parola-cheie-fd the key's passphrase is not taken from the register's.
    EXPECT_EQ(Grila("finalizeaza " + id).stare, 1);
    ScrieFisier(folder / "parola-registrului", std::string(SemnaturaDeTest::Parola) + "\n");
    r = Grila("finalizeaza " + id + " --parola-fd 4 4<'" + (folder / "parola-registrului").string() + "'");
    EXPECT_EQ(r.stare, 1) << r.iesire;
    r = Grila("verifica");
    EXPECT_EQ(r.stare, 0) << r.iesire;
    EXPECT_TRUE(Contine(r.iesire, "nesemnata")) << r.iesire;

    r = Grila("finalizeaza " + id, SemnaturaDeTest::Parola);
    ASSERT_EQ(r.stare, 0) << r.erori;
    r = Grila("verifica");
    EXPECT_EQ(r.stare, 0) << r.iesire;
    EXPECT_TRUE(Contine(r.iesire, "semnata de ")) << r.iesire;
    EXPECT_TRUE(Contine(r.iesire, "\"Evaluare efectuata de mine si verificata\"")) << r.iesire;

    r = Grila("fisa " + id + " '" + (folder / "f.rtf").string() + "'");
    ASSERT_EQ(r.stare, 0) << r.erori;
    EXPECT_TRUE(Contine(CitesteFisier(folder / "f.rtf"), ", Evaluare efectuata de mine si verificata, amprenta "));

    r = Grila("corecteaza " + id + " ''");
    EXPECT_EQ(r.stare, 1);
    EXPECT_TRUE(Contine(r.erori, "cere motivul ei")) << r.erori;
    r = Grila("corecteaza " + id + " 'data gresita'");
    EXPECT_EQ(r.stare, 0) << r.erori;

    r = Grila("cheie arata");
    ASSERT_EQ(r.stare, 0) << r.erori;
    const std::string publica = *CheieEvaluator::Publica(CheieEvaluator::Cale(Registru()));
    EXPECT_TRUE(Contine(r.iesire, "Cheia publica: " + publica + "\n")) << r.iesire;
    EXPECT_TRUE(Contine(
        r.iesire, "Amprenta: " + SemnaturaJurnal::AmprentaGrupata(SemnaturaJurnal::AmprentaCheii(publica)) + "\n"))
        << r.iesire;

    // An answer of the signed version edited in the file afterwards.
    SemnaturaDeTest::AccesDirect(Registru(), QString::fromLatin1(ParolaRegistrului))
        .Direct({"UPDATE versiuni SET raspunsuri = '00/0/00' WHERE evaluare = '" + id + "' AND versiune = 1"});
    r = Grila("verifica");
    EXPECT_EQ(r.stare, 1) << r.iesire;
    EXPECT_TRUE(Contine(r.iesire, "RUPT la randul 3: continutul versiunii 1 s-a schimbat dupa semnare")) << r.iesire;
}

// As an auditor with stock OpenSSL: the signature over the row's hash, with the public key in PEM.
TEST_F(ComandaSemnatura, SemnaturaSeVerificaCuOpenssl) {
    const std::string id = Importa();
    ASSERT_EQ(Grila("finalizeaza " + id, SemnaturaDeTest::Parola).stare, 0);
    const std::vector<RandJurnal> jurnal = SemnaturaDeTest::AccesDirect(Registru(), QString::fromLatin1(ParolaRegistrului)).Jurnal();
    ASSERT_EQ(jurnal.back().Actiune, "finalizeaza");
    const std::string publica = *CheieEvaluator::Publica(CheieEvaluator::Cale(Registru()));
    // An Ed25519 SubjectPublicKeyInfo is a fixed 12-byte prefix and the 32 bytes of the key.
    const std::string d = (folder / "").string();
    const std::string comanda = "cd '" + d + "' && printf %s 302a300506032b6570032100" + publica +
                                " | xxd -r -p | openssl pkey -pubin"
                                " -inform DER -out pub.pem && printf %s " +
                                jurnal.back().Hash + " | xxd -r -p > m.bin && printf %s " + jurnal.back().Semnatura +
                                " | xxd -r -p > s.bin && openssl pkeyutl -verify -pubin -inkey pub.pem -rawin"
                                " -in m.bin -sigfile s.bin > openssl.txt 2>&1";
    EXPECT_EQ(std::system(comanda.c_str()), 0) << CitesteFisier(folder / "openssl.txt");
    EXPECT_TRUE(Contine(CitesteFisier(folder / "openssl.txt"), "Signature Verified Successfully"));

    // The same check refuses the hash of the row before.
    ScrieFisier(folder / "m.bin", "");
    const std::string alta = "cd '" + d + "' && printf %s " + jurnal[jurnal.size() - 2].Hash +
                             " | xxd -r -p > m.bin && openssl pkeyutl -verify -pubin -inkey pub.pem -rawin -in m.bin"
                             " -sigfile s.bin > openssl.txt 2>&1";
    EXPECT_NE(std::system(alta.c_str()), 0);
}

}  // namespace

namespace {

// The first signing makes the key with the one passphrase a script hands over, then signs with it;
// a passphrase too short makes nothing and signs nothing.
TEST_F(ComandaSemnatura, PrimaFinalizareFaceCheiaCuParolaData) {
    const std::string id = Importa();
    const std::string cheie = CheieEvaluator::Cale(Registru());
    fs::remove(cheie);

    Iesire r = Grila("finalizeaza " + id, "scurta");
    EXPECT_EQ(r.stare, 1);
    EXPECT_TRUE(Contine(r.erori, "cel putin 8 caractere")) << r.erori;
    EXPECT_FALSE(fs::exists(cheie));
    EXPECT_TRUE(Contine(Grila("verifica").iesire, "nesemnata"));

    r = Grila("finalizeaza " + id, "parola noua a evaluatorului");
    ASSERT_EQ(r.stare, 0) << r.erori;
    EXPECT_EQ(Mod(cheie), 0600u);
    EXPECT_TRUE(CheieEvaluator::Deblocheaza(cheie, "parola noua a evaluatorului"));
    r = Grila("verifica");
    EXPECT_EQ(r.stare, 0) << r.iesire;
    EXPECT_TRUE(Contine(r.iesire, "semnata de ")) << r.iesire;
}

}  // namespace
