// The computer's register sealed with a key: nothing it holds can be read from its files, it is
// sealed from its first byte, it opens only the way it was written (and is left as it was when
// it does not), and what goes past it (an export, the outbox, a send) reads it through its key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "ConexiuneCifrata.h"
#include "registru/AmprentaSha256.h"
#include "registru/birou/ExportCsv.h"
#include "registru/echipa/TrimitereEchipa.h"
#include "registru/local/Registru.h"
#include "registru/local/SecretRegistru.h"
#include "registru/local/SigilareRegistru.h"

using namespace AjutorRegistru;
using SigilareRegistru::Continut;

namespace {

const std::string AmprentaGrila = AmprentaSha256::Octeti("grila de test");
const std::string NumeCunoscut = "Zamfirescu";

Registru::Optiuni CuCheia(int saminta) {
    Registru::Optiuni optiuni;
    optiuni.Secret = ConexiuneCifrata::Secret(saminta);
    return optiuni;
}

Registru::Optiuni CuParola(const QString& parola) {
    Registru::Optiuni optiuni;
    optiuni.Secret = std::make_shared<const SecretRegistru>(SecretRegistru::Parola(parola));
    return optiuni;
}

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

std::string Fisierul(const std::string& cale) {
    std::error_code eroare;
    return std::filesystem::exists(cale, eroare) ? CitesteFisier(cale) : std::string();
}

class RegistruSigilatTest : public ::testing::Test {
protected:
    // A register at the path, written with one complete assessment of the known name.
    void Scrie(const Registru::Optiuni& optiuni) {
        auto d = Registru::Deschide(cale, optiuni);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta(NumeCunoscut, "Ionela"), AmprentaGrila))
            << d.Registrul->UltimaEroare();
    }

    FolderTemporar folder;
    std::string cale = (folder / "registru.sqlite").string();
};

// The file and its journals, while the register is open and after, hold none of its names and
// no table's; the same register in the clear does (so that the search finds what is there).
TEST_F(RegistruSigilatTest, FisierelePastreazaNumeleAscunse) {
    struct Caz {
        bool sigilat;
        bool seVad;
    };
    for (const Caz caz : {Caz{false, true}, Caz{true, false}}) {
        FolderTemporar alt;
        cale = (alt / "registru.sqlite").string();
        const Registru::Optiuni optiuni = caz.sigilat ? CuCheia(1) : Registru::Optiuni{};
        auto d = Registru::Deschide(cale, optiuni);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        ASSERT_TRUE(d.Registrul->IncepeEvaluare(FisaCompleta(NumeCunoscut, "Ionela"), AmprentaGrila));
        ASSERT_TRUE(std::filesystem::exists(cale + "-wal"));
        ASSERT_TRUE(std::filesystem::exists(cale + "-shm"));
        std::string toate;
        for (const char* sufix : {"", "-wal", "-shm"}) toate += Fisierul(cale + sufix);
        d.Registrul.reset();
        toate += Fisierul(cale);
        for (const std::string& nume : {NumeCunoscut, std::string("Ionela"), std::string("versiuni")})
            EXPECT_EQ(Contine(toate, nume), caz.seVad) << nume << (caz.sigilat ? " sigilat" : " necifrat");
        EXPECT_EQ(SigilareRegistru::CeContine(cale), caz.sigilat ? Continut::Sigilat : Continut::Necifrat);
    }
}

// A new register opened with a key is sealed before anything is written to it: its first page,
// the schema's, is ciphertext; the file and its journals are the owner's only.
TEST_F(RegistruSigilatTest, UnRegistruNouEsteSigilatDeLaPrimulOctet) {
    auto d = Registru::Deschide(cale, CuCheia(1));
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    const std::string octeti = CitesteFisier(cale);
    ASSERT_GE(octeti.size(), 16u);
    EXPECT_FALSE(Contine(octeti.substr(0, 16), "SQLite format 3"));
    EXPECT_FALSE(Contine(octeti + Fisierul(cale + "-wal"), "CREATE TABLE"));
    EXPECT_EQ(SigilareRegistru::CeContine(cale), Continut::Sigilat);
    for (const char* sufix : {"", "-wal", "-shm"}) {
        ASSERT_TRUE(std::filesystem::exists(cale + sufix)) << sufix;
        EXPECT_EQ(Mod(cale + sufix), 0600u) << sufix;
    }
}

