// The threads that talk to a team register: jobs run one after another in the order they came,
// an answer reaches the windows' thread only while its context lives and its jobs were not
// abandoned, cancelling runs on neither the windows' thread nor the job's, and the owner's stop
// cancels, waits within its bound and leaves no thread behind once the owner is gone.
#include <dirent.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include <QCoreApplication>
#include <QThread>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "ServerTacut.h"
#include "registru/echipa/AnulareEchipa.h"
#include "registru/echipa/RegistruEchipa.h"
#include "registru/local/Registru.h"
#include "windows/FireEchipa.h"

namespace {

constexpr int AsteptareMs = 60000;  // a bound for a loaded machine, not a measure

// The threads of this process named nume (Qt names a thread after its object; the system keeps
// the first 15 characters).
int FireNumite(std::string nume) {
    nume.resize(std::min<std::size_t>(nume.size(), 15));
    int numar = 0;
    DIR* director = opendir("/proc/self/task");
    if (!director) return -1;
    while (const dirent* intrare = readdir(director)) {
        std::ifstream comm(std::string("/proc/self/task/") + intrare->d_name + "/comm");
        std::string numeFir;
        if (std::getline(comm, numeFir) && numeFir == nume) ++numar;
    }
    closedir(director);
    return numar;
}

int FireEchipei() {
    return FireNumite("citire-echipa") + FireNumite("trimitere-echipa") + FireNumite("anulare-echipa");
}

// A job that waits until it is let go, saying when it started.
struct Poarta {
    std::promise<void> pornita, deschisa;
    std::shared_future<void> porneste = pornita.get_future().share();
    std::shared_future<void> deschide = deschisa.get_future().share();

    std::function<void()> Lucru() {
        return [this] {
            pornita.set_value();
            deschide.wait();
        };
    }
};

TEST(LucratorEchipa, LucrarileRuleazaPeFirulLorInOrdineaInCareAuVenit) {
    FireEchipa fire;
    QObject context;
    constexpr int Numar = 40;
    auto ordine = std::make_shared<std::vector<int>>();
    std::vector<int> raspunsuri;
    auto fir = std::make_shared<QThread*>(nullptr);
    for (int i = 0; i < Numar; ++i)
        fire.Citire().Posteaza(
            &context,
            [ordine, fir, i] {
                ordine->push_back(i);
                *fir = QThread::currentThread();
            },
            [&raspunsuri, i] { raspunsuri.push_back(i); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return raspunsuri.size() == Numar; }, AsteptareMs));
    std::vector<int> asteptate;
    for (int i = 0; i < Numar; ++i) asteptate.push_back(i);
    EXPECT_EQ(*ordine, asteptate);
    EXPECT_EQ(raspunsuri, asteptate);
    EXPECT_NE(*fir, QThread::currentThread());
    EXPECT_TRUE(fire.Opreste(std::chrono::milliseconds(AsteptareMs)));
}

// A job is held at a gate while the case's job waits behind it; the case acts, the gate opens,
// and a last job's answer (answers keep the jobs' order) tells that the case's came or not.
TEST(LucratorEchipa, UnRaspunsAjungeDoarLaUnContextViuSiNeabandonat) {
    struct Caz {
        const char* nume;
        bool fareContext, stergeContextul, abandoneaza;
        bool ruleaza, raspunde;
    };
    const Caz cazuri[] = {
        {"context viu", false, false, false, true, true},
        {"context sters inainte de raspuns", false, true, false, true, false},
        {"fara context", true, false, false, true, false},
        {"abandonata inainte sa porneasca", false, false, true, false, false},
    };
    FireEchipa fire;
    LucratorEchipa& lucrator = fire.Citire();
    for (const Caz& caz : cazuri) {
        Poarta poarta;
        auto context = std::make_unique<QObject>();
        auto ruleaza = std::make_shared<bool>(false);
        bool raspuns = false, ultimul = false;
        lucrator.Posteaza(nullptr, poarta.Lucru());
        poarta.porneste.wait();
        lucrator.Posteaza(caz.fareContext ? nullptr : context.get(), [ruleaza] { *ruleaza = true; },
                          [&raspuns] { raspuns = true; });
        if (caz.stergeContextul) context.reset();
        if (caz.abandoneaza) lucrator.Abandoneaza();
        poarta.deschisa.set_value();
        QObject martor;
        lucrator.Posteaza(&martor, [] {}, [&ultimul] { ultimul = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return ultimul; }, AsteptareMs)) << caz.nume;
        QCoreApplication::processEvents();
        EXPECT_EQ(*ruleaza, caz.ruleaza) << caz.nume;
        EXPECT_EQ(raspuns, caz.raspunde) << caz.nume;
    }
}

