// grila registru on a computer with a desktop keyring (one of the test's own): the register's
// key is created in the keyring the first time and taken from it afterwards, so no password is
// asked; a register in the clear is sealed with the keyring's key by `registru sigileaza`.
#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include "AjutorRegistru.h"
#include "BrelocDeTest.h"
#include "registru/local/Registru.h"
#include "registru/local/SigilareRegistru.h"

using namespace AjutorRegistru;

namespace {

bool Contine(const std::string& text, const char* parte) { return text.find(parte) != std::string::npos; }

class ComandaBreloc : public ::testing::Test {
protected:
    void SetUp() override {
        if (const QString lipsa = BrelocDeTest::CeLipseste(); !lipsa.isEmpty()) GTEST_SKIP() << lipsa.toStdString();
        breloc_ = std::make_unique<BrelocDeTest>();
        ScrieFisier(Cale("raspunsuri.json"), R"({"person": {"Nume": "Vladescu", "Prenume": "Ana"},
            "answers": [[2, 1, 0], [1], [0, 2]]})");
    }

    std::string Cale(const char* nume) const { return (breloc_->Folder() + QLatin1Char('/') + QLatin1String(nume)).toStdString(); }

    // grila with the keyring's environment and no terminal: a password asked would fail.
    Rulare Grila(QStringList argumente) const {
        return Ruleaza(QStringLiteral(GRILA_EXE), argumente, breloc_->Mediu(), 60000);
    }

    std::unique_ptr<BrelocDeTest> breloc_;
};

TEST_F(ComandaBreloc, CheiaDinBrelocDeschideFaraParola) {
    const QString registru = QString::fromStdString(Cale("registru.sqlite"));
    const Rulare import = Grila({"registru", "import", RESA_DAT, QString::fromStdString(Cale("raspunsuri.json")),
                                 "--registru", registru});
    ASSERT_EQ(import.Cod, 0) << import.Iesire.toStdString();
    EXPECT_EQ(SigilareRegistru::CeContine(registru.toStdString()), SigilareRegistru::Continut::Sigilat);
    EXPECT_FALSE(Contine(CitesteFisier(registru.toStdString()), "Vladescu"));
    const Rulare lista = Grila({"registru", "list", "--registru", registru});
    EXPECT_EQ(lista.Cod, 0) << lista.Iesire.toStdString();
    EXPECT_TRUE(lista.Iesire.contains(QStringLiteral("Vladescu\tAna"))) << lista.Iesire.toStdString();
    EXPECT_FALSE(lista.Iesire.contains(QStringLiteral("Parola"))) << lista.Iesire.toStdString();
}

TEST_F(ComandaBreloc, RegistrulNecifratSeSigileazaCuCheiaBrelocului) {
    const std::string cale = Cale("vechi.sqlite");
    {
        auto d = Registru::Deschide(cale);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Vladescu", "Ana"), ""));
    }
    const QString registru = QString::fromStdString(cale);
    const Rulare refuz = Grila({"registru", "list", "--registru", registru});
    EXPECT_EQ(refuz.Cod, 1);
    EXPECT_TRUE(refuz.Iesire.contains(QStringLiteral("grila registru sigileaza"))) << refuz.Iesire.toStdString();
    const Rulare sigilat = Grila({"registru", "sigileaza", "--registru", registru});
    ASSERT_EQ(sigilat.Cod, 0) << sigilat.Iesire.toStdString();
    EXPECT_FALSE(Contine(CitesteFisier(cale), "Vladescu"));
    const Rulare lista = Grila({"registru", "list", "--registru", registru});
    EXPECT_TRUE(lista.Iesire.contains(QStringLiteral("Vladescu\tAna"))) << lista.Iesire.toStdString();
}

}  // namespace
