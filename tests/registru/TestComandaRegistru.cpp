// grila registru: a sheet brought in from an answers file comes back out of the register
// byte for byte as `grila fisa` writes it, and the listing and export name it; the team
// register on a real PostgreSQL server: prepared by init, sent to once per assessment by
// trimite, read back by list and export, and a server that cannot be reached.
#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <filesystem>
#include <string>
#include <vector>

#include "AjutorRegistru.h"
#include "ServerPostgres.h"
#include "registru/local/Registru.h"
#include "registru/local/SecretRegistru.h"
#include "registru/local/SigilareRegistru.h"
#include "registru/SchemaRegistru.h"

using namespace AjutorRegistru;

namespace {

struct Rezultat {
    int stare = -1;
    std::string iesire;  // standard output
    std::string erori;   // standard error
};

bool Contine(const std::string& text, const std::string& parte) { return text.find(parte) != std::string::npos; }

// A word for the shell, in single quotes.
std::string Citat(const std::string& text) {
    std::string citat = "'";
    for (char c : text) citat += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return citat + "'";
}

// The password the tests' registers are sealed with (no keyring answers them).
const char ParolaTestului[] = "taina-grilei";

// Every run of the tool reads its settings and its default register from the test's folder,
// never from the user's, and finds no desktop keyring: the computer's register is sealed with
// the password it reads from descriptor 3.
class ComandaRegistru : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder / "date").c_str(), 1);
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (folder / "fara-magistrala").string()).c_str(), 1);
        unsetenv("TALVENOR_REGISTRU_ECHIPA");
        ScrieFisier(folder / "parola.txt", std::string(ParolaTestului) + "\n");
        ScrieFisier(folder / "raspunsuri.json", R"({"person": {"Nume": "Ștefan; \"Nea\"", "Prenume": "Ion",
            "Varsta": 52, "Adresa": "Str. Mare", "TipHandicap": "vizual", "Data": "01.02.2024",
            "NumePrenumeComp": "Ana", "FuncLocMunca": "asistent"}, "answers": [[2, 1, 0], [1], [0, 2]]})");
    }

    Rezultat Grila(const std::string& argumente) const {
        const std::string comanda = "'" GRILA_EXE "' " + argumente + " 2>" + Cale("erori.txt");
        Rezultat r;
        FILE* proces = popen(comanda.c_str(), "r");
        if (proces == nullptr) return r;
        char bucata[512];
        for (std::size_t n; (n = fread(bucata, 1, sizeof bucata, proces)) > 0;) r.iesire.append(bucata, n);
        const int stare = pclose(proces);
        r.stare = WIFEXITED(stare) ? WEXITSTATUS(stare) : -1;
        r.erori = CitesteFisier(folder / "erori.txt");
        return r;
    }

    std::string Cale(const char* nume) const { return Citat((folder / nume).string()); }
    std::string Registru() const { return " --registru " + Cale("r/registru.sqlite") + Parola(); }
    std::string Parola() const { return " --parola-fd 3 3<" + Cale("parola.txt"); }
    static CititorRegistru::Optiuni CuParola(const char* parola = ParolaTestului) {
        CititorRegistru::Optiuni optiuni;
        optiuni.Secret = std::make_shared<const SecretRegistru>(SecretRegistru::Parola(QString::fromUtf8(parola)));
        return optiuni;
    }
    std::string Import() const { return "registru import '" RESA_DAT "' " + Cale("raspunsuri.json"); }

    FolderTemporar folder;
};

// A name pasted with a NUL in it: refused where it enters, nothing recorded.
TEST_F(ComandaRegistru, ImportulRefuzaCaractereleDeControlDinDatelePersoanei) {
    ScrieFisier(folder / "nul.json", "{\"person\": {\"Nume\": \"Ra\\u0000du\"}, \"answers\": []}");
    const Rezultat r = Grila("registru import '" RESA_DAT "' " + Cale("nul.json") + Registru());
    EXPECT_EQ(r.stare, 1) << r.iesire;
    EXPECT_TRUE(Contine(r.erori, "caractere de control")) << r.erori;
    EXPECT_EQ(Grila("registru list" + Registru()).iesire, "");
}

