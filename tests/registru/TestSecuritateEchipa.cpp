// The team register as an office sets it up (init, one login per person in the roles init
// makes), tried as a colleague would try it: reading another evaluator's assessments, writing
// rows of his own by hand into every table, a grid stored in advance under another grid's
// fingerprint, results the answers do not give, a version already there with another content.
// Each case checks what the victim (the evaluator, the coordinator) sees afterwards.
#include <gtest/gtest.h>

#include <libpq-fe.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "AjutorRegistru.h"
#include "BirouDeTest.h"
#include "RegistruDeTest.h"
#include "registru/AmprentaSha256.h"
#include "registru/birou/ExportCsv.h"
#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/echipa/TrimitereEchipa.h"
#include "report/SalvareFisaRTF.h"

using namespace AjutorRegistru;

namespace {

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

// Every table of the register, the program's own tables among them.
const char* const Tabele[] = {"schema_registru", "grile",     "evaluari",        "versiuni",
                              "documente",       "stergeri",  "trimiteri", "cereri_corectura"};

class SecuritateTest : public BirouDeTest {
protected:
    std::string Completa(Registru& r, const std::string& nume) {
        auto id = r.InregistreazaFisaCompleta(FisaCompleta(nume, "Ion"), AmprentaSha256::Octeti("grila"));
        EXPECT_TRUE(id) << r.UltimaEroare();
        return id.value_or("");
    }

    TrimitereEchipa::Rezultat Trimite(Registru& local, const std::string& cine) {
        auto echipa = Echipa(cine);
        return echipa ? TrimitereEchipa::Trimite(local, *echipa) : TrimitereEchipa::Rezultat{};
    }

