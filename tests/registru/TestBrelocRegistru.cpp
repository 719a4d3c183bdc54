// The register's key in a desktop keyring of the test's own (BrelocDeTest): what is written is
// read back, each register has its key, a missing entry is not a failing keyring, a keyring
// that is not there or does not answer is reported within the bound, and the key is in no file.
#include <gtest/gtest.h>
#include <qt6keychain/keychain.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>

#include "AjutorRegistru.h"
#include "BrelocDeTest.h"
#include "registru/local/BrelocRegistru.h"

using AjutorRegistru::BrelocDeTest;
using BrelocRegistru::CheieRegistru;

namespace {

const char* const FaraBreloc = "Niciun breloc al desktopului nu raspunde";

QByteArray Octeti(const CheieRegistru& cheie)
{
    return QByteArray(reinterpret_cast<const char*>(cheie.Valoare().data()), CheieRegistru::Lungime);
}

// Every regular file under the folder, with its bytes.
std::map<QString, QByteArray> Fisiere(const QString& folder)
{
    std::map<QString, QByteArray> fisiere;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile fisier(it.next());
        if (fisier.open(QIODevice::ReadOnly))
            fisiere[fisier.fileName()] = fisier.readAll();
    }
    return fisiere;
}

// Stores bytes that are not a key under the register's entry, as another program could.
void ScrieIntrareStraina(const std::string& cale, const QByteArray& octeti)
{
    QKeychain::WritePasswordJob job(QString::fromLatin1(BrelocRegistru::Serviciu));
    job.setAutoDelete(false);
    job.setKey(QString::fromStdString(BrelocRegistru::NumeIntrare(cale)));
    job.setBinaryData(octeti);
    QEventLoop bucla;
    QObject::connect(&job, &QKeychain::Job::finished, &bucla, &QEventLoop::quit);
    QTimer::singleShot(20000, &bucla, &QEventLoop::quit);
    job.start();
    bucla.exec();
    ASSERT_EQ(job.error(), QKeychain::NoError) << job.errorString().toStdString();
}

// A Unix socket that takes connections (the kernel queues them) and never says a word: a
// session bus that does not answer.
class SocluTacut {
public:
    explicit SocluTacut(const QString& cale) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0))
    {
        sockaddr_un adresa{};
        adresa.sun_family = AF_UNIX;
        const QByteArray octeti = cale.toLocal8Bit();
        std::memcpy(adresa.sun_path, octeti.constData(), std::min<std::size_t>(octeti.size(), sizeof adresa.sun_path - 1));
        gata_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&adresa), sizeof adresa) == 0 && ::listen(fd_, 16) == 0;
    }
    ~SocluTacut()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SocluTacut(const SocluTacut&) = delete;
    SocluTacut& operator=(const SocluTacut&) = delete;
    bool Gata() const { return gata_; }

private:
    int fd_;
    bool gata_ = false;
};

class BrelocRegistruTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!BrelocDeTest::CeLipseste().isEmpty())
            return;
        breloc_ = std::make_unique<BrelocDeTest>();
        breloc_->AplicaInProces();
        static int argc = 1;
        static char nume[] = "test_breloc_registru";
        static char* argv[] = {nume, nullptr};
        aplicatie_ = std::make_unique<QCoreApplication>(argc, argv);
    }
    static void TearDownTestSuite()
    {
        aplicatie_.reset();
        breloc_.reset();
    }
    void SetUp() override
    {
        if (!breloc_)
            GTEST_SKIP() << "lipsesc programele brelocului de test: " << BrelocDeTest::CeLipseste().toStdString();
    }

    // A register's path in the test's folder (the file itself is not created).
    static std::string Cale(const std::string& nume)
    {
        return (std::filesystem::path(breloc_->Folder().toStdString()) / "registre" / nume).string();
    }
    static AjutorRegistru::Rulare CheieBreloc(const QStringList& argumente, const QProcessEnvironment& mediu)
    {
        // A guard against a hang only: the calls end within their own bound, far below it.
        return AjutorRegistru::Ruleaza(QStringLiteral(CHEIE_BRELOC_EXE), argumente, mediu, 90000);
    }

    static std::unique_ptr<BrelocDeTest> breloc_;
    static std::unique_ptr<QCoreApplication> aplicatie_;
};

std::unique_ptr<BrelocDeTest> BrelocRegistruTest::breloc_;
std::unique_ptr<QCoreApplication> BrelocRegistruTest::aplicatie_;

TEST_F(BrelocRegistruTest, CheiaCreataSeCitesteLaFel)
{
    const auto creata = BrelocRegistru::CreeazaCheia(Cale("registru.db"));
    ASSERT_TRUE(creata) << creata.Mesaj();
    EXPECT_TRUE(creata->Valoare() != CheieRegistru::Octeti{});

    const auto citita = BrelocRegistru::CitesteCheia(Cale("registru.db"));
    ASSERT_TRUE(citita) << citita.Mesaj();
    ASSERT_TRUE(citita->has_value());
    EXPECT_TRUE(**citita == *creata);
}

