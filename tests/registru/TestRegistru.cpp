// A computer's register through the real driver: a sheet stored as it is filled and loaded back whole, versions
// of a complete assessment, search, series of one person, deletion; each in a file in the clear and in one
// sealed with a key.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include <QSqlDatabase>
#include <QSqlQuery>

#include "AjutorRegistru.h"
#include "ConexiuneCifrata.h"
#include "RegistruDeTest.h"
#include "registru/AmprentaSha256.h"
#include "registru/ColoaneVersiune.h"
#include "registru/InstantaneuGrila.h"
#include "registru/local/DriverCifrat.h"
#include "registru/local/Registru.h"
#include "report/SalvareFisaRTF.h"

using namespace AjutorRegistru;

namespace {

const std::string AmprentaGrila = AmprentaSha256::Octeti("grila de test");

// Selects the file each parametrized test runs against: a plain SQLite file, or one opened through
// DriverCifrat with a key.
enum class Fisier { Necifrat, Sigilat };
// Lets gtest print the parameter by name in failure messages instead of as a raw value.
void PrintTo(Fisier fisier, std::ostream* os) { *os << (fisier == Fisier::Sigilat ? "sigilat" : "necifrat"); }

// Runs once per Fisier value. SetUp opens a fresh register for each test, so no sheet carries over
// from one test to the next.
class RegistruTest : public ::testing::TestWithParam<Fisier> {
protected:
    void SetUp() override {
        // The options go through Cu, so the sealed run opens with its secret. Ceas() is the clock
        // that the tests on start times and days depend on. A failed ASSERT here keeps gtest from
        // running the test body with a null register.
        auto d = baza.Deschide(Cu({1000, 0, Ceas()}));
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        registru = std::move(d.Registrul);
    }

    // The options, with the register's key when its file is sealed.
    Registru::Optiuni Cu(Registru::Optiuni optiuni) const {
        // Only the sealed run sets Secret; the plain run keeps exactly the options the caller
        // passed.
        if (GetParam() == Fisier::Sigilat) optiuni.Secret = ConexiuneCifrata::Secret(1);
        return optiuni;
    }

    // A connection of the test's own to the register's file, past the register.
    QSqlDatabase Direct(const QString& nume) const {
        // Each caller gives its own connection name so it cannot clash with another connection.
        // Tests close the connection inside a scope and call removeDatabase only after every
        // QSqlDatabase copy is gone.
        QSqlDatabase db;
        if (GetParam() == Fisier::Sigilat) {
            // The key comes from the same index 1 as the register's secret in Cu. The driver is
            // handed to addDatabase, which takes ownership of it.
            auto* driver = new DriverCifrat;
            driver->SeteazaCheia(ConexiuneCifrata::Cheie(1));
            db = QSqlDatabase::addDatabase(driver, nume);
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nume);
        }
        // Points at the file that baza gave the register, so the connection sees the register's
        // own tables.
        db.setDatabaseName(QString::fromStdString(baza.Adresa()));
        return db;
    }

    std::string Incepe(const Fisa& fisa) {
        // On failure this records a non-fatal failure with the register's last error and returns
        // an empty string, so the test goes on with an id that matches no row.
        auto id = registru->IncepeEvaluare(fisa, AmprentaGrila);
        EXPECT_TRUE(id) << registru->UltimaEroare();
        return id.value_or("");
    }

    // The default 0 reads the current version; the tests pass 1 to read the first version, as in
    // the versions test.
    Fisa Incarca(const std::string& id, int versiune = 0) {
        Fisa fisa;
        EXPECT_TRUE(registru->IncarcaFisa(id, fisa, versiune)) << registru->UltimaEroare();
        return fisa;
    }

    // An empty optional fails the expectation and yields an empty list, so the comparison that
    // follows still runs and reports.
    std::vector<std::string> Iduri(const std::optional<std::vector<RezumatEvaluare>>& rezumate) {
        EXPECT_TRUE(rezumate) << registru->UltimaEroare();
        std::vector<std::string> iduri;
        for (const RezumatEvaluare& r : rezumate.value_or(std::vector<RezumatEvaluare>{})) iduri.push_back(r.Id);
        return iduri;
    }

