// The register's key sealed to the office: what the office's public key seals only its secret
// key opens, to the same 32 bytes; any other key, any byte changed, any file cut short or of
// another shape is refused with its own message; every file is its owner's alone; and the
// grid tool's commands never show a key.
#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "registru/local/RecuperareCheie.h"

using namespace AjutorRegistru;
using BrelocRegistru::CheieRegistru;
namespace fs = std::filesystem;

namespace {

constexpr std::time_t ZiFixa = 1797257100;   // 14.12.2026 14:05 UTC
// Also sizes the decode buffer in OriceOctetSchimbat…, so decoding more than 80 bytes fails
// instead of writing past it.
constexpr std::size_t LungimeSigilata = 80;  // the key and the sealed box's 48 bytes

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

// Throws rather than asserting, because gtest's ASSERT macros only work in functions that return
// void. randombytes_buf needs sodium_init to have succeeded first.
CheieRegistru CheieNoua() {
    if (sodium_init() < 0) throw std::runtime_error("sodium_init");
    CheieRegistru::Octeti octeti;
    randombytes_buf(octeti.data(), octeti.size());
    return CheieRegistru(octeti);
}

// sodium_base64_ENCODED_LEN counts the terminating NUL, which pop_back removes. For 32 bytes that
// is 45 minus 1, giving 44 characters, the length checked for the secret key.
std::string Base64(const unsigned char* octeti, std::size_t lungime) {
    std::string text(sodium_base64_ENCODED_LEN(lungime, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), octeti, lungime, sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();
    return text;
}

// The text's lines, without their line feeds.
std::vector<std::string> Linii(const std::string& text) {
    // A final line feed adds no empty line: "a\nb\n" and "a\nb" both give {"a","b"}, while
    // "a\n\nb" keeps its empty middle line.
    std::vector<std::string> linii;
    for (std::size_t inceput = 0; inceput < text.size();) {
        std::size_t sfarsit = text.find('\n', inceput);
        if (sfarsit == std::string::npos) sfarsit = text.size();
        linii.push_back(text.substr(inceput, sfarsit - inceput));
        inceput = sfarsit + 1;
    }
    return linii;
}

// Appends a line feed after every line, so Uneste(Linii(text)) gives back text whenever text ends
// in a line feed, as the recovery file does.
std::string Uneste(const std::vector<std::string>& linii) {
    std::string text;
    for (const std::string& linie : linii) text += linie + "\n";
    return text;
}

// The last line of a key file: the key's base64.
std::string Base64DinFisier(const fs::path& cale) { return Linii(CitesteFisier(cale)).back(); }

// Every test gets a fresh folder, a new office key pair in "birou" and a new random register key
// sealed with ZiFixa. The recovery file's path and original content are kept for tests to damage
// or compare.
class SigiliuCheie : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GE(sodium_init(), 0);
        const auto cai = RecuperareCheie::CreeazaCheileBiroului((folder / "birou").string());
        ASSERT_TRUE(cai) << cai.Mesaj();
        publica = cai->CheiePublica;
        secreta = cai->CheieSecreta;
        // The fixed time makes the date line the same on every run.
        const auto sigilat = RecuperareCheie::SigileazaCheia(cheie, Registru(), publica, ZiFixa);
        ASSERT_TRUE(sigilat) << sigilat.Mesaj();
        recuperare = *sigilat;
        text = CitesteFisier(recuperare);
    }

    std::string Registru() const { return (folder / "registru.sqlite").string(); }

    // Opening the recovery file rewritten as continut: refused, and the message holds asteptat.
    void AsteaptaRefuz(const std::string& continut, const std::string& asteptat, const std::string& caz) const {
        ScrieFisier(recuperare, continut);
        const auto deschis = RecuperareCheie::DeschideRecuperarea(recuperare, secreta);
        ASSERT_FALSE(deschis) << caz;
        EXPECT_TRUE(Contine(deschis.Mesaj(), asteptat)) << caz << ": " << deschis.Mesaj();
    }

