// The register sealed with a passphrase (SQLCipher's own key derivation) instead of a raw key:
// which passphrases open what they sealed and nothing else, the ones refused, and sealing an open
// register anew, both ways between a key and a passphrase.
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "ConexiuneCifrata.h"
#include "registru/local/DriverCifrat.h"
#include "registru/local/SecretRegistru.h"

namespace fs = std::filesystem;
using AjutorRegistru::CitesteFisier;
using AjutorRegistru::FolderTemporar;
using ConexiuneCifrata::Cheie;
using ConexiuneCifrata::Conexiune;
using ConexiuneCifrata::Parola;

namespace {

// A raw key, or a passphrase when cheie is null.
struct Sigiliu {
    const char* nume;
    QByteArray cheie;
    QString parola;
};

// The key comes from ConexiuneCifrata::Cheie for the given seed, and the passphrase is left null
// because the key takes precedence.
Sigiliu CuCheia(const char* nume, int saminta) { return {nume, Cheie(saminta), QString()}; }
// A default QByteArray is null, which is what Deschide and Secret test with isNull(). An empty but
// non-null array would be taken as a raw key.
Sigiliu CuParola(const char* nume, const QString& parola) { return {nume, QByteArray(), parola}; }

// Picks the constructor by whether the key is null. Wrapping the text in Parola selects the
// passphrase overload rather than the raw-key one.
std::unique_ptr<Conexiune> Deschide(const fs::path& cale, const Sigiliu& s) {
    if (!s.cheie.isNull()) return std::make_unique<Conexiune>(cale, s.cheie);
    return std::make_unique<Conexiune>(cale, Parola{s.parola});
}

// Maps the same choice onto SecretRegistru, the form SchimbaSecretul takes for both the old and
// the new secret.
SecretRegistru Secret(const Sigiliu& s) {
    return s.cheie.isNull() ? SecretRegistru::Parola(s.parola) : SecretRegistru::Cheie(s.cheie);
}

// Appends "parola-0;", "parola-1;" and so on until the text holds at least 1000 characters, then
// cuts it to exactly 1000. Entries 0 to 9 take 9 characters each and 10 to 99 take 10, which makes
// 990. Entry 100 adds 11 for 1001, so left(1000) drops only that last semicolon.
QString Lunga() {
    QString text;
    for (int i = 0; text.size() < 1000; ++i) text += QStringLiteral("parola-%1;").arg(i);
    return text.left(1000);
}

// Passphrases whose characters mean something to SQL, to a shell or to a C string.
const std::vector<Sigiliu>& Parole() {
    // Built once on first call; every test shares the same vector by reference, so index i names
    // the same passphrase in each loop.
    static const std::vector<Sigiliu> parole{
        CuParola("apostrof", QStringLiteral("it's mine")),
        CuParola("ghilimele", QStringLiteral("spune \"da\"")),
        CuParola("backslash", QStringLiteral("C:\\dosar\\'\\\\")),
        CuParola("neascii",
                 QString::fromUtf8("\xc8\x98tiin\xc8\x9b\xc4\x83 \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x94\x91")),
        CuParola("o_mie_de_caractere", Lunga()),
        CuParola("sql", QStringLiteral("x'; DROP TABLE versiuni; --")),
    };
    return parole;
}

// Returns -1 when the query fails or yields no row, so an unreadable table is told apart from an
// empty one (0).
int NumarRanduri(const QSqlDatabase& db) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT count(*) FROM versiuni")) || !q.next()) return -1;
    return q.value(0).toInt();
}

// ASSERT_TRUE in a void helper returns only from Scrie, so the calling test keeps running after a
// failed statement and reports the later failures too.
void Scrie(const QSqlDatabase& db, const char* sql) {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QString::fromLatin1(sql))) << q.lastError().text().toStdString();
}

// A sealed file with the table versiuni and one row in it.
void Sigileaza(const fs::path& cale, const Sigiliu& s) {
    // The connection closes when c leaves scope at the end of the function, so the sealed file is
    // complete before anyone reopens it.
    const auto c = Deschide(cale, s);
    ASSERT_TRUE(c->Deschisa()) << c->Eroare().text().toStdString();
    // WAL mode makes a "-wal" file exist beside the register.
    // SchimbareaRefuzataLasaFisierulNeschimbat compares that file byte for byte.
    Scrie(c->Baza(), "PRAGMA journal_mode = WAL");
    Scrie(c->Baza(), "CREATE TABLE versiuni (nume TEXT)");
    Scrie(c->Baza(), "INSERT INTO versiuni VALUES ('Zamfirescu')");
}