TEST_F(ComandaRegistru, FisaInregistrataEsteFisaSalvata) {
    for (const char* separator : {",", "."}) {
        const std::string sep = std::string(" --separator ") + separator;
        ASSERT_EQ(Grila("fisa '" RESA_DAT "' " + Cale("raspunsuri.json") + " " + Cale("salvata.rtf") + sep).stare, 0);
        Rezultat import = Grila(Import() + Registru() + " --din-nou");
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

// A question without variants keeps the unanswered 0: `grila fisa` takes it, the register
// takes it on import and gives the same sheet back.
TEST_F(ComandaRegistru, IntrebareaFaraVarianteSeImportaSiSeRefaceDinRegistru) {
    ScrieFisier(folder / "grila.txt",
                "sectiune: A. Autonomie\n  intrebare: Se spala\n    varianta 0: nu\n    varianta 2: da\n"
                "  intrebare: Fara variante\nsectiune: B. Relatii\n  intrebare: Vorbeste\n    varianta 1: da\n");
    ScrieFisier(folder / "fara.json", R"({"person": {"Nume": "Pop", "Prenume": "Ion"}, "answers": [[1, 0], [0]]})");
    ASSERT_EQ(Grila("encode " + Cale("grila.txt") + " " + Cale("grila.dat")).stare, 0);
    ASSERT_EQ(Grila("fisa " + Cale("grila.dat") + " " + Cale("fara.json") + " " + Cale("fisa.rtf")).stare, 0);
    const Rezultat import = Grila("registru import " + Cale("grila.dat") + " " + Cale("fara.json") + Registru());
    ASSERT_EQ(import.stare, 0) << import.erori;
    const std::string id = import.iesire.substr(0, import.iesire.find('\n'));
    const Rezultat refacuta = Grila("registru fisa " + id + " " + Cale("refacuta.rtf") + Registru());
    ASSERT_EQ(refacuta.stare, 0) << refacuta.erori;
    EXPECT_EQ(CitesteFisier(folder / "refacuta.rtf"), CitesteFisier(folder / "fisa.rtf"));
}

// The same answers file brought in again is the same assessment: refused, named, unless
// --din-nou asks for a second one. Another day, other answers or the person's name written
// otherwise (folded the same) are told apart as the register tells persons apart.
TEST_F(ComandaRegistru, ImportulAceleiasiEvaluariCereDinNou) {
    const std::string persoana = R"({"person": {"Nume": "%N", "Prenume": "Ion", "Data": "%D"}, "answers": %R})";
    auto raspunsuri = [&](const std::string& nume, const std::string& data, const std::string& r) {
        std::string text = persoana;
        text.replace(text.find("%N"), 2, nume);
        text.replace(text.find("%D"), 2, data);
        text.replace(text.find("%R"), 2, r);
        ScrieFisier(folder / "r.json", text);
        return "registru import '" RESA_DAT "' " + Cale("r.json") + Registru();
    };
    ASSERT_EQ(Grila(raspunsuri("Ștefan", "01.02.2024", "[[2, 1, 0], [1]]")).stare, 0);
    struct Caz {
        std::string nume, data, raspunsuri, optiune;
        int stare;
    };
    const Caz cazuri[] = {
        {"Ștefan", "01.02.2024", "[[2, 1, 0], [1]]", "", 1},
        {"STEFAN", "1.2.2024", "[[2, 1, 0], [1]]", "", 1},
        {"Ștefan", "01.02.2024", "[[2, 1, 0], [1]]", " --din-nou", 0},
        {"Ștefan", "02.02.2024", "[[2, 1, 0], [1]]", "", 0},
        {"Ștefan", "01.02.2024", "[[2, 1, 0], [0]]", "", 0},
        {"Stefania", "01.02.2024", "[[2, 1, 0], [1]]", "", 0},
    };
    int inregistrate = 1;
    for (const Caz& caz : cazuri) {
        const Rezultat r = Grila(raspunsuri(caz.nume, caz.data, caz.raspunsuri) + caz.optiune);
        EXPECT_EQ(r.stare, caz.stare) << caz.nume << " " << caz.data << " " << caz.raspunsuri << caz.optiune;
        if (caz.stare == 0) {
            ++inregistrate;
            EXPECT_EQ(r.iesire.size(), 37u) << r.erori;
        } else {
            EXPECT_EQ(r.iesire, "");
            EXPECT_TRUE(Contine(r.erori, "are deja evaluarea") && Contine(r.erori, "--din-nou")) << r.erori;
        }
        const std::string lista = Grila("registru list" + Registru()).iesire;
        EXPECT_EQ(std::count(lista.begin(), lista.end(), '\n'), inregistrate) << lista;
    }
    // Newest first by the sheet's date, not by when it was brought in.
    const std::string lista = Grila("registru list" + Registru()).iesire;
    EXPECT_TRUE(Contine(lista.substr(0, lista.find('\n')), "\t02.02.2024\t")) << lista;
}

TEST_F(ComandaRegistru, RefuzuriSiEsecuri) {
    struct Caz {
        std::string argumente;
        int stare;
        std::string mesaj;  // part of standard error (empty: any)
    };
    ScrieFisier(folder / "stricat.sqlite", std::string(4096, 'x'));
    const std::string faraEchipa = "TALVENOR_REGISTRU_ECHIPA";
    const std::string cuParola = "nu pastreaza parole";
    const Caz cazuri[] = {
        {"registru", 2, ""},
        {"registru goleste tot" + Registru(), 2, ""},
        {"registru sterge" + Registru(), 2, ""},
        {"registru sterge a b" + Registru(), 2, ""},
        {"registru sterge a --echipa", 2, ""},
        {"registru sterge nu-exista" + Registru(), 1, "nu-exista"},
        {"registru list" + Registru() + " --separator ';'", 2, "poate fi doar"},
        {"registru export " + Cale("x.csv") + Registru() + " --separator '\\'", 2, "poate fi doar"},
        {"registru list" + Registru() + " --separator ',,'", 2, "poate fi doar"},
        {"registru export" + Registru(), 2, ""},
        {"registru fisa 1234" + Registru(), 2, ""},
        {"registru list" + Registru() + " --separator", 2, ""},
        {"registru init", 2, ""},
        {"registru init 'dbname=a' 'dbname=b'", 2, ""},
        {"registru init 'dbname=a'" + Registru(), 2, ""},
        {"registru trimite mai-mult", 2, ""},
        {"registru trimite --echipa", 2, ""},
        {"registru list --echipa" + Registru(), 2, ""},
        {"registru list --conexiune 'dbname=a'" + Registru(), 2, ""},
        {Import() + " --echipa", 2, ""},
        {"registru fisa nu-exista " + Cale("x.rtf") + Registru(), 1, "nu-exista"},
        // A damaged file reads as one sealed with another secret.
        {"registru list --registru " + Cale("stricat.sqlite") + Parola(), 1, "nu este cea a registrului"},
        {"registru import " + Cale("lipsa.dat") + " " + Cale("raspunsuri.json") + Registru(), 1, "lipsa.dat"},
        {"registru trimite", 1, faraEchipa},
        {"registru export --echipa " + Cale("x.csv"), 1, faraEchipa},
        {"registru init 'postgresql://ana:Tainica7@localhost/registru'", 1, cuParola},
        {"registru trimite --conexiune 'host=localhost dbname=registru password=Tainica7'" + Parola(), 1, cuParola},
        {"registru export --conexiune 'postgresql://ana:Tainica7@localhost/r' " + Cale("x.csv"), 1, cuParola},
        // Nothing to send: the command still asks the server, so that a setting that cannot
        // work is said when it is made.
        {"registru trimite" + Registru() + " --conexiune 'host=nu-exista.invalid dbname=registru user=ana'", 1,
         "numele serverului nu este cunoscut"},
        {"registru trimite" + Registru() + " --conexiune 'host=127.0.0.1 port=1 dbname=registru sslmode=disable'", 1,
         "nu poate fi contactat"},
        {"registru verifica-conexiune mai-mult", 2, ""},
        {"registru verifica-conexiune" + Registru(), 2, ""},
        {"registru verifica-conexiune", 1, faraEchipa},
        {"registru verifica-conexiune --conexiune 'host=localhost password=Tainica7'", 1,
         "pasul \"Sirul de conectare\""},
        {"registru verifica-conexiune --conexiune 'host=nu-exista.invalid dbname=registru'", 1,
         "pasul \"Numele serverului\""},
    };
    for (const Caz& caz : cazuri) {
        const Rezultat r = Grila(caz.argumente);
        EXPECT_EQ(r.stare, caz.stare) << caz.argumente;
        EXPECT_TRUE(Contine(r.erori, caz.mesaj)) << caz.argumente << ": " << r.erori;
        EXPECT_FALSE(Contine(r.iesire + r.erori, "Tainica7")) << caz.argumente;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "x.rtf"));
    EXPECT_FALSE(std::filesystem::exists(folder / "x.csv"));
}

// The register's help is asked for, not a mistake: on standard output, every subcommand named.
TEST_F(ComandaRegistru, AjutorulNumesteFiecareSubcomanda) {
    for (const char* ajutor : {"registru --help", "registru -h"}) {
        const Rezultat r = Grila(ajutor);
        EXPECT_EQ(r.stare, 0) << ajutor;
        EXPECT_EQ(r.erori, "") << ajutor;
        for (const char* subcomanda :
             {"registru list", "export OUT.csv", "fisa ID OUT.rtf", "registru import", "registru sterge",
              "registru raport", "registru export --statistica", "registru init", "registru trimite",
              "registru grila adauga", "registru verifica-conexiune", "registru sigileaza", "registru cere-corectura",
              "registru redeschide-corectura", "registru corecturi"})
            EXPECT_TRUE(Contine(r.iesire, subcomanda)) << ajutor << " " << subcomanda << ":\n" << r.iesire;
    }
    const Rezultat grila = Grila("--help");
    for (const char* subcomanda : {"raport", "export --statistica", "grila adauga", "verifica-conexiune"})
        EXPECT_TRUE(Contine(grila.iesire, subcomanda)) << subcomanda << ":\n" << grila.iesire;
}

// The names of every assessment the register opened with these options holds, sorted; nothing
// when the password does not open it.
std::optional<std::vector<std::string>> Numele(const std::string& cale, CititorRegistru::Optiuni cuParola) {
    auto d = ::Registru::Deschide(cale, std::move(cuParola));
    if (!d.Registrul) return std::nullopt;
    const auto gasite = d.Registrul->Cauta("", 100);
    if (!gasite) return std::nullopt;
    std::vector<std::string> nume;
    for (const RezumatEvaluare& r : *gasite) nume.push_back(r.Persoana.Nume);
    std::sort(nume.begin(), nume.end());
    return nume;
}

// registru parola schimba: the register sealed with a password goes on with the new one only,
// every assessment there; a change refused (the password of now guessed, a new one too short,
// two different descriptors given one) leaves every byte of the file as it was.
TEST_F(ComandaRegistru, ParolaSchimbata) {
    const std::string cale = (folder / "sigilat.sqlite").string();
    {
        auto d = ::Registru::Deschide(cale, CuParola("parola de acum"));
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        for (const char* nume : {"Popa", "Rusu"})
            ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta(nume, "Ion"), "grila"));
    }
    ScrieFisier(folder / "veche.txt", "parola de acum\n");
    ScrieFisier(folder / "ghicita.txt", "parola ghicita\n");
    ScrieFisier(folder / "noua.txt", "parola noua, lunga\n");
    ScrieFisier(folder / "scurta.txt", "scurta\n");
    const std::string comanda = "registru parola schimba --registru " + Citat(cale);
    const std::string bytesInainte = CitesteFisier(cale);
    const struct {
        std::string argumente;
        int stare;
        const char* eroare;
    } refuzate[] = {
        {" --parola-fd 3 3<" + Cale("ghicita.txt") + " --parola-noua-fd 4 4<" + Cale("noua.txt"), 1, "nu deschide"},
        {" --parola-fd 3 3<" + Cale("veche.txt") + " --parola-noua-fd 4 4<" + Cale("scurta.txt"), 1,
         "cel putin 8 caractere"},
        {" --parola-fd 3 --parola-noua-fd 3 3<" + Cale("veche.txt"), 2, "Utilizare"},
        // No terminal to type the new one at.
        {" --parola-fd 3 3<" + Cale("veche.txt") + " </dev/null", 1, "nu este un terminal"},
    };
    for (const auto& caz : refuzate) {
        const Rezultat r = Grila(comanda + caz.argumente);
        EXPECT_EQ(r.stare, caz.stare) << caz.argumente << "\n" << r.erori;
        EXPECT_TRUE(Contine(r.erori, caz.eroare)) << caz.argumente << "\n" << r.erori;
        EXPECT_EQ(CitesteFisier(cale), bytesInainte) << caz.argumente;
    }
    const std::vector<std::string> toate{"Popa", "Rusu"};
    EXPECT_EQ(Numele(cale, CuParola("parola de acum")), toate);

    const Rezultat schimbat =
        Grila(comanda + " --parola-fd 3 3<" + Cale("veche.txt") + " --parola-noua-fd 4 4<" + Cale("noua.txt"));
    ASSERT_EQ(schimbat.stare, 0) << schimbat.erori;
    EXPECT_FALSE(Contine(schimbat.iesire + schimbat.erori, "parola noua, lunga"));
    EXPECT_EQ(Numele(cale, CuParola("parola de acum")), std::nullopt);
    EXPECT_EQ(Numele(cale, CuParola("parola noua, lunga")), toate);

    // A register in the clear has no password to change.
    const std::string inClar = (folder / "in-clar.sqlite").string();
    ASSERT_TRUE(::Registru::Deschide(inClar).Registrul);
    const Rezultat necifrat =
        Grila("registru parola schimba --registru " + Citat(inClar) + " --parola-fd 3 3<" + Cale("veche.txt"));
    EXPECT_EQ(necifrat.stare, 1);
    EXPECT_TRUE(Contine(necifrat.erori, "nu este sigilat")) << necifrat.erori;
}