    FolderTemporar folder;
    const CheieRegistru cheie = CheieNoua();
    // publica, secreta and recuperare hold file paths; text holds the recovery file's content as
    // sealed in SetUp.
    std::string publica, secreta, recuperare, text;
};

TEST_F(SigiliuCheie, CeSigileazaCheiaPublicaDeschideCheiaSecreta) {
    // The recovery file sits beside the register, named after it with ".recuperare" added.
    EXPECT_EQ(recuperare, Registru() + ".recuperare");
    const auto deschis = RecuperareCheie::DeschideRecuperarea(recuperare, secreta);
    ASSERT_TRUE(deschis) << deschis.Mesaj();
    EXPECT_EQ(*deschis, cheie);
    // A second seal of the same key is another box (a new ephemeral key), opened to the same key.
    const std::string primul = text;
    // Resealing writes to the same path, so the file is overwritten rather than added to.
    ASSERT_TRUE(RecuperareCheie::SigileazaCheia(cheie, Registru(), publica, ZiFixa));
    EXPECT_NE(CitesteFisier(recuperare), primul);
    EXPECT_EQ(*RecuperareCheie::DeschideRecuperarea(recuperare, secreta), cheie);
}

TEST_F(SigiliuCheie, FisierulDeRecuperareNumesteRegistrulZiuaSiCheiaBiroului) {
    const std::vector<std::string> linii = Linii(text);
    ASSERT_EQ(linii.size(), 5u) << text;
    EXPECT_EQ(linii[0], "talvenor recuperare cheie registru 1");
    EXPECT_EQ(linii[1], "registru: registru.sqlite");
    EXPECT_EQ(linii[2], "data: 14.12.2026");
    EXPECT_EQ(linii[3].substr(0, 25), "amprenta cheii biroului: ");
    // The fingerprint is 64 characters after its 25-character label.
    EXPECT_EQ(linii[3].size(), 25u + 64u);
    EXPECT_EQ(linii[4].substr(0, 16), "cheie sigilata: ");
    // 108 is the base64 length of 80 bytes: 80 = 26·3 + 2, so 27 groups of 4 characters, with one
    // padding character.
    EXPECT_EQ(linii[4].size(), 16u + 108u);
    // The register key's own base64 must not appear anywhere in the file.
    EXPECT_FALSE(Contine(text, Base64(cheie.Valoare().data(), cheie.Valoare().size())));
}

TEST_F(SigiliuCheie, FiecareFisierEsteAlProprietaruluiSingur) {
    // With umask 0, the modes checked below come only from what the code sets, not from the
    // process's mask.
    const Umask larg(0);
    fs::remove(recuperare);
    ASSERT_TRUE(RecuperareCheie::SigileazaCheia(cheie, Registru(), publica, ZiFixa));
    ASSERT_TRUE(RecuperareCheie::ScrieCheiaBruta(cheie, (folder / "cheie.bin").string()));
    const auto alta = RecuperareCheie::CreeazaCheileBiroului((folder / "alt-birou").string());
    ASSERT_TRUE(alta) << alta.Mesaj();
    EXPECT_EQ(Mod(folder / "alt-birou"), 0700u);
    for (const std::string& cale : {recuperare, (folder / "cheie.bin").string(), alta->CheieSecreta, secreta})
        EXPECT_EQ(Mod(cale), 0600u) << cale;
    const std::string bruta = CitesteFisier(folder / "cheie.bin");
    // ScrieCheiaBruta writes exactly the key's 32 bytes, with no label or line feed.
    EXPECT_EQ(bruta, std::string(cheie.Valoare().begin(), cheie.Valoare().end()));
}