    std::string ExportCoordonator() {
        std::string csv;
        auto sef = Echipa("sef");
        EXPECT_TRUE(sef && ExportCsv::Construieste(*sef, ",", csv)) << (sef ? sef->UltimaEroare() : "");
        return csv;
    }

};

TEST_F(SecuritateTest, FiecareEvaluatorIsiCitesteDoarEvaluarileSaleIarCoordonatorulPeToate) {
    const std::string aPop = Completa(*ana, "Pop");
    ASSERT_TRUE(ana->InregistreazaSalvare(aPop, "/home/ana/pop.rtf", "octeti"));
    Completa(*ana, "Radu");
    Completa(*dan, "Dinu");
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    ASSERT_TRUE(Trimite(*dan, "dan").Reusita);

    EXPECT_EQ(Echipa("dan")->Numara("").value_or(-1), 1);
    EXPECT_TRUE(Echipa("dan")->Cauta("pop", 10)->empty());
    Fisa fisa;
    EXPECT_FALSE(Echipa("dan")->IncarcaFisa(aPop, fisa));
    EXPECT_EQ(Echipa("ana")->Numara("").value_or(-1), 2);
    EXPECT_EQ(Echipa("sef")->Numara("").value_or(-1), 3);
    for (const char* tabel : {"evaluari", "versiuni", "documente", "stergeri"}) {
        const Raspuns r = Ca(Conexiune("dan"), std::string("SELECT count(*) FROM talvenor_citire.") + tabel +
                                                   " WHERE expeditor <> 'dan'");
        EXPECT_TRUE(r.reusit) << tabel << " " << r.sqlstate;
        EXPECT_EQ(r.valoare, "0") << tabel;
        EXPECT_EQ(Ca(Conexiune("dan"), std::string("SELECT count(*) FROM public.") + tabel).sqlstate, "42501")
            << tabel;
    }
    EXPECT_EQ(Ca(Conexiune("dan"), "SELECT count(*) FROM trimiteri").sqlstate, "42501");
}

// Every row of every table copied by the colleague with one column changed, as an INSERT; every
// table updated and emptied: all refused. The coordinator's export is as before, and the first
// evaluator goes on sending.
TEST_F(SecuritateTest, RandurileScriseDeManaDeUnColegSuntRefuzate) {
    const std::string aPop = Completa(*ana, "Pop");
    ASSERT_TRUE(ana->InregistreazaSalvare(aPop, "/home/ana/pop.rtf", "octeti"));
    const std::string aRadu = Completa(*ana, "Radu");
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    ASSERT_TRUE(ana->Sterge(aRadu));
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    Server().Sql("INSERT INTO trimiteri VALUES ('x', 1, 'y')", baza);
    ASSERT_TRUE(Echipa("sef")->Corecturi().Cere(aPop, "de verificat", {"A"}));
    const std::string inainte = ExportCoordonator();

    int incercari = 0;
    for (const char* tabel : Tabele) {
        // The administrator lists each row with one column changed, as JSON.
        const std::string copii = Server().Valoare(
            std::string("SELECT coalesce(string_agg(c.rand::text, E'\\n'), '') FROM (SELECT jsonb_set(to_jsonb(t), "
                        "ARRAY[k], CASE WHEN jsonb_typeof(to_jsonb(t)->k) = 'number' THEN to_jsonb((to_jsonb(t)->>k)::"
                        "bigint + 1) ELSE to_jsonb((to_jsonb(t)->>k) || 'x') END) AS rand FROM ") +
                tabel + " t, jsonb_object_keys(to_jsonb(t)) k) c",
            baza);
        std::size_t inceput = 0;
        while (inceput < copii.size()) {
            const std::size_t sfarsit = std::min(copii.find('\n', inceput), copii.size());
            const std::string rand = copii.substr(inceput, sfarsit - inceput);
            inceput = sfarsit + 1;
            const Raspuns r = Ca(Conexiune("dan"),
                                 std::string("INSERT INTO ") + tabel +
                                     " SELECT * FROM jsonb_populate_record(NULL::" + tabel + ", $1::jsonb)",
                                 {rand});
            ++incercari;
            EXPECT_FALSE(r.reusit) << tabel << ": " << rand;
        }
        for (const std::string& sql : {std::string("UPDATE ") + tabel + " SET " +
                                           (std::string(tabel) == "trimiteri" ? "trimisa" : "expeditor") + " = 'dan'",
                                       std::string("DELETE FROM ") + tabel}) {
            if (std::string(tabel) == "schema_registru" && sql.rfind("UPDATE", 0) == 0) continue;
            const Raspuns r = Ca(Conexiune("dan"), sql);
            EXPECT_TRUE(!r.reusit || r.randuri == 0) << sql;
        }
    }
    EXPECT_GT(incercari, 40);
    EXPECT_FALSE(Ca(Conexiune("dan"), "UPDATE schema_registru SET versiune = 99").reusit);
    // Through the function: a deletion and a new version of an assessment dan did not send.
    for (const std::string& pachet : {"{\"id\": \"" + aPop + "\", \"stearsa\": true}",
                                      "{\"id\": \"" + aPop +
                                          "\", \"grila\": \"x\", \"versiuni\": [{\"numar\": 9, \"raspunsuri\": \"\", "
                                          "\"rezultate\": \"\"}]}"}) {
        const Raspuns r = Ca(Conexiune("dan"), "SELECT talvenor_primeste($1::jsonb)", {pachet});
        EXPECT_EQ(r.sqlstate, "TV006") << pachet;
    }

    EXPECT_EQ(ExportCoordonator(), inainte);
    Completa(*ana, "Ionescu");
    auto r = Trimite(*ana, "ana");
    EXPECT_TRUE(r.Reusita) << r.Mesaj;
    EXPECT_EQ(r.Trimise, 1);
    EXPECT_EQ(Echipa("sef")->Numara("").value_or(-1), 2);
}

TEST_F(SecuritateTest, OGrilaSubAmprentaAlteiGrileEsteRefuzata) {
    const std::string id = Completa(*ana, "Pop");
    const auto pachet = ana->Iesire().Pachet(id);
    ASSERT_TRUE(pachet);
    std::string falsa = pachet->Instantaneu;
    falsa.replace(falsa.find("\"puncte\":"), 10, "\"puncte\":9");
    const Raspuns r = Ca(Conexiune("dan"), "SELECT talvenor_primeste($1::jsonb)",
                         {"{\"id\": \"00000000-0000-7000-8000-000000000001\", \"grila\": \"" + pachet->Grila +
                          "\", \"instantaneu\": " + Server().Valoare("SELECT to_jsonb($$" + falsa + "$$::text)") +
                          ", \"versiuni\": [{\"numar\": 1, \"raspunsuri\": \"00/0\", \"rezultate\": \"\"}]}"});
    EXPECT_FALSE(r.reusit);
    // The registered grid is the administrator's: neither a package nor the registering
    // function lets an evaluator put another snapshot under its fingerprint.
    EXPECT_EQ(Ca(Conexiune("dan"), "SELECT talvenor_adauga_grila($1, $2)", {pachet->Grila, falsa}).sqlstate, "42501");
    EXPECT_EQ(Server().Valoare("SELECT count(*) FROM grile", baza), "1");
    EXPECT_EQ(Server().Valoare("SELECT instantaneu FROM grile", baza), pachet->Instantaneu);
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    Fisa aAnei, dinEchipa;
    ASSERT_TRUE(ana->IncarcaFisa(id, aAnei));
    ASSERT_TRUE(Echipa("sef")->IncarcaFisa(id, dinEchipa));
    EXPECT_EQ(SalvareFisaRTF::ConstruiesteFisa(dinEchipa, ","), SalvareFisaRTF::ConstruiesteFisa(aAnei, ","));
}

// An evaluator who sends results his answers do not give: the team shows what the answers give.
TEST_F(SecuritateTest, RezultateleSuntCeleDateDeRaspunsuri) {
    const std::string id = Completa(*ana, "Pop");
    auto pachet = ana->Iesire().Pachet(id);
    ASSERT_TRUE(pachet);
    const std::string adevarate = pachet->Versiuni[0].Rezultate;
    pachet->Versiuni[0].Rezultate = "99,99,100,1,A;99,99,100,1,%C8";
    ASSERT_EQ(Echipa("ana")->Primeste(*pachet), RegistruEchipa::Primire::Primit);
    Fisa aAnei, dinEchipa;
    ASSERT_TRUE(ana->IncarcaFisa(id, aAnei));
    ASSERT_TRUE(Echipa("sef")->IncarcaFisa(id, dinEchipa));
    for (std::int16_t j = 0; j < aAnei.NrSectiuni; ++j) {
        EXPECT_EQ(dinEchipa.Sectiuni[j].Punctaj, aAnei.Sectiuni[j].Punctaj) << j;
        EXPECT_EQ(dinEchipa.Sectiuni[j].PunctajMaxim, aAnei.Sectiuni[j].PunctajMaxim) << j;
        EXPECT_FLOAT_EQ(dinEchipa.Sectiuni[j].Procent, aAnei.Sectiuni[j].Procent) << j;
    }
    pachet->Versiuni[0].Raspunsuri = "9";
    EXPECT_EQ(Echipa("ana")->Primeste(*pachet), RegistruEchipa::Primire::Refuzat);
}

TEST_F(SecuritateTest, OVersiuneCuAltContinutEsteUnConflictIarCeleleltePleaca) {
    const std::string pop = Completa(*ana, "Pop");
    auto pachet = ana->Iesire().Pachet(pop);
    ASSERT_TRUE(pachet);
    pachet->Versiuni[0].Persoana.Adresa = "alta adresa";
    ASSERT_EQ(Echipa("ana")->Primeste(*pachet), RegistruEchipa::Primire::Primit);  // another computer's copy
    Completa(*ana, "Radu");

    auto r = Trimite(*ana, "ana");
    EXPECT_FALSE(r.Reusita);
    EXPECT_EQ(r.Trimise, 1);
    EXPECT_EQ(r.Ramase, 1);
    ASSERT_EQ(r.Refuzate.size(), 1u);
    EXPECT_TRUE(Contine(r.Refuzate[0], "Pop Ion")) << r.Refuzate[0];
    EXPECT_TRUE(Contine(r.Refuzate[0], "versiunea 1, difera de cea din registrul echipei")) << r.Refuzate[0];
    EXPECT_EQ(ana->Iesire().NumaraNetrimise().value_or(-1), 1);
    auto lista = ana->Cauta("pop", 10);
    ASSERT_TRUE(lista && lista->size() == 1u);
    EXPECT_FALSE(lista->front().Trimisa);
}

// An assessment the server cannot take (a NUL in a name) between two clean ones: they go.
TEST_F(SecuritateTest, OEvaluareRefuzataNuOpresteCeleleltePleaca) {
    Completa(*ana, "Pop");
    Completa(*ana, std::string("Ra\0du", 5));
    Completa(*ana, "Ionescu");
    auto r = Trimite(*ana, "ana");
    EXPECT_FALSE(r.Reusita);
    EXPECT_EQ(r.Trimise, 2);
    EXPECT_EQ(r.Ramase, 1);
    EXPECT_EQ(r.Refuzate.size(), 1u);
    EXPECT_EQ(Echipa("sef")->Numara("").value_or(-1), 2);
}

}  // namespace

