// Sealing a plaintext register of a thousand assessments: every row goes over and the saved
// sheets rebuild to the bytes saved; no name is left readable; a migration killed at any of its
// points leaves a register that opens (the plaintext one or the sealed one) and the next one
// finishes; a register another copy holds, or a folder the copy cannot be written in, is left
// as it was.
#include <QCoreApplication>
#include <QLockFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "AjutorRegistru.h"
#include "ConexiuneCifrata.h"
#include "registru/AmprentaSha256.h"
#include "registru/SchemaRegistru.h"
#include "registru/local/Registru.h"
#include "registru/local/SigilareRegistru.h"
#include "report/SalvareFisaRTF.h"

namespace fs = std::filesystem;
using AjutorRegistru::FolderTemporar;
using SigilareRegistru::Continut;
using SigilareRegistru::Pas;

namespace {

constexpr int NrEvaluari = 1000;
constexpr int Saminta = 7;
const char* const Nume[] = {"Zamfirescu", "Vlahutescu", "Brancoveanu", "Cantacuzino"};
const char* const Prenume[] = {"Iustinian", "Teodosia", "Anastasia", "Ieremia", "Pafnutie"};
using Randuri = std::map<std::string, long long>;

// The thousand assessments through the register's own writing: complete sheets, half of them
// saved (a document), every third changed after (a draft version), every seventh only started.
void Umple(const std::string& cale) {
    Registru::Optiuni optiuni;
    optiuni.Ceas = AjutorRegistru::Ceas();
    auto d = Registru::Deschide(cale, optiuni);
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    Registru& r = *d.Registrul;
    for (int n = 0; n < NrEvaluari; ++n) {
        const Fisa fisa = AjutorRegistru::FisaCompleta(Nume[n % 4], Prenume[n % 5], n % 3);
        const auto id = n % 7 == 0 ? r.IncepeEvaluare(fisa, "grila") : r.InregistreazaFisaCompleta(fisa, "grila");
        ASSERT_TRUE(id) << r.UltimaEroare();
        if (n % 2 == 0) {
            ASSERT_TRUE(r.InregistreazaSalvare(*id, "/home/ana/fise/" + std::to_string(n) + ".rtf",
                                               SalvareFisaRTF::OctetiFisa(fisa, ",")));
        }
        if (n % 3 == 0) {
            ASSERT_TRUE(r.InregistreazaRaspuns(*id, 0, 0, static_cast<std::int16_t>((n + 1) % 3)));
        }
    }
}

// The register of the tests, made once per build tree (made under another name and renamed, so
// that two test processes at once never read a half-made one), copied into the test's folder.
std::string CopieRegistru(const FolderTemporar& folder) {
    // One template per schema version: a build tree keeps it across builds, and one made by an
    // older schema would count other tables than the register now makes.
    const std::string sablon = SABLON_SIGILARE "-v" + std::to_string(SchemaRegistru::VersiuneCurenta());
    if (!fs::exists(sablon)) {
        const std::string nou = sablon + "." + std::to_string(::getpid());
        Umple(nou);
        fs::rename(nou, sablon);
    }
    const fs::path cale = folder / "registru.sqlite";
    fs::copy_file(sablon, cale);
    ::chmod(cale.c_str(), 0600);
    {
        // A schema version in the file's header too, which SQLCipher's export leaves behind.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("versiune"));
        db.setDatabaseName(QString::fromStdString(cale.string()));
        EXPECT_TRUE(db.open() && QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 12")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("versiune"));
    return cale.string();
}

Randuri Numara(const QSqlDatabase& db) {
    Randuri randuri;
    QSqlQuery tabele(db);
    EXPECT_TRUE(tabele.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'")));
    while (tabele.next()) {
        const QString tabel = tabele.value(0).toString();
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(tabel)) && q.next())
            << tabel.toStdString();
        randuri[tabel.toStdString()] = q.value(0).toLongLong();
    }
    QSqlQuery versiune(db);
    EXPECT_TRUE(versiune.exec(QStringLiteral("PRAGMA user_version")) && versiune.next());
    randuri["PRAGMA user_version"] = versiune.value(0).toLongLong();
    return randuri;
}

Randuri RanduriNecifrat(const std::string& cale) {
    Randuri randuri;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("necifrat"));
        db.setDatabaseName(QString::fromStdString(cale));
        EXPECT_TRUE(db.open());
        randuri = Numara(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("necifrat"));
    return randuri;
}

Randuri RanduriSigilat(const std::string& cale) {
    ConexiuneCifrata::Conexiune c(cale, ConexiuneCifrata::Cheie(Saminta));
    EXPECT_TRUE(c.Deschisa()) << c.Eroare().text().toStdString();
    return c.Deschisa() ? Numara(c.Baza()) : Randuri{};
}

// The register whole at its path: in the clear and opened by the register itself, or sealed and
// opened with the key; never neither.
void ExpectIntreg(const std::string& cale, const Randuri& asteptat) {
    switch (SigilareRegistru::CeContine(cale)) {
        case Continut::Necifrat: {
            // Counted before the register opens it: opening brings an older schema up to date.
            EXPECT_EQ(RanduriNecifrat(cale), asteptat);
            auto d = Registru::Deschide(cale);
            ASSERT_TRUE(d.Registrul) << d.Mesaj;
            EXPECT_EQ(d.Registrul->Numara(""), NrEvaluari);
            break;
        }
        case Continut::Sigilat: EXPECT_EQ(RanduriSigilat(cale), asteptat); break;
        case Continut::Lipseste: FAIL() << "no register at " << cale;
    }
}

void ExpectFaraRamasite(const std::string& cale) {
    for (const std::string& fisier :
         {SigilareRegistru::CaleCopie(cale), SigilareRegistru::CaleVeche(cale), cale + "-journal", cale + "-wal"})
        EXPECT_FALSE(fs::exists(fisier)) << fisier;
}

bool ContineNume(const std::string& octeti) {
    for (const char* nume : Nume)
        if (octeti.find(nume) != std::string::npos) return true;
    for (const char* prenume : Prenume)
        if (octeti.find(prenume) != std::string::npos) return true;
    return octeti.find("Str. Mare 1") != std::string::npos;
}

// A plaintext copy of the sealed register, to be read by the register itself.
std::string Descifreaza(const std::string& cale, const fs::path& clar) {
    ConexiuneCifrata::Conexiune c(cale, ConexiuneCifrata::Cheie(Saminta));
    QSqlQuery q(c.Baza());
    EXPECT_TRUE(
        q.exec(QStringLiteral("ATTACH DATABASE '%1' AS clar KEY ''").arg(QString::fromStdString(clar.string()))));
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT sqlcipher_export('clar')")));
    EXPECT_TRUE(q.exec(QStringLiteral("DETACH DATABASE clar")));
    return clar.string();
}

QString Program() { return QStringLiteral(SIGILEAZA_REGISTRU_EXE); }

class SigilareRegistruTest : public ::testing::Test {
protected:
    void SetUp() override {
        cale = CopieRegistru(folder);
        asteptat = RanduriNecifrat(cale);
    }
    FolderTemporar folder;
    std::string cale;
    Randuri asteptat;
};

TEST_F(SigilareRegistruTest, TreceIntregCuToateRandurileSiFiseleSalvate) {
    ASSERT_EQ(asteptat.at("evaluari"), NrEvaluari);
    ASSERT_GT(asteptat.at("documente"), 0);
    ASSERT_EQ(asteptat.at("PRAGMA user_version"), 12);
    ASSERT_TRUE(ContineNume(AjutorRegistru::CitesteFisier(cale)));
    // A second name of the test's own for the plaintext's inode: its bytes must be overwritten.
    const fs::path vechi = folder / "vechi.sqlite";
    fs::create_hard_link(cale, vechi);
    std::vector<Pas> pasi;
    const auto rezultat = SigilareRegistru::Sigileaza(cale, ConexiuneCifrata::Cheie(Saminta), [&](Pas pas) {
        if (pasi.empty() || pasi.back() != pas) pasi.push_back(pas);
    });
    ASSERT_TRUE(rezultat) << rezultat.Mesaj();
    EXPECT_EQ(pasi, (std::vector<Pas>{Pas::Blocat, Pas::InExport, Pas::Exportat, Pas::Comparat, Pas::Sincronizat,
                                      Pas::Legat, Pas::Inlocuit, Pas::InSuprascriere, Pas::Suprascris}));
    EXPECT_EQ(SigilareRegistru::CeContine(cale), Continut::Sigilat);
    EXPECT_EQ(AjutorRegistru::Mod(cale), 0600u);
    ExpectFaraRamasite(cale);
    EXPECT_EQ(RanduriSigilat(cale), asteptat);
    const std::string octetiVechi = AjutorRegistru::CitesteFisier(vechi);
    EXPECT_GT(octetiVechi.size(), 0u);
    EXPECT_EQ(octetiVechi.find_first_not_of('\0'), std::string::npos);

    // Every saved sheet rebuilt from its version is the document saved.
    auto d = Registru::Deschide(Descifreaza(cale, folder / "clar.sqlite"));
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    const auto evaluari = d.Registrul->Cauta("", 2 * NrEvaluari);
    ASSERT_TRUE(evaluari);
    ASSERT_EQ(evaluari->size(), static_cast<size_t>(NrEvaluari));
    int salvate = 0;
    for (const RezumatEvaluare& e : *evaluari) {
        const auto documente = d.Registrul->Documente(e.Id);
        ASSERT_TRUE(documente) << d.Registrul->UltimaEroare();
        for (const DocumentEvaluare& doc : *documente) {
            Fisa fisa;
            ASSERT_TRUE(d.Registrul->IncarcaFisa(e.Id, fisa, doc.Versiune)) << d.Registrul->UltimaEroare();
            EXPECT_EQ(AmprentaSha256::Octeti(SalvareFisaRTF::OctetiFisa(fisa, ",")), doc.Amprenta) << doc.Cale;
            ++salvate;
        }
    }
    EXPECT_EQ(salvate, asteptat.at("documente"));
}

TEST_F(SigilareRegistruTest, NiciUnNumeNuSeCitesteInFisierSauJurnale) {
    ASSERT_TRUE(SigilareRegistru::Sigileaza(cale, ConexiuneCifrata::Cheie(Saminta)));
    {
        // The register written again in write-ahead mode, the names' pages in the journal.
        ConexiuneCifrata::Conexiune c(cale, ConexiuneCifrata::Cheie(Saminta));
        QSqlQuery q(c.Baza());
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA journal_mode = WAL")));
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE versiuni SET nume = nume || ''")));
        for (const char* sufix : {"", "-wal", "-shm"}) {
            ASSERT_TRUE(fs::exists(cale + sufix)) << sufix;
            EXPECT_FALSE(ContineNume(AjutorRegistru::CitesteFisier(cale + sufix))) << sufix;
        }
    }
    if (QStandardPaths::findExecutable(QStringLiteral("sqlite3")).isEmpty()) GTEST_SKIP() << "no sqlite3 command";
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"),
                 {QString::fromStdString(cale), QStringLiteral("SELECT nume FROM versiuni;")});
    ASSERT_TRUE(sqlite.waitForFinished(60000));
    EXPECT_NE(sqlite.exitCode(), 0);
    EXPECT_FALSE(ContineNume(sqlite.readAll().toStdString()));
}