// A new pair in the place of the office's would leave every file sealed to it unopenable.
TEST_F(SigiliuCheie, PerecheaBirouluiNuSeInlocuieste) {
    const std::string inainte = CitesteFisier(secreta);
    const auto din_nou = RecuperareCheie::CreeazaCheileBiroului((folder / "birou").string());
    // Creating the pair again in the same folder must fail and leave the existing secret key file
    // as it was.
    ASSERT_FALSE(din_nou);
    EXPECT_TRUE(Contine(din_nou.Mesaj(), "exista deja")) << din_nou.Mesaj();
    EXPECT_EQ(CitesteFisier(secreta), inainte);
    fs::remove(secreta);  // the public key alone still stops a new pair
    EXPECT_FALSE(RecuperareCheie::CreeazaCheileBiroului((folder / "birou").string()));
    EXPECT_FALSE(fs::exists(secreta));
}

TEST_F(SigiliuCheie, AltaCheieSecretaEsteRefuzata) {
    const auto alta = RecuperareCheie::CreeazaCheileBiroului((folder / "alt-birou").string());
    ASSERT_TRUE(alta) << alta.Mesaj();
    const auto deschis = RecuperareCheie::DeschideRecuperarea(recuperare, alta->CheieSecreta);
    ASSERT_FALSE(deschis);
    // The fingerprint line is checked first, so a different secret key is refused before any box
    // is opened.
    EXPECT_TRUE(Contine(deschis.Mesaj(), "a fost sigilat pentru alta cheie a biroului")) << deschis.Mesaj();
    // A file whose fingerprint was changed to name the other key: the box itself refuses it.
    const std::string registruAlt = (folder / "alt.sqlite").string();
    ASSERT_TRUE(RecuperareCheie::SigileazaCheia(cheie, registruAlt, alta->CheiePublica, ZiFixa));
    std::vector<std::string> linii = Linii(text);
    linii[3] = Linii(CitesteFisier(RecuperareCheie::CaleRecuperare(registruAlt)))[3];
    ScrieFisier(recuperare, Uneste(linii));
    const auto falsificat = RecuperareCheie::DeschideRecuperarea(recuperare, alta->CheieSecreta);
    ASSERT_FALSE(falsificat);
    EXPECT_TRUE(Contine(falsificat.Mesaj(), "cheia sigilata este deteriorata")) << falsificat.Mesaj();
}

TEST_F(SigiliuCheie, OriceOctetSchimbatDinCheiaSigilataEsteRefuzat) {
    std::vector<std::string> linii = Linii(text);
    std::array<unsigned char, LungimeSigilata> sigilata{};
    std::size_t lungime = 0;
    // Skips the 16-character "cheie sigilata: " label and decodes the rest into an 80-byte buffer,
    // then checks that all 80 were filled.
    ASSERT_EQ(sodium_base642bin(sigilata.data(), sigilata.size(), linii[4].data() + 16, linii[4].size() - 16, nullptr,
                                &lungime, nullptr, sodium_base64_VARIANT_ORIGINAL),
              0);
    ASSERT_EQ(lungime, LungimeSigilata);
    for (std::size_t i = 0; i < LungimeSigilata; ++i) {
        // Flips the lowest and the highest bit of each of the 80 bytes: 160 damaged files, each of
        // which must fail the box's authentication.
        for (unsigned char masca : {0x01, 0x80}) {
            std::array<unsigned char, LungimeSigilata> schimbata = sigilata;
            schimbata[i] ^= masca;
            linii[4] = "cheie sigilata: " + Base64(schimbata.data(), schimbata.size());
            AsteaptaRefuz(Uneste(linii), "cheia sigilata este deteriorata",
                          "octetul " + std::to_string(i) + " ^ " + std::to_string(masca));
        }
    }
}

TEST_F(SigiliuCheie, FisierulTaiatOriundeEsteRefuzat) {
    // Every prefix from 1 byte up to one short of the whole is refused as incomplete. Length 0 is
    // the empty case with its own message.
    for (std::size_t lungime = 1; lungime < text.size(); ++lungime)
        AsteaptaRefuz(text.substr(0, lungime), "este incomplet", "taiat la " + std::to_string(lungime));
}