TEST_F(BrelocRegistruTest, DouaRegistreAuDouaChei)
{
    // The same file name in two folders: the entry is named by the whole path.
    const auto a = BrelocRegistru::CreeazaCheia(Cale("a/registru.db"));
    const auto b = BrelocRegistru::CreeazaCheia(Cale("b/registru.db"));
    ASSERT_TRUE(a) << a.Mesaj();
    ASSERT_TRUE(b) << b.Mesaj();
    EXPECT_TRUE(*a != *b);

    for (const auto& [cale, cheie] : {std::pair{Cale("a/registru.db"), &*a}, std::pair{Cale("b/registru.db"), &*b}}) {
        const auto citita = BrelocRegistru::CitesteCheia(cale);
        ASSERT_TRUE(citita && citita->has_value()) << cale << ": " << citita.Mesaj();
        EXPECT_TRUE(**citita == *cheie) << cale;
    }
}

TEST_F(BrelocRegistruTest, IntrareaLipsaNuEsteEsec)
{
    const std::string cale = Cale("nou.db");
    const auto niciuna = BrelocRegistru::CitesteCheia(cale);
    ASSERT_TRUE(niciuna) << niciuna.Mesaj();
    EXPECT_FALSE(niciuna->has_value());
    EXPECT_TRUE(BrelocRegistru::StergeCheia(cale)) << "a missing entry is deleted already";

    ASSERT_TRUE(BrelocRegistru::CreeazaCheia(cale));
    const auto stearsa = BrelocRegistru::StergeCheia(cale);
    ASSERT_TRUE(stearsa) << stearsa.Mesaj();
    const auto dupa = BrelocRegistru::CitesteCheia(cale);
    ASSERT_TRUE(dupa) << dupa.Mesaj();
    EXPECT_FALSE(dupa->has_value());

    // The same question with no keyring to ask is a failure, not a missing entry.
    const auto fara = CheieBreloc({QStringLiteral("citeste"), QString::fromStdString(cale)}, breloc_->MediuFaraMagistrala());
    ASSERT_TRUE(fara.Terminat);
    EXPECT_EQ(fara.Cod, 1) << fara.Iesire.toStdString();
    EXPECT_TRUE(fara.Iesire.startsWith(QStringLiteral("esec "))) << fara.Iesire.toStdString();
}

TEST_F(BrelocRegistruTest, CheiaExistentaNuSeInlocuieste)
{
    const std::string cale = Cale("existent.db");
    const auto prima = BrelocRegistru::CreeazaCheia(cale);
    ASSERT_TRUE(prima) << prima.Mesaj();
    const auto aDoua = BrelocRegistru::CreeazaCheia(cale);
    ASSERT_FALSE(aDoua);
    EXPECT_NE(aDoua.Mesaj().find("tine deja o cheie"), std::string::npos) << aDoua.Mesaj();

    const auto citita = BrelocRegistru::CitesteCheia(cale);
    ASSERT_TRUE(citita && citita->has_value()) << citita.Mesaj();
    EXPECT_TRUE(**citita == *prima);
}

TEST_F(BrelocRegistruTest, IntrareaCareNuEsteCheieEsteEsec)
{
    const struct {
        const char* nume;
        QByteArray octeti;
    } cazuri[] = {
        {"scurta.db", QByteArray("cinci")},
        {"lunga.db", QByteArray(33, 'x')},
    };
    for (const auto& caz : cazuri) {
        const std::string cale = Cale(caz.nume);
        ScrieIntrareStraina(cale, caz.octeti);
        const auto citita = BrelocRegistru::CitesteCheia(cale);
        ASSERT_FALSE(citita) << caz.nume;
        EXPECT_NE(citita.Mesaj().find("nu este o cheie de 32 de octeti"), std::string::npos) << citita.Mesaj();
        // Nor is it replaced by a new key: the entry is someone's.
        EXPECT_FALSE(BrelocRegistru::CreeazaCheia(cale)) << caz.nume;
    }
}

TEST_F(BrelocRegistruTest, CheiaNuEsteInNiciunFisier)
{
    const auto cheie = BrelocRegistru::CreeazaCheia(Cale("secret.db"));
    ASSERT_TRUE(cheie) << cheie.Mesaj();
    const QByteArray octeti = Octeti(*cheie);
    const QByteArray forme[] = {octeti, octeti.toHex(), octeti.toHex().toUpper(), octeti.toBase64(),
                                octeti.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)};

    const auto fisiere = Fisiere(breloc_->Folder());
    // The keyring keeps its file in the test's folder, never in the machine's own.
    ASSERT_TRUE(fisiere.count(breloc_->Folder() + QStringLiteral("/date/keyrings/login.keyring")));
    for (const auto& [nume, continut] : fisiere)
        for (const QByteArray& forma : forme)
            EXPECT_FALSE(continut.contains(forma)) << nume.toStdString() << " holds the key";
}