// --parola-fd N: the commands that open the computer's register take its password from the
// descriptor, and never show it; a descriptor that cannot give one, or an option the command
// does not take, is refused.
TEST_F(ComandaRegistru, ParolaDinDescriptor) {
    ScrieFisier(folder / "parola.txt", "taina-grilei\n");
    ScrieFisier(folder / "lunga.txt", std::string(1100, 'p') + "\n");
    const std::string parola = " --parola-fd 3 3<" + Cale("parola.txt");
    const Rezultat import = Grila(Import() + Registru() + parola);
    ASSERT_EQ(import.stare, 0) << import.erori;
    const Rezultat lista = Grila("registru list" + Registru());
    ASSERT_EQ(lista.stare, 0);
    struct Caz {
        std::string argumente;
        int stare;
        const char* eroare;  // a piece of standard error, or nothing for the listing as without the option
    };
    const Caz cazuri[] = {
        {"registru list" + Registru() + parola, 0, nullptr},
        {"registru list" + Registru() + " --parola-fd 7 7<&-", 1, "Parola registrului nu poate fi citita"},
        {"registru list" + Registru() + " --parola-fd 3 3<" + Cale("lunga.txt"), 1, "mai mult de 1024 de octeti"},
        {"registru list" + Registru() + " --parola-fd trei", 2, "--parola-fd cere numarul"},
        {"registru list" + Registru() + " --parola-fd", 2, "Utilizare"},
        {"registru init x" + parola, 2, "Utilizare"},
        {"registru verifica-conexiune" + parola, 2, "Utilizare"},
    };
    for (const Caz& caz : cazuri) {
        const Rezultat r = Grila(caz.argumente);
        EXPECT_EQ(r.stare, caz.stare) << caz.argumente << "\n" << r.erori;
        if (caz.eroare) {
            EXPECT_TRUE(Contine(r.erori, caz.eroare)) << caz.argumente << "\n" << r.erori;
        } else {
            EXPECT_EQ(r.iesire, lista.iesire) << caz.argumente;
        }
        EXPECT_FALSE(Contine(r.iesire + r.erori, "taina")) << caz.argumente;
    }
    EXPECT_FALSE(Contine(import.iesire + import.erori, "taina"));
}

