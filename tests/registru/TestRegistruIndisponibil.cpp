// A register that cannot be used: every operation says why, in Romanian, without throwing,
// and what the register already held is still there afterwards.
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "AjutorRegistru.h"
#include "registru/local/Registru.h"

using namespace AjutorRegistru;

namespace {

// True when parte occurs anywhere in text; an empty parte always matches.
bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

// A connection of the test's own to the register file, as another copy of the program or
// another program would have.
class ConexiuneDirecta {
public:
    // Always opens the file as plain SQLite under one fixed name, so only one ConexiuneDirecta may
    // exist at a time.
    explicit ConexiuneDirecta(const std::string& cale) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nume_);
        db.setDatabaseName(QString::fromStdString(cale));
        EXPECT_TRUE(db.open());
    }
    // Closes before removing the connection. The handle returned by database() is a temporary, so
    // no copy outlives the removal.
    ~ConexiuneDirecta() {
        QSqlDatabase::database(nume_).close();
        QSqlDatabase::removeDatabase(nume_);
    }
    // Only reports whether the statement succeeded; the error text is dropped.
    bool Executa(const char* sql) {
        QSqlQuery q(QSqlDatabase::database(nume_));
        return q.exec(QString::fromLatin1(sql));
    }

private:
    QString nume_ = QStringLiteral("test_directa");
};

class RegistruIndisponibil : public ::testing::Test {
protected:
    // A register holding one complete sheet, closed again.
    void SetUp() override {
        // The register opened here is destroyed when d leaves SetUp, so each test starts with the
        // file closed and one complete sheet in it.
        auto d = Registru::Deschide(cale);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        id = d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Pop", "Ion"), "").value_or("");
        ASSERT_FALSE(id.empty());
    }

    // The stored sheet, read through a fresh connection.
    void ExpectIntact() {
        // A new register each time, so the check reads what is in the file after the test's own
        // register failed.
        auto d = Registru::Deschide(cale);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        Fisa fisa;
        ASSERT_TRUE(d.Registrul->IncarcaFisa(id, fisa)) << d.Registrul->UltimaEroare();
        EXPECT_EQ(fisa.DatePersoana.Nume, "Pop");
        EXPECT_EQ(fisa.Sectiuni[0].Intrebari[0].VariantaAleasa, 1);
        EXPECT_TRUE(fisa.ToateCompletate());
    }

    FolderTemporar folder;
    std::string cale = (folder / "registru.sqlite").string();
    std::string id;
};

// A path under a regular file cannot be created, and a folder named like the file cannot be
// opened. Each case must yield no register and its own message.
TEST_F(RegistruIndisponibil, LocuriCareNuPotTineUnRegistru) {
    ScrieFisier(folder / "fisier", "text");
    std::filesystem::create_directory(folder / "folder.sqlite");
    struct Caz {
        std::string cale;
        const char* mesaj;
    };
    const Caz cazuri[] = {
        {(folder / "fisier" / "registru.sqlite").string(), "nu poate fi creat"},
        {(folder / "folder.sqlite").string(), "nu poate fi deschis"},
    };
    for (const Caz& caz : cazuri) {
        auto d = Registru::Deschide(caz.cale);
        EXPECT_FALSE(d.Registrul) << caz.cale;
        EXPECT_TRUE(Contine(d.Mesaj, caz.mesaj)) << d.Mesaj;
    }
}

// Three kinds of damage: a saved sheet's text, 8192 repeated bytes, and a real register with its
// first 16 bytes zeroed. Each must be reported as damaged and left on disk byte for byte as
// written.
TEST_F(RegistruIndisponibil, FisierulDeterioratEsteSemnalatSiLasatCaAtare) {
    std::string sqlite = CitesteFisier(cale);
    ASSERT_GT(sqlite.size(), 100u);
    const std::string cazuri[] = {
        "{\\rtf1 o fisa salvata, nu un registru}", std::string(8192, '\xA5'),
        std::string(16, '\0') + sqlite.substr(16),  // the header's magic text erased
    };
    for (const std::string& continut : cazuri) {
        const auto stricat = folder / "stricat.sqlite";
        ScrieFisier(stricat, continut);
        auto d = Registru::Deschide(stricat.string());
        EXPECT_FALSE(d.Registrul);
        EXPECT_TRUE(Contine(d.Mesaj, "este deteriorat")) << d.Mesaj;
        EXPECT_EQ(CitesteFisier(stricat), continut);
    }
}

