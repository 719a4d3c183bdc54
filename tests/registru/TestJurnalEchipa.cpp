// The assessments' journal on a real team register, tried as an office would meet trouble: a
// laptop brought back from an older copy, a correction without a reason, a finalisation signed
// with a colleague's key or with a key revoked before it, a signature over another content,
// rows changed or deleted afterwards by anyone (the administrator included), and the
// verification of what the server holds after a superuser forged a row. Signed rows are made
// here with libsodium and a key pair of the test's own.
#include <gtest/gtest.h>

#include <libpq-fe.h>
#include <sodium.h>
#include <stdio.h>
#include <sys/wait.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "BirouDeTest.h"
#include "RegistruDeTest.h"
#include "registru/AmprentaSha256.h"
#include "registru/RandJurnal.h"
#include "registru/echipa/JurnalEchipa.h"
#include "registru/local/CheieEvaluator.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/TrimitereEchipa.h"
#include "registru/VerificareJurnal.h"

using namespace AjutorRegistru;

namespace {

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

constexpr const char* ParolaCheii = "parola cheii de test";

// An evaluator's key pair.
struct Semnator {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publica{};
    std::array<unsigned char, crypto_sign_SECRETKEYBYTES> secreta{};
    Semnator() {
        EXPECT_GE(sodium_init(), 0);
        crypto_sign_keypair(publica.data(), secreta.data());
    }
    std::string Publica() const { return SemnaturaJurnal::InHex(publica.data(), publica.size()); }
    std::string Amprenta() const { return SemnaturaJurnal::AmprentaCheii(Publica()); }
    std::string Semneaza(const std::string& hash) const {
        std::array<unsigned char, 32> mesaj{};
        sodium_hex2bin(mesaj.data(), mesaj.size(), hash.data(), hash.size(), nullptr, nullptr, nullptr);
        std::array<unsigned char, crypto_sign_BYTES> s{};
        crypto_sign_detached(s.data(), nullptr, mesaj.data(), mesaj.size(), secreta.data());
        return SemnaturaJurnal::InHex(s.data(), s.size());
    }
};

// A laptop register's chain as its journal writes it: each row after the last, hashed, and
// signed when the action is.
class Lant {
public:
    explicit Lant(std::string cine) : cine_(std::move(cine)) {}

    RandJurnal Urmator(const std::string& evaluare, int versiune, const std::string& actiune,
                       const std::string& amprenta = "", const Semnator* cheie = nullptr, const std::string& motiv = "",
                       const std::string& momentul = "2025-05-01T10:00:00.000Z") {
        RandJurnal r;
        r.Registru = registru;
        r.Nr = static_cast<long long>(randuri.size()) + 1;
        r.Evaluare = evaluare;
        r.Versiune = versiune;
        r.Actiune = actiune;
        r.Cine = cine_;
        r.Momentul = momentul;
        r.Motiv = motiv;
        r.Amprenta = amprenta;
        r.Anterior = randuri.empty() ? SemnaturaJurnal::Inceput() : randuri.back().Hash;
        if (cheie) {
            r.Semnificatie = RandJurnal::SemnificatieSemnatura;
            r.Cheie = cheie->Amprenta();
        }
        Inchide(r, cheie);
        randuri.push_back(r);
        return r;
    }

    // The row's hash and signature made again after a field changed.
    static void Inchide(RandJurnal& r, const Semnator* cheie) {
        r.Hash = r.HashCalculat();
        r.Semnatura = cheie ? cheie->Semneaza(r.Hash) : "";
    }

    std::string registru = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    std::vector<RandJurnal> randuri;

private:
    std::string cine_;
};

class JurnalTest : public BirouDeTest {
protected:
    void SetUp() override {
        BirouDeTest::SetUp();
        auto admin = RegistruEchipa::Deschide(Admin(), RegistruEchipa::Scop::Init);
        ASSERT_TRUE(admin.Registrul) << admin.Mesaj;
        administrator = std::move(admin.Registrul);
        evaluatoare = Echipa("ana");
        ASSERT_TRUE(evaluatoare);
    }

    void TearDown() override {
        administrator.reset();
        evaluatoare.reset();
        BirouDeTest::TearDown();
    }

    std::string Admin() const { return Server().Conexiune(baza); }