TEST_F(SigilareRegistruTest, UnRegistruSigilatNuSeSigileazaDinNou) {
    ASSERT_TRUE(SigilareRegistru::Sigileaza(cale, ConexiuneCifrata::Cheie(Saminta)));
    const std::string sigilat = AjutorRegistru::CitesteFisier(cale);
    EXPECT_TRUE(SigilareRegistru::Sigileaza(cale, ConexiuneCifrata::Cheie(Saminta)));
    const auto altaCheie = SigilareRegistru::Sigileaza(cale, ConexiuneCifrata::Cheie(Saminta + 1));
    EXPECT_FALSE(altaCheie);
    EXPECT_NE(altaCheie.Mesaj().find("cheia data nu il deschide"), std::string::npos) << altaCheie.Mesaj();
    EXPECT_EQ(AjutorRegistru::CitesteFisier(cale), sigilat);
}

// ---- Killed half way ----

struct Oprire {
    Pas pas;
    Continut dupa;  // what the register's path holds after the kill
};

class SigilareOpritaTest : public SigilareRegistruTest, public ::testing::WithParamInterface<Oprire> {};

TEST_P(SigilareOpritaTest, RegistrulRamaneIntregSiUrmatoareaSigilareTermina) {
    QProcess copie;
    copie.start(Program(), {QString::fromStdString(cale), QString::number(Saminta),
                            QString::number(static_cast<int>(GetParam().pas))});
    ASSERT_TRUE(copie.waitForFinished(120000));
    ASSERT_EQ(copie.exitStatus(), QProcess::CrashExit) << copie.readAll().toStdString();
    EXPECT_EQ(SigilareRegistru::CeContine(cale), GetParam().dupa);
    ExpectIntreg(cale, asteptat);

    const auto rezultat = SigilareRegistru::Sigileaza(cale, ConexiuneCifrata::Cheie(Saminta));
    ASSERT_TRUE(rezultat) << rezultat.Mesaj();
    EXPECT_EQ(SigilareRegistru::CeContine(cale), Continut::Sigilat);
    ExpectFaraRamasite(cale);
    EXPECT_EQ(RanduriSigilat(cale), asteptat);
}