TEST_F(SigiliuCheie, FisierulDeAltaFormaEsteRefuzatCuMotivulLui) {
    const std::vector<std::string> linii = Linii(text);
    auto cu = [&](std::size_t i, const std::string& linie) {
        std::vector<std::string> alte = linii;
        alte[i] = linie;
        return Uneste(alte);
    };
    const std::string sigilata = linii[4].substr(16);
    std::string altaAmprenta = linii[3];
    // Swaps the last fingerprint character between '0' and '1', so the line keeps its form but
    // names a different key.
    altaAmprenta.back() = altaAmprenta.back() == '0' ? '1' : '0';
    // 79 zero bytes: valid base64 of the wrong length.
    const std::array<unsigned char, LungimeSigilata - 1> scurta{};
    const struct {
        const char* caz;
        std::string continut;
        const char* mesaj;
    } cazuri[] = {
        {"gol", "", "este gol"},
        {"alt fisier", "[registru]\ncale=x\n", "nu este un fisier de recuperare"},
        {"alta versiune", cu(0, "talvenor recuperare cheie registru 2"),
         "are versiunea 2, pe care programul nu o cunoaste"},
        {"versiune nescrisa ca numar", cu(0, "talvenor recuperare cheie registru \x1b[2J"), "are o versiune, pe care"},
        {"base64 stricat", cu(4, "cheie sigilata: !" + sigilata.substr(1)),
         "nu are cheia sigilata (base64 a 80 de octeti)"},
        {"base64 fara completare", cu(4, "cheie sigilata: " + sigilata.substr(0, sigilata.size() - 1)),
         "nu are cheia sigilata"},
        {"79 de octeti", cu(4, "cheie sigilata: " + Base64(scurta.data(), scurta.size())), "nu are cheia sigilata"},
        {"spatiu dupa base64", cu(4, linii[4] + " "), "nu are cheia sigilata"},
        {"alta eticheta", cu(4, "cheia sigilata: " + sigilata), "nu are cheia sigilata"},
        {"amprenta cu majuscule", cu(3, "amprenta cheii biroului: " + std::string(64, 'A')), "nu are amprenta"},
        {"amprenta scurta", cu(3, linii[3].substr(0, linii[3].size() - 2)), "nu are amprenta"},
        {"amprenta altei chei", cu(3, altaAmprenta), "a fost sigilat pentru alta cheie a biroului"},
        {"data altfel scrisa", cu(2, "data: 2026-12-14"), "nu are data"},
        {"registru cu dosar", cu(1, "registru: ../registru.sqlite"), "nu numeste registrul"},
        {"registru fara nume", cu(1, "registru: "), "nu numeste registrul"},
        {"linie in plus", text + "cheie sigilata: " + sigilata + "\n", "are linii in plus"},
        {"CR la sfarsitul liniilor", cu(0, linii[0] + "\r"), "are o versiune, pe care"},
        {"prea mare", text + std::string(5000, '#'), "este prea mare"},
    };
    // Each case rewrites the file and expects its own message.
    for (const auto& c : cazuri) AsteaptaRefuz(c.continut, c.mesaj, c.caz);
    fs::remove(recuperare);
    const auto lipsa = RecuperareCheie::DeschideRecuperarea(recuperare, secreta);
    // A missing file gets the unreadable message rather than the empty one.
    EXPECT_TRUE(Contine(lipsa.Mesaj(), "nu poate fi citit")) << lipsa.Mesaj();
}