    // ana's laptop register closed and opened again, as the program's next run finds its file.
    void Redeschide() {
        ana.reset();
        auto l = Registru::Deschide((folder / "ana.sqlite").string(), {1000, 0, Ceas()});
        ASSERT_TRUE(l.Registrul) << l.Mesaj;
        ana = std::move(l.Registrul);
        ana->SeteazaAutorul("ana");
    }
    std::string PeServer(const std::string& sql) const { return Server().Valoare(sql, baza); }

    // An assessment of ana's sent to the team register: its id, and its version's fingerprint
    // as the laptop computes it from its own row.
    std::pair<std::string, std::string> Trimisa(const std::string& nume) {
        auto id = ana->InregistreazaFisaCompleta(FisaCompleta(nume, "Ion"), AmprentaSha256::Octeti("grila"));
        EXPECT_TRUE(id) << ana->UltimaEroare();
        auto echipa = Echipa("ana");
        EXPECT_TRUE(TrimitereEchipa::Trimite(*ana, *echipa).Reusita);
        return {id.value_or(""), AmprentaLocala((folder / "ana.sqlite").string(), id.value_or(""), 1)};
    }

    static std::string AmprentaLocala(const std::string& cale, const std::string& id, int versiune) {
        std::string amprenta;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("amprenta"));
            db.setDatabaseName(QString::fromStdString(cale));
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            q.prepare(
                QStringLiteral("SELECT nume, prenume, varsta, adresa, tip_handicap, data_evaluarii, evaluator,"
                               " functie_evaluator, raspunsuri, rezultate FROM versiuni"
                               " WHERE evaluare = ? AND versiune = ?"));
            q.addBindValue(QString::fromStdString(id));
            q.addBindValue(versiune);
            EXPECT_TRUE(q.exec() && q.next());
            std::vector<std::string> coloane;
            for (int i = 0; i < 10; ++i) coloane.push_back(q.value(i).toString().toStdString());
            amprenta = AmprentaSha256::Versiune(coloane);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("amprenta"));
        return amprenta;
    }

    JurnalEchipa::Primire Primeste(const std::vector<RandJurnal>& randuri) {
        auto primire = evaluatoare->Jurnal().Primeste(randuri);
        EXPECT_TRUE(primire) << evaluatoare->UltimaEroare();
        return primire.value_or(JurnalEchipa::Primire{});
    }

    // The rows the server holds of one register's chain.
    long long Randuri(const std::string& registru) const {
        return std::stoll(PeServer("SELECT count(*) FROM jurnal WHERE registru = '" + registru + "'"));
    }

    VerificareJurnal::Raport Verificarea() {
        auto sef = Echipa("sef");
        auto continut = sef->Jurnal().Citeste();
        EXPECT_TRUE(continut) << sef->UltimaEroare();
        return JurnalEchipa::Verifica(continut.value_or(JurnalEchipa::Continut{}));
    }

    std::unique_ptr<RegistruEchipa> administrator, evaluatoare;
    Semnator cheiaAnei, cheiaLuiDan;
};

TEST_F(JurnalTest, AmprentaCalculataPeCalculatorEsteCeaAServerului) {
    const auto [id, amprenta] = Trimisa("Pop");
    EXPECT_EQ(amprenta, PeServer("SELECT amprenta FROM versiuni WHERE evaluare = '" + id + "' AND versiune = 1"));
    EXPECT_EQ(amprenta,
              PeServer("SELECT talvenor_amprenta(nume, prenume, varsta, adresa, tip_handicap, data_evaluarii,"
                       " evaluator, functie_evaluator, raspunsuri, rezultate) FROM versiuni WHERE evaluare = '" +
                       id + "'"));
}