namespace {

// A package changed as a hostile colleague would change it, and what the server does with it.
struct PachetOstil {
    const char* caz;
    std::function<void(PachetEvaluare&)> schimba;
    bool primit;  // taken (its values recomputed by the server) or refused
    const char* rezultate = nullptr;  // what is stored when taken (nullptr: what the answers give)
};

std::string Repeta(char c, std::size_t n) { return std::string(n, c); }

}  // namespace

// What an evaluator sends never blinds the coordinator: results the answers do not give are
// recomputed, anything else out of bounds is refused; the coordinator's readings stay whole.
TEST_F(SecuritateTest, CeTrimiteUnColegNuOrbesteCoordonatorul) {
    const std::string bun = Completa(*ana, "Pop");
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    const std::string inainte = ExportCoordonator();
    const std::string rezultateBune = Server().Valoare("SELECT rezultate FROM versiuni", baza);

    const PachetOstil cazuri[] = {
        {"sectiune necompletata cu orice", [](PachetEvaluare& p) { p.Versiuni[0].Rezultate = "x,y,z,0,A;x,y,z,0,Q"; },
         true, "0,0,0,0,A;0,0,0,0,\xC8\x98"},
        {"procent 400", [](PachetEvaluare& p) { p.Versiuni[0].Rezultate = "1,1,400,1,A;1,1,400,1,B"; }, true},
        {"procent NaN", [](PachetEvaluare& p) { p.Versiuni[0].Rezultate = "1,1,nan,1,A;1,1,NaN,1,B"; }, true},
        {"procent 1e30", [](PachetEvaluare& p) { p.Versiuni[0].Rezultate = "1,1,1e30,1,A;1,1,-inf,1,B"; }, true},
        {"rezultate de alta forma", [](PachetEvaluare& p) { p.Versiuni[0].Rezultate = "1,2,3"; }, false},
        {"mai multe sectiuni decat grila", [](PachetEvaluare& p) { p.Versiuni[0].Rezultate += ";0,0,0,0,Z"; }, false},
        {"raspuns in afara grilei", [](PachetEvaluare& p) { p.Versiuni[0].Raspunsuri = "9"; }, false},
        {"ESC in nume", [](PachetEvaluare& p) { p.Versiuni[0].Persoana.Nume = "Pop\x1b[2J"; }, false},
        {"rand nou in prenume", [](PachetEvaluare& p) { p.Versiuni[0].Persoana.Prenume = "Ion\r\nX"; }, false},
        {"U+202E in evaluator",
         [](PachetEvaluare& p) {
             p.Versiuni[0].Persoana.NumePrenumeComp =
                 "Ana\xE2\x80\xAE"
                 "cod";
         },
         false},
        {"camp de 100 000 de caractere", [](PachetEvaluare& p) { p.Versiuni[0].Persoana.Adresa = Repeta('a', 100000); },
         false},
        {"data in viitor", [](PachetEvaluare& p) { p.Versiuni[0].Modificata = "9999-12-31T23:59:59.000Z"; }, false},
        {"moment care nu este al programului", [](PachetEvaluare& p) { p.Versiuni[0].Inceputa = "ieri"; }, false},
        {"creata in viitor", [](PachetEvaluare& p) { p.Creata = "9999-01-01T00:00:00.000Z"; }, false},
        {"grila neinregistrata", [](PachetEvaluare& p) { p.Grila = AmprentaSha256::Octeti("alta"); }, false},
        {"document cu cale pe doua randuri",
         [](PachetEvaluare& p) {
             p.Documente.push_back({1, TipDocument::Salvat, "/a\n/b", "", "2026-12-13T14:05:00.000Z", ""});
         },
         false},
        {"versiune 0", [](PachetEvaluare& p) { p.Versiuni[0].Numar = 0; }, false},
    };
    for (const PachetOstil& c : cazuri) {
        // dan's own assessment, sent once and changed on the way.
        const std::string id = Completa(*dan, std::string("Dinu"));
        auto pachet = dan->Iesire().Pachet(id);
        ASSERT_TRUE(pachet);
        c.schimba(*pachet);
        const auto primire = Echipa("dan")->Primeste(*pachet);
        EXPECT_EQ(primire == RegistruEchipa::Primire::Primit, c.primit) << c.caz;
        if (c.primit) {
            // Stored with what the answers give, not what was sent.
            EXPECT_EQ(Server().Valoare("SELECT rezultate FROM versiuni WHERE evaluare = '" + id + "'", baza),
                      c.rezultate ? c.rezultate : rezultateBune)
                << c.caz;
            Server().Sql("DELETE FROM evaluari WHERE id = '" + id + "'", baza);
        }
        ASSERT_TRUE(dan->Sterge(id));
        // The coordinator's view is whole and as it was.
        EXPECT_EQ(ExportCoordonator(), inainte) << c.caz;
        EXPECT_EQ(Server().Valoare("SELECT count(*) FROM evaluari", baza), "1") << c.caz;
    }
    Fisa fisa;
    EXPECT_TRUE(Echipa("sef")->IncarcaFisa(bun, fisa));
}