INSTANTIATE_TEST_SUITE_P(
    Pasi, SigilareOpritaTest,
    ::testing::Values(Oprire{Pas::Blocat, Continut::Necifrat}, Oprire{Pas::InExport, Continut::Necifrat},
                      Oprire{Pas::Exportat, Continut::Necifrat}, Oprire{Pas::Comparat, Continut::Necifrat},
                      Oprire{Pas::Sincronizat, Continut::Necifrat}, Oprire{Pas::Legat, Continut::Necifrat},
                      Oprire{Pas::Inlocuit, Continut::Sigilat}, Oprire{Pas::InSuprascriere, Continut::Sigilat}),
    [](const ::testing::TestParamInfo<Oprire>& info) {
        return "Pas" + std::to_string(static_cast<int>(info.param.pas));
    });

// ---- A register that may not be sealed now ----

struct Piedica {
    const char* nume;
    // Sets the obstacle up; gives the migration's result (run here or in another process) and
    // takes the obstacle down when it goes out of scope.
    std::function<std::string(const std::string& cale, bool& sigilat)> incearca;
    const char* mesaj;  // a part of the message
};

std::string InProces(const std::string& cale, bool& sigilat, const QByteArray& cheie) {
    const auto rezultat = SigilareRegistru::Sigileaza(cale, cheie);
    sigilat = static_cast<bool>(rezultat);
    return rezultat.Mesaj();
}

