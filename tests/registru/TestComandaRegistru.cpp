// grila registru: a sheet brought in from an answers file comes back out of the register
// byte for byte as `grila fisa` writes it, and the listing and export name it.
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/wait.h>

#include <string>

#include "AjutorRegistru.h"

using namespace AjutorRegistru;

namespace {

struct Rezultat {
    int stare = -1;
    std::string iesire;  // standard output only
};

Rezultat Grila(const std::string& argumente) {
    const std::string comanda = "'" GRILA_EXE "' " + argumente + " 2>/dev/null";
    Rezultat r;
    FILE* proces = popen(comanda.c_str(), "r");
    if (proces == nullptr) return r;
    char bucata[512];
    for (std::size_t n; (n = fread(bucata, 1, sizeof bucata, proces)) > 0;) r.iesire.append(bucata, n);
    const int stare = pclose(proces);
    r.stare = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
    return r;
}

class ComandaRegistru : public ::testing::Test {
protected:
    void SetUp() override {
        ScrieFisier(folder / "raspunsuri.json", R"({"person": {"Nume": "Ștefan; \"Nea\"", "Prenume": "Ion",
            "Varsta": 52, "Adresa": "Str. Mare", "TipHandicap": "vizual", "Data": "01.02.2024",
            "NumePrenumeComp": "Ana", "FuncLocMunca": "asistent"}, "answers": [[2, 1, 0], [1], [0, 2]]})");
    }
    std::string Cale(const char* nume) const { return "'" + (folder / nume).string() + "'"; }
    std::string Registru() const { return " --registru " + Cale("r/registru.sqlite"); }

    FolderTemporar folder;
};

TEST_F(ComandaRegistru, FisaInregistrataEsteFisaSalvata) {
    for (const char* separator : {",", "."}) {
        const std::string sep = std::string(" --separator ") + separator;
        ASSERT_EQ(Grila("fisa '" RESA_DAT "' " + Cale("raspunsuri.json") + " " + Cale("salvata.rtf") + sep).stare, 0);
        Rezultat import = Grila("registru import '" RESA_DAT "' " + Cale("raspunsuri.json") + Registru());
        ASSERT_EQ(import.stare, 0);
        const std::string id = import.iesire.substr(0, import.iesire.find('\n'));
        ASSERT_EQ(id.size(), 36u) << import.iesire;

        ASSERT_EQ(Grila("registru fisa " + id + " " + Cale("din-registru.rtf") + Registru() + sep).stare, 0);
        EXPECT_EQ(CitesteFisier(folder / "din-registru.rtf"), CitesteFisier(folder / "salvata.rtf")) << separator;

        Rezultat lista = Grila("registru list stefan" + Registru() + sep);
        ASSERT_EQ(lista.stare, 0);
        EXPECT_NE(lista.iesire.find(id + "\tȘtefan; \"Nea\"\tIon\t01.02.2024\tAna\tcompleta\tA "), std::string::npos)
            << lista.iesire;
    }
    Rezultat export_ = Grila("registru export " + Cale("r.csv") + Registru() + " --separator ,");
    ASSERT_EQ(export_.stare, 0);
    const auto randuri = CitesteCsv(CitesteFisier(folder / "r.csv").substr(3), ';');
    ASSERT_EQ(randuri.size(), 3u);
    EXPECT_EQ(randuri[1][1], "Ștefan; \"Nea\"");
}

TEST_F(ComandaRegistru, RefuzuriSiEsecuri) {
    struct Caz {
        std::string argumente;
        int stare;
    };
    ScrieFisier(folder / "stricat.sqlite", std::string(4096, 'x'));
    const Caz cazuri[] = {
        {"registru", 2},
        {"registru sterge tot" + Registru(), 2},
        {"registru export" + Registru(), 2},
        {"registru fisa 1234" + Registru(), 2},
        {"registru list" + Registru() + " --separator", 2},
        {"registru fisa nu-exista " + Cale("x.rtf") + Registru(), 1},
        {"registru list --registru " + Cale("stricat.sqlite"), 1},
        {"registru import " + Cale("lipsa.dat") + " " + Cale("raspunsuri.json") + Registru(), 1},
    };
    for (const Caz& caz : cazuri) EXPECT_EQ(Grila(caz.argumente).stare, caz.stare) << caz.argumente;
    EXPECT_FALSE(std::filesystem::exists(folder / "x.rtf"));
}

}  // namespace