    RegistruDeTest baza{Motor::SQLite};
    std::unique_ptr<Registru> registru;
};

// First compares the RTF text built from each sheet. It then checks, section by section, the
// completion flags, scores, percentages and every chosen answer. The ASSERT on section counts
// keeps the loop from indexing past b.
void ExpectFiseEgale(const Fisa& a, const Fisa& b) {
    EXPECT_EQ(SalvareFisaRTF::ConstruiesteFisa(a, ","), SalvareFisaRTF::ConstruiesteFisa(b, ","));
    ASSERT_EQ(a.NrSectiuni, b.NrSectiuni);
    for (std::int16_t j = 0; j < a.NrSectiuni; ++j) {
        EXPECT_EQ(a.EsteCompletata(j), b.EsteCompletata(j)) << j;
        EXPECT_EQ(a.Sectiuni[j].Punctaj, b.Sectiuni[j].Punctaj) << j;
        EXPECT_EQ(a.Sectiuni[j].PunctajMaxim, b.Sectiuni[j].PunctajMaxim) << j;
        EXPECT_EQ(a.Sectiuni[j].Procent, b.Sectiuni[j].Procent) << j;
        for (std::int16_t i = 0; i < a.Sectiuni[j].NrIntrebari; ++i)
            EXPECT_EQ(a.Sectiuni[j].Intrebari[i].VariantaAleasa, b.Sectiuni[j].Intrebari[i].VariantaAleasa);
    }
}

// Writing a snapshot that was read back gives the same text as writing the grid itself. The broken
// inputs (empty text, no sections, sections of the wrong type, a list, a title of the wrong type)
// must all be refused.
TEST(InstantaneuGrila, RefaceGrilaDinCareAFostScris) {
    TipulGrila citita;
    ASSERT_TRUE(InstantaneuGrila::Citeste(InstantaneuGrila::Scrie(Grila()), citita));
    EXPECT_EQ(InstantaneuGrila::Scrie(citita), InstantaneuGrila::Scrie(Grila()));
    // Checks that a title holding a non-ASCII letter survives the round trip.
    EXPECT_EQ(citita.Sectiuni[1].Titlu, "Ș. Relatii");
    EXPECT_EQ(citita.Sectiuni[0].Intrebari[0].Variante[2].Punctaj, 5);
    for (const char* stricat : {"", "{}", "{\"sectiuni\": 3}", "[1, 2]", "{\"sectiuni\": [{\"titlu\": 1}]}"})
        EXPECT_FALSE(InstantaneuGrila::Citeste(stricat, citita)) << stricat;
}

// The windows' path: person data, then answers one by one, then each section's results.
TEST_P(RegistruTest, FisaCompletataPasCuPasSeIncarcaIntreaga) {
    // An empty sheet carrying only a date is started first. It is then filled only through the
    // calls the windows make.
    Fisa goala(Grila());
    goala.DatePersoana.Data = "13.12.2026";
    const std::string id = Incepe(goala);
    Fisa asteptata = FisaCompleta("Ștefan", "Ion", 2);
    ASSERT_TRUE(registru->InregistreazaPersoana(id, asteptata.DatePersoana));
    for (std::int16_t j = 0; j < asteptata.NrSectiuni; ++j) {
        const TipulSectiune& s = asteptata.Sectiuni[j];
        for (std::int16_t i = 0; i < s.NrIntrebari; ++i)
            ASSERT_TRUE(registru->InregistreazaRaspuns(id, j, i, s.Intrebari[i].VariantaAleasa));
        // The last argument marks the section completed once all of its answers are in.
        ASSERT_TRUE(registru->InregistreazaRezultate(id, j, s, true));
    }
    // The sheet loaded in one call must equal the one built directly in memory.
    ExpectFiseEgale(Incarca(id), asteptata);

    // Half way through the second section of another sheet: its answers are back, the
    // section is not completed.
    Fisa alta = FisaCompleta("Popescu", "Ana", 1);
    // Section 1 is unmarked before the start, yet its stored answers must still come back.
    alta.MarcheazaCompletata(1, false);
    const std::string id2 = Incepe(alta);
    const Fisa incarcata = Incarca(id2);
    EXPECT_TRUE(incarcata.EsteCompletata(0));
    EXPECT_FALSE(incarcata.EsteCompletata(1));
    EXPECT_EQ(incarcata.Sectiuni[1].Intrebari[0].VariantaAleasa, 1);
}