std::string DeschisInAltaCopie(const std::string& cale, bool& sigilat) {
    QProcess altaCopie;
    altaCopie.start(Program(), {QString::fromStdString(cale), QStringLiteral("tine")});
    EXPECT_TRUE(altaCopie.waitForReadyRead(60000));
    EXPECT_EQ(altaCopie.readLine().trimmed(), "deschis");
    const std::string mesaj = InProces(cale, sigilat, ConexiuneCifrata::Cheie(Saminta));
    altaCopie.closeWriteChannel();
    EXPECT_TRUE(altaCopie.waitForFinished(60000));
    return mesaj;
}

std::string EvaluareDeschisa(const std::string& cale, bool& sigilat) {
    QLockFile blocare(QString::fromStdString(cale + ".0190aaaa-0000-7000-8000-000000000001.lock"));
    EXPECT_TRUE(blocare.tryLock(0));
    return InProces(cale, sigilat, ConexiuneCifrata::Cheie(Saminta));
}

std::string FolderFaraScriere(const std::string& cale, bool& sigilat) {
    const fs::path folder = fs::path(cale).parent_path();
    ::chmod(folder.c_str(), 0500);
    const std::string mesaj = InProces(cale, sigilat, ConexiuneCifrata::Cheie(Saminta));
    ::chmod(folder.c_str(), 0700);
    return mesaj;
}