// The passphrase given as SQLCipher's documentation gives it, PRAGMA key = '...', reads the
// file: the driver derives the key the same way.
bool DeschideCuPragma(const fs::path& cale, const QString& parola) {
    std::string comanda = "PRAGMA key = '";
    // toStdString yields UTF-8, so each byte of a multi-byte character is copied unchanged and
    // only the apostrophe byte is doubled.
    for (const char c : parola.toStdString()) comanda += c == '\'' ? std::string("''") : std::string(1, c);
    comanda += "'";
    sqlite3* baza = nullptr;
    // Opened read-only so this check cannot change the file that later assertions compare.
    int cod = sqlite3_open_v2(cale.c_str(), &baza, SQLITE_OPEN_READONLY, nullptr);
    if (cod == SQLITE_OK) cod = sqlite3_exec(baza, comanda.c_str(), nullptr, nullptr, nullptr);
    if (cod == SQLITE_OK) cod = sqlite3_exec(baza, "SELECT count(*) FROM versiuni", nullptr, nullptr, nullptr);
    // Called whatever cod is, since the handle is closed even after a failed open or exec;
    // close_v2 on a null handle does nothing.
    sqlite3_close_v2(baza);
    return cod == SQLITE_OK;
}

// Takes the file's bytes before the attempt, then requires that the open fails with the driver's
// refusal text and that the bytes are identical afterwards. A refused secret must write nothing.
void EsteRefuzat(const fs::path& cale, const Sigiliu& s, const std::string& caz) {
    const std::string inainte = CitesteFisier(cale);
    const auto c = Deschide(cale, s);
    EXPECT_FALSE(c->Deschisa()) << caz << " / " << s.nume;
    EXPECT_TRUE(c->Eroare().text().contains("nu deschide registrul")) << c->Eroare().text().toStdString();
    EXPECT_EQ(CitesteFisier(cale), inainte) << caz << " / " << s.nume;
}

}  // namespace

// Each passphrase seals a fresh file in its own temporary folder, so no case sees another's file.
TEST(ParolaRegistru, ParolaDeschideCeASigilatSiNimicAltceva) {
    const std::vector<Sigiliu>& parole = Parole();
    for (std::size_t i = 0; i < parole.size(); ++i) {
        const Sigiliu& p = parole[i];
        SCOPED_TRACE(p.nume);
        FolderTemporar dir;
        const fs::path cale = dir / "r.sqlite";
        Sigileaza(cale, p);
        {
            const auto c = Deschide(cale, p);
            ASSERT_TRUE(c->Deschisa()) << c->Eroare().text().toStdString();
            EXPECT_EQ(NumarRanduri(c->Baza()), 1);
        }
        EXPECT_TRUE(DeschideCuPragma(cale, p.parola));
        EsteRefuzat(cale, CuParola("un caracter in plus", p.parola + QLatin1Char('!')), p.nume);
        // For the 1000-character passphrase, chopped(1) leaves 999 characters, a near miss that
        // must still be refused.
        EsteRefuzat(cale, CuParola("fara ultimul caracter", p.parola.chopped(1)), p.nume);
        // The next passphrase in the list, wrapping at the end: with six entries, i = 5 tries
        // entry 0.
        EsteRefuzat(cale, parole[(i + 1) % parole.size()], p.nume);
        // A raw key must not open a file sealed by a passphrase.
        EsteRefuzat(cale, CuCheia("o cheie", 1), p.nume);
    }
}

TEST(ParolaRegistru, ParolaCareNuPoateSigilaEsteRefuzataFaraFisier) {
    struct Caz {
        const char* nume;
        QString parola;
        const char* motiv;
    };
    // A NUL in the middle would be cut short wherever the passphrase is handled as a C string, so
    // it is expected to be refused outright.
    const QString cuNul = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
    const Caz cazuri[] = {
        {"goala", QString(), "este goala"},
        {"cu caracterul nul", cuNul, "caracterul nul"},
        {"cheie bruta", QStringLiteral("x'00ff'"), "forma unei chei"},
        {"cheie bruta intreaga", QStringLiteral("X'") + QString(64, QLatin1Char('A')) + QStringLiteral("'"),
         "forma unei chei"},
    };
    for (const Caz& caz : cazuri) {
        FolderTemporar dir;
        const fs::path cale = dir / "r.sqlite";
        Conexiune c(cale, Parola{caz.parola});
        EXPECT_FALSE(c.Deschisa()) << caz.nume;
        EXPECT_TRUE(c.Eroare().text().contains(caz.motiv)) << caz.nume << ": " << c.Eroare().text().toStdString();
        // The refusal must come before anything is created on disk.
        EXPECT_FALSE(fs::exists(cale)) << caz.nume;
    }
    // Not hex between the quotes: an ordinary passphrase.
    FolderTemporar dir;
    // Sigileaza asserts that the open succeeds: "x'zz'" has the quote shape but no hex inside, so
    // it is accepted as a passphrase.
    Sigileaza(dir / "r.sqlite", CuParola("x'zz'", QStringLiteral("x'zz'")));
}

