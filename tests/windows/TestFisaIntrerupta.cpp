// A sheet half filled in, the program killed (SIGKILL) in the middle of a section and
// started again: the offer to continue names the person, and Da brings back every answer,
// the completed section with its results and the main window.
#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The program under test comes from the FISA_INTRERUPTA macro, which must expand to a string
// literal for QStringLiteral.
QString Program() { return QStringLiteral(FISA_INTRERUPTA); }

// Both runs get the same environment: home, data and config directories inside the temporary
// directory. The second run therefore finds what the first one stored, and the offscreen platform
// needs no display.
QProcessEnvironment Mediu(const QTemporaryDir& dir) {
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("acasa")));
    mediu.insert(QStringLiteral("XDG_DATA_HOME"), dir.filePath(QStringLiteral("date")));
    mediu.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    mediu.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return mediu;
}

TEST(FisaIntrerupta, DupaOpriireaFortataFisaRevineIntreaga) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());

    QProcess completeaza;
    completeaza.setProcessEnvironment(Mediu(dir));
    completeaza.start(Program(), {QStringLiteral("completeaza")});
    ASSERT_TRUE(completeaza.waitForStarted(10000));
    QByteArray iesire;
    // Output is read until the run prints GATA. 30 s with no new output ends the loop, and the
    // assertion below then fails, showing everything read and stderr.
    while (!iesire.contains("GATA") && completeaza.waitForReadyRead(30000))
        iesire += completeaza.readAllStandardOutput();
    ASSERT_TRUE(iesire.contains("GATA")) << iesire.toStdString() << completeaza.readAllStandardError().toStdString();
    completeaza.kill();  // SIGKILL: nothing of the program runs after it
    ASSERT_TRUE(completeaza.waitForFinished(10000));

    QProcess continua;
    continua.setProcessEnvironment(Mediu(dir));
    continua.start(Program(), {QStringLiteral("continua")});
    // The second run must answer the continue question on its own and exit with 0 within 30 s.
    ASSERT_TRUE(continua.waitForFinished(30000));
    const QString text = QString::fromUtf8(continua.readAllStandardOutput());
    ASSERT_EQ(continua.exitCode(), 0) << text.toStdString() << continua.readAllStandardError().toStdString();

    const QRegularExpression intrebare(QStringLiteral(
        R"(intrebare: Exista o fisa neterminata pentru Popescu Ion, inceputa la \d\d\.\d\d\.\d{4} \d\d:\d\d\. Continuati completarea\?)"));
    EXPECT_TRUE(intrebare.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("persoana: Popescu Ion 45"))) << text.toStdString();
    // Section 0 must show one or more answers of 1 and be completed. Section 1 must start with 2
    // and 1, followed only by zeros, and not be completed.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(R"(sectiunea 0:( 1)+ completata)"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(R"(sectiunea 1: 2 1( 0)* necompletata)"))))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("fereastra principala: vizibila"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(R"(procent A: \d)")))) << text.toStdString();
}

}  // namespace