TEST_F(RegistruIndisponibil, BlocatDeAltaCopie) {
    // Opened with its own options, so the wait on a locked file is the one set here.
    auto d = Registru::Deschide(cale, {100, 0, {}});
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    Registru& registru = *d.Registrul;
    {
        ConexiuneDirecta alta(cale);
        // The other connection holds the write lock until ROLLBACK. The register's writes fail
        // with the message about another copy, while a search still reads.
        ASSERT_TRUE(alta.Executa("BEGIN EXCLUSIVE"));
        EXPECT_FALSE(registru.InregistreazaRaspuns(id, 0, 0, 2));
        EXPECT_TRUE(Contine(registru.UltimaEroare(), "este folosit de alta copie")) << registru.UltimaEroare();
        EXPECT_FALSE(registru.IncepeEvaluare(FisaCompleta("Nou", "X"), ""));
        // Reading goes on while the other copy writes.
        EXPECT_TRUE(registru.Cauta("pop", 10));
        alta.Executa("ROLLBACK");
    }
    ExpectIntact();
    // Once the lock is released, the same write that failed now succeeds on the same register.
    EXPECT_TRUE(registru.InregistreazaRaspuns(id, 0, 0, 2)) << registru.UltimaEroare();
}

TEST_F(RegistruIndisponibil, DisculPlinPierdeDoarScriereaCareNuAIncaput) {
    std::vector<std::string> scrise;
    {
        // The options set a limit that must stop one of the 200 writes of large sheets; the ASSERT
        // below fails otherwise.
        auto d = Registru::Deschide(cale, {1000, 40, {}});
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        Registru& registru = *d.Registrul;
        Fisa mare = FisaCompleta("Pop", "Ion");
        mare.DatePersoana.Adresa = std::string(3000, 'a');
        for (int i = 0; i < 200; ++i) {
            mare.DatePersoana.Prenume = std::to_string(i);
            auto nou = registru.IncepeEvaluare(mare, "");
            if (!nou) break;
            scrise.push_back(*nou);
        }
        ASSERT_LT(scrise.size(), 200u) << "the size limit never stopped a write";
        EXPECT_TRUE(Contine(registru.UltimaEroare(), "Discul este plin")) << registru.UltimaEroare();
        // The disk-full message is handed out once: after this read, the next failed write leaves
        // MesajDeAfisat empty.
        EXPECT_TRUE(Contine(registru.MesajDeAfisat(), "Discul este plin"));
        EXPECT_FALSE(registru.InregistreazaPersoana(id, mare.DatePersoana));
        EXPECT_EQ(registru.MesajDeAfisat(), "") << "the user is told once";
    }
    ExpectIntact();
    auto d = Registru::Deschide(cale);
    ASSERT_TRUE(d.Registrul);
    // The accepted sheets plus the one from SetUp: for example, 30 accepted writes give a count of
    // 31.
    EXPECT_EQ(d.Registrul->Numara("").value_or(0), static_cast<long long>(scrise.size() + 1));
    EXPECT_TRUE(d.Registrul->IncepeEvaluare(FisaCompleta("Dupa", "Eliberare"), ""));
}

// Raising the stored schema version by one makes the next opening read-only, with a message naming
// a newer program.
TEST_F(RegistruIndisponibil, OSchemaMaiNouaSeDeschideDoarPentruCitire) {
    {
        ConexiuneDirecta alta(cale);
        // Runs inside a scope so the direct connection is closed before Deschide opens the file.
        ASSERT_TRUE(alta.Executa("UPDATE schema_registru SET versiune = versiune + 1"));
    }
    auto d = Registru::Deschide(cale);
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    EXPECT_TRUE(d.Registrul->DoarCitire());
    EXPECT_TRUE(Contine(d.Mesaj, "versiune mai noua a programului")) << d.Mesaj;
    Registru& registru = *d.Registrul;
    EXPECT_EQ(registru.Cauta("", 10)->size(), 1u);
    EXPECT_FALSE(registru.InregistreazaRaspuns(id, 0, 0, 2));
    EXPECT_FALSE(registru.IncepeEvaluare(FisaCompleta("Nou", "X"), ""));
    // Reading and searching still work, but every write, including deletion, is refused with the
    // read-only message.
    EXPECT_FALSE(registru.Sterge(id));
    EXPECT_TRUE(Contine(registru.UltimaEroare(), "se poate doar citi")) << registru.UltimaEroare();
    Fisa fisa;
    EXPECT_TRUE(registru.IncarcaFisa(id, fisa));
    EXPECT_EQ(fisa.Sectiuni[0].Intrebari[0].VariantaAleasa, 1);
    // Closed, it leaves no journal file behind.
    d.Registrul.reset();
    for (const char* sufix : {"-wal", "-shm"}) EXPECT_FALSE(std::filesystem::exists(cale + sufix)) << sufix;
}

}  // namespace