TEST_P(RegistruTest, IncarcareaAnuntaAbonatiiFisei) {
    const std::string id = Incepe(FisaCompleta("Pop", "Ion"));
    Fisa fisa(Grila());
    std::vector<std::pair<std::int16_t, bool>> anuntate;
    // The callback gets a section index and its completed flag. The check needs only the pair (1,
    // true) somewhere among the calls, in any order.
    fisa.AbonareCompletare([&](std::int16_t j, bool c) { anuntate.emplace_back(j, c); });
    ASSERT_TRUE(registru->IncarcaFisa(id, fisa));
    EXPECT_NE(std::find(anuntate.begin(), anuntate.end(), std::pair<std::int16_t, bool>{1, true}), anuntate.end());
}

// The refusals show the bounds of this grid: variant 2 is taken but 3 is not, question 2 of
// section 0 does not exist, and section 2 does not exist. An unknown id is also refused, and its
// error text says so.
TEST_P(RegistruTest, RaspunsurileInAfaraGrileiSuntRefuzate) {
    const std::string id = Incepe(Fisa(Grila()));
    EXPECT_FALSE(registru->InregistreazaRaspuns(id, 0, 0, 3));
    EXPECT_FALSE(registru->InregistreazaRaspuns(id, 0, 2, 0));
    EXPECT_FALSE(registru->InregistreazaRaspuns(id, 2, 0, 0));
    EXPECT_FALSE(registru->InregistreazaRaspuns("nu-exista", 0, 0, 0));
    EXPECT_NE(registru->UltimaEroare().find("nu exista"), std::string::npos) << registru->UltimaEroare();
    EXPECT_TRUE(registru->InregistreazaRaspuns(id, 0, 0, 2));
}

// Sheets started one after the other are listed newest first. Marking one complete removes only
// that sheet from the list.
TEST_P(RegistruTest, FiseleNeterminateCeleMaiNoiPrimelePanaLaCompletare) {
    const std::string vechi = Incepe(FisaCompleta("Ionescu", "Maria"));
    const std::string nou = Incepe(FisaCompleta("Popescu", "Ion"));
    auto neterminate = registru->FiseNeterminate();
    ASSERT_TRUE(neterminate);
    ASSERT_EQ(Iduri(neterminate), (std::vector<std::string>{nou, vechi}));
    EXPECT_EQ((*neterminate)[0].Persoana.Nume, "Popescu");
    // The start time is stored as text; its first 16 characters must match the fixed clock to the
    // minute.
    EXPECT_EQ((*neterminate)[0].Inceputa.substr(0, 16), "2026-12-13T14:05");

    ASSERT_TRUE(registru->MarcheazaCompleta(nou));
    EXPECT_EQ(Iduri(registru->FiseNeterminate()), std::vector<std::string>{vechi});
}

