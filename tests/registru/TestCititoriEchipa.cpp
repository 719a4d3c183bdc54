// The coordinator's view of a team register that holds rows the program cannot use (stored
// before the server checked them, or by hand): each reading leaves the row out, names it, and
// gives every other row whole. Also: titles come from each assessment's own grid, and the
// senders' control characters never reach a file or the terminal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "AjutorRegistru.h"
#include "BirouDeTest.h"
#include "RegistruDeTest.h"
#include "core/TextSigur.h"
#include "registru/AmprentaSha256.h"
#include "registru/birou/ExportCsv.h"
#include "registru/birou/ExportStatistica.h"
#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/birou/SituatieBirou.h"
#include "registru/echipa/TrimitereEchipa.h"
#include "report/SalvareFisaRTF.h"

using namespace AjutorRegistru;

namespace {

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

// A grid snapshot of n sections, each titled "T".
std::string Sectiuni(int n) {
    // Commas go only between sections. Sectiuni(2) gives
    // {"sectiuni":[{"titlu":"T","intrebari":[]},{"titlu":"T","intrebari":[]}]}. With 12, the test
    // expects the grid to be refused.
    std::string json = "{\"sectiuni\":[";
    for (int j = 0; j < n; ++j) json += std::string(j ? "," : "") + "{\"titlu\":\"T\",\"intrebari\":[]}";
    return json + "]}";
}

class CititoriEchipaTest : public BirouDeTest {
protected:
    // Records the sheet under the SHA-256 of "grila". On failure it records the error and returns
    // "", so later steps fail on their own checks.
    std::string Completa(Registru& r, const Fisa& fisa) {
        auto id = r.InregistreazaFisaCompleta(fisa, AmprentaSha256::Octeti("grila"));
        EXPECT_TRUE(id) << r.UltimaEroare();
        return id.value_or("");
    }
    // The office's administrator registers the grids the assessments are filled on, then the
    // evaluator sends them.
    void Trimite(Registru& local, const std::string& cine) {
        // Every pending package's grid snapshot is registered on the server before the send. The
        // $g$ dollar quoting lets the JSON's quotes pass into SQL unescaped.
        const auto iduri = local.Iesire().DeTrimis();
        ASSERT_TRUE(iduri) << local.UltimaEroare();
        const auto pachete = local.Iesire().Pachete(*iduri);
        ASSERT_TRUE(pachete) << local.UltimaEroare();
        for (const PachetEvaluare& p : *pachete)
            if (!p.Instantaneu.empty())
                Server().Sql("SELECT talvenor_adauga_grila('" + p.Grila + "', $g$" + p.Instantaneu + "$g$)", baza);
        auto echipa = Echipa(cine);
        ASSERT_TRUE(echipa);
        const auto r = TrimitereEchipa::Trimite(local, *echipa);
        ASSERT_TRUE(r.Reusita) << r.Mesaj;
    }
    // As the register's administrator, past whatever checks the server makes today: the rows
    // under test are ones already stored.
    void CaAdministrator(const std::string& sql) {
        // Drops every CHECK constraint on versiuni, grile and evaluari, then puts the session in
        // PostgreSQL's replica role, which skips ordinary triggers. Corrupt rows can then be
        // written as if stored earlier. The dropped constraints stay gone for the rest of the
        // test.
        Server().Sql(
            "DO $$ DECLARE c record; BEGIN FOR c IN SELECT conrelid::regclass AS t, conname FROM pg_constraint"
            " WHERE contype = 'c' AND conrelid IN ('versiuni'::regclass, 'grile'::regclass, 'evaluari'::regclass)"
            " LOOP EXECUTE format('ALTER TABLE %s DROP CONSTRAINT %I', c.t, c.conname); END LOOP; END $$;"
            "SET session_replication_role = replica;" +
                sql,
            baza);
    }

};

// What the coordinator sees through each of his readings.
struct Vedere {
    std::vector<std::string> lista, pagina;  // ids: Parcurge, Cauta
    // One snapshot of RanduriOmise for each reading, taken right after it, so each reading's own
    // skipped rows are compared.
    std::vector<RandOmis> omiseLista, omisePagina, omiseCsv, omiseSituatie;
    std::string csv;
    // Starts at -1 so a situation that was never computed cannot pass as a count.
    long long evaluariSituatie = -1;
    std::string statisticaLat;
};

// Runs each reading in turn. The situation is computed from the statistics data, so its skipped
// rows are those of ExportStatistica::Citeste.
Vedere CeVedeCoordonatorul(CititorRegistru& sef) {
    Vedere v;
    EXPECT_TRUE(sef.Parcurge([&](RezumatEvaluare&& r) { v.lista.push_back(r.Id); })) << sef.UltimaEroare();
    v.omiseLista = sef.RanduriOmise();
    const auto pagina = sef.Cauta("", 100);
    EXPECT_TRUE(pagina) << sef.UltimaEroare();
    for (const RezumatEvaluare& r : pagina.value_or(std::vector<RezumatEvaluare>{})) v.pagina.push_back(r.Id);
    v.omisePagina = sef.RanduriOmise();
    EXPECT_TRUE(ExportCsv::Construieste(sef, ",", v.csv)) << sef.UltimaEroare();
    v.omiseCsv = sef.RanduriOmise();
    ExportStatistica::Date date;
    EXPECT_TRUE(ExportStatistica::Citeste(sef, date)) << sef.UltimaEroare();
    v.omiseSituatie = sef.RanduriOmise();
    SituatieBirou::Parametri p;
    // The interval covers every date, and Azi is fixed so the count does not depend on the clock.
    p.Intervalul = {0, 99991231};
    p.Azi = 20261213;
    v.evaluariSituatie = SituatieBirou::Calculeaza(date.Evaluari, p).Evaluari;
    v.statisticaLat = ExportStatistica::CsvLat(date, {});
    return v;
}

// The CSV without the row of an assessment.
std::string FaraRandul(const std::string& csv, const std::string& id) {
    // Finds the row by the CRLF that ends the row before it and cuts up to the next CRLF, which
    // stays. For example, removing A from "H\r\nA,1\r\nB,2\r\n" gives "H\r\nB,2\r\n". An absent id
    // leaves the text unchanged.
    const std::size_t inceput = csv.find("\r\n" + id);
    if (inceput == std::string::npos) return csv;
    const std::size_t sfarsit = csv.find("\r\n", inceput + 2);
    return csv.substr(0, inceput) + csv.substr(sfarsit);
}

TEST_F(CititoriEchipaTest, UnRandStricatEsteNumitSiLasatDeoparteIarRestulRamaneIntreg) {
    // Each case breaks either the version's results or the grid. An empty field means the original
    // value is written back.
    const struct {
        const char* caz;
        std::string rezultate;  // the version's results, when set
        std::string grila;      // the assessment's grid snapshot, when set
    } cazuri[] = {
        {"alta forma", "x,y,z,0,A", ""},
        {"procent 400", "5,5,400,1,A;3,3,100,1,B", ""},
        {"procent NaN", "5,5,nan,1,A", ""},
        {"procent 1e30", "5,5,1e30,1,A", ""},
        {"procent -inf", "5,5,-inf,1,A", ""},
        {"punctaj in afara grilei", "999,999,100,1,A", ""},
        {"mai multe sectiuni decat grila", "0,0,0,0,A;0,0,0,0,B;0,0,0,0,C", ""},
        {"grila {}", "", "{}"},
        {"grila text", "", "\"x\""},
        {"grila lista", "", "[1,2]"},
        {"grila de 12 sectiuni", "", Sectiuni(12)},
        {"titlu numar", "", "{\"sectiuni\":[{\"titlu\":5,\"intrebari\":[]}]}"},
    };
    // Three good assessments from two evaluators, plus one more that every case corrupts.
    const std::vector<std::string> bune{Completa(*ana, FisaCompleta("Pop", "Ion")),
                                        Completa(*ana, FisaCompleta("Radu", "Ana", 2)),
                                        Completa(*dan, FisaCompleta("Dinu", "Mihai"))};
    const std::string rea = Completa(*ana, FisaCompleta("Rau", "Vasile"));
    Trimite(*ana, "ana");
    Trimite(*dan, "dan");
    auto sef = Echipa("sef");
    ASSERT_TRUE(sef);
    const Vedere inainte = CeVedeCoordonatorul(*sef);
    ASSERT_EQ(inainte.lista.size(), 4u);
    ASSERT_TRUE(inainte.omiseLista.empty());
    // The originals are captured once so that each case starts from the intact row.
    const std::string rezultate = Server().Valoare("SELECT rezultate FROM versiuni WHERE evaluare = '" + rea + "'", baza);
    const std::string grila = Server().Valoare("SELECT grila FROM evaluari WHERE id = '" + rea + "'", baza);

    for (const auto& c : cazuri) {
        SCOPED_TRACE(c.caz);
        // Results and grid are restored first and any earlier 'stricata' grid is deleted, so only
        // the current case's damage is present.
        CaAdministrator("UPDATE versiuni SET rezultate = $r$" + (c.rezultate.empty() ? rezultate : c.rezultate) +
                        "$r$ WHERE evaluare = '" + rea + "'; UPDATE evaluari SET grila = '" + grila +
                        "' WHERE id = '" + rea + "'; DELETE FROM grile WHERE amprenta = 'stricata';");
        // The bad grid is inserted under the fingerprint 'stricata', copying inregistrata from the
        // real grid's row, and the assessment is pointed at it.
        if (!c.grila.empty())
            CaAdministrator("INSERT INTO grile SELECT 'stricata', $g$" + c.grila +
                            "$g$, inregistrata FROM grile WHERE amprenta = '" + grila +
                            "'; UPDATE evaluari SET grila = 'stricata' WHERE id = '" + rea + "';");
        auto coordonator = Echipa("sef");  // a new reader: no grid read before
        ASSERT_TRUE(coordonator);
        const Vedere v = CeVedeCoordonatorul(*coordonator);

        // Both the full list and the search page hold three ids, each good one exactly once.
        for (const auto& lista : {v.lista, v.pagina}) {
            EXPECT_EQ(lista.size(), 3u);
            for (const std::string& id : bune) EXPECT_EQ(std::count(lista.begin(), lista.end(), id), 1) << id;
        }
        // Every reading reports the same single row, with its id, name and a non-empty reason.
        for (const auto& omise : {v.omiseLista, v.omisePagina, v.omiseCsv, v.omiseSituatie}) {
            ASSERT_EQ(omise.size(), 1u);
            EXPECT_EQ(omise[0].Id, rea);
            EXPECT_EQ(omise[0].Nume, "Rau Vasile");
            EXPECT_FALSE(omise[0].Motiv.empty());
            EXPECT_TRUE(Contine(TextRandOmis(omise[0]), "Evaluarea " + rea + " (Rau Vasile) a fost lasata deoparte: "))
                << TextRandOmis(omise[0]);
        }
        // The other rows stay byte for byte as before; only the bad row is gone.
        EXPECT_EQ(v.csv, FaraRandul(inainte.csv, rea));
        EXPECT_EQ(v.evaluariSituatie, 3);
        EXPECT_FALSE(Contine(v.statisticaLat, rea));
        for (const std::string& id : bune) EXPECT_TRUE(Contine(v.statisticaLat, id)) << id;
        Fisa fisa;
        // Loading the bad sheet fails with a named message. A good sheet still loads afterwards,
        // so the reader is not left broken.
        EXPECT_FALSE(coordonator->IncarcaFisa(rea, fisa));
        EXPECT_TRUE(Contine(coordonator->UltimaEroare(), "Evaluarea " + rea + " (Rau Vasile) nu se poate citi: "))
            << coordonator->UltimaEroare();
        EXPECT_TRUE(coordonator->IncarcaFisa(bune[0], fisa)) << coordonator->UltimaEroare();
    }
}

// A colleague fills in a copy of the office's grid with other titles (the same letters) and
// sends it last: the other evaluator's rows keep their own grid's titles.
TEST_F(CititoriEchipaTest, CopiaGrileiUnuiColegNuSchimbaTitlurileCelorlalti) {
    const std::string aAnei = Completa(*ana, FisaCompleta("Pop", "Ion"));
    Trimite(*ana, "ana");
    Fisa copie = FisaCompleta("Dinu", "Mihai");
    copie.Sectiuni[0].Titlu = "A. Alt titlu";
    copie.Sectiuni[1].Titlu = "Ș. Alta relatie";
    const std::string aLuiDan = Completa(*dan, copie);
    Trimite(*dan, "dan");

    auto sef = Echipa("sef");
    ASSERT_TRUE(sef);
    ExportStatistica::Date date;
    ASSERT_TRUE(ExportStatistica::Citeste(*sef, date)) << sef->UltimaEroare();
    // Two assessments read from two distinct grids.
    ASSERT_EQ(date.Evaluari.size(), 2u);
    EXPECT_EQ(date.Grile.size(), 2u);
    const auto randuri = CitesteCsv(ExportStatistica::CsvLung(date, {}), ';');
    // A header plus two sections for each of the two assessments. Column 0 holds the id and column
    // 8 the section title.
    ASSERT_EQ(randuri.size(), 5u);
    std::map<std::string, std::vector<std::string>> titluri;  // by assessment, in section order
    for (std::size_t i = 1; i < randuri.size(); ++i) titluri[randuri[i][0]].push_back(randuri[i][8]);
    EXPECT_EQ(titluri[aAnei], (std::vector<std::string>{"A. Autonomie", "Ș. Relatii"}));
    EXPECT_EQ(titluri[aLuiDan], (std::vector<std::string>{"A. Alt titlu", "Ș. Alta relatie"}));

    SituatieBirou::Parametri p;
    p.Intervalul = {0, 99991231};
    p.Azi = 20261213;
    std::map<std::string, long long> distributii;
    // Counts are summed per title. Four titles with 1 each show that sections with the same
    // letters from different grids are not merged.
    for (const auto& d : SituatieBirou::Calculeaza(date.Evaluari, p).Sectiuni) distributii[d.Titlu] += d.Numar;
    EXPECT_EQ(distributii, (std::map<std::string, long long>{
                               {"A. Autonomie", 1}, {"Ș. Relatii", 1}, {"A. Alt titlu", 1}, {"Ș. Alta relatie", 1}}));
}

// ESC, CR/LF and U+202E in a name and an evaluator: the server refuses them from a sender, and
// those a team register already holds reach neither the coordinator's CSV nor the sheet's RTF.
TEST_F(CititoriEchipaTest, CaractereleDeControlDinNumeNuAjungInFisiere) {
    // The name holds ESC "[2J" followed by CR LF. The first name holds the three UTF-8 bytes of
    // U+202E.
    Fisa fisa = FisaCompleta("Pop\x1b[2J\r\nX", "Ion\xE2\x80\xAE" "cod");
    fisa.DatePersoana.NumePrenumeComp = "Ana\x1b]0;titlu\x07";
    const std::string id = Completa(*ana, fisa);
    auto pachet = ana->Iesire().Pachet(id);
    ASSERT_TRUE(pachet);
    // The server refuses the package while it carries these characters.
    EXPECT_EQ(Echipa("ana")->Primeste(*pachet), RegistruEchipa::Primire::Refuzat);
    const TipulDatePersoana persoana = pachet->Versiuni[0].Persoana;
    for (std::string TipulDatePersoana::*camp :
         {&TipulDatePersoana::Nume, &TipulDatePersoana::Prenume, &TipulDatePersoana::NumePrenumeComp})
        pachet->Versiuni[0].Persoana.*camp = "curat";
    Server().Sql("SELECT talvenor_adauga_grila('" + pachet->Grila + "', $g$" + pachet->Instantaneu + "$g$)", baza);
    ASSERT_EQ(Echipa("ana")->Primeste(*pachet), RegistruEchipa::Primire::Primit);
    // Writes the raw values back past the server's checks. There is no WHERE, so every row in
    // versiuni changes.
    CaAdministrator("UPDATE versiuni SET nume = $n$" + persoana.Nume + "$n$, prenume = $n$" + persoana.Prenume +
                    "$n$, evaluator = $n$" + persoana.NumePrenumeComp + "$n$");
    auto sef = Echipa("sef");
    ASSERT_TRUE(sef);

    std::string csv;
    ASSERT_TRUE(ExportCsv::Construieste(*sef, ",", csv)) << sef->UltimaEroare();
    // Skips the first three bytes and parses with ';' as the field separator.
    const auto randuri = CitesteCsv(csv.substr(3), ';');
    ASSERT_EQ(randuri.size(), 2u);
    // Each control character becomes one Inlocuitor: ESC gives one, CR and LF one each, and "[2J"
    // stays as text. The three bytes of U+202E become a single Inlocuitor.
    EXPECT_EQ(randuri[1][1], "Pop" + std::string(TextSigur::Inlocuitor) + "[2J" + std::string(TextSigur::Inlocuitor) +
                                 std::string(TextSigur::Inlocuitor) + "X");
    EXPECT_EQ(randuri[1][2], "Ion" + std::string(TextSigur::Inlocuitor) + "cod");
    ExportStatistica::Date date;
    ASSERT_TRUE(ExportStatistica::Citeste(*sef, date));
    for (const std::string& text : {csv, ExportStatistica::CsvLat(date, {}), ExportStatistica::CsvLung(date, {})}) {
        EXPECT_FALSE(Contine(text, "\x1b"));
        EXPECT_FALSE(Contine(text, "\x07"));
        EXPECT_FALSE(Contine(text, "\xE2\x80\xAE"));
    }
    // Line breaks only at the ends of rows: two rows in the export, a row per section in the long
    // file.
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 2);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\r'), 2);
    const std::string lung = ExportStatistica::CsvLung(date, {});
    // A header and one row per section, each ended by a bare LF.
    EXPECT_EQ(std::count(lung.begin(), lung.end(), '\n'), 3);
    EXPECT_EQ(std::count(lung.begin(), lung.end(), '\r'), 0);

    Fisa citita;
    ASSERT_TRUE(sef->IncarcaFisa(id, citita)) << sef->UltimaEroare();
    const std::string rtf = SalvareFisaRTF::OctetiFisa(citita, ",");
    EXPECT_FALSE(Contine(rtf, "\x1b"));
    EXPECT_FALSE(Contine(rtf, "\x07"));
    EXPECT_FALSE(Contine(rtf, "\\u8238?"));  // U+202E
    EXPECT_TRUE(Contine(rtf, "Ion\\u-3?cod"));
}

}  // namespace