TEST(ParolaRegistru, SigilareaDinNouIntreCheieSiParola) {
    struct Caz {
        Sigiliu vechi, nou;
    };
    const Caz cazuri[] = {
        {CuCheia("cheie", 1), CuParola("parola", QStringLiteral("it's mine"))},
        {CuParola("parola", QStringLiteral("x'; DROP TABLE versiuni; --")), CuCheia("cheie", 2)},
        {CuParola("parola", QStringLiteral("veche")), CuParola("alta parola", QStringLiteral("noua \"buna\""))},
        {CuCheia("cheie", 3), CuCheia("alta cheie", 4)},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.vechi.nume) + " -> " + caz.nou.nume);
        FolderTemporar dir;
        const fs::path cale = dir / "r.sqlite";
        Sigileaza(cale, caz.vechi);
        {
            const auto c = Deschide(cale, caz.vechi);
            ASSERT_TRUE(c->Deschisa());
            // The change is made on an open connection and must be given the old secret as well as
            // the new one.
            const Rezultat<void> schimbat = c->Driver().SchimbaSecretul(Secret(caz.vechi), Secret(caz.nou));
            ASSERT_TRUE(schimbat) << schimbat.Mesaj();
            // The connection goes on with the new secret.
            Scrie(c->Baza(), "INSERT INTO versiuni VALUES ('Ionescu')");
            EXPECT_EQ(NumarRanduri(c->Baza()), 2);
        }
        // Passed as a Sigiliu, so the old secret is refused whether it was a key or a passphrase.
        EsteRefuzat(cale, caz.vechi, "secretul vechi");
        const auto c = Deschide(cale, caz.nou);
        ASSERT_TRUE(c->Deschisa()) << c->Eroare().text().toStdString();
        EXPECT_EQ(NumarRanduri(c->Baza()), 2);
        if (caz.nou.cheie.isNull()) {
            EXPECT_TRUE(DeschideCuPragma(cale, caz.nou.parola));
        }
    }
}

TEST(ParolaRegistru, SchimbareaRefuzataLasaFisierulNeschimbat) {
    const Sigiliu bun = CuParola("parola", QStringLiteral("corecta"));
    struct Caz {
        Sigiliu vechi, nou;
        const char* motiv;
    };
    const Caz cazuri[] = {
        {CuParola("parola gresita", QStringLiteral("gresita")), CuParola("noua", QStringLiteral("noua")),
         "nu deschide registrul"},
        {CuCheia("cheie gresita", 1), CuParola("noua", QStringLiteral("noua")), "nu deschide registrul"},
        {CuParola("parola goala", QString()), CuParola("noua", QStringLiteral("noua")), "nu deschide registrul"},
        {bun, CuParola("noua goala", QString()), "este goala"},
        {bun, CuParola("noua cu forma de cheie", QStringLiteral("x'0a'")), "forma unei chei"},
        {bun, Sigiliu{"cheie scurta", QByteArray(16, 'k'), QString()}, "nu are 32 de octeti"},
    };
    for (const Caz& caz : cazuri) {
        SCOPED_TRACE(std::string(caz.vechi.nume) + " -> " + caz.nou.nume);
        FolderTemporar dir;
        const fs::path cale = dir / "r.sqlite";
        Sigileaza(cale, bun);
        {
            const auto c = Deschide(cale, bun);
            ASSERT_TRUE(c->Deschisa());
            // Both the main file and its WAL are read, because a partial change could touch either
            // one.
            const std::string fisier = CitesteFisier(cale), jurnal = CitesteFisier(cale.string() + "-wal");
            const Rezultat<void> schimbat = c->Driver().SchimbaSecretul(Secret(caz.vechi), Secret(caz.nou));
            EXPECT_FALSE(schimbat);
            EXPECT_NE(schimbat.Mesaj().find(caz.motiv), std::string::npos) << schimbat.Mesaj();
            EXPECT_EQ(CitesteFisier(cale), fisier);
            EXPECT_EQ(CitesteFisier(cale.string() + "-wal"), jurnal);
            // The connection still reads the row under the old secret, so a refused change leaves
            // it usable.
            EXPECT_EQ(NumarRanduri(c->Baza()), 1);
        }
        // Reopening with the original passphrase shows the refusal left the file openable as
        // before.
        const auto c = Deschide(cale, bun);
        EXPECT_TRUE(c->Deschisa()) << c->Eroare().text().toStdString();
    }
}

TEST(ParolaRegistru, OConexiuneInchisaNuSchimbaNimic) {
    // A default-constructed driver has no open connection; the change must fail with a non-empty
    // message.
    DriverCifrat driver;
    const Rezultat<void> schimbat = driver.SchimbaSecretul(SecretRegistru::Parola(QStringLiteral("a")),
                                                           SecretRegistru::Parola(QStringLiteral("b")));
    EXPECT_FALSE(schimbat);
    EXPECT_FALSE(schimbat.Mesaj().empty());
}