// A laptop's chain goes in, in order, with the server's time of receipt; sent again it adds
// nothing; the coordinator's verification names who signed what.
TEST_F(JurnalTest, LantulUnuiCalculatorEstePrimitOSinguraData) {
    ASSERT_TRUE(administrator->Jurnal().AdaugaCheie("ana", cheiaAnei.Publica())) << administrator->UltimaEroare();
    const auto [id, amprenta] = Trimisa("Pop");
    Lant lant("ana");
    lant.Urmator(id, 0, "incepe");
    lant.Urmator(id, 1, "completeaza", amprenta);
    lant.Urmator(id, 1, "finalizeaza", amprenta, &cheiaAnei);
    lant.Urmator(id, 1, "trimite");

    const JurnalEchipa::Primire primire = Primeste(lant.randuri);
    EXPECT_EQ(primire.Primite, 4u);
    EXPECT_EQ(primire.Refuz, "");
    EXPECT_EQ(Randuri(lant.registru), 4);
    EXPECT_EQ(PeServer("SELECT count(*) FROM jurnal WHERE primit IS NULL"), "0");
    const auto pozitie = evaluatoare->Jurnal().PozitiaLantului(lant.registru);
    ASSERT_TRUE(pozitie);
    EXPECT_EQ(pozitie->Nr, 4);
    EXPECT_EQ(pozitie->Hash, lant.randuri.back().Hash);

    EXPECT_EQ(Primeste(lant.randuri).Primite, 4u);  // its reply lost: sent again
    EXPECT_EQ(Randuri(lant.registru), 4);

    const VerificareJurnal::Raport raport = Verificarea();
    EXPECT_TRUE(raport.Intact()) << VerificareJurnal::Text(raport);
    EXPECT_EQ(raport.Registre, 2);  // the laptop's own chain and this one
    ASSERT_EQ(raport.Evaluari.size(), 1u);
    ASSERT_EQ(raport.Evaluari[0].Semnaturi.size(), 1u);
    EXPECT_EQ(raport.Evaluari[0].Semnaturi[0].Cine, "ana");
    EXPECT_EQ(raport.Evaluari[0].Semnaturi[0].Cheie, cheiaAnei.Amprenta());

    // The assessment deleted and its person's data erased from the server, as the README
    // tells the administrator: the journal still checks, and says the content is gone.
    ASSERT_TRUE(ana->Sterge(id));
    ASSERT_TRUE(TrimitereEchipa::Trimite(*ana, *evaluatoare).Reusita);
    Server().Sql(
        "DELETE FROM documente WHERE evaluare IN (SELECT evaluare FROM stergeri);"
        "DELETE FROM versiuni WHERE evaluare IN (SELECT evaluare FROM stergeri);"
        "DELETE FROM evaluari WHERE id IN (SELECT evaluare FROM stergeri)",
        baza);
    const VerificareJurnal::Raport sters = Verificarea();
    EXPECT_TRUE(sters.Intact()) << VerificareJurnal::Text(sters);
    ASSERT_EQ(sters.Evaluari.size(), 1u);
    EXPECT_TRUE(sters.Evaluari[0].Stearsa);
    ASSERT_EQ(sters.Evaluari[0].Semnaturi.size(), 1u);
    EXPECT_TRUE(sters.Evaluari[0].Semnaturi[0].DateSterse);
}