// A register opened otherwise than it was written is refused with a message that gives no key,
// and its file is left byte for byte; it opens the right way afterwards.
TEST_F(RegistruSigilatTest, DeschidereaGresitaEsteRefuzataSiFisierulRamaneNeatins) {
    struct Caz {
        const char* cum;
        bool sigilat;
        Registru::Optiuni optiuni;
        const char* mesaj;
    };
    const std::vector<Caz> cazuri = {
        {"cu alta cheie", true, CuCheia(2), "nu poate fi folosit"},
        {"fara cheie", true, Registru::Optiuni{}, "se deschide doar cu cheia lui"},
        {"cu o parola", true, CuParola(QStringLiteral("o parola oarecare")), "nu poate fi folosit"},
        {"necifrat cu cheie", false, CuCheia(1), "nu se deschide cu o cheie"},
    };
    const std::string hex = ConexiuneCifrata::Cheie(1).toHex().toStdString();
    for (const Caz& caz : cazuri) {
        FolderTemporar alt;
        cale = (alt / "registru.sqlite").string();
        const Registru::Optiuni corecte = caz.sigilat ? CuCheia(1) : Registru::Optiuni{};
        Scrie(corecte);
        const std::string inainte = CitesteFisier(cale);
        auto d = Registru::Deschide(cale, caz.optiuni);
        EXPECT_FALSE(d.Registrul) << caz.cum;
        EXPECT_TRUE(Contine(d.Mesaj, caz.mesaj)) << caz.cum << ": " << d.Mesaj;
        EXPECT_FALSE(Contine(d.Mesaj, hex)) << caz.cum;
        EXPECT_EQ(CitesteFisier(cale), inainte) << caz.cum;
        EXPECT_FALSE(std::filesystem::exists(cale + "-wal")) << caz.cum;
        auto buna = Registru::Deschide(cale, corecte);
        ASSERT_TRUE(buna.Registrul) << caz.cum << ": " << buna.Mesaj;
        EXPECT_EQ(buna.Registrul->Cauta("", 10)->size(), 1u) << caz.cum;
    }
}

// A passphrase seals as a key does: the register opens again with it.
TEST_F(RegistruSigilatTest, OParolaIlSigileazaSiIlRedeschide) {
    Scrie(CuParola(QStringLiteral("parola anei")));
    EXPECT_EQ(SigilareRegistru::CeContine(cale), Continut::Sigilat);
    auto d = Registru::Deschide(cale, CuParola(QStringLiteral("parola anei")));
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    EXPECT_EQ(d.Registrul->Cauta(NumeCunoscut, 10)->size(), 1u);
}

// What reads the register past the windows: the CSV export, the outbox, and the send, which
// opens the register by its path with the options it is given.
TEST_F(RegistruSigilatTest, ExportulCutiaSiTrimitereaCitescRegistrulSigilat) {
    Scrie(CuCheia(1));
    {
        auto d = Registru::Deschide(cale, CuCheia(1));
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        EXPECT_EQ(d.Registrul->Iesire().NumaraNetrimise(), std::optional<long long>(1));
        const std::string csv = (folder / "export.csv").string();
        const Rezultat<void> exportat = ExportCsv::Exporta(*d.Registrul, csv, ",");
        ASSERT_TRUE(exportat) << exportat.Mesaj();
        EXPECT_TRUE(Contine(CitesteFisier(csv), NumeCunoscut));
    }
    const std::string fara = "host=" + (folder / "niciun-server").string() + " dbname=echipa";
    const auto r = TrimitereEchipa::Trimite(cale, CuCheia(1), fara);
    EXPECT_FALSE(r.Reusita);
    EXPECT_EQ(r.Ramase, 1) << r.Mesaj;
    const auto faraCheie = TrimitereEchipa::Trimite(cale, fara);
    EXPECT_FALSE(faraCheie.Reusita);
    EXPECT_TRUE(Contine(faraCheie.Mesaj, "se deschide doar cu cheia lui")) << faraCheie.Mesaj;
}