// The key files are outside input too: each damaged one is refused before any key is used, and
// no message quotes a line of a secret key.
TEST_F(SigiliuCheie, FisierulCheiiStricatEsteRefuzat) {
    const std::vector<std::string> linii = Linii(CitesteFisier(secreta));
    // The third line of the secret key file holds its base64.
    const std::string baza = linii[2];
    const struct {
        const char* caz;
        std::string continut;
        const char* mesaj;
    } cazuri[] = {
        {"gol", "", "este gol"},
        {"cheia publica", CitesteFisier(publica), "nu este fisierul cheii secrete a biroului"},
        {"fara nota", linii[0] + "\n" + baza + "\n", "nu are forma asteptata"},
        {"taiat", linii[0] + "\n" + linii[1] + "\n" + baza, "nu are forma asteptata"},
        {"un caracter in plus", Uneste({linii[0], linii[1], baza + "A"}), "nu este scrisa in base64 ca 32 de octeti"},
        {"base64 stricat", Uneste({linii[0], linii[1], "*" + baza.substr(1)}), "nu este scrisa in base64"},
    };
    for (const auto& c : cazuri) {
        ScrieFisier(secreta, c.continut);
        const auto deschis = RecuperareCheie::DeschideRecuperarea(recuperare, secreta);
        ASSERT_FALSE(deschis) << c.caz;
        EXPECT_TRUE(Contine(deschis.Mesaj(), c.mesaj)) << c.caz << ": " << deschis.Mesaj();
        // A 20-character piece of the secret key's base64, taken from index 1 so it is also
        // present in the case that replaces the first character, must never appear in a message.
        EXPECT_FALSE(Contine(deschis.Mesaj(), baza.substr(1, 20))) << c.caz;
    }
    const std::vector<std::string> publice = Linii(CitesteFisier(publica));
    const struct {
        const char* caz;
        std::string continut;
        const char* mesaj;
    } publiceStricate[] = {
        {"gol", "", "este gol"},
        {"cheia secreta", Uneste(linii), "nu este fisierul cheii publice a biroului"},
        {"31 de octeti", Uneste({publice[0], Base64(cheie.Valoare().data(), 31)}), "nu este scrisa in base64"},
        {"linie in plus", Uneste({publice[0], publice[1], publice[1]}), "nu are forma asteptata"},
    };
    // Removing the recovery file lets each failed seal below be seen to create nothing.
    fs::remove(recuperare);
    for (const auto& c : publiceStricate) {
        ScrieFisier(publica, c.continut);
        const auto sigilat = RecuperareCheie::SigileazaCheia(cheie, Registru(), publica, ZiFixa);
        ASSERT_FALSE(sigilat) << c.caz;
        EXPECT_TRUE(Contine(sigilat.Mesaj(), c.mesaj)) << c.caz << ": " << sigilat.Mesaj();
        EXPECT_FALSE(fs::exists(recuperare)) << c.caz;
    }
}

// The office's public key in the settings: a new register key is sealed to it beside the
// register, to be opened by the office's secret key to the same key; no setting, no file.
TEST_F(SigiliuCheie, FisierulCerutDeSetariSeDeschideCuCheiaSecreta) {
    fs::remove(recuperare);
    // An empty setting means no recovery is wanted: success with an empty path and no file.
    const auto necerut = RecuperareCheie::ScrieDacaEsteCerut(Registru(), cheie, "", ZiFixa);
    ASSERT_TRUE(necerut) << necerut.Mesaj();
    EXPECT_EQ(*necerut, "");
    EXPECT_FALSE(fs::exists(recuperare));

    // The setting carries the base64 on its own, taken from the last line of the public key file.
    const auto scris = RecuperareCheie::ScrieDacaEsteCerut(Registru(), cheie, Base64DinFisier(publica), ZiFixa);
    ASSERT_TRUE(scris) << scris.Mesaj();
    EXPECT_EQ(*scris, recuperare);
    EXPECT_EQ(Mod(recuperare), 0600u);
    const auto deschis = RecuperareCheie::DeschideRecuperarea(recuperare, secreta);
    ASSERT_TRUE(deschis) << deschis.Mesaj();
    EXPECT_EQ(*deschis, cheie);
}