// Each row a laptop may not add, after a good start of its chain: refused with the break
// named, nothing of it stored, the server's chain where it was; the right row still goes on.
TEST_F(JurnalTest, RandurileCareNuContinuaLantulSuntRefuzate) {
    ASSERT_TRUE(administrator->Jurnal().AdaugaCheie("ana", cheiaAnei.Publica()));
    ASSERT_TRUE(administrator->Jurnal().AdaugaCheie("dan", cheiaLuiDan.Publica()));
    Semnator revocata;
    ASSERT_TRUE(administrator->Jurnal().AdaugaCheie("ana", revocata.Publica()));
    ASSERT_TRUE(administrator->Jurnal().RevocaCheie("ana", revocata.Amprenta(), "2025-06-01T00:00:00.000Z"))
        << administrator->UltimaEroare();
    const auto [id, amprenta] = Trimisa("Pop");
    struct Caz {
        const char* nume;
        std::function<RandJurnal(Lant&)> rand;
        const char* refuz;
    };
    const std::vector<Caz> cazuri{
        {"o copie mai veche a registrului rescrie randul 2",
         [&](Lant& l) {
             l.randuri.pop_back();
             return l.Urmator(id, 1, "completeaza", amprenta, nullptr, "", "2025-05-02T10:00:00.000Z");
         },
         "serverul are randul 2 cu alt hash; registrul a fost inlocuit cu o copie mai veche?"},
        {"un rand care nu urmeaza hash-ului de pe server",
         [&](Lant& l) {
             RandJurnal r = l.Urmator(id, 1, "finalizeaza", amprenta, &cheiaAnei);
             r.Anterior = std::string(64, 'a');
             Lant::Inchide(r, &cheiaAnei);
             return r;
         },
         "randul 3 nu urmeaza randului 2"},
        {"un rand peste randuri lipsa",
         [&](Lant& l) {
             l.Urmator(id, 0, "trimite");
             return l.Urmator(id, 0, "trimite");
         },
         "serverul are 2 randuri, iar randul trimis este 4"},
        {"o corectura fara motiv", [&](Lant& l) { return l.Urmator(id, 1, "corecteaza", amprenta, &cheiaAnei); },
         "corecteaza o evaluare fara motiv"},
        {"semnat cu cheia unui coleg", [&](Lant& l) { return l.Urmator(id, 1, "finalizeaza", amprenta, &cheiaLuiDan); },
         "nu este inregistrata pentru ana"},
        {"semnat cu o cheie dupa revocarea ei",
         [&](Lant& l) { return l.Urmator(id, 1, "finalizeaza", amprenta, &revocata, "", "2025-07-01T00:00:00.000Z"); },
         "a fost revocata de la 2025-06-01T00:00:00.000Z"},
        {"o amprenta care nu este a versiunii",
         [&](Lant& l) { return l.Urmator(id, 1, "finalizeaza", std::string(64, 'b'), &cheiaAnei); },
         "are alt continut decat cel semnat"},
        {"o versiune care nu este pe server",
         [&](Lant& l) { return l.Urmator(id, 2, "finalizeaza", amprenta, &cheiaAnei); },
         "nu este in registrul echipei"},
        {"un rand al altui utilizator",
         [&](Lant& l) {
             RandJurnal r = l.Urmator(id, 0, "trimite");
             r.Cine = "dan";
             Lant::Inchide(r, nullptr);
             return r;
         },
         "este al utilizatorului \"dan\""},
        {"un hash care nu este al campurilor",
         [&](Lant& l) {
             RandJurnal r = l.Urmator(id, 0, "trimite");
             r.Momentul = "2025-05-03T10:00:00.000Z";
             return r;
         },
         "nu are hash-ul campurilor lui"},
        {"o semnatura pe o actiune care nu se semneaza",
         [&](Lant& l) {
             RandJurnal r = l.Urmator(id, 0, "sterge");
             r.Semnatura = std::string(128, 'c');
             return r;
         },
         "nu are semnificatia, amprenta, cheia si semnatura actiunii \"sterge\""},
    };
    for (const Caz& caz : cazuri) {
        Lant inceput("ana");  // each case on a register's chain of its own
        inceput.Urmator(id, 0, "incepe");
        inceput.Urmator(id, 1, "completeaza", amprenta);
        ASSERT_EQ(Primeste(inceput.randuri).Primite, 2u) << caz.nume;
        const long long inainte = std::stoll(PeServer("SELECT count(*) FROM jurnal"));
        const std::string ultimul = inceput.randuri[1].Hash;
        const RandJurnal rand = caz.rand(inceput);
        const JurnalEchipa::Primire primire = Primeste({rand});
        EXPECT_EQ(primire.Primite, 0u) << caz.nume;
        EXPECT_TRUE(Contine(primire.Refuz, caz.refuz)) << caz.nume << ": " << primire.Refuz;
        EXPECT_EQ(std::stoll(PeServer("SELECT count(*) FROM jurnal")), inainte) << caz.nume;
        EXPECT_EQ(evaluatoare->Jurnal().PozitiaLantului(rand.Registru)->Hash, ultimul) << caz.nume;
    }

    // Signed before the revocation: it counts; and the chain goes on from there.
    Lant lant("ana");
    lant.Urmator(id, 0, "incepe");
    lant.Urmator(id, 1, "completeaza", amprenta);
    ASSERT_EQ(Primeste(lant.randuri).Primite, 2u);
    lant.Urmator(id, 1, "finalizeaza", amprenta, &revocata, "", "2025-05-20T00:00:00.000Z");
    lant.Urmator(id, 1, "corecteaza", amprenta, &cheiaAnei, "data gresita");
    EXPECT_EQ(Primeste({lant.randuri[2], lant.randuri[3]}).Primite, 2u);
    EXPECT_TRUE(Verificarea().Intact());
}

