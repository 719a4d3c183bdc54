// The office's figures on a small register whose answers are known by hand: counts per
// evaluator and month, the sections' spread, who changed, who is due, which persons are likely
// typed twice (and which must not be paired).
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <tuple>

#include "AjutorRegistru.h"
#include "registru/birou/RaportSituatie.h"
#include "registru/local/Registru.h"
#include "registru/birou/SituatieBirou.h"

using namespace AjutorRegistru;
using namespace SituatieBirou;

namespace {

struct Rand {
    const char *id, *nume, *prenume, *varsta, *adresa, *data, *evaluator;
    bool completa;
    float a, s;  // the two sections' percentages
};

// 2024 .. 2026; the period is 2026, today 14.12.2026.
const Rand Randuri[] = {
    {"e01", "Ionescu", "Maria", "40", "Str. Lunga 5", "10.03.2025", "Ana Pop", true, 50, 60},
    {"e02", "Ionescu", "Maria", "41", "Str. Lunga 5", "15.02.2026", "Ana Pop", true, 70, 55},
    {"e03", "Popa", "Ion", "30", "Bd. Unirii 1", "20.02.2026", "Dan Vlad", true, 40, 80},
    {"e04", "Popa", "Ion", "30", "Bd. Unirii 1", "05.05.2026", "Dan Vlad", true, 35, 60},
    {"e05", "Vasile", "Dan", "50", "Str. Mica 2", "01.11.2025", "Dan Vlad", true, 90, 90},
    {"e06", "Georgescu", "Ana", "60", "Str. Noua 3", "10.05.2026", "ana pop", false, 0, 0},
    {"e07", "Stan", "Elena", "70", "Str. Veche 9", "01.12.2024", "Dan Vlad", true, 10, 20},
    {"e08", "ION", "POPA", "30", "", "12.06.2026", "Ana Pop", true, 20, 30},
    {"e09", "Ștefănescu", "Ioana", "25", "Str. Plopilor 4", "10.01.2026", "Dan Vlad", true, 60, 60},
    {"e10", "STEFANESCU", "ioana", "25", "", "01.07.2026", "Ana Pop", true, 62, 75},
    {"e11", "Marin", "Vlad", "44", "", "01.03.2025", "Dan Vlad", true, 50, 50},
    {"e12", "marin", "vlad", "45", "", "2.3.2026", "Dan Vlad", true, 50, 50},
    {"e13", "Marin", "Vlada", "44", "", "01.03.2026", "Ana Pop", true, 50, 50},
    {"e14", "Radu", "Mihai", "20", "", "01.04.2026", "Ana Pop", true, 30, 30},
    {"e15", "RADU", "Mihai", "65", "", "01.05.2026", "Ana Pop", true, 30, 30},
    {"e16", "Lazar", "Ion", "30", "", "01.06.2026", "Dan Vlad", true, 40, 40},
    {"e17", "lazar", "ion", "31", "", "01.06.2026", "Dan Vlad", true, 40, 40},
    {"e18", "Dobre", "Ana", "33", "Str. Florilor nr. 7", "01.08.2026", "Dan Vlad", true, 80, 80},
    {"e19", "Enache", "Paul", "35", "str florilor, nr 7", "01.09.2026", "Ana Pop", true, 85, 85},
    // No date on the sheet: the day the version was started counts.
    {"e20", "Toma", "Geo", "50", "", "", "Ana Pop", true, 100, 100},
};

std::vector<RezumatEvaluare> Evaluari() {
    std::vector<RezumatEvaluare> lista;
    int n = 0;
    for (const Rand& r : Randuri) {
        RezumatEvaluare e;
        e.Id = r.id;
        e.Stare = r.completa ? StareEvaluare::Completa : StareEvaluare::InLucru;
        e.Inceputa = "2026-10-05T10:00:00.000Z";
        e.Modificata = "2026-12-01T10:00:" + std::to_string(10 + n++) + ".000Z";
        e.Persoana = {r.nume, r.prenume, r.varsta, r.adresa, "", r.data, r.evaluator, "asistent"};
        e.Rezultate = {{0, "A", static_cast<std::int16_t>(r.a), 100, r.a, r.completa},
                       {1, "Ș", static_cast<std::int16_t>(r.s), 100, r.s, r.completa}};
        lista.push_back(e);
    }
    return lista;
}

Situatie Situatia2026() {
    Parametri p;
    p.Intervalul = {20260101, 20261231};
    p.Azi = 20261214;
    p.Titluri[{0, "A"}] = "A. Autonomie";
    return Calculeaza(Evaluari(), p);
}

std::vector<std::tuple<std::string, long long, long long, long long>> Randurile(const std::vector<Numarare>& lista) {
    std::vector<std::tuple<std::string, long long, long long, long long>> randuri;
    for (const Numarare& n : lista) randuri.emplace_back(n.Cheie, n.Evaluari, n.Complete, n.Persoane);
    return randuri;
}

TEST(SituatieBirou, ZileleSeCitescDinFisaSauDinInceput) {
    const std::pair<const char*, int> cazuri[] = {{"10.03.2025", 20250310},
                                                  {"2.3.2026", 20260302},
                                                  {" 01.12.2024 ", 20241201},
                                                  {"2026-12-13T14:05:00.000Z", 20261213},
                                                  {"", 0},
                                                  {"13.13.2026", 0},
                                                  {"1.2.26", 0},
                                                  {"ieri", 0},
                                                  {"10.03.2025x", 0}};
    for (const auto& [text, zi] : cazuri) EXPECT_EQ(ZiDinText(text), zi) << text;
    EXPECT_EQ(ZileIntre(20250301, 20260302), 366);
    EXPECT_EQ(ZileIntre(20240228, 20240301), 2);
    EXPECT_EQ(TextZi(20260302), "02.03.2026");
}

// The day of an assessment is read by hand in its common shapes (it runs for every assessment
// of a figure or an export); every text reads as Qt's own parser reads it.
TEST(SituatieBirou, ZiuaEvaluariiCaParserulQt) {
    auto qt = [](const RezumatEvaluare& r) {
        QDate data = QDate::fromString(QString::fromStdString(r.Persoana.Data).trimmed(), QStringLiteral("d.M.yyyy"));
        if (!data.isValid()) data = QDateTime::fromString(QString::fromStdString(r.Inceputa), Qt::ISODateWithMs).date();
        return data.toString(Qt::ISODate).toStdString();
    };
    const char* const date[] = {"10.03.2025", "2.3.2026", " 01.12.2024 ", "\t1.2.2026", "31.02.2024", "29.02.2024",
                                "0.1.2024",   "1.0.2024", "123.1.2024",   "1.123.2024", "1.2.24",     "1.2.20245",
                                "01.02.0999", "1..2024",  ".1.2024",      "1.1.2024.",  "",           "ieri"};
    const char* const inceputuri[] = {"2026-12-13T14:05:00.000Z",
                                      "2026-12-13T14:05:00Z",
                                      "2026-02-30T10:00:00.000Z",
                                      "2026-12-13T24:00:00.000Z",
                                      "2026-12-13T14:05:00.00Z",
                                      "2026-12-13T23:59:59.999+02:00",
                                      "2026-12-13",
                                      ""};
    for (const char* data : date)
        for (const char* inceputa : inceputuri) {
            RezumatEvaluare r;
            r.Persoana.Data = data;
            r.Inceputa = inceputa;
            EXPECT_EQ(ZiuaEvaluarii(r), qt(r)) << data << " / " << inceputa;
        }
}

TEST(SituatieBirou, NumaratoriPeEvaluatorSiLuna) {
    const Situatie s = Situatia2026();
    EXPECT_EQ(s.Evaluari, 16);
    EXPECT_EQ(s.Complete, 15);
    // Radu Mihai 20 and 65, Lazar Ion 30 and 31 on one day: two persons each.
    EXPECT_EQ(s.Persoane, 14);
    using R = std::tuple<std::string, long long, long long, long long>;
    // "ana pop" is the same evaluator written in another case.
    EXPECT_EQ(Randurile(s.PeEvaluatori), (std::vector<R>{{"Ana Pop", 9, 8, 9}, {"Dan Vlad", 7, 7, 6}}));
    // Every month of the period up to this one, those without assessments too.
    EXPECT_EQ(Randurile(s.PeLuni), (std::vector<R>{{"01.2026", 1, 1, 1},
                                                   {"02.2026", 2, 2, 2},
                                                   {"03.2026", 2, 2, 2},
                                                   {"04.2026", 1, 1, 1},
                                                   {"05.2026", 3, 2, 3},
                                                   {"06.2026", 3, 3, 3},
                                                   {"07.2026", 1, 1, 1},
                                                   {"08.2026", 1, 1, 1},
                                                   {"09.2026", 1, 1, 1},
                                                   {"10.2026", 1, 1, 1},
                                                   {"11.2026", 0, 0, 0},
                                                   {"12.2026", 0, 0, 0}}));
    EXPECT_EQ(s.PeLuni.front().Luna, 202601);
    EXPECT_EQ(s.PeLuni.back().Luna, 202612);
}

TEST(SituatieBirou, DistributiaSectiunilor) {
    const Situatie s = Situatia2026();
    ASSERT_EQ(s.Sectiuni.size(), 2u);
    const Distributie& a = s.Sectiuni[0];
    EXPECT_EQ(a.Titlu, "A. Autonomie");
    EXPECT_EQ(a.Numar, 15);
    EXPECT_DOUBLE_EQ(a.Media, 792.0 / 15);
    EXPECT_DOUBLE_EQ(a.Minim, 20);
    EXPECT_DOUBLE_EQ(a.Q1, 37.5);
    EXPECT_DOUBLE_EQ(a.Mediana, 50);
    EXPECT_DOUBLE_EQ(a.Q3, 66);
    EXPECT_DOUBLE_EQ(a.Maxim, 100);
    EXPECT_EQ(a.Histograma, (std::array<long long, NrIntervale>{0, 0, 1, 3, 3, 2, 2, 1, 2, 1}));
    // No title known: the letter stands for it.
    EXPECT_EQ(s.Sectiuni[1].Titlu, "Ș");
    EXPECT_DOUBLE_EQ(s.Sectiuni[1].Mediana, 55);
}

TEST(SituatieBirou, CineSaSchimbatCuZecePuncte) {
    const Situatie s = Situatia2026();
    using R = std::tuple<std::string, std::string, double, double>;
    std::vector<R> schimbari;
    for (const Schimbare& c : s.Schimbari) {
        ASSERT_EQ(c.Sectiuni.size(), 1u) << c.Cine.Nume;
        schimbari.emplace_back(c.Cine.Nume, c.Sectiuni[0].Sectiune.second, c.Sectiuni[0].Inainte, c.Sectiuni[0].Acum);
    }
    // Popa's A moved by 5 only, Marin's, Radu's and Lazar's not at all.
    EXPECT_EQ(schimbari,
              (std::vector<R>{{"Ionescu", "A", 50, 70}, {"Popa", "Ș", 80, 60}, {"STEFANESCU", "Ș", 60, 75}}));
    EXPECT_EQ(s.Schimbari[0].ZiInainte, 20250310);
}

TEST(SituatieBirou, CineEsteDeReevaluat) {
    Situatie s = Situatia2026();
    ASSERT_EQ(s.Scadente.size(), 2u);
    EXPECT_EQ(s.Scadente[0].Id, "e07");
    EXPECT_EQ(s.Scadente[0].Evaluator, "Dan Vlad");
    EXPECT_EQ(s.Scadente[1].Id, "e05");
    // Georgescu has no complete assessment: nothing to reassess. A shorter period takes more.
    Parametri p;
    p.Intervalul = {20260101, 20261231};
    p.Azi = 20261214;
    p.LuniReevaluare = 9;
    s = Calculeaza(Evaluari(), p);
    std::vector<std::string> iduri;
    for (const Persoana& x : s.Scadente) iduri.push_back(x.Id);
    // Last complete before 14.03.2026, oldest first.
    EXPECT_EQ(iduri, (std::vector<std::string>{"e07", "e05", "e02", "e13", "e12"}));
}

TEST(SituatieBirou, DuplicateProbabile) {
    using R = std::tuple<std::string, std::string, bool, bool>;
    std::vector<R> perechi;
    for (const Duplicat& d : Duplicate(Evaluari()))
        perechi.emplace_back(d.A.Nume + " " + d.A.Prenume, d.B.Nume + " " + d.B.Prenume, d.AcelasiNume,
                             d.AceeasiAdresa);
    // Not paired: Marin Vlada (another name), Radu Mihai 20 and 65 a month apart, Lazar Ion 30
    // and 31 on the same day, the addresses of one person only.
    EXPECT_EQ(perechi, (std::vector<R>{{"Dobre Ana", "Enache Paul", false, true},
                                       {"ION POPA", "Popa Ion", true, false},
                                       {"Marin Vlad", "marin vlad", true, false},
                                       {"STEFANESCU ioana", "Ștefănescu Ioana", true, false}}));
}

// A complete assessment with the two sections' percentages.
RezumatEvaluare Evaluare(const std::string& id, const char* nume, const char* varsta, const char* adresa,
                         const char* data, float a, float s) {
    RezumatEvaluare e;
    e.Id = id;
    e.Stare = StareEvaluare::Completa;
    e.Modificata = "2026-12-01T10:00:00.000Z";
    e.Persoana = {nume, "Ion", varsta, adresa, "", data, "Ana Pop", "asistent"};
    e.Rezultate = {{0, "A", static_cast<std::int16_t>(a), 100, a, true},
                   {1, "Ș", static_cast<std::int16_t>(s), 100, s, true}};
    return e;
}

Situatie DoiAni(const std::vector<RezumatEvaluare>& evaluari) {
    Parametri p;
    p.Intervalul = {20250101, 20261231};
    p.Azi = 20261214;
    return Calculeaza(evaluari, p);
}

// A person is the name with an age that fits the time between the assessments: namesakes whose
// ages cannot be one person's are neither compared nor paired, one person met at another
// address is compared and named for checking.
TEST(SituatieBirou, PersoanaEsteNumeleCuOVarstaPotrivita) {
    struct Caz {
        const char* caz;
        std::vector<RezumatEvaluare> evaluari;
        long long persoane;
        std::vector<double> diferente;                      // of the changes' largest sections
        std::vector<std::tuple<bool, bool, bool>> perechi;  // same name, same address, another address
    };
    const Caz cazuri[] = {
        {"omonimi de 54 si 23 de ani",
         {Evaluare("a", "Popescu", "54", "Str. Morii 3", "10.03.2025", 20, 30),
          Evaluare("b", "Popescu", "23", "Str. Pacii 8", "12.02.2026", 77, 80)},
         2,
         {},
         {}},
        {"un an mai tarziu, aceeasi adresa",
         {Evaluare("a", "Popescu", "54", "Str. Morii 3", "10.03.2025", 20, 30),
          Evaluare("b", "POPESCU", "55", "str morii 3", "12.02.2026", 77, 30)},
         1,
         {57},
         {{true, true, false}}},
        {"un an mai tarziu, alta adresa",
         {Evaluare("a", "Popescu", "54", "Str. Morii 3", "10.03.2025", 20, 30),
          Evaluare("b", "Popescu", "55", "Str. Pacii 8", "12.02.2026", 77, 30)},
         1,
         {57},
         {{false, false, true}}},
        {"varsta nescrisa se potriveste",
         {Evaluare("a", "Popescu", "", "Str. Morii 3", "10.03.2025", 20, 30),
          Evaluare("b", "Popescu", "23", "Str. Morii 3", "12.02.2026", 77, 30)},
         1,
         {57},
         {}},
        {"omonimul intre doua evaluari ale aceleiasi persoane",
         {Evaluare("a", "Popescu", "54", "Str. Morii 3", "10.03.2025", 20, 30),
          Evaluare("b", "Popescu", "23", "Str. Pacii 8", "01.06.2025", 90, 90),
          Evaluare("c", "Popescu", "55", "Str. Morii 3", "12.02.2026", 35, 30)},
         2,
         {15},
         {}},
    };
    for (const Caz& c : cazuri) {
        const Situatie s = DoiAni(c.evaluari);
        EXPECT_EQ(s.Persoane, c.persoane) << c.caz;
        std::vector<double> diferente;
        for (const Schimbare& x : s.Schimbari)
            diferente.push_back(x.Sectiuni.front().Acum - x.Sectiuni.front().Inainte);
        EXPECT_EQ(diferente, c.diferente) << c.caz;
        std::vector<std::tuple<bool, bool, bool>> perechi;
        for (const Duplicat& d : s.Duplicate) perechi.emplace_back(d.AcelasiNume, d.AceeasiAdresa, d.AltaAdresa);
        EXPECT_EQ(perechi, c.perechi) << c.caz;
    }
}

// One row per person with the sections that moved, the largest first; the persons by their
// largest change.
TEST(SituatieBirou, SchimbariUnRandPePersoana) {
    const Situatie s = DoiAni({Evaluare("a", "Popescu", "40", "", "10.03.2025", 50, 60),
                               Evaluare("b", "Popescu", "41", "", "15.02.2026", 70, 30),
                               Evaluare("c", "Avram", "30", "", "10.03.2025", 10, 50),
                               Evaluare("d", "Avram", "30", "", "10.04.2026", 25, 52)});
    const RaportCifre::Tabel t = RaportSituatie::Schimbari(s);
    ASSERT_EQ(t.Randuri.size(), 2u);
    EXPECT_EQ(t.Randuri[0], (std::vector<std::string>{"Popescu Ion", "41 ani", "10.03.2025", "15.02.2026", "Ana Pop",
                                                      "Ș: 60,00 -> 30,00 (-30,00); A: 50,00 -> 70,00 (+20,00)"}));
    EXPECT_EQ(t.Randuri[1][0], "Avram Ion");
    EXPECT_EQ(t.Randuri[1][5], "A: 10,00 -> 25,00 (+15,00)");
}

// The box's whiskers reach the furthest values within 1.5 times the interquartile range; the
// rest are drawn as points.
TEST(SituatieBirou, MustatileTukey) {
    struct Caz {
        std::vector<float> procente;
        double jos, sus;
        std::vector<double> atipice;
    };
    const Caz cazuri[] = {
        {{0, 40, 42, 44, 46, 48, 50, 100}, 40, 50, {0, 100}},  // Q1 41,5, Q3 48,5
        {{10, 20, 30, 40, 50}, 10, 50, {}},
        {{50, 50, 50, 50, 90}, 50, 50, {90}},
        {{70}, 70, 70, {}},
    };
    for (const Caz& c : cazuri) {
        std::vector<RezumatEvaluare> evaluari;
        for (float p : c.procente)
            evaluari.push_back(Evaluare(std::to_string(evaluari.size()),
                                        ("N" + std::to_string(evaluari.size())).c_str(), "30", "", "10.03.2025", p, p));
        const Situatie s = DoiAni(evaluari);
        ASSERT_EQ(s.Sectiuni.size(), 2u);
        EXPECT_DOUBLE_EQ(s.Sectiuni[0].MustataJos, c.jos) << c.procente.size();
        EXPECT_DOUBLE_EQ(s.Sectiuni[0].MustataSus, c.sus) << c.procente.size();
        EXPECT_EQ(s.Sectiuni[0].Atipice, c.atipice) << c.procente.size();
    }
}

// The months of a period run whole and across a year's end, up to this month at most.
TEST(SituatieBirou, LunileFaraEvaluariAuZero) {
    struct Caz {
        Perioada perioada;
        std::vector<const char*> zile;
        int azi;
        std::vector<std::string> luni;
    };
    const Caz cazuri[] = {
        {{20251101, 20260228}, {"05.11.2025", "10.02.2026"}, 20261214, {"11.2025", "12.2025", "01.2026", "02.2026"}},
        {{0, 99991231}, {"10.03.2025", "12.05.2025"}, 20250520, {"03.2025", "04.2025", "05.2025"}},
        {{20260101, 20261231}, {"15.01.2026"}, 20260315, {"01.2026", "02.2026", "03.2026"}},
        {{19000101, 20261231}, {"15.02.2026"}, 20260315, {"02.2026", "03.2026"}},
        {{19000101, 20261231}, {}, 20260315, {"03.2026"}},
    };
    for (const Caz& c : cazuri) {
        std::vector<RezumatEvaluare> evaluari;
        for (const char* zi : c.zile) evaluari.push_back(Evaluare(zi, zi, "30", "", zi, 50, 50));
        Parametri p;
        p.Intervalul = c.perioada;
        p.Azi = c.azi;
        std::vector<std::string> luni;
        for (const Numarare& n : Calculeaza(evaluari, p).PeLuni) luni.push_back(n.Cheie);
        EXPECT_EQ(luni, c.luni) << c.perioada.De;
    }
}

// The printed figures open with what asks for work and end with the long list of changes.
TEST(SituatieBirou, RaportulIncepeCuCeEDeFacut) {
    const RaportCifre::Document d = RaportSituatie::Document(Situatia2026(), false, 12);
    std::vector<std::string> titluri;
    for (const RaportCifre::Bloc& b : d.Blocuri)
        if (b.Fel == RaportCifre::Bloc::Tip::Titlu) titluri.push_back(b.Text.substr(0, b.Text.find(' ')));
    EXPECT_EQ(titluri, (std::vector<std::string>{"De", "Posibile", "Pe", "Pe", "Procentele", "Schimbari"}));
    ASSERT_EQ(d.Blocuri.back().Fel, RaportCifre::Bloc::Tip::Tabel);
    EXPECT_EQ(d.Blocuri.back().Tabelul.Cap, RaportSituatie::Schimbari(Situatia2026()).Cap);
}

TEST(SituatieBirou, AdresaUneiInstitutiiNuLeageOameni) {
    std::vector<RezumatEvaluare> lista;
    for (std::size_t i = 0; i <= MaximAceeasiAdresa; ++i) {
        RezumatEvaluare e;
        e.Id = std::to_string(i);
        e.Persoana.Nume = "Nume" + std::to_string(i);
        e.Persoana.Prenume = "X";
        e.Persoana.Adresa = "Centrul de zi, Str. Mare 1";
        lista.push_back(e);
    }
    EXPECT_TRUE(Duplicate(lista).empty());
    lista.pop_back();
    EXPECT_EQ(Duplicate(lista).size(), MaximAceeasiAdresa * (MaximAceeasiAdresa - 1) / 2);
}

TEST(SituatieBirou, DinRegistruCuTitlurileGrilei) {
    FolderTemporar folder;
    auto d = Registru::Deschide((folder / "registru.sqlite").string(), {1000, 0, Ceas()});
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    for (const char* nume : {"Pop", "Rus"}) {
        Fisa fisa = FisaCompleta(nume, "Ion");
        fisa.DatePersoana.Data = "01.02.2026";
        ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(fisa, ""));
    }
    std::vector<RezumatEvaluare> evaluari;
    ASSERT_TRUE(Citeste(*d.Registrul, evaluari));
    Parametri p;
    p.Intervalul = {20260101, 20261231};
    p.Azi = 20261214;
    p.Titluri = Titluri(Grile(*d.Registrul, evaluari));
    const Situatie s = Calculeaza(evaluari, p);
    EXPECT_EQ(s.Complete, 2);
    ASSERT_EQ(s.Sectiuni.size(), 2u);
    EXPECT_EQ(s.Sectiuni[0].Titlu, "A. Autonomie");
    EXPECT_EQ(s.Sectiuni[1].Titlu, "Ș. Relatii");
    EXPECT_EQ(s.Sectiuni[0].Numar, 2);
}

}  // namespace