// A complete sheet with a saved document goes through these steps: identical writes, a differing
// answer, a printing, and a changed result.
TEST_P(RegistruTest, SchimbareaUneiEvaluariCompleteFaceOVersiuneNoua) {
    const Fisa original = FisaCompleta("Pop", "Ion", 1);
    const std::string id = Incepe(original);
    // The fingerprint recorded for the saved file is later compared with one computed from these
    // same bytes.
    const std::string octeti = SalvareFisaRTF::OctetiFisa(original, ",");
    ASSERT_TRUE(registru->InregistreazaSalvare(id, "/home/ana/pop.rtf", octeti));

    // The same answer again changes nothing.
    ASSERT_TRUE(registru->InregistreazaRaspuns(id, 0, 0, 1));
    ASSERT_TRUE(registru->InregistreazaPersoana(id, original.DatePersoana));
    EXPECT_EQ(registru->Versiuni(id)->size(), 1u);

    // A different answer on a complete assessment opens version 2 in progress. The next answer
    // goes into that same version instead of opening a third.
    ASSERT_TRUE(registru->InregistreazaRaspuns(id, 0, 0, 2));
    ASSERT_TRUE(registru->InregistreazaRaspuns(id, 0, 1, 0));  // the new version takes it too
    auto versiuni = registru->Versiuni(id);
    ASSERT_TRUE(versiuni);
    ASSERT_EQ(versiuni->size(), 2u);
    EXPECT_EQ((*versiuni)[0].Stare, StareEvaluare::Completa);
    EXPECT_EQ((*versiuni)[1].Stare, StareEvaluare::InLucru);
    // Version 1 still loads exactly as the original, so the change did not touch it.
    ExpectFiseEgale(Incarca(id, 1), original);
    EXPECT_EQ(Incarca(id).Sectiuni[0].Intrebari[0].VariantaAleasa, 2);
    EXPECT_EQ(Incarca(id).Sectiuni[0].Intrebari[1].VariantaAleasa, 0);
    // The in-progress version puts the assessment back among the unfinished sheets.
    EXPECT_EQ(Iduri(registru->FiseNeterminate()), std::vector<std::string>{id});

    // Printing closes version 2 as complete and records a printed document tied to version 2. The
    // saved file stays tied to version 1.
    ASSERT_TRUE(registru->InregistreazaTiparire(id, "HP LaserJet"));
    EXPECT_EQ((*registru->Versiuni(id))[1].Stare, StareEvaluare::Completa);
    auto documente = registru->Documente(id);
    ASSERT_TRUE(documente);
    ASSERT_EQ(documente->size(), 2u);
    EXPECT_EQ((*documente)[0].Versiune, 1);
    EXPECT_EQ((*documente)[0].Cale, "/home/ana/pop.rtf");
    EXPECT_EQ((*documente)[0].Amprenta, AmprentaSha256::Octeti(octeti));
    EXPECT_EQ((*documente)[1].Versiune, 2);
    EXPECT_EQ((*documente)[1].Tip, TipDocument::Tiparit);
    EXPECT_EQ((*documente)[1].Imprimanta, "HP LaserJet");

    // A result changed on the second complete version starts a third.
    TipulSectiune rezultat = Incarca(id).Sectiuni[1];
    rezultat.Procent = 12.5f;
    ASSERT_TRUE(registru->InregistreazaRezultate(id, 1, rezultat, true));
    EXPECT_EQ(registru->Versiuni(id)->size(), 3u);
    EXPECT_EQ(registru->Cauta("", 10)->at(0).Versiune, 3);
}