// An answers file the JSON reader refuses is named in the tool's words, by both commands that
// read one; nothing of the library's English texts.
TEST_F(ComandaRegistru, FisierulDeRaspunsuriRefuzatSeSpuneInRomana) {
    struct Caz {
        std::string json;
        const char* mesaj;
    };
    const Caz cazuri[] = {
        {R"({"person":1e999999})", "contine un numar prea mare"},
        {R"({"person":)" + std::string(60, '7') + "e99999}", "contine un numar prea mare"},
        {R"({"answers": [[1e999999]]})", "contine un numar prea mare"},
        {R"({"person": )", "nu este JSON valid (la octetul "},
        {R"({"person": {"Nume": "\ud800x"}})", "nu este JSON valid (la octetul "},
        {"{\"person\": \"\xff\"}", "nu este JSON valid"},
    };
    for (const Caz& caz : cazuri) {
        ScrieFisier(folder / "gresit.json", caz.json);
        for (const std::string& comanda :
             {"fisa '" RESA_DAT "' " + Cale("gresit.json") + " " + Cale("x.rtf"),
              "registru import '" RESA_DAT "' " + Cale("gresit.json") + Registru()}) {
            const Rezultat r = Grila(comanda);
            EXPECT_EQ(r.stare, 1) << caz.json << ": " << comanda;
            EXPECT_TRUE(Contine(r.erori, caz.mesaj)) << caz.json << ": " << r.erori;
            EXPECT_FALSE(Contine(r.erori, "json.exception")) << caz.json << ": " << r.erori;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "x.rtf"));
}