std::string CopieOcupata(const std::string& cale, bool& sigilat) {
    fs::create_directory(SigilareRegistru::CaleCopie(cale));
    AjutorRegistru::ScrieFisier(fs::path(SigilareRegistru::CaleCopie(cale)) / "altceva", "x");
    const std::string mesaj = InProces(cale, sigilat, ConexiuneCifrata::Cheie(Saminta));
    fs::remove_all(SigilareRegistru::CaleCopie(cale));
    return mesaj;
}

// The disk full as the copy grows: the files the migration writes bounded below its size.
std::string FisierePlafonate(const std::string& cale, bool& sigilat) {
    QProcess copie;
    copie.start(Program(), {QString::fromStdString(cale), QString::number(Saminta), QStringLiteral("limita"),
                            QString::number(fs::file_size(cale) / 2)});
    EXPECT_TRUE(copie.waitForFinished(120000));
    sigilat = copie.exitStatus() == QProcess::NormalExit && copie.exitCode() == 0;
    return copie.readAll().toStdString();
}

std::string CheieScurta(const std::string& cale, bool& sigilat) {
    return InProces(cale, sigilat, ConexiuneCifrata::Cheie(Saminta).left(16));
}

class SigilareOpritaDePiedicaTest : public SigilareRegistruTest, public ::testing::WithParamInterface<Piedica> {};

TEST_P(SigilareOpritaDePiedicaTest, RegistrulRamaneNecifratSiIntreg) {
    if (std::string(GetParam().nume) == "FolderFaraScriere" && ::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes in any folder";
    bool sigilat = true;
    const std::string mesaj = GetParam().incearca(cale, sigilat);
    EXPECT_FALSE(sigilat);
    EXPECT_NE(mesaj.find(GetParam().mesaj), std::string::npos) << mesaj;
    EXPECT_EQ(SigilareRegistru::CeContine(cale), Continut::Necifrat);
    EXPECT_FALSE(ContineNume(mesaj));
    ExpectFaraRamasite(cale);
    ExpectIntreg(cale, asteptat);
}

INSTANTIATE_TEST_SUITE_P(Piedici, SigilareOpritaDePiedicaTest,
                         ::testing::Values(Piedica{"DeschisInAltaCopie", DeschisInAltaCopie, "deschis in alta copie"},
                                           Piedica{"EvaluareDeschisa", EvaluareDeschisa, "deschis in alta copie"},
                                           Piedica{"FolderFaraScriere", FolderFaraScriere,
                                                   "nu poate fi scrisa in folderul"},
                                           Piedica{"CopieOcupata", CopieOcupata, "nu poate fi stearsa"},
                                           Piedica{"FisierePlafonate", FisierePlafonate, "nu a putut fi scrisa"},
                                           Piedica{"CheieScurta", CheieScurta, "nu are 32 de octeti"}),
                         [](const ::testing::TestParamInfo<Piedica>& info) { return std::string(info.param.nume); });

TEST(SigilareRegistru, UnRegistruCareLipsesteNuSeCreeaza) {
    FolderTemporar folder;
    const std::string cale = (folder / "registru.sqlite").string();
    const auto rezultat = SigilareRegistru::Sigileaza(cale, ConexiuneCifrata::Cheie(Saminta));
    EXPECT_FALSE(rezultat);
    EXPECT_NE(rezultat.Mesaj().find("nu exista"), std::string::npos) << rezultat.Mesaj();
    EXPECT_FALSE(fs::exists(cale));
    EXPECT_EQ(SigilareRegistru::CeContine(cale), Continut::Lipseste);
}

}  // namespace