// Nobody changes, deletes or empties journal rows, nor writes them by hand: not an evaluator,
// not the coordinator, not the administrator who owns the table. A key is only ever revoked.
TEST_F(JurnalTest, RandurileJurnaluluiNuSeSchimbaSiNuSeSterg) {
    ASSERT_TRUE(administrator->Jurnal().AdaugaCheie("ana", cheiaAnei.Publica()));
    const auto [id, amprenta] = Trimisa("Pop");
    Lant lant("ana");
    lant.Urmator(id, 1, "finalizeaza", amprenta, &cheiaAnei);
    ASSERT_EQ(Primeste(lant.randuri).Primite, 1u);

    for (const std::string& cine : {std::string("ana"), std::string("sef"), std::string("admin")}) {
        const std::string conexiune = cine == "admin" ? Admin() : Conexiune(cine);
        for (const char* sql :
             {"UPDATE jurnal SET motiv = 'x'", "DELETE FROM jurnal", "TRUNCATE jurnal",
              "UPDATE chei_evaluatori SET login = 'dan'", "DELETE FROM chei_evaluatori", "TRUNCATE chei_evaluatori"}) {
            std::unique_ptr<PGconn, void (*)(PGconn*)> c(PQconnectdb(conexiune.c_str()), PQfinish);
            std::unique_ptr<PGresult, void (*)(PGresult*)> r(PQexec(c.get(), sql), PQclear);
            EXPECT_EQ(PQresultStatus(r.get()), PGRES_FATAL_ERROR) << cine << ": " << sql;
        }
    }
    for (const std::string& cine : {std::string("ana"), std::string("sef")}) {
        std::unique_ptr<PGconn, void (*)(PGconn*)> c(PQconnectdb(Conexiune(cine).c_str()), PQfinish);
        std::unique_ptr<PGresult, void (*)(PGresult*)> r(
            PQexec(c.get(), "INSERT INTO public.jurnal SELECT * FROM (SELECT 1) x WHERE false"), PQclear);
        EXPECT_EQ(std::string(PQresultErrorField(r.get(), PG_DIAG_SQLSTATE) ?: ""), "42501") << cine;
        std::unique_ptr<PGresult, void (*)(PGresult*)> k(
            PQexec(c.get(), "SELECT public.talvenor_adauga_cheie('ana', repeat('a', 64))"), PQclear);
        EXPECT_EQ(PQresultStatus(k.get()), PGRES_FATAL_ERROR) << cine;
    }
    EXPECT_EQ(Randuri(lant.registru), 1);
    EXPECT_EQ(PeServer("SELECT string_agg(DISTINCT motiv, ',') FROM jurnal"), "");
    EXPECT_EQ(PeServer("SELECT count(*) FROM chei_evaluatori WHERE login = 'ana'"), "1");
    EXPECT_TRUE(Verificarea().Intact());
}

// The administrator adds only a key of 64 hex digits, for a login that is an evaluator; each
// evaluator reads his own keys only.
TEST_F(JurnalTest, CheileSeAdaugaDoarPentruEvaluatoriSiFiecareOVedePeAlui) {
    struct Caz {
        const char* login;
        std::string cheie;
        const char* refuz;
    };
    const std::vector<Caz> cazuri{
        {"ana", "abc", "64 de cifre hexazecimale"},
        {"ana", std::string(64, 'G'), "64 de cifre hexazecimale"},
        {"sef", cheiaAnei.Publica(), "\"sef\" nu este un utilizator cu rolul talvenor_evaluator"},
        {"postgres", cheiaAnei.Publica(), "nu este un utilizator cu rolul talvenor_evaluator"},
        {"nimeni", cheiaAnei.Publica(), "nu este un utilizator cu rolul talvenor_evaluator"},
    };
    for (const Caz& caz : cazuri) {
        EXPECT_FALSE(administrator->Jurnal().AdaugaCheie(caz.login, caz.cheie)) << caz.login;
        EXPECT_TRUE(Contine(administrator->UltimaEroare(), caz.refuz)) << administrator->UltimaEroare();
    }
    EXPECT_EQ(administrator->Jurnal().AdaugaCheie("ana", cheiaAnei.Publica()), cheiaAnei.Amprenta());
    EXPECT_EQ(administrator->Jurnal().AdaugaCheie("ana", cheiaAnei.Publica()),
              cheiaAnei.Amprenta());  // again: the same
    EXPECT_FALSE(administrator->Jurnal().AdaugaCheie("dan", cheiaAnei.Publica()));
    EXPECT_TRUE(Contine(administrator->UltimaEroare(), "deja pentru alt evaluator"));
    ASSERT_TRUE(administrator->Jurnal().AdaugaCheie("dan", cheiaLuiDan.Publica()));
    EXPECT_EQ(Server().Valoare("SELECT string_agg(login, ',') FROM talvenor_citire.chei_evaluatori", baza), "");
    std::unique_ptr<PGconn, void (*)(PGconn*)> c(PQconnectdb(Conexiune("dan").c_str()), PQfinish);
    std::unique_ptr<PGresult, void (*)(PGresult*)> r(
        PQexec(c.get(), "SELECT string_agg(login || ' ' || amprenta, ',') FROM talvenor_citire.chei_evaluatori"),
        PQclear);
    ASSERT_EQ(PQresultStatus(r.get()), PGRES_TUPLES_OK);
    EXPECT_EQ(std::string(PQgetvalue(r.get(), 0, 0)), "dan " + cheiaLuiDan.Amprenta());

    EXPECT_FALSE(administrator->Jurnal().RevocaCheie("dan", cheiaAnei.Amprenta(), ""));
    EXPECT_TRUE(administrator->Jurnal().RevocaCheie("dan", cheiaLuiDan.Amprenta().substr(0, 32), ""));
    EXPECT_FALSE(administrator->Jurnal().RevocaCheie("dan", cheiaLuiDan.Amprenta(), ""));
    EXPECT_TRUE(Contine(administrator->UltimaEroare(), "revocata deja")) << administrator->UltimaEroare();
}