// Deleting an assessment names the sheets saved from it; --fisiere deletes them too.
TEST_F(ComandaRegistru, StergeSiFiseleSalvate) {
    const std::string cale = (folder / "r" / "registru.sqlite").string();
    std::vector<std::string> iduri;
    {
        auto d = ::Registru::Deschide(cale, CuParola());
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        for (const char* nume : {"Pop", "Ion"}) {
            const std::string id = *d.Registrul->InregistreazaFisaCompleta(FisaCompleta(nume, "A"), "");
            for (const std::string sufix : {"-1.rtf", "-2.rtf"}) {
                const std::string fisier = (folder / (nume + sufix)).string();
                ScrieFisier(fisier, "{\\rtf1 " + id + sufix + "}");
                ASSERT_TRUE(d.Registrul->InregistreazaSalvare(id, fisier, "{\\rtf1 " + id + sufix + "}"));
            }
            iduri.push_back(id);
        }
    }
    const Rezultat faraFisiere = Grila("registru sterge " + iduri[0] + Registru());
    ASSERT_EQ(faraFisiere.stare, 0) << faraFisiere.erori;
    EXPECT_TRUE(Contine(faraFisiere.iesire, "raman pe disc")) << faraFisiere.iesire;
    for (const char* f : {"Pop-1.rtf", "Pop-2.rtf"}) {
        EXPECT_TRUE(Contine(faraFisiere.iesire, (folder / f).string())) << faraFisiere.iesire;
        EXPECT_TRUE(std::filesystem::exists(folder / f)) << f;
    }
    const Rezultat cuFisiere = Grila("registru sterge " + iduri[1] + " --fisiere" + Registru());
    ASSERT_EQ(cuFisiere.stare, 0) << cuFisiere.erori;
    EXPECT_TRUE(Contine(cuFisiere.iesire, "Fise salvate sterse:")) << cuFisiere.iesire;
    for (const char* f : {"Ion-1.rtf", "Ion-2.rtf"}) {
        EXPECT_TRUE(Contine(cuFisiere.iesire, (folder / f).string())) << cuFisiere.iesire;
        EXPECT_FALSE(std::filesystem::exists(folder / f)) << f;
    }
    EXPECT_EQ(Grila("registru list" + Registru()).iesire, "");
}

// The server this test process starts for itself, stopped when the process ends.
ServerPostgres& Server() {
    static ServerPostgres server;
    return server;
}

// Each test on a new database of the server, not prepared until the test runs init.
class ComandaRegistruEchipa : public ComandaRegistru {
protected:
    std::string PeServer(const std::string& sql) const { return Server().Valoare(sql, baza); }
    std::string Conexiune() const { return " --conexiune " + Citat(conexiune); }
    void Init() const {
        const Rezultat init = Grila("registru init " + Citat(conexiune));
        ASSERT_EQ(init.stare, 0) << init.erori;
    }
    // Brings the sheet in n times (n assessments); their ids.
    std::vector<std::string> Evaluari(int n, const std::string& registru) const {
        std::vector<std::string> iduri;
        for (int i = 0; i < n; ++i) {
            const Rezultat import = Grila(Import() + registru + " --din-nou");
            EXPECT_EQ(import.stare, 0) << import.erori;
            iduri.push_back(import.iesire.substr(0, import.iesire.find('\n')));
        }
        return iduri;
    }

    std::string baza = Server().BazaNoua();
    std::string conexiune = Server().Conexiune(baza);
};

TEST_F(ComandaRegistruEchipa, InitPregatesteSchemaSiSePoateRepeta) {
    const std::string versiune = std::to_string(SchemaRegistru::VersiuneCurenta());
    for (int i = 0; i < 2; ++i) {
        const Rezultat init = Grila("registru init " + Citat(conexiune));
        ASSERT_EQ(init.stare, 0) << init.erori;
        EXPECT_EQ(init.iesire,
                  "Registrul echipei (" + baza + " pe acest calculator) este pregatit (schema " + versiune + ").\n");
    }
    EXPECT_EQ(PeServer("SELECT versiune FROM schema_registru"), versiune);
}