// One register holding these people; each filter finds exactly the expected ones.
TEST_P(RegistruTest, CautareaIgnoraMajusculeleSiDiacriticeleSiIaTextulCaAtare) {
    // The names cover S with comma below and with cedilla, capitals, T with comma and a breve,
    // text holding quotes and SQL keywords, and the LIKE wildcards % and _.
    const std::vector<std::pair<std::string, std::string>> persoane = {
        {"Ștefănescu", "Ion"},  // comma below
        {"ŞTEFAN", "Maria"},    // cedilla, capitals
        {"Țăranu", "Ilie"},     // t comma, a breve
        {"Popescu", "Ion"},     //
        {"'); DROP TABLE versiuni; --", "Robert"},
        {"Procent_100%", "X"},  // LIKE's own characters
    };
    std::vector<std::string> id;
    for (const auto& [nume, prenume] : persoane) id.push_back(Incepe(FisaCompleta(nume, prenume)));

    struct Caz {
        const char* filtru;
        std::vector<int> gasite;  // indices into persoane, newest first
    };
    // Diacritics and case are ignored: "ștefan" finds both Stefan spellings. Every word must
    // match, in any order and with any spacing, so "Ion popescu" finds only index 3. % and _ match
    // only themselves, so they find only index 5. An empty filter returns all six, newest first.
    const Caz cazuri[] = {
        {"stefan", {1, 0}},
        {"STEFANESCU", {0}},
        {"ștefan", {1, 0}},
        {"taranu", {2}},
        {"ion", {3, 0}},
        {"  Ion   popescu ", {3}},
        {"drop table", {4}},
        {"'); DROP", {4}},
        {"_100%", {5}},
        {"%", {5}},
        {"_", {5}},
        {"zzz", {}},
        {"", {5, 4, 3, 2, 1, 0}},
    };
    for (const Caz& caz : cazuri) {
        std::vector<std::string> asteptate;
        for (int i : caz.gasite) asteptate.push_back(id[i]);
        EXPECT_EQ(Iduri(registru->Cauta(caz.filtru, 100)), asteptate) << caz.filtru;
        // The count must agree with the rows for the same filter; -1 stands for a failed count.
        EXPECT_EQ(registru->Numara(caz.filtru).value_or(-1), static_cast<long long>(asteptate.size())) << caz.filtru;
    }
    // The name holding SQL text is stored and loaded back as plain text.
    EXPECT_EQ(Incarca(id[4]).DatePersoana.Nume, "'); DROP TABLE versiuni; --");
}

TEST_P(RegistruTest, PaginileUrmeazaUnaDupaAlta) {
    std::vector<std::string> iduri;
    // Each id is inserted at the front, so iduri ends newest first, the order the search returns.
    for (int i = 0; i < 7; ++i) iduri.insert(iduri.begin(), Incepe(FisaCompleta("Pop", std::to_string(i))));
    std::vector<std::string> citite;
    // Offsets 0, 3 and 6 with pages of 3 return 3, 3 and 1 rows, which together must rebuild the
    // full order.
    for (int deplasare = 0; deplasare < 9; deplasare += 3) {
        auto pagina = Iduri(registru->Cauta("", 3, deplasare));
        EXPECT_LE(pagina.size(), 3u);
        citite.insert(citite.end(), pagina.begin(), pagina.end());
    }
    EXPECT_EQ(citite, iduri);
    // With the filter "pop", offset 6 leaves only the oldest of the seven.
    EXPECT_EQ(registru->Cauta("pop", 3, 6)->size(), 1u);
}

// Newest first is by the day of the assessment (its sheet's date, else the day it was started),
// not by its last change; the date column sorts by the same day.
TEST_P(RegistruTest, CeleMaiNoiPrimeleDupaZiuaEvaluarii) {
    // The dates sit around the clock's day: one after it, one missing, one years before, and one
    // on the next day. The sheet without a date takes its start day, which falls between Vechi and
    // Iarna.
    const std::pair<const char*, const char*> persoane[] = {
        {"Viitor", "2.1.2027"}, {"Fara", ""}, {"Vechi", "5.6.2024"}, {"Iarna", "14.12.2026"}};  // the clock: 13.12.2026
    for (const auto& [nume, data] : persoane) {
        Fisa fisa = FisaCompleta(nume, "Ion");
        fisa.DatePersoana.Data = data;
        // Each sheet is written complete in one call. A failure stops the test with the register's
        // error.
        ASSERT_TRUE(registru->InregistreazaFisaCompleta(fisa, AmprentaGrila)) << registru->UltimaEroare();
    }
    const std::vector<std::string> noi{"Viitor", "Iarna", "Fara", "Vechi"};
    auto nume = [](const std::optional<std::vector<RezumatEvaluare>>& rezumate) {
        std::vector<std::string> n;
        for (const RezumatEvaluare& r : rezumate.value_or(std::vector<RezumatEvaluare>{})) n.push_back(r.Persoana.Nume);
        return n;
    };
    EXPECT_EQ(nume(registru->Cauta("", 10)), noi);
    // The date column sorted descending gives the default order; sorted ascending it gives exactly
    // the reverse.
    EXPECT_EQ(nume(registru->Cauta("", 10, 0, Registru::Ordine::Data, false)), noi);
    EXPECT_EQ(nume(registru->Cauta("", 10, 0, Registru::Ordine::Data, true)),
              std::vector<std::string>(noi.rbegin(), noi.rend()));
    std::vector<std::string> pagini;
    // Pages of 3 at offsets 0 and 3 read 3 rows and then 1, keeping the same newest-first order.
    for (int deplasare = 0; deplasare < 4; deplasare += 3)
        for (const std::string& n : nume(registru->Cauta("", 3, deplasare))) pagini.push_back(n);
    EXPECT_EQ(pagini, noi);
}

