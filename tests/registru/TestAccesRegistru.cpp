// The register's opening flow with a keyring that holds a key, holds none, or does not answer,
// and a user who types passwords (wrong ones too), gives up, or answers the sealing question:
// what is asked, what opens, and what the file holds afterwards. A plaintext register is never
// written, nor left behind by a sealing; a refused one keeps its bytes.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "registru/local/AccesRegistru.h"
#include "registru/local/SecretRegistru.h"
#include "registru/local/SigilareRegistru.h"

namespace fs = std::filesystem;
using namespace AjutorRegistru;
using AccesRegistru::Interlocutor;
using SigilareRegistru::Continut;

namespace {

const char MesajFaraBreloc[] = "Niciun breloc nu raspunde (de test).";
const QString ParolaBuna = QStringLiteral("Parola-Buna-1");

BrelocRegistru::CheieRegistru Cheie(unsigned char saminta) {
    BrelocRegistru::CheieRegistru::Octeti octeti{};
    for (std::size_t i = 0; i < octeti.size(); ++i) octeti[i] = static_cast<unsigned char>(saminta + 7 * i);
    return BrelocRegistru::CheieRegistru(octeti);
}

// A keyring that holds a key, holds none, or does not answer.
class BrelocFals : public AccesRegistru::SursaChei {
public:
    enum class Stare { Cheie, FaraIntrare, Absent };
    explicit BrelocFals(Stare s) : stare(s) {}

    Rezultat<std::optional<BrelocRegistru::CheieRegistru>> Citeste(const std::string&) override {
        using R = Rezultat<std::optional<BrelocRegistru::CheieRegistru>>;
        if (stare == Stare::Absent) return R::Esec(MesajFaraBreloc);
        if (stare == Stare::FaraIntrare) return R(std::nullopt);
        return R(Cheie(1));
    }
    Rezultat<BrelocRegistru::CheieRegistru> Creeaza(const std::string&) override {
        if (stare == Stare::Absent) return Rezultat<BrelocRegistru::CheieRegistru>::Esec(MesajFaraBreloc);
        ++create;
        stare = Stare::Cheie;
        return Cheie(1);
    }

    Stare stare;
    int create = 0;
};

// A user who types the passwords given, in order (nothing: gives up), and answers the question.
class UtilizatorFals : public Interlocutor {
public:
    void CereParola(Parola fel, const QString& motiv, Incercare incearca) override {
        cereri.push_back({fel, motiv});
        while (!parole.empty()) {
            std::optional<QString> p = parole.front();
            parole.pop_front();
            ++incercari;
            if (incearca(p) || !p) return;
        }
        incearca(std::nullopt);
    }
    void IntreabaSigilarea(const QString& intrebare, Raspuns raspuns) override {
        intrebari.push_back(intrebare);
        raspuns(da);
    }

    struct Cerere {
        Parola fel;
        QString motiv;
    };
    std::deque<std::optional<QString>> parole;
    bool da = false;
    std::vector<Cerere> cereri;
    std::vector<QString> intrebari;
    int incercari = 0;
};

enum class Fisier { Lipsa, SigilatCheie, SigilatParola, Necifrat };

class AccesRegistruTest : public ::testing::Test {
protected:
    std::string Cale() const { return (folder.Cale() / "r" / "registru.sqlite").string(); }

    // The register as the case wants it, with one assessment of "Zamfirescu".
    void Pregateste(Fisier fisier) {
        if (fisier == Fisier::Lipsa) return;
        CititorRegistru::Optiuni optiuni;
        if (fisier == Fisier::SigilatCheie) optiuni.Secret = Secret(Cheie(1));
        if (fisier == Fisier::SigilatParola)
            optiuni.Secret = std::make_shared<const SecretRegistru>(SecretRegistru::Parola(ParolaBuna));
        auto d = Registru::Deschide(Cale(), optiuni);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Zamfirescu", "Ilie"), ""));
    }

    static std::shared_ptr<const SecretRegistru> Secret(const BrelocRegistru::CheieRegistru& cheie) {
        const QByteArray octeti(reinterpret_cast<const char*>(cheie.Valoare().data()), 32);
        return std::make_shared<const SecretRegistru>(SecretRegistru::Cheie(octeti));
    }