// The program's own register and the team register named by the settings, as a computer of
// the team has them.
TEST_F(ComandaRegistruEchipa, TrimiteFiecareEvaluareOSinguraDataSiEchipaOCiteste) {
    Init();
    setenv("TALVENOR_REGISTRU_ECHIPA", conexiune.c_str(), 1);  // before the first: the journal names its login
    const std::vector<std::string> iduri = Evaluari(2, Parola());
    for (const char* trimise : {"Trimise: 2\n", "Trimise: 0\n"}) {
        const Rezultat r = Grila("registru trimite" + Parola());
        EXPECT_EQ(r.stare, 0) << r.erori;
        EXPECT_EQ(r.iesire, trimise);
    }
    Init();  // on a register in use: keeps what it holds
    EXPECT_EQ(PeServer("SELECT count(*) FROM evaluari"), "2");

    // What was sent, as this computer reads it; then one more here only.
    ASSERT_EQ(Grila("registru export " + Cale("local.csv") + " --separator ," + Parola()).stare, 0);
    const std::string listaLocala = Grila("registru list" + Parola()).iesire;
    const std::string netrimisa = Evaluari(1, Parola())[0];

    ASSERT_EQ(Grila("registru export --echipa " + Cale("echipa.csv") + " --separator ,").stare, 0);
    const std::string csv = CitesteFisier(folder / "echipa.csv");
    EXPECT_EQ(csv, CitesteFisier(folder / "local.csv"));
    const auto randuri = CitesteCsv(csv.substr(3), ';');
    ASSERT_EQ(randuri.size(), 3u);
    EXPECT_EQ(randuri[1][1], "Ștefan; \"Nea\"");

    const Rezultat lista = Grila("registru list --echipa");
    EXPECT_EQ(lista.stare, 0) << lista.erori;
    EXPECT_EQ(lista.iesire, listaLocala);
    for (const std::string& id : iduri) {
        ASSERT_EQ(Grila("registru fisa --echipa " + id + " " + Cale("echipa.rtf")).stare, 0);
        ASSERT_EQ(Grila("registru fisa " + id + " " + Cale("local.rtf") + Parola()).stare, 0);
        EXPECT_EQ(CitesteFisier(folder / "echipa.rtf"), CitesteFisier(folder / "local.rtf"));
    }
    EXPECT_EQ(Grila("registru fisa --echipa " + netrimisa + " " + Cale("x.rtf")).stare, 1);
}

TEST_F(ComandaRegistruEchipa, ServerOpritLasaEvaluarileDeTrimis) {
    Init();
    Evaluari(2, Registru());
    Server().Opreste();
    const Rezultat oprit = Grila("registru trimite" + Registru() + Conexiune());
    Server().Porneste();
    EXPECT_EQ(oprit.stare, 1);
    EXPECT_EQ(oprit.iesire, "Trimise: 0\nRaman de trimis: 2\n");
    EXPECT_TRUE(Contine(oprit.erori, "nu poate fi contactat")) << oprit.erori;

    const Rezultat lista = Grila("registru list" + Registru());
    EXPECT_EQ(std::count(lista.iesire.begin(), lista.iesire.end(), '\n'), 2) << lista.iesire;
    EXPECT_EQ(Grila("registru trimite" + Registru() + Conexiune()).iesire, "Trimise: 2\n");
    EXPECT_EQ(PeServer("SELECT count(*) FROM evaluari"), "2");
}

// The check goes step by step and stops at the first that fails, naming what the
// administrator does; a register in order passes every step.
TEST_F(ComandaRegistruEchipa, VerificaConexiuneaPasCuPas) {
    Init();
    Server().Sql("CREATE ROLE ana LOGIN PASSWORD 'Tainica7' IN ROLE talvenor_evaluator;"
                 "CREATE ROLE sef LOGIN PASSWORD 'Tainica7' IN ROLE talvenor_coordonator;"
                 "CREATE ROLE fara_rol LOGIN PASSWORD 'Tainica7'");
    setenv("PGPASSWORD", "Tainica7", 1);
    const std::string nepregatita = Server().BazaNoua();
    const std::string versiune = std::to_string(SchemaRegistru::VersiuneCurenta());
    struct Caz {
        std::string conexiune;
        int stare;
        std::vector<std::string> iesire;  // parts of standard output, in their order
    };
    const Caz cazuri[] = {
        {conexiune, 0,
         {"Sirul de conectare: in regula", "Numele serverului: in regula", "socketul Unix",
          "Conexiunea criptata (TLS): in regula", "Autentificarea: in regula", "Conectat ca postgres.",
          "Rolul in registrul echipei: in regula", "Schema registrului: in regula", "(schema " + versiune + ")",
          "Conexiunea la registrul echipei este in regula."}},
        {Server().Conexiune(baza, "ana"), 0,
         {"Conectat ca ana.", "rolul talvenor_evaluator", "GRANT talvenor_coordonator TO ana;",
          "este in regula."}},
        {Server().Conexiune(baza, "sef"), 0, {"rolul talvenor_coordonator", "GRANT talvenor_evaluator TO sef;"}},
        {Server().Conexiune(baza, "fara_rol"), 1,
         {"Autentificarea: in regula", "Rolul in registrul echipei: ESUAT", "GRANT talvenor_evaluator TO fara_rol;",
          "GRANT talvenor_coordonator TO fara_rol;"}},
        {Server().Conexiune(baza, "nimeni"), 1, {"Autentificarea: ESUAT"}},
        {Server().Conexiune(nepregatita), 1,
         {"Rolul in registrul echipei: in regula", "Schema registrului: ESUAT", "grila registru init"}},
        {"host=nu-exista.invalid dbname=registru", 1, {"Numele serverului: ESUAT", "nu este cunoscut"}},
    };
    for (const Caz& caz : cazuri) {
        const Rezultat r = Grila("registru verifica-conexiune --conexiune " + Citat(caz.conexiune));
        EXPECT_EQ(r.stare, caz.stare) << caz.conexiune << ":\n" << r.iesire << r.erori;
        std::size_t dupa = 0;
        for (const std::string& parte : caz.iesire) {
            const std::size_t loc = r.iesire.find(parte, dupa);
            EXPECT_NE(loc, std::string::npos) << caz.conexiune << ": " << parte << "\n" << r.iesire;
            if (loc != std::string::npos) dupa = loc;
        }
        // Nothing after the step that failed.
        if (caz.stare != 0) {
            EXPECT_TRUE(Contine(r.erori, "s-a oprit la pasul")) << r.erori;
            EXPECT_EQ(r.iesire.find(": in regula", r.iesire.find("ESUAT")), std::string::npos) << r.iesire;
        }
    }
    unsetenv("PGPASSWORD");
}