// The persons are counted by their folded name and first name, under the same filter as the rows.
TEST_P(RegistruTest, NumaraPersoaneleDupaNumelePliate) {
    // Five assessments: two spellings that fold to one person, one Pop Ion, and Pop Ana twice.
    // That gives 5 assessments and 3 persons. "ion" matches the two Stefan rows and Pop Ion: 3
    // assessments, 2 persons.
    for (const auto& [nume, prenume] : {std::pair{"Ștefan", "Ion"}, std::pair{"STEFAN", "ion"}, std::pair{"Pop", "Ion"},
                                        std::pair{"Pop", "Ana"}, std::pair{"Pop", "Ana"}})
        Incepe(FisaCompleta(nume, prenume));
    struct Caz {
        const char* filtru;
        long long evaluari, persoane;
    };
    for (const Caz& caz : {Caz{"", 5, 3}, Caz{"ion", 3, 2}, Caz{"stefan", 2, 1}, Caz{"ana", 2, 1}, Caz{"zzz", 0, 0}}) {
        EXPECT_EQ(registru->Numara(caz.filtru).value_or(-1), caz.evaluari) << caz.filtru;
        EXPECT_EQ(registru->NumaraPersoane(caz.filtru).value_or(-1), caz.persoane) << caz.filtru;
    }
}

// The series holds only complete assessments whose folded name and first name both match, ordered
// by the sheet's date, oldest first. The in-progress sheet and Ioana stay out.
TEST_P(RegistruTest, EvolutiaUneiPersoaneDupaDatele) {
    Fisa anul2025 = FisaCompleta("Ștefan", "Ion", 0);
    anul2025.DatePersoana.Data = "10.03.2025";
    Fisa anul2024 = FisaCompleta("STEFAN", "ion", 2);
    anul2024.DatePersoana.Data = "5.6.2024";
    const std::string id2025 = *registru->InregistreazaFisaCompleta(anul2025, AmprentaGrila);
    const std::string id2024 = *registru->InregistreazaFisaCompleta(anul2024, AmprentaGrila);
    Incepe(FisaCompleta("Stefan", "Ion"));                                     // in progress
    registru->InregistreazaFisaCompleta(FisaCompleta("Stefan", "Ioana"), "");  // someone else

    auto serie = registru->Evolutie("stefan", "ION");
    ASSERT_TRUE(serie);
    EXPECT_EQ(Iduri(serie), (std::vector<std::string>{id2024, id2025}));
    // One result per grid section; the second result carries the letter Ș.
    ASSERT_EQ((*serie)[0].Rezultate.size(), 2u);
    EXPECT_EQ((*serie)[0].Rezultate[1].Litera, "Ș");
    EXPECT_EQ((*serie)[0].Rezultate[0].Procent, anul2024.Sectiuni[0].Procent);

    // A complete assessment being changed keeps its last complete version in the series.
    ASSERT_TRUE(registru->InregistreazaRaspuns(id2025, 0, 0, 2));
    serie = registru->Evolutie("Stefan", "Ion");
    EXPECT_EQ(Iduri(serie), (std::vector<std::string>{id2024, id2025}));
    EXPECT_EQ((*serie)[1].Versiune, 1);
}