namespace {

// A snapshot of n sections, each titled "T. Titlu" with one question of two variants.
std::string GrilaDe(int n, const std::string& titlu = "\"T. Titlu\"", const std::string& puncte = "1") {
    std::string json = "{\"sectiuni\":[";
    for (int j = 0; j < n; ++j)
        json += std::string(j ? "," : "") + "{\"titlu\":" + titlu +
                ",\"intrebari\":[{\"text\":\"q\",\"variante\":[{\"text\":\"a\",\"puncte\":0},{\"text\":\"b\",\"puncte\":" +
                puncte + "}]}]}";
    return json + "]}";
}

}  // namespace

// Only a grid that reads as the program's own is registered, even by the administrator.
TEST_F(SecuritateTest, OGrilaCareNuSeCitesteNuSeInregistreaza) {
    const struct {
        const char* caz;
        std::string instantaneu;
    } cazuri[] = {
        {"obiect gol", "{}"},
        {"text", "\"x\""},
        {"lista", "[1,2]"},
        {"nu este JSON", "{\"sectiuni\":"},
        {"12 sectiuni", GrilaDe(12)},
        {"6000 de sectiuni", GrilaDe(6000)},
        {"un numar ca titlu", GrilaDe(1, "7")},
        {"titlu gol", GrilaDe(1, "\"\"")},
        {"titlu cu ESC", GrilaDe(1, "\"\\u001b[2J\"")},
        {"titlu cu U+202E", GrilaDe(1, "\"\\u202eA\"")},
        {"puncte negative", GrilaDe(1, "\"T. Titlu\"", "-5")},
        {"puncte cu zecimale", GrilaDe(1, "\"T. Titlu\"", "1.5")},
        {"puncte prea mari", GrilaDe(1, "\"T. Titlu\"", "400")},
        {"o intrebare fara variante ca lista",
         "{\"sectiuni\":[{\"titlu\":\"A\",\"intrebari\":[{\"text\":\"q\",\"variante\":3}]}]}"},
        {"22 de intrebari", "{\"sectiuni\":[{\"titlu\":\"A\",\"intrebari\":[" + [] {
             std::string q;
             for (int i = 0; i < 22; ++i) q += std::string(i ? "," : "") + "{\"text\":\"q\",\"variante\":[]}";
             return q;
         }() + "]}]}"},
    };
    for (const auto& c : cazuri) {
        const std::string amprenta = AmprentaSha256::Octeti(c.instantaneu);
        const Raspuns r = Ca(Server().Conexiune(baza), "SELECT talvenor_adauga_grila($1, $2)", {amprenta, c.instantaneu});
        EXPECT_FALSE(r.reusit) << c.caz;
        EXPECT_EQ(r.sqlstate, "TV007") << c.caz;
    }
    // Under another grid's fingerprint; and a good one, which reads.
    EXPECT_EQ(Ca(Server().Conexiune(baza), "SELECT talvenor_adauga_grila($1, $2)",
                 {AmprentaSha256::Octeti("alta"), GrilaDe(2)})
                  .sqlstate,
              "TV002");
    EXPECT_EQ(Ca(Server().Conexiune(baza), "SELECT talvenor_adauga_grila($1, $2)",
                 {AmprentaSha256::Octeti(GrilaDe(11)), GrilaDe(11)})
                  .valoare,
              "t");
    EXPECT_EQ(Server().Valoare("SELECT count(*) FROM grile", baza), "2");
}