// At the end of the run the reading is cancelled at once and what waits behind it is dropped;
// the send given before gets its grace and runs. The cancellation runs on a thread of the
// owner's, neither the windows' nor the job's. A job given afterwards starts its thread again.
TEST(FireEchipa, OprireaAnuleazaCitireaSiLasaTrimitereaSaSeTermine) {
    FireEchipa fire;
    auto poarta = std::make_shared<Poarta>();
    auto anulare = std::make_shared<AnulareEchipa>();
    auto firAnulare = std::make_shared<QThread*>(nullptr);
    auto firLucru = std::make_shared<QThread*>(nullptr);
    auto dupa = std::make_shared<bool>(false);
    auto trimisa = std::make_shared<bool>(false);
    fire.Citire().Posteaza(
        nullptr,
        [poarta, anulare, firAnulare, firLucru] {
            *firLucru = QThread::currentThread();
            anulare->Foloseste([poarta, firAnulare] {
                *firAnulare = QThread::currentThread();
                poarta->deschisa.set_value();
            });
            poarta->Lucru()();
            anulare->Foloseste({});
        },
        {}, anulare);
    fire.Citire().Posteaza(nullptr, [dupa] { *dupa = true; });
    fire.Trimitere().Posteaza(nullptr, [trimisa] { *trimisa = true; });
    poarta->porneste.wait();

    EXPECT_TRUE(fire.Opreste(std::chrono::milliseconds(AsteptareMs)));
    EXPECT_TRUE(anulare->Anulata());
    EXPECT_NE(*firAnulare, nullptr);
    EXPECT_NE(*firAnulare, QThread::currentThread());
    EXPECT_NE(*firAnulare, *firLucru);
    EXPECT_FALSE(*dupa);
    EXPECT_TRUE(*trimisa);
    EXPECT_FALSE(fire.Citire().Ruleaza() || fire.Trimitere().Ruleaza());

    QObject context;
    bool raspuns = false;
    fire.Citire().Posteaza(&context, [] {}, [&raspuns] { raspuns = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return raspuns; }, AsteptareMs));
}

// A server that takes the connection and never answers: a connection being made cannot be
// cancelled, so the stop returns at its bound with the thread still waiting; once the server
// goes (the connection refused at last), the owner's end waits for it: no thread is left
// (a thread still waiting on the server would stay for its whole timeout).
TEST(FireEchipa, UnServerTacutNuTineOprireaIarFireleSeIncheieCuProprietarul) {
    // Qt's threads leave the system a moment after they were waited for: those of the tests
    // before are gone first.
    ASSERT_TRUE(QTest::qWaitFor([] { return FireEchipei() == 0; }, 10000)) << FireEchipei();
    auto tacut = std::make_unique<AjutorRegistru::ServerTacut>();
    ASSERT_TRUE(tacut->Asculta());
    auto fire = std::make_unique<FireEchipa>();
    auto pornita = std::make_shared<std::promise<void>>();
    std::future<void> porneste = pornita->get_future();
    fire->Citire().Posteaza(nullptr, [pornita, conexiune = tacut->Conexiune(AsteptareMs / 1000)] {
        pornita->set_value();
        RegistruEchipa::Deschide(conexiune, RegistruEchipa::Scop::Citire);
    });
    porneste.wait();
    EXPECT_GT(FireEchipei(), 0);

    const auto inceput = std::chrono::steady_clock::now();
    EXPECT_FALSE(fire->Opreste(std::chrono::milliseconds(500)));
    EXPECT_LT(std::chrono::steady_clock::now() - inceput, std::chrono::milliseconds(AsteptareMs / 2));
    EXPECT_TRUE(fire->Citire().Ruleaza());

    tacut.reset();
    fire.reset();
    EXPECT_TRUE(QTest::qWaitFor([] { return FireEchipei() == 0; }, 10000)) << FireEchipei();
}

}  // namespace