// Changing the password: the register goes on with the new one only, every row there; a change
// the register refuses leaves every byte of the file as it was.
TEST_F(RegistruSigilatTest, ParolaSchimbataDeschideDoarCuCeaNoua) {
    const QString veche = QStringLiteral("parola anei"), noua = QStringLiteral("alta parola, mai lunga");
    Scrie(CuParola(veche));
    {
        auto d = Registru::Deschide(cale, CuParola(veche));
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Popa", "Dan"), AmprentaGrila));
        EXPECT_TRUE(d.Registrul->SigilatCuParola());
        const Rezultat<void> schimbat = d.Registrul->SchimbaParola(veche, noua);
        ASSERT_TRUE(schimbat) << schimbat.Mesaj();
        // The register goes on open, with what it held.
        EXPECT_EQ(d.Registrul->Numara(""), std::optional<long long>(2));
    }
    EXPECT_FALSE(Registru::Deschide(cale, CuParola(veche)).Registrul);
    auto d = Registru::Deschide(cale, CuParola(noua));
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    const auto toate = d.Registrul->Cauta("", 10);
    ASSERT_TRUE(toate);
    std::vector<std::string> nume;
    for (const RezumatEvaluare& r : *toate) nume.push_back(r.Persoana.Nume);
    std::sort(nume.begin(), nume.end());
    EXPECT_EQ(nume, (std::vector<std::string>{"Popa", NumeCunoscut}));
}

TEST_F(RegistruSigilatTest, SchimbareaRefuzataLasaFisierulNeatins) {
    const QString parola = QStringLiteral("parola anei");
    const struct {
        const char* nume;
        bool cuCheie;  // sealed with a keyring's key rather than the password
        QString veche, noua;
        const char* motiv;
    } cazuri[] = {
        {"parola veche gresita", false, QStringLiteral("parola ghicita"), QStringLiteral("parola hotului"),
         "nu deschide registrul"},
        {"parola noua scurta", false, parola, QStringLiteral("scurta"), "cel putin 8 caractere"},
        {"sigilat cu cheie", true, parola, QStringLiteral("parola hotului"), "nu este sigilat cu o parola"},
    };
    for (const auto& caz : cazuri) {
        FolderTemporar alt;
        cale = (alt / "registru.sqlite").string();
        const Registru::Optiuni optiuni = caz.cuCheie ? CuCheia(1) : CuParola(parola);
        Scrie(optiuni);
        const std::string inainte = CitesteFisier(cale);
        {
            auto d = Registru::Deschide(cale, optiuni);
            ASSERT_TRUE(d.Registrul) << caz.nume << ": " << d.Mesaj;
            const Rezultat<void> schimbat = d.Registrul->SchimbaParola(caz.veche, caz.noua);
            EXPECT_FALSE(schimbat) << caz.nume;
            EXPECT_TRUE(Contine(schimbat.Mesaj(), caz.motiv)) << caz.nume << ": " << schimbat.Mesaj();
        }
        EXPECT_EQ(CitesteFisier(cale), inainte) << caz.nume;
        EXPECT_FALSE(Registru::Deschide(cale, CuParola(caz.noua)).Registrul) << caz.nume;
        EXPECT_TRUE(Registru::Deschide(cale, optiuni).Registrul) << caz.nume;
    }
}

}  // namespace