// A setting someone changed into what is not the office's public key seals nothing, and an
// earlier recovery file stays as it was.
TEST_F(SigiliuCheie, SetareaFalsificataEsteRefuzata) {
    const std::string buna = Base64DinFisier(publica);
    const struct {
        const char* caz;
        std::string setare;
    } falsificate[] = {
        {"text oarecare", "cheia biroului"},
        {"31 de octeti", Base64(cheie.Valoare().data(), 31)},
        {"33 de octeti", buna.substr(0, 43) + "AAAA"},
        {"fisierul intreg", "talvenor cheie publica a biroului 1 " + buna},
        {"cheie cu spatiu in mijloc", buna.substr(0, 20) + " " + buna.substr(20)},
        {"o cheie de ordin mic (zero)", Base64(std::array<unsigned char, 32>{}.data(), 32)},
    };
    for (const auto& f : falsificate) {
        const auto scris = RecuperareCheie::ScrieDacaEsteCerut(Registru(), cheie, f.setare, ZiFixa);
        EXPECT_FALSE(scris) << f.caz;
        // A refused setting leaves the recovery file from SetUp byte for byte as it was.
        EXPECT_EQ(CitesteFisier(recuperare), text) << f.caz;
        // No message may contain the register key's base64.
        EXPECT_FALSE(Contine(scris.Mesaj(), Base64(cheie.Valoare().data(), cheie.Valoare().size()))) << f.caz;
    }
}

// The grid tool's commands, run as the coordinator runs them.
class ComandaRecuperare : public ::testing::Test {
protected:
    struct Rulare {
        int stare = -1;
        std::string iesire, erori;
    };

    // Runs the tool through the shell with each path in single quotes, sending stdout and stderr
    // to files in the test's folder. A run not ended by exit, such as one killed by a signal,
    // reports status -1.
    Rulare Grila(const std::string& argumente) const {
        const std::string comanda = "'" GRILA_EXE "' registru recuperare " + argumente + " >'" +
                                    (folder / "iesire.txt").string() + "' 2>'" + (folder / "erori.txt").string() + "'";
        const int stare = std::system(comanda.c_str());
        Rulare r;
        r.stare = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
        r.iesire = CitesteFisier(folder / "iesire.txt");
        r.erori = CitesteFisier(folder / "erori.txt");
        return r;
    }

    // Quotes a path in the folder for the shell, so spaces in the temporary folder's path stay in
    // one argument.
    std::string Cale(const std::string& nume) const { return "'" + (folder / nume).string() + "'"; }

    FolderTemporar folder;
};

TEST_F(ComandaRecuperare, CheileSeFacSiCheiaSeRecupereazaFaraSaFieAratate) {
    const Rulare chei = Grila("chei " + Cale("birou"));
    ASSERT_EQ(chei.stare, 0) << chei.erori;
    const std::string secreta = Base64DinFisier(folder / "birou" / RecuperareCheie::NumeCheieSecreta);
    // 44 characters is the base64 of a 32-byte key, as Base64 above computes.
    ASSERT_EQ(secreta.size(), 44u);
    const CheieRegistru cheie = CheieNoua();
    const std::string registru = (folder / "registru.sqlite").string();
    ASSERT_TRUE(RecuperareCheie::SigileazaCheia(
        cheie, registru, (folder / "birou" / RecuperareCheie::NumeCheiePublica).string(), ZiFixa));

    const Rulare deschide = Grila("deschide " + Cale("registru.sqlite.recuperare") + " --cheie-secreta " +
                                  Cale("birou/cheie-secreta-birou.txt") + " --iesire " + Cale("cheie.bin"));
    ASSERT_EQ(deschide.stare, 0) << deschide.erori;
    EXPECT_EQ(CitesteFisier(folder / "cheie.bin"), std::string(cheie.Valoare().begin(), cheie.Valoare().end()));
    EXPECT_EQ(Mod(folder / "cheie.bin"), 0600u);
    const std::string cheieBase64 = Base64(cheie.Valoare().data(), cheie.Valoare().size());
    // Neither command's stdout or stderr may contain the secret key's base64, the register key's
    // base64 or the first 8 raw bytes of the register key.
    for (const Rulare* r : {&chei, &deschide}) {
        for (const std::string* flux : {&r->iesire, &r->erori}) {
            EXPECT_FALSE(Contine(*flux, secreta)) << *flux;
            EXPECT_FALSE(Contine(*flux, cheieBase64)) << *flux;
            EXPECT_FALSE(Contine(*flux, std::string(cheie.Valoare().begin(), cheie.Valoare().begin() + 8)));
        }
    }
}