// The grid tool as the administrator and the coordinator run it: its exit status and what it
// wrote (standard output and error together).
struct Iesire {
    int stare = -1;
    std::string text;
};

Iesire Grila(const std::string& argumente) {
    Iesire iesire;
    FILE* proces = ::popen((std::string(GRILA_EXE) + " " + argumente + " 2>&1").c_str(), "r");
    if (!proces) return iesire;
    char bucata[4096];
    for (std::size_t n; (n = std::fread(bucata, 1, sizeof bucata, proces)) > 0;) iesire.text.append(bucata, n);
    const int stare = ::pclose(proces);
    iesire.stare = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
    return iesire;
}

// A laptop signs without the server, corrects with a reason, and sends later: the coordinator's
// verification tells who signed and who corrected, and why. The same laptop brought back from a
// copy taken before the correction signs again in its own way: the server keeps its chain, the
// assessments still go, the journal's rows do not, and the break is named.
TEST_F(JurnalTest, UnCalculatorSemneazaFaraServerSiOCopieVecheEsteRefuzata) {
    const std::string cale = (folder / "ana.sqlite").string();
    ASSERT_TRUE(CheieEvaluator::Creeaza(CheieEvaluator::Cale(cale), ParolaCheii,
                                        {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}));
    const auto cheie = CheieEvaluator::Deblocheaza(CheieEvaluator::Cale(cale), ParolaCheii);
    ASSERT_TRUE(cheie) << cheie.Mesaj();
    ASSERT_TRUE(administrator->Jurnal().AdaugaCheie("ana", *CheieEvaluator::Publica(CheieEvaluator::Cale(cale))))
        << administrator->UltimaEroare();

    const auto id = ana->InregistreazaFisaCompleta(FisaCompleta("Pop", "Ion"), AmprentaSha256::Octeti("grila"));
    ASSERT_TRUE(id) << ana->UltimaEroare();
    ASSERT_TRUE(ana->Finalizeaza(*id, **cheie)) << ana->UltimaEroare();
    Redeschide();
    std::filesystem::copy_file(cale, (folder / "copie.sqlite"));
    ASSERT_TRUE(ana->DeschideCorectura(*id, "data nasterii gresita")) << ana->UltimaEroare();
    TipulDatePersoana corectata = FisaCompleta("Pop", "Ion").DatePersoana;
    corectata.Varsta = "41";
    ASSERT_TRUE(ana->InregistreazaPersoana(*id, corectata)) << ana->UltimaEroare();
    ASSERT_TRUE(ana->MarcheazaCompleta(*id)) << ana->UltimaEroare();
    ASSERT_TRUE(ana->Finalizeaza(*id, **cheie)) << ana->UltimaEroare();

    auto r = TrimitereEchipa::Trimite(*ana, *evaluatoare);
    ASSERT_TRUE(r.Reusita) << r.Mesaj;
    const std::string sef = "registru verifica --echipa --conexiune '" + Conexiune("sef") + "'";
    const Iesire bun = Grila(sef);
    EXPECT_EQ(bun.stare, 0) << bun.text;
    EXPECT_TRUE(Contine(bun.text, "  semnata de ana, ")) << bun.text;
    EXPECT_TRUE(Contine(bun.text, "  corectata de ana, ")) << bun.text;
    EXPECT_TRUE(Contine(bun.text, "; motivul: \"data nasterii gresita\"")) << bun.text;
    EXPECT_TRUE(Contine(bun.text, "Jurnalul este intreg: ")) << bun.text;
    const std::string randuri = PeServer("SELECT count(*) FROM jurnal");

    // The sheet read from the team register ends with the correction's signature for the
    // coordinator; an evaluator, who may not read the journal, gets it without.
    const std::string fisa = (folder / "fisa.rtf").string();
    const std::string semnata = ", Evaluare efectuata de mine si verificata, amprenta ";
    Iesire scrisa = Grila("registru fisa " + *id + " '" + fisa + "' --conexiune '" + Conexiune("sef") + "'");
    ASSERT_EQ(scrisa.stare, 0) << scrisa.text;
    EXPECT_TRUE(Contine(CitesteFisier(fisa), semnata)) << CitesteFisier(fisa);
    scrisa = Grila("registru fisa " + *id + " '" + fisa + "' --conexiune '" + Conexiune("ana") + "'");
    ASSERT_EQ(scrisa.stare, 0) << scrisa.text;
    EXPECT_FALSE(Contine(CitesteFisier(fisa), semnata));

    // The older copy put back: a correction of its own, signed, then sent.
    ana.reset();
    std::filesystem::rename(folder / "copie.sqlite", cale);
    Redeschide();
    ASSERT_TRUE(ana->DeschideCorectura(*id, "alt motiv")) << ana->UltimaEroare();
    corectata.Varsta = "42";
    ASSERT_TRUE(ana->InregistreazaPersoana(*id, corectata)) << ana->UltimaEroare();
    ASSERT_TRUE(ana->MarcheazaCompleta(*id)) << ana->UltimaEroare();
    ASSERT_TRUE(ana->Finalizeaza(*id, **cheie)) << ana->UltimaEroare();
    r = TrimitereEchipa::Trimite(*ana, *evaluatoare);
    EXPECT_FALSE(r.Reusita);
    EXPECT_TRUE(Contine(r.Mesaj, "nu continua: registrul echipei are ")) << r.Mesaj;
    EXPECT_TRUE(Contine(r.Mesaj, "registrul a fost inlocuit cu o copie mai veche?")) << r.Mesaj;
    // Once the copy's chain is as long as the server's, its rows differ from the server's.
    ASSERT_TRUE(ana->DeschideCorectura(*id, "inca un motiv")) << ana->UltimaEroare();
    corectata.Varsta = "43";
    ASSERT_TRUE(ana->InregistreazaPersoana(*id, corectata)) << ana->UltimaEroare();
    ASSERT_TRUE(ana->MarcheazaCompleta(*id)) << ana->UltimaEroare();
    ASSERT_TRUE(ana->Finalizeaza(*id, **cheie)) << ana->UltimaEroare();
    r = TrimitereEchipa::Trimite(*ana, *evaluatoare);
    EXPECT_TRUE(Contine(r.Mesaj, "cu alt hash; registrul a fost inlocuit cu o copie mai veche?")) << r.Mesaj;
    EXPECT_EQ(PeServer("SELECT count(*) FROM jurnal"), randuri);
    EXPECT_EQ(Grila(sef).stare, 0);
}