// A sheet brought in complete is one write: when nothing can be written after its first
// statement (as after a crash), it is complete or absent, never offered as unfinished.
TEST_P(RegistruTest, FisaCompletaIntrDinTrOSinguraScriere) {
    {
        // Both triggers are written into the file itself through a direct connection. Once any
        // state update on versiuni or any delete from evaluari aborts, only a write that needs
        // neither can still succeed.
        QSqlDatabase db = Direct(QStringLiteral("oprire"));
        ASSERT_TRUE(db.open());
        for (const char* sql : {"CREATE TRIGGER fara_completare BEFORE UPDATE OF stare ON versiuni"
                                " BEGIN SELECT RAISE(ABORT, 'oprit'); END",
                                "CREATE TRIGGER fara_stergere BEFORE DELETE ON evaluari"
                                " BEGIN SELECT RAISE(ABORT, 'oprit'); END"})
            ASSERT_TRUE(QSqlQuery(db).exec(QString::fromLatin1(sql))) << sql;
        db.close();
    }
    // Called after the scope has destroyed the QSqlDatabase handle, so Qt has no open copy of this
    // connection left.
    QSqlDatabase::removeDatabase(QStringLiteral("oprire"));
    const auto id = registru->InregistreazaFisaCompleta(FisaCompleta("Pop", "Ion"), AmprentaGrila);
    // Checked before the id, so even a failed write must not leave a sheet that is offered as
    // unfinished.
    EXPECT_TRUE(registru->FiseNeterminate()->empty());
    ASSERT_TRUE(id) << registru->UltimaEroare();
    EXPECT_EQ(registru->Cauta("", 10)->at(0).Stare, StareEvaluare::Completa);
}

// With no sheets the evaluator is empty. The evaluator follows the newest assessment, and after a
// deletion it falls back to the remaining one.
TEST_P(RegistruTest, UltimulEvaluatorSiStergerea) {
    EXPECT_EQ(registru->UltimulEvaluator()->NumePrenume, "");
    Fisa prima = FisaCompleta("Pop", "Ion");
    const std::string id = Incepe(prima);
    Fisa a_doua = FisaCompleta("Ionescu", "Ana");
    a_doua.DatePersoana.NumePrenumeComp = "Maria Radu";
    a_doua.DatePersoana.FuncLocMunca = "psiholog";
    const std::string id2 = Incepe(a_doua);
    EXPECT_EQ(registru->UltimulEvaluator()->NumePrenume, "Maria Radu");
    EXPECT_EQ(registru->UltimulEvaluator()->Functie, "psiholog");

    // A saved document and an extra answer give the assessment rows beyond its first version.
    // Sterge must remove those as well.
    ASSERT_TRUE(registru->InregistreazaSalvare(id2, "/tmp/a.rtf", "x"));
    ASSERT_TRUE(registru->InregistreazaRaspuns(id2, 0, 0, 0));
    ASSERT_TRUE(registru->Sterge(id2));
    EXPECT_EQ(Iduri(registru->Cauta("", 10)), std::vector<std::string>{id});
    EXPECT_TRUE(registru->Versiuni(id2)->empty());
    EXPECT_TRUE(registru->Documente(id2)->empty());
    Fisa fisa;
    EXPECT_FALSE(registru->IncarcaFisa(id2, fisa));
    ExpectFiseEgale(Incarca(id), prima);
    EXPECT_EQ(registru->UltimulEvaluator()->NumePrenume, "Ana Pop");
}