// Usage errors exit with 2 and failures while running exit with 1. Each case must leave stdout
// empty and create no output file "k".
TEST_F(ComandaRecuperare, StareaDeIesireSpuneCeSaIntamplat) {
    ASSERT_EQ(Grila("chei " + Cale("birou")).stare, 0);
    // No time is passed, so the seal uses SigileazaCheia's default for the date.
    ASSERT_TRUE(RecuperareCheie::SigileazaCheia(CheieNoua(), (folder / "r.sqlite").string(),
                                                (folder / "birou" / RecuperareCheie::NumeCheiePublica).string()));
    // A file whose only line is a header with an unknown version, 7.
    ScrieFisier(folder / "stricat.recuperare", "talvenor recuperare cheie registru 7\n");
    const std::string secreta = " --cheie-secreta " + Cale("birou/cheie-secreta-birou.txt");
    const struct {
        std::string argumente;
        int stare;
        const char* mesaj;
    } cazuri[] = {
        {"", 2, "Utilizare: grila registru recuperare"},
        {"sterge", 2, "Utilizare"},
        {"chei", 2, "Utilizare"},
        {"chei " + Cale("a") + " " + Cale("b"), 2, "Utilizare"},
        {"deschide " + Cale("r.sqlite.recuperare") + secreta, 2, "Utilizare"},
        {"deschide " + Cale("r.sqlite.recuperare") + " --iesire " + Cale("k"), 2, "Utilizare"},
        {"deschide " + Cale("r.sqlite.recuperare") + secreta + " --iesire " + Cale("k") + " --iesire " + Cale("j"), 2,
         "Utilizare"},
        {"deschide " + Cale("r.sqlite.recuperare") + secreta + " --iesire " + Cale("k") + " --alta", 2, "Utilizare"},
        {"chei " + Cale("birou"), 1, "exista deja"},
        {"deschide " + Cale("stricat.recuperare") + secreta + " --iesire " + Cale("k"), 1,
         "are versiunea 7, pe care programul nu o cunoaste"},
        {"deschide " + Cale("lipsa.recuperare") + secreta + " --iesire " + Cale("k"), 1, "nu poate fi citit"},
        {"deschide " + Cale("r.sqlite.recuperare") + " --cheie-secreta " + Cale("birou/cheie-publica-birou.txt") +
             " --iesire " + Cale("k"),
         1, "nu este fisierul cheii secrete a biroului"},
        {"deschide " + Cale("r.sqlite.recuperare") + secreta + " --iesire " + Cale("lipsa/k"), 1,
         "nu a putut fi scris"},
    };
    for (const auto& c : cazuri) {
        const Rulare r = Grila(c.argumente);
        EXPECT_EQ(r.stare, c.stare) << c.argumente << "\n" << r.erori;
        EXPECT_TRUE(Contine(r.erori, c.mesaj)) << c.argumente << "\n" << r.erori;
        // Nothing goes to stdout on any failure; messages appear only on stderr.
        EXPECT_EQ(r.iesire, "") << c.argumente;
        EXPECT_FALSE(fs::exists(folder / "k")) << c.argumente;
    }
}

}  // namespace
