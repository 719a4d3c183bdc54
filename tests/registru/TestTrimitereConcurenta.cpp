// Several computers sending to the team register at the same moment, each a process of its
// own with its own register: every assessment arrives once, none is lost; and two copies
// sending one register at once make no duplicate.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "AjutorRegistru.h"
#include "RegistruDeTest.h"
#include "registru/local/Registru.h"
#include "registru/echipa/RegistruEchipa.h"

using namespace AjutorRegistru;

namespace {

struct Proces {
    pid_t pid = -1;
    std::filesystem::path iesire;
};

Proces Lanseaza(const std::string& registru, const std::string& conexiune, int numar,
                const std::filesystem::path& pornire, const std::filesystem::path& iesire) {
    Proces p{::fork(), iesire};
    if (p.pid == 0) {
        const int fd = ::open(iesire.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(fd, 1);
        ::dup2(fd, 2);
        const std::string n = std::to_string(numar);
        ::execl(TRIMITE_EVALUARI_EXE, TRIMITE_EVALUARI_EXE, registru.c_str(), conexiune.c_str(), n.c_str(),
                pornire.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return p;
}

class TrimitereConcurentaTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto d = RegistruEchipa::Deschide(conexiune, RegistruEchipa::Scop::Init);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
    }

    // Starts the processes, lets them all send at once, and gives each one's output.
    std::vector<std::string> Ruleaza(const std::vector<std::pair<std::string, int>>& registre) {
        const auto pornire = folder / "porniti";
        std::vector<Proces> procese;
        for (std::size_t i = 0; i < registre.size(); ++i) {
            procese.push_back(Lanseaza(registre[i].first, conexiune, registre[i].second, pornire,
                                       folder / ("iesire-" + std::to_string(i))));
            if (i == 0 && registre.size() > 1 && registre[1].first == registre[0].first)
                AsteaptaGata(procese[0]);  // the one that fills a shared register goes first
        }
        for (const Proces& p : procese) AsteaptaGata(p);
        ScrieFisier(pornire, "");
        std::vector<std::string> iesiri;
        for (const Proces& p : procese) {
            int stare = 0;
            ::waitpid(p.pid, &stare, 0);
            iesiri.push_back(CitesteFisier(p.iesire));
            EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0) << iesiri.back();
        }
        return iesiri;
    }

    static void AsteaptaGata(const Proces& p) {
        while (CitesteFisier(p.iesire).find("gata\n") == std::string::npos) {
            int stare = 0;
            if (::waitpid(p.pid, &stare, WNOHANG) == p.pid) {
                ADD_FAILURE() << CitesteFisier(p.iesire);
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }

    long long PeServer(const std::string& sql) const { return std::stoll(Server().Valoare(sql, baza)); }

    FolderTemporar folder;
    std::string baza = Server().BazaNoua();
    std::string conexiune = Server().Conexiune(baza);
};

TEST_F(TrimitereConcurentaTest, OptCalculatoareCuCate250DeEvaluariDeodata) {
    std::vector<std::pair<std::string, int>> registre;
    for (int i = 0; i < 8; ++i) registre.emplace_back((folder / ("calculator-" + std::to_string(i))).string(), 250);
    for (const std::string& iesire : Ruleaza(registre)) EXPECT_EQ(iesire, "gata\n250\n");
    EXPECT_EQ(PeServer("SELECT count(*) FROM evaluari"), 2000);
    EXPECT_EQ(PeServer("SELECT count(*) FROM versiuni"), 2000);
    EXPECT_EQ(PeServer("SELECT count(DISTINCT (nume, prenume)) FROM versiuni"), 2000);
    EXPECT_EQ(PeServer("SELECT count(*) FROM grile"), 1);
    for (const auto& [registru, numar] : registre) {
        auto d = Registru::Deschide(registru);
        ASSERT_TRUE(d.Registrul) << d.Mesaj;
        EXPECT_EQ(d.Registrul->Iesire().NumaraNetrimise().value_or(-1), 0) << registru;
    }
}

TEST_F(TrimitereConcurentaTest, DouaCopiiTrimitAcelasiRegistruFaraDubluri) {
    const std::string comun = (folder / "comun.sqlite").string();
    Ruleaza({{comun, 100}, {comun, 0}});
    EXPECT_EQ(PeServer("SELECT count(*) FROM evaluari"), 100);
    EXPECT_EQ(PeServer("SELECT count(*) FROM versiuni"), 100);
    auto d = Registru::Deschide(comun);
    ASSERT_TRUE(d.Registrul) << d.Mesaj;
    EXPECT_EQ(d.Registrul->Iesire().NumaraNetrimise().value_or(-1), 0);
}

}  // namespace