// An evaluator's estimates over rows he may not read say nothing of them: the estimate for a
// name a colleague's assessments hold is the one for a name nobody has.
TEST_F(SecuritateTest, EstimarileUnuiEvaluatorNuSpunNimicDespreRandurileAltora) {
    for (int i = 0; i < 12; ++i) Completa(*ana, "Ionescu");
    ASSERT_TRUE(Trimite(*ana, "ana").Reusita);
    Server().Sql("ANALYZE", baza);
    // Through the program's search path, as the program reads.
    const std::string cale = " options='-c search_path=talvenor_citire,public'";
    auto explica = [&](const std::string& nume) {
        std::unique_ptr<PGconn, void (*)(PGconn*)> c(PQconnectdb((Conexiune("dan") + cale).c_str()), PQfinish);
        std::unique_ptr<PGresult, void (*)(PGresult*)> rez(
            PQexec(c.get(), ("EXPLAIN SELECT 1 FROM versiuni WHERE nume = '" + nume + "'").c_str()), PQclear);
        // The plan's first line, with its estimate of rows.
        return PQntuples(rez.get()) > 0 ? std::string(PQgetvalue(rez.get(), 0, 0)) : std::string();
    };
    const std::string ionescu = explica("Ionescu"), nimeni = explica("Nimeni");
    ASSERT_FALSE(ionescu.empty());
    EXPECT_EQ(ionescu, nimeni);
    EXPECT_FALSE(Contine(ionescu, "rows=12")) << ionescu;
    // The tables and their statistics are not his to read.
    EXPECT_EQ(Ca(Conexiune("dan"), "EXPLAIN SELECT 1 FROM public.versiuni WHERE nume = 'Ionescu'").sqlstate, "42501");
    EXPECT_EQ(Ca(Conexiune("dan"), "SELECT count(*) FROM pg_stats WHERE tablename = 'versiuni'").valoare, "0");
    // The coordinator reads the tables themselves.
    EXPECT_EQ(Ca(Conexiune("sef"), "SELECT count(*) FROM public.versiuni WHERE nume = 'Ionescu'").valoare, "12");
}