TEST_F(BrelocRegistruTest, FaraMagistralaNiciunBrelocSiNiciunFisier)
{
    // QtKeychain picks its backend by the desktop: the Secret Service elsewhere, KWallet on KDE,
    // which is the path with a plaintext fallback to a settings file.
    const std::pair<const char*, const char*> desktopuri[] = {{"", ""}, {"KDE", "4"}, {"KDE", "5"}};
    const auto inainte = Fisiere(breloc_->Folder());
    for (const auto& [desktop, versiune] : desktopuri) {
        QProcessEnvironment mediu = breloc_->MediuFaraMagistrala();
        if (*desktop) {
            mediu.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QString::fromLatin1(desktop));
            mediu.insert(QStringLiteral("KDE_SESSION_VERSION"), QString::fromLatin1(versiune));
        }
        for (const char* operatie : {"citeste", "creeaza", "sterge"}) {
            const auto rulare = CheieBreloc({QString::fromLatin1(operatie), QString::fromStdString(Cale("fara.db"))}, mediu);
            const std::string caz = std::string(operatie) + " (" + desktop + versiune + "): " + rulare.Iesire.toStdString();
            ASSERT_TRUE(rulare.Terminat) << caz;
            EXPECT_EQ(rulare.Cod, 1) << caz;
            EXPECT_TRUE(rulare.Iesire.contains(QString::fromLatin1(FaraBreloc))) << caz;
        }
    }
    // No plaintext fallback: the key was written nowhere, not even in a settings file.
    EXPECT_EQ(Fisiere(breloc_->Folder()), inainte);
}

TEST_F(BrelocRegistruTest, BrelocBlocatNuEsteIntrareLipsa)
{
    // A keyring of its own, so that the one the other cases share stays unlocked; it is reached
    // from other processes, since this one keeps its first bus.
    BrelocDeTest blocat;
    const QString cale = blocat.Folder() + QStringLiteral("/registru.db");
    const auto creata = CheieBreloc({QStringLiteral("creeaza"), cale}, blocat.Mediu());
    ASSERT_EQ(creata.Cod, 0) << creata.Iesire.toStdString();
    blocat.Blocheaza();

    // With no one to type the keyring's password, the unlock prompt fails: the entry is there
    // but locked, which is neither a missing entry nor a deleted one.
    for (const char* operatie : {"citeste", "sterge", "creeaza"}) {
        const auto rulare = CheieBreloc({QString::fromLatin1(operatie), cale}, blocat.Mediu());
        const std::string caz = std::string(operatie) + ": " + rulare.Iesire.toStdString();
        ASSERT_TRUE(rulare.Terminat) << caz;
        EXPECT_EQ(rulare.Cod, 1) << caz;
        EXPECT_TRUE(rulare.Iesire.contains(QStringLiteral("Brelocul desktopului este blocat"))) << caz;
    }
}

TEST_F(BrelocRegistruTest, BrelocTacutSeOpresteLaLimita)
{
    const QString soclu = breloc_->Folder() + QStringLiteral("/tacut");
    SocluTacut tacut(soclu);
    ASSERT_TRUE(tacut.Gata());
    QProcessEnvironment mediu = breloc_->MediuFaraMagistrala();
    mediu.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + soclu);

    const auto rulare = CheieBreloc({QStringLiteral("citeste"), QString::fromStdString(Cale("tacut.db")), QStringLiteral("2000")}, mediu);
    ASSERT_TRUE(rulare.Terminat) << "the call did not stop at its bound";
    EXPECT_EQ(rulare.Cod, 1) << rulare.Iesire.toStdString();
    EXPECT_TRUE(rulare.Iesire.contains(QStringLiteral("Brelocul desktopului nu a raspuns in 2 secunde")))
        << rulare.Iesire.toStdString();
}

}  // namespace

// The entry's name: the register's canonical path, the same before and after the file exists,
// whichever way the path is written.
TEST(NumeIntrareBreloc, CaleaCanonica)
{
    AjutorRegistru::FolderTemporar folder;
    const auto real = std::filesystem::canonical(folder.Cale());
    std::filesystem::create_directories(real / "date");
    std::filesystem::create_directory_symlink(real / "date", real / "legatura");
    const std::string asteptat = (real / "date" / "registru.db").string();

    const std::string scrieri[] = {
        (folder.Cale() / "date" / "registru.db").string(),
        (folder.Cale() / "date" / ".." / "date" / "registru.db").string(),
        (folder.Cale() / "date" / "." / "registru.db").string(),
        (folder.Cale() / "legatura" / "registru.db").string(),
    };
    for (const bool exista : {false, true}) {
        if (exista)
            AjutorRegistru::ScrieFisier(real / "date" / "registru.db", "");
        for (const std::string& cale : scrieri)
            EXPECT_EQ(BrelocRegistru::NumeIntrare(cale), asteptat) << cale << (exista ? " (existing)" : " (missing)");
    }
    EXPECT_NE(BrelocRegistru::NumeIntrare((real / "alt" / "registru.db").string()), asteptat);
}