// Only init creates tables: reading and sending say what the administrator has to do.
TEST_F(ComandaRegistruEchipa, RegistrulNepregatitSeSpuneSiRamaneNeatins) {
    Evaluari(2, Registru());
    for (const std::string& argumente :
         {"registru trimite" + Registru() + Conexiune(), "registru export" + Conexiune() + " " + Cale("x.csv"),
          "registru list" + Conexiune()}) {
        const Rezultat r = Grila(argumente);
        EXPECT_EQ(r.stare, 1) << argumente;
        EXPECT_TRUE(Contine(r.erori, "grila registru init")) << argumente << ": " << r.erori;
    }
    EXPECT_EQ(PeServer("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'"), "0");
    EXPECT_FALSE(std::filesystem::exists(folder / "x.csv"));
}

// A request for correction asked from the command line reaches the computer with its next
// send and is listed on both sides; a row planted on the server with terminal controls in its
// comment prints without them.
TEST_F(ComandaRegistruEchipa, CerereaDeCorecturaSeCereSiSeListeaza) {
    Init();
    setenv("TALVENOR_REGISTRU_ECHIPA", conexiune.c_str(), 1);  // before the first: the journal names its login
    const std::string id = Evaluari(1, Parola())[0];
    ASSERT_EQ(Grila("registru trimite" + Parola()).stare, 0);

    const Rezultat strain = Grila("registru cere-corectura " + id + " 'Varsta gresita' --sectiune Q");
    EXPECT_EQ(strain.stare, 1);
    EXPECT_TRUE(Contine(strain.erori, "nu are sectiunea")) << strain.erori;
    const Rezultat cerere = Grila("registru cere-corectura " + id + " 'Varsta gresita'");
    ASSERT_EQ(cerere.stare, 0) << cerere.erori;
    EXPECT_TRUE(Contine(cerere.iesire, "Cererea de corectura ")) << cerere.iesire;
    EXPECT_EQ(Grila("registru corecturi" + Parola()).iesire, "Nu exista cereri de corectura.\n");

    ASSERT_EQ(Grila("registru trimite" + Parola()).stare, 0);  // brings it to the computer
    for (const std::string& unde : {"registru corecturi" + Parola(), std::string("registru corecturi --echipa")}) {
        const Rezultat lista = Grila(unde);
        EXPECT_EQ(lista.stare, 0) << unde << lista.erori;
        EXPECT_TRUE(Contine(lista.iesire, "deschisa  ")) << unde << lista.iesire;
        EXPECT_TRUE(Contine(lista.iesire, "evaluarea " + id)) << unde << lista.iesire;
        EXPECT_TRUE(Contine(lista.iesire, ": Varsta gresita\n")) << unde << lista.iesire;
    }

    Server().Sql("INSERT INTO cereri_corectura (id, evaluare, versiune, comentariu, autor, expeditor, creata, stare)"
                 " VALUES ('00000000-0000-4000-8000-000000000000', '" + id + "', 1, E'\\x1b[2Jsters', 'sef',"
                 " 'postgres', '2026-01-01T00:00:00.000Z', 'inchisa')",
                 baza);
    const Rezultat planta = Grila("registru corecturi --echipa");
    EXPECT_EQ(planta.iesire.find('\x1b'), std::string::npos);
    EXPECT_TRUE(Contine(planta.iesire, "[2Jsters")) << planta.iesire;
    const Rezultat redeschisa = Grila("registru redeschide-corectura 00000000 'Din nou'");
    EXPECT_EQ(redeschisa.stare, 0) << redeschisa.erori;
    EXPECT_EQ(PeServer("SELECT stare FROM cereri_corectura WHERE id LIKE '00000000%'"), "deschisa");
}

}  // namespace