// What no login of the program needs is nobody's: temporary tables, large objects, advisory
// locks; a transaction left open and a statement that runs on end are ended by the server.
TEST_F(SecuritateTest, ResurseleServeruluiNuSuntALaIndemanaOricui) {
    const struct {
        const char* cine;
        const char* sql;
    } refuzate[] = {
        {"dan", "CREATE TEMP TABLE t (a int)"},
        {"sef", "CREATE TEMP TABLE t (a int)"},
        {"sef", "SELECT lo_from_bytea(0, 'x')"},
        {"dan", "SELECT lo_create(0)"},
        {"dan", "SELECT pg_advisory_lock(1)"},
        {"dan", "SELECT pg_try_advisory_lock_shared(1, 2)"},
        {"sef", "SELECT pg_advisory_xact_lock(1)"},
        {"dan", "SELECT talvenor_primeste_lot('[]')"},
    };
    for (const auto& r : refuzate) {
        const Raspuns raspuns = Ca(Conexiune(r.cine), r.sql);
        if (std::string(r.sql).find("primeste_lot") != std::string::npos) {
            EXPECT_TRUE(raspuns.reusit) << r.sql;  // the program's own function takes its locks itself
            continue;
        }
        EXPECT_EQ(raspuns.sqlstate, "42501") << r.cine << ": " << r.sql;
    }
    for (const char* cine : {"ana", "sef"}) {
        EXPECT_EQ(Ca(Conexiune(cine), "SHOW idle_in_transaction_session_timeout").valoare, "30s") << cine;
        EXPECT_EQ(Ca(Conexiune(cine), "SHOW statement_timeout").valoare, "2min") << cine;
    }
    EXPECT_EQ(Server().Valoare("SELECT string_agg(rolconnlimit::text, ',' ORDER BY rolname) FROM pg_roles"
                               " WHERE rolname IN ('ana', 'dan', 'sef')"),
              "4,4,4");
    // A send goes on while a colleague's transaction is left open on the same grid.
    std::unique_ptr<PGconn, void (*)(PGconn*)> deschisa(PQconnectdb(Conexiune("dan").c_str()), PQfinish);
    PQclear(PQexec(deschisa.get(), "BEGIN"));
    PQclear(PQexec(deschisa.get(), "SELECT talvenor_primeste_lot('[]')"));
    Completa(*ana, "Pop");
    EXPECT_TRUE(Trimite(*ana, "ana").Reusita);
}