// Two copies of the program, and a thread, each with its own connection to one register.
TEST_P(RegistruTest, MaiMulteConexiuniLaUnRegistru) {
    // A second register on the same file stands for another copy of the program.
    auto alta = baza.Deschide(Cu({}));
    ASSERT_TRUE(alta.Registrul) << alta.Mesaj;
    const std::string id1 = Incepe(FisaCompleta("Unu", "A"));
    const std::string id2 = *alta.Registrul->IncepeEvaluare(FisaCompleta("Doi", "B"), AmprentaGrila);
    std::string id3;
    // The thread opens its own register, since a Qt connection is used only in the thread that
    // created it. join() finishes before id3 is read.
    std::thread([&] {
        auto inFir = baza.Deschide(Cu({}));
        // If opening fails inside the thread, id3 stays empty and the ASSERT after join catches
        // it.
        if (inFir.Registrul) id3 = inFir.Registrul->IncepeEvaluare(FisaCompleta("Trei", "C"), "").value_or("");
    }).join();
    ASSERT_FALSE(id3.empty());
    EXPECT_EQ(Iduri(registru->FiseNeterminate()).size(), 3u);
    // A write made through the second register must be seen by loads through the first.
    EXPECT_TRUE(alta.Registrul->InregistreazaRaspuns(id1, 0, 0, 2));
    EXPECT_EQ(Incarca(id1).Sectiuni[0].Intrebari[0].VariantaAleasa, 2);
    EXPECT_EQ(Incarca(id2).DatePersoana.Nume, "Doi");
}

// The empty prefix and the name generator give each test a Necifrat or Sigilat suffix.
INSTANTIATE_TEST_SUITE_P(, RegistruTest, ::testing::Values(Fisier::Necifrat, Fisier::Sigilat),
                         [](const ::testing::TestParamInfo<Fisier>& info) {
                             return std::string(info.param == Fisier::Sigilat ? "Sigilat" : "Necifrat");
                         });

// Opens a register at a path whose parent folders do not exist yet. The permission tests check the
// modes of the folders and files that the opening creates.
class RegistruFisierTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = Registru::Deschide(cale);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        registru = std::move(d.Registrul);
    }
    FolderTemporar folder;
    std::string cale = (folder / "date" / "talvenor" / "registru.sqlite").string();
    std::unique_ptr<Registru> registru;
};

TEST_F(RegistruFisierTest, DoarProprietarulIlPoateCiti) {
    ASSERT_TRUE(registru->IncepeEvaluare(FisaCompleta("Pop", "Ion"), AmprentaGrila));
    EXPECT_EQ(Mod(folder / "date"), 0700u);
    EXPECT_EQ(Mod(folder / "date" / "talvenor"), 0700u);
    // After one write the file and its -wal and -shm companions all exist, and each is readable by
    // the owner only.
    for (const char* sufix : {"", "-wal", "-shm"}) {
        ASSERT_TRUE(std::filesystem::exists(cale + sufix)) << sufix;
        EXPECT_EQ(Mod(cale + sufix), 0600u) << sufix;
    }
}

// A file that already exists and can be read by others has its mode narrowed to 0600 when it is
// opened.
TEST_F(RegistruFisierTest, UnFisierExistentCitibilDeAltiiEsteRestrans) {
    const std::string altul = (folder / "deschis.sqlite").string();
    ScrieFisier(altul, "");
    std::filesystem::permissions(altul, std::filesystem::perms(0644));
    ASSERT_TRUE(Registru::Deschide(altul).Registrul);
    EXPECT_EQ(Mod(altul), 0600u);
}

// Every statement names a version's columns from one list: it must be the table's own, in its
// order (the columns the team's server adds for itself aside), or a field would be read into
// another or left out of a copy.
TEST_P(RegistruTest, ColoaneleVersiuniiSuntAleTabelului) {
    // Reads the table's columns in declared order (by cid), skipping expeditor and amprenta. The
    // result must equal the shared column list, name for name.
    std::vector<std::string> tabel;
    {
        QSqlDatabase db = Direct(QStringLiteral("coloane"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT name FROM pragma_table_info('versiuni') ORDER BY cid")));
        while (q.next())
            if (q.value(0).toString() != QLatin1String("expeditor") &&
                q.value(0).toString() != QLatin1String("amprenta"))
                tabel.push_back(q.value(0).toString().toStdString());
        db.close();
    }
    // Called only after the handle and query are gone at the end of the scope.
    QSqlDatabase::removeDatabase(QStringLiteral("coloane"));
    const std::vector<const char*> lista = ColoaneVersiune::Nume(ColoaneVersiune::Parte::Toate);
    EXPECT_EQ(tabel, std::vector<std::string>(lista.begin(), lista.end()));
}

}  // namespace
