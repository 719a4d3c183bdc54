// The program itself with a data file it cannot use: it reports the file, the error's
// number and name and where reading stopped, and ends with a non-zero status.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "GrilaDeTest.h"

namespace {

struct Caz {
    const char* nume;
    bool exista;
    std::string continut;
    int cod;
    const char* eroare;
    bool cuOctet;
    friend void PrintTo(const Caz& c, std::ostream* os) { *os << c.nume; }
};

class RaportEroare : public ::testing::TestWithParam<Caz> {};

TEST_P(RaportEroare, ProgramulRaporteazaSiIeseCuCodulErorii) {
    const Caz& caz = GetParam();
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("talvenor"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TALVENOR_EXE), program));
    const std::string grila = dir.filePath(QStringLiteral("resa.dat")).toStdString();
    if (caz.exista) GrilaDeTest::ScrieOcteti(grila, caz.continut);

    QProcess proces;
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    mediu.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("date")));
    // Under the sanitizers the exit code is what is tested: the program ends in the middle of
    // its start, and what Qt's own start-up threads still hold at that moment is sometimes
    // counted as leaked, which would replace the code with the leak checker's. Memory errors
    // stay checked.
    if (mediu.contains(QStringLiteral("ASAN_OPTIONS")))
        mediu.insert(QStringLiteral("ASAN_OPTIONS"),
                     mediu.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":detect_leaks=0"));
    proces.setProcessEnvironment(mediu);
    proces.start(program, {});
    ASSERT_TRUE(proces.waitForFinished(20000)) << "the program did not end";
    const std::string erori = proces.readAllStandardError().toStdString();

    EXPECT_EQ(proces.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(proces.exitCode(), caz.cod) << erori;
    EXPECT_NE(erori.find(grila), std::string::npos) << erori;
    EXPECT_NE(erori.find(caz.eroare), std::string::npos) << erori;
    EXPECT_EQ(erori.find("octetul") != std::string::npos, caz.cuOctet) << erori;
}

const std::string DouaSectiuni = GrilaDeTest::Continut(GrilaDeTest::Sectiuni(2));

INSTANTIATE_TEST_SUITE_P(Fisiere, RaportEroare,
                         ::testing::Values(Caz{"lipsa", false, "", 53, "Eroare de rulare 53: File not found", false},
                                           Caz{"trunchiat", true, DouaSectiuni.substr(0, DouaSectiuni.size() - 5), 62,
                                               "Eroare de rulare 62: Input past end of file", true},
                                           Caz{"numarPreaMare", true, "\"\xa6\"\r\n99999\r\n", 6,
                                               "Eroare de rulare 6: Overflow", true},
                                           Caz{"gol", true, "", 62, "nu contine nicio sectiune", false},
                                           Caz{"nouaSectiuni", true, GrilaDeTest::Continut(GrilaDeTest::Sectiuni(9)), 9,
                                               "cel mult 8", false}),
                         [](const auto& info) { return std::string(info.param.nume); });

}  // namespace