    AccesRegistru::Deschis Deschide(AccesRegistru::SursaChei& chei, Interlocutor& utilizator,
                                    AccesRegistru::Necifrat laNecifrat = AccesRegistru::Necifrat::Intreaba) {
        AccesRegistru::Deschis rezultat;
        int apeluri = 0;
        AccesRegistru::Cerere cerere{Cale(), laNecifrat, {}, [this](const std::string& cale, const auto&) {
                                         cheiNoi.push_back(cale);
                                     }};
        AccesRegistru::Deschide(std::move(cerere), chei, utilizator, [&](AccesRegistru::Deschis d) {
            ++apeluri;
            rezultat = std::move(d);
        });
        EXPECT_EQ(apeluri, 1);
        return rezultat;
    }

    // The names of the assessments the register holds (nothing when it does not open).
    static std::vector<std::string> Nume(Registru* registru) {
        std::vector<std::string> nume;
        if (!registru) return nume;
        for (const RezumatEvaluare& r : registru->Cauta("", 100).value_or(std::vector<RezumatEvaluare>{}))
            nume.push_back(r.Persoana.Nume);
        return nume;
    }

    FolderTemporar folder;
    std::vector<std::string> cheiNoi;  // the registers the hook was told a key was made for
};

TEST_F(AccesRegistruTest, FiecareStareAFisieruluiSiABrelocului) {
    using S = BrelocFals::Stare;
    using P = Interlocutor::Parola;
    struct Caz {
        const char* titlu;
        Fisier fisier;
        S breloc;
        std::vector<std::optional<QString>> parole;
        bool da;
        bool deschis;
        std::vector<P> cereri;   // the passwords asked, in order
        int incercari;           // passwords typed
        int intrebari;           // sealing questions
        int cheiNoi;             // keys made (the hook called)
        std::vector<std::string> tine;  // the names it holds once open
    };
    const std::vector<std::string> zamfirescu{"Zamfirescu"};
    const Caz cazuri[] = {
        {"nou, brelocul face cheia", Fisier::Lipsa, S::FaraIntrare, {}, false, true, {}, 0, 0, 1, {}},
        {"nou, fara breloc", Fisier::Lipsa, S::Absent, {ParolaBuna}, false, true, {P::Noua}, 1, 0, 0, {}},
        {"nou, fara breloc, renunta", Fisier::Lipsa, S::Absent, {std::nullopt}, false, false, {P::Noua}, 1, 0, 0, {}},
        {"sigilat, cheia din breloc", Fisier::SigilatCheie, S::Cheie, {}, false, true, {}, 0, 0, 0, zamfirescu},
        {"sigilat, parola gresita apoi buna", Fisier::SigilatParola, S::Absent,
         {QStringLiteral("gresita-1"), ParolaBuna}, false, true, {P::Existenta}, 2, 0, 0, zamfirescu},
        {"sigilat, fara intrare in breloc", Fisier::SigilatParola, S::FaraIntrare, {ParolaBuna}, false, true,
         {P::Existenta}, 1, 0, 0, zamfirescu},
        {"sigilat, cheia brelocului nu il deschide", Fisier::SigilatParola, S::Cheie, {ParolaBuna}, false, true,
         {P::Existenta}, 1, 0, 0, zamfirescu},
        {"sigilat, renunta", Fisier::SigilatParola, S::Absent, {QStringLiteral("gresita-1")}, false, false,
         {P::Existenta}, 1, 0, 0, {}},
        {"necifrat, nu", Fisier::Necifrat, S::FaraIntrare, {}, false, false, {}, 0, 1, 0, {}},
        {"necifrat, da, cheie noua", Fisier::Necifrat, S::FaraIntrare, {}, true, true, {}, 0, 1, 1, zamfirescu},
        {"necifrat, da, fara breloc", Fisier::Necifrat, S::Absent, {ParolaBuna}, true, true, {P::Noua}, 1, 1, 0,
         zamfirescu},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(caz.titlu);
        fs::remove_all(folder.Cale() / "r");
        cheiNoi.clear();
        Pregateste(caz.fisier);
        const std::string inainte = CitesteFisier(Cale());
        BrelocFals breloc(caz.breloc);
        UtilizatorFals utilizator;
        utilizator.parole.assign(caz.parole.begin(), caz.parole.end());
        utilizator.da = caz.da;
        AccesRegistru::Deschis d = Deschide(breloc, utilizator);

        EXPECT_EQ(d.Registrul != nullptr, caz.deschis) << d.Mesaj;
        EXPECT_EQ(d.Secret != nullptr, caz.deschis);
        ASSERT_EQ(utilizator.cereri.size(), caz.cereri.size());
        for (std::size_t i = 0; i < caz.cereri.size(); ++i) {
            EXPECT_EQ(utilizator.cereri[i].fel, caz.cereri[i]);
            EXPECT_FALSE(utilizator.cereri[i].motiv.isEmpty());  // why it is asked
        }
        EXPECT_EQ(utilizator.incercari, caz.incercari);
        EXPECT_EQ(static_cast<int>(utilizator.intrebari.size()), caz.intrebari);
        EXPECT_EQ(static_cast<int>(cheiNoi.size()), caz.cheiNoi);
        EXPECT_EQ(Nume(d.Registrul.get()), caz.tine);
        EXPECT_FALSE(QString::fromStdString(d.Mesaj).contains(ParolaBuna)) << d.Mesaj;
        d.Registrul.reset();
        // Never a register in the clear, and one refused keeps its bytes.
        if (caz.deschis) {
            EXPECT_EQ(SigilareRegistru::CeContine(Cale()), Continut::Sigilat);
        }
        if (!caz.deschis && caz.fisier != Fisier::Lipsa) {
            EXPECT_EQ(CitesteFisier(Cale()), inainte);
        }
        if (caz.fisier == Fisier::Necifrat && !caz.deschis) continue;
        for (const char* sufix : {"", "-wal", "-shm", "-journal", ".sigilare-nou", ".sigilare-vechi"})
            EXPECT_EQ(CitesteFisier(Cale() + sufix).find("Zamfirescu"), std::string::npos) << sufix;
    }
}

// The no-keyring reason is the keyring's own words, said once in the password's question; the
// sealing question says the register cannot be read without its key.
TEST_F(AccesRegistruTest, MotivulSiIntrebareaSeSpunOData) {
    BrelocFals absent(BrelocFals::Stare::Absent);
    UtilizatorFals utilizator;
    utilizator.parole = {ParolaBuna};
    ASSERT_TRUE(Deschide(absent, utilizator).Registrul);
    ASSERT_EQ(utilizator.cereri.size(), 1u);
    EXPECT_EQ(utilizator.cereri[0].motiv, QString::fromLatin1(MesajFaraBreloc));

    fs::remove_all(folder.Cale() / "r");
    Pregateste(Fisier::Necifrat);
    UtilizatorFals refuza;
    BrelocFals cuCheie(BrelocFals::Stare::Cheie);
    EXPECT_TRUE(Deschide(cuCheie, refuza).Renuntat);
    ASSERT_EQ(refuza.intrebari.size(), 1u);
    EXPECT_TRUE(refuza.intrebari[0].contains(AccesRegistru::FaraCheie()));
}

// grila's commands: a plaintext register is refused without a question and left as it was;
// told to seal, it seals without asking.
TEST_F(AccesRegistruTest, NecifratulRefuzatSauSigilatFaraIntrebare) {
    Pregateste(Fisier::Necifrat);
    const std::string inainte = CitesteFisier(Cale());
    BrelocFals breloc(BrelocFals::Stare::FaraIntrare);
    UtilizatorFals utilizator;
    const AccesRegistru::Deschis refuzat = Deschide(breloc, utilizator, AccesRegistru::Necifrat::Refuza);
    EXPECT_FALSE(refuzat.Registrul);
    EXPECT_NE(refuzat.Mesaj.find("grila registru sigileaza"), std::string::npos) << refuzat.Mesaj;
    EXPECT_EQ(CitesteFisier(Cale()), inainte);
    const AccesRegistru::Deschis sigilat = Deschide(breloc, utilizator, AccesRegistru::Necifrat::Sigileaza);
    EXPECT_EQ(Nume(sigilat.Registrul.get()), std::vector<std::string>{"Zamfirescu"});
    EXPECT_TRUE(utilizator.intrebari.empty());
}

// A plaintext copy planted beside a sealed register under the sealing's own name (as a stopped
// sealing leaves one) is overwritten and removed by the next opening.
TEST_F(AccesRegistruTest, CopiaNecifrataRamasaLangaRegistruSeSterge) {
    Pregateste(Fisier::SigilatCheie);
    const std::string vechi = SigilareRegistru::CaleVeche(Cale());
    {
        auto d = Registru::Deschide((folder.Cale() / "clar.sqlite").string());
        ASSERT_TRUE(d.Registrul);
        ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Vlahutescu", "Ana"), ""));
    }
    fs::rename(folder.Cale() / "clar.sqlite", vechi);
    BrelocFals breloc(BrelocFals::Stare::Cheie);
    UtilizatorFals utilizator;
    const AccesRegistru::Deschis d = Deschide(breloc, utilizator);
    EXPECT_EQ(Nume(d.Registrul.get()), std::vector<std::string>{"Zamfirescu"});
    EXPECT_FALSE(fs::exists(vechi));
}

}  // namespace
