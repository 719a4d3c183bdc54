// The office's figures on a small register whose answers are known by hand: counts per
// evaluator and month, the sections' spread, who changed, who is due, which persons are likely
// typed twice (and which must not be paired).
#include <gtest/gtest.h>

#include <QDate>
#include <QDateTime>

#include <tuple>

#include "AjutorRegistru.h"
#include "registru/Registru.h"
#include "registru/SituatieBirou.h"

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
    EXPECT_EQ(s.Persoane, 12);
    using R = std::tuple<std::string, long long, long long, long long>;
    // "ana pop" is the same evaluator written in another case.
    EXPECT_EQ(Randurile(s.PeEvaluatori), (std::vector<R>{{"Ana Pop", 9, 8, 8}, {"Dan Vlad", 7, 7, 5}}));
    EXPECT_EQ(Randurile(s.PeLuni), (std::vector<R>{{"2026-01", 1, 1, 1},
                                                   {"2026-02", 2, 2, 2},
                                                   {"2026-03", 2, 2, 2},
                                                   {"2026-04", 1, 1, 1},
                                                   {"2026-05", 3, 2, 3},
                                                   {"2026-06", 3, 3, 2},
                                                   {"2026-07", 1, 1, 1},
                                                   {"2026-08", 1, 1, 1},
                                                   {"2026-09", 1, 1, 1},
                                                   {"2026-10", 1, 1, 1}}));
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
    for (const Schimbare& c : s.Schimbari) schimbari.emplace_back(c.Cine.Nume, c.Sectiune.second, c.Inainte, c.Acum);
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