// A register an older version wrote in the clear: every command that opens it refuses, names
// `grila registru sigileaza` and leaves the file as it was; sigileaza seals it once, with every
// assessment kept, and the name is then nowhere in the file.
TEST_F(ComandaRegistru, RegistrulNecifratSeSigileazaDoarLaCerere) {
    const std::filesystem::path cale = folder / "r" / "registru.sqlite";
    std::string id;
    {
        auto d = ::Registru::Deschide(cale.string());
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        id = *d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Zamfirescu", "Ilie"), "");
    }
    const std::string necifrat = CitesteFisier(cale);
    ASSERT_TRUE(Contine(necifrat, "Zamfirescu"));
    const std::string comenzi[] = {
        "registru list" + Registru(),
        "registru export " + Cale("x.csv") + Registru(),
        "registru fisa " + id + " " + Cale("x.rtf") + Registru(),
        "registru sterge " + id + Registru(),
        Import() + Registru(),
        "registru trimite --conexiune 'host=127.0.0.1 port=1 dbname=r sslmode=disable'" + Registru(),
        "registru raport " + Cale("x.rtf") + Registru(),
    };
    for (const std::string& comanda : comenzi) {
        const auto r = Grila(comanda);
        EXPECT_EQ(r.stare, 1) << comanda;
        EXPECT_TRUE(Contine(r.erori, "grila registru sigileaza")) << comanda << ": " << r.erori;
        EXPECT_EQ(CitesteFisier(cale), necifrat) << comanda;
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "x.csv"));
    EXPECT_FALSE(std::filesystem::exists(folder / "x.rtf"));

    const auto sigilat = Grila("registru sigileaza" + Registru());
    ASSERT_EQ(sigilat.stare, 0) << sigilat.erori;
    EXPECT_TRUE(Contine(sigilat.iesire, "a fost sigilat")) << sigilat.iesire;
    EXPECT_EQ(SigilareRegistru::CeContine(cale.string()), SigilareRegistru::Continut::Sigilat);
    for (const char* sufix : {"", "-wal", "-shm", "-journal", ".sigilare-nou", ".sigilare-vechi"})
        EXPECT_FALSE(Contine(CitesteFisier(cale.string() + sufix), "Zamfirescu")) << sufix;
    EXPECT_TRUE(Contine(Grila("registru list" + Registru()).iesire, id + "\tZamfirescu\tIlie"));
    const auto dinNou = Grila("registru sigileaza" + Registru());
    EXPECT_EQ(dinNou.stare, 0) << dinNou.erori;
    EXPECT_TRUE(Contine(dinNou.iesire, "este sigilat")) << dinNou.iesire;
    // Another password does not open it, and changes nothing.
    ScrieFisier(folder / "alta.txt", "alta-parola\n");
    const std::string sigilatInainte = CitesteFisier(cale);
    const auto alta = Grila("registru list --registru " + Cale("r/registru.sqlite") + " --parola-fd 3 3<" +
                                Cale("alta.txt"));
    EXPECT_EQ(alta.stare, 1);
    EXPECT_TRUE(Contine(alta.erori, "nu este cea a registrului")) << alta.erori;
    EXPECT_EQ(CitesteFisier(cale), sigilatInainte);
}

// A password that does not open the register, or a file sealed by someone else planted in the
// register's place: the user reads only the tool's own message, never the encryption library's
// diagnostics, and the file is left as it was.
TEST_F(ComandaRegistru, ParolaRefuzataSeSpuneDoarInCuvinteleProgramului) {
    const std::string cale = (folder / "r" / "registru.sqlite").string();
    const std::string plantat = (folder / "plantat.sqlite").string();
    std::filesystem::create_directories(folder / "r");
    for (const auto& [fisier, parola] : {std::pair{cale, ParolaTestului}, std::pair{plantat, "parola straina"}}) {
        auto d = ::Registru::Deschide(fisier, CuParola(parola));
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        ASSERT_TRUE(d.Registrul->InregistreazaFisaCompleta(FisaCompleta("Popa", "Ion"), "grila"));
    }
    ScrieFisier(folder / "gresita.txt", "parola ghicita\n");
    const struct {
        const char* caz;
        std::string argumente;
    } cazuri[] = {
        {"parola gresita", "registru list --registru " + Cale("r/registru.sqlite") + " --parola-fd 3 3<" +
                               Cale("gresita.txt")},
        {"fisier plantat", "registru list --registru " + Cale("plantat.sqlite") + Parola()},
        {"schimbarea parolei", "registru parola schimba --registru " + Cale("r/registru.sqlite") + " --parola-fd 3 3<" +
                                   Cale("gresita.txt") + " --parola-noua-fd 4 4<" + Cale("gresita.txt")},
    };
    for (const auto& caz : cazuri) {
        const std::string inainte = CitesteFisier(cale);
        const auto r = Grila(caz.argumente);
        EXPECT_EQ(r.stare, 1) << caz.caz << "\n" << r.erori;
        EXPECT_TRUE(Contine(r.erori, "nu ")) << caz.caz << "\n" << r.erori;
        for (const char* strain : {"ERROR CORE", "hmac", "sqlcipher", "sqlite3Codec"})
            EXPECT_FALSE(Contine(r.erori, strain)) << caz.caz << "\n" << r.erori;
        EXPECT_FALSE(Contine(r.iesire, "Popa")) << caz.caz;
        EXPECT_EQ(CitesteFisier(cale), inainte) << caz.caz;
    }
}