// The administrator's keys and the coordinator's verification from the command line: a good
// chain passes and says who signed what; a row a superuser edited (its trigger dropped), a
// row added by hand with a signature that does not verify, and a key revoked before a
// signature are each named, and the command fails.
TEST_F(JurnalTest, VerificaEchipaNumesteRandulFalsificat) {
    const std::string admin = "--conexiune '" + Admin() + "'";
    Iesire adauga = Grila("registru cheie adauga ana " + cheiaAnei.Publica() + " " + admin);
    ASSERT_EQ(adauga.stare, 0) << adauga.text;
    EXPECT_TRUE(Contine(adauga.text, SemnaturaJurnal::AmprentaGrupata(cheiaAnei.Amprenta()))) << adauga.text;
    EXPECT_EQ(Grila("registru cheie adauga sef " + cheiaLuiDan.Publica() + " " + admin).stare, 1);
    const auto [id, amprenta] = Trimisa("Pop");
    Lant lant("ana");
    lant.Urmator(id, 1, "finalizeaza", amprenta, &cheiaAnei);
    lant.Urmator(id, 1, "corecteaza", amprenta, &cheiaAnei, "data nasterii gresita", "2025-05-02T10:00:00.000Z");
    ASSERT_EQ(Primeste(lant.randuri).Primite, 2u);

    const std::string sef = "registru verifica --echipa --conexiune '" + Conexiune("sef") + "'";
    Iesire bun = Grila(sef);
    EXPECT_EQ(bun.stare, 0) << bun.text;
    EXPECT_TRUE(Contine(bun.text, "semnata de ana, 2025-05-01T10:00:00.000Z, versiunea 1")) << bun.text;
    EXPECT_TRUE(Contine(bun.text, "corectata de ana, 2025-05-02T10:00:00.000Z, versiunea 1: \"" +
                                      std::string(RandJurnal::SemnificatieSemnatura) +
                                      "\"; motivul: \"data nasterii gresita\""))
        << bun.text;
    EXPECT_TRUE(Contine(bun.text, "Jurnalul este intreg: ")) << bun.text;

    // A key revoked from before the correction: its signature no longer counts.
    Iesire revoca = Grila("registru cheie revoca ana " + SemnaturaJurnal::AmprentaGrupata(cheiaAnei.Amprenta()) +
                          " --de-la 2025-05-02T00:00:00.000Z " + admin);
    ASSERT_EQ(revoca.stare, 0) << revoca.text;
    Iesire revocata = Grila(sef);
    EXPECT_EQ(revocata.stare, 1);
    EXPECT_TRUE(Contine(revocata.text, "RUPT la randul 2 al registrului " + lant.registru +
                                           ": cheia care a semnat era revocata de la 2025-05-02T00:00:00.000Z"))
        << revocata.text;
    EXPECT_FALSE(Contine(revocata.text, "RUPT la randul 1 ")) << revocata.text;

    Server().Sql(
        "ALTER TABLE jurnal DISABLE TRIGGER jurnal_neschimbat;"
        "UPDATE jurnal SET motiv = 'la cererea familiei' WHERE nr = 2;"
        "ALTER TABLE jurnal ENABLE TRIGGER jurnal_neschimbat",
        baza);
    RandJurnal adaugat = lant.Urmator(id, 1, "finalizeaza", amprenta, &cheiaAnei, "", "2025-05-01T12:00:00.000Z");
    adaugat.Semnatura = cheiaLuiDan.Semneaza(adaugat.Hash);
    Server().Sql("INSERT INTO jurnal VALUES ('" + adaugat.Registru + "', 3, '" + id + "', 1, 'finalizeaza', 'ana', '" +
                     adaugat.Momentul + "', '', '" + adaugat.Semnificatie + "', '" + amprenta + "', '" + adaugat.Cheie +
                     "', '" + adaugat.Anterior + "', '" + adaugat.Hash + "', '" + adaugat.Semnatura + "', NULL)",
                 baza);
    // The sheet shows the newest signature that checks: not the changed correction, not the
    // forged row, but the finalisation made before the key was revoked.
    const std::string fisa = (folder / "fisa.rtf").string();
    ASSERT_EQ(Grila("registru fisa " + id + " '" + fisa + "' --conexiune '" + Conexiune("sef") + "'").stare, 0);
    const std::string foaie = CitesteFisier(fisa);
    EXPECT_TRUE(Contine(foaie, "01.05.2025")) << foaie;
    EXPECT_FALSE(Contine(foaie, "02.05.2025")) << foaie;
    Iesire fals = Grila(sef);
    EXPECT_EQ(fals.stare, 1);
    EXPECT_TRUE(Contine(fals.text, "RUPT la randul 2 al registrului " + lant.registru +
                                       ": campurile lui au fost schimbate (hash-ul nu se potriveste)"))
        << fals.text;
    EXPECT_TRUE(Contine(fals.text, "RUPT la randul 3 al registrului " + lant.registru + ": semnatura nu este valida"))
        << fals.text;
}

}  // namespace
