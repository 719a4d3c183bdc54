/*
 * Runs a private session bus and gnome-keyring-daemon for one test, and builds environments that
 * point processes at them. The constructor makes the home, XDG and runtime folders, starts
 * dbus-daemon with a generated configuration and reads its address. It then starts the keyring
 * daemon on that bus, feeds it the test password on its standard input, and waits with gdbus until
 * the secrets service appears. Every environment builder starts from MediuDeBaza. Ruleaza runs
 * short helper programs such as gdbus, and each child is stopped in the reverse order of starting.
 */
#include "BrelocDeTest.h"

#include <sys/prctl.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <csignal>
#include <stdexcept>

#include "AjutorRegistru.h"

namespace AjutorRegistru {

namespace {

const char* const ParolaTest = "parola-de-test";
const int LimitaPornireMs = 10000;

// The kernel kills the child when the thread that started it ends, however it ends.
void LegaDeParinte(QProcess& proces)
{
    // The modifier runs in the child between fork and exec. PR_SET_PDEATHSIG fires when the thread
    // that forked it exits.
    proces.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

void Opreste(std::unique_ptr<QProcess>& proces)
{
    if (!proces)
        return;
    // terminate sends SIGTERM first. kill is used only if the process is still running after 5 s,
    // and the second wait bounds the whole stop at about 10 s.
    proces->terminate();
    if (!proces->waitForFinished(5000)) {
        proces->kill();
        proces->waitForFinished(5000);
    }
    // After reset the pointer is null and later calls return at once, so the destructor can safely
    // call this again after the constructor's catch did.
    proces.reset();
}

QString ConfiguratieMagistrala(const QString& folder)
{
    // dbus-daemon makes its socket in the given folder. EXTERNAL authentication checks the
    // connecting user's id, and the default policy allows every send, ownership and eavesdrop.
    return QStringLiteral(
               "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
               "<busconfig>\n"
               "  <type>session</type>\n"
               "  <listen>unix:dir=%1</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "    <allow own=\"*\"/>\n"
               "  </policy>\n"
               "</busconfig>\n")
        .arg(folder);
}

}  // namespace

QString BrelocDeTest::CeLipseste()
{
    QStringList lipsa;
    // All three names are checked, so the message lists every missing program, not just the first.
    for (const char* program : {"dbus-daemon", "gnome-keyring-daemon", "gdbus"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
            lipsa << QString::fromLatin1(program);
    return lipsa.join(QStringLiteral(", "));
}

BrelocDeTest::BrelocDeTest()
{
    if (!folder_.isValid())
        throw std::runtime_error("nu se poate crea un folder temporar pentru breloc");
    for (const char* sub : {"home", "date", "config", "cache", "run"})
        QDir(folder_.path()).mkpath(QString::fromLatin1(sub));
    // The runtime folder is made owner-only (0700), as an XDG runtime folder is expected to be.
    QFile::setPermissions(folder_.filePath(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    try {
        PornesteMagistrala();
        PornesteBrelocul();
    } catch (...) {
        Opreste(breloc_);
        Opreste(magistrala_);
        throw;
    }
}

BrelocDeTest::~BrelocDeTest()
{
    Opreste(breloc_);
    Opreste(magistrala_);
}

QProcessEnvironment BrelocDeTest::MediuDeBaza() const
{
    QProcessEnvironment mediu = QProcessEnvironment::systemEnvironment();
    mediu.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
    mediu.insert(QStringLiteral("XDG_DATA_HOME"), folder_.filePath(QStringLiteral("date")));
    mediu.insert(QStringLiteral("XDG_CONFIG_HOME"), folder_.filePath(QStringLiteral("config")));
    mediu.insert(QStringLiteral("XDG_CACHE_HOME"), folder_.filePath(QStringLiteral("cache")));
    mediu.insert(QStringLiteral("XDG_RUNTIME_DIR"), folder_.filePath(QStringLiteral("run")));
    // These variables could name the machine's desktop, display, keyring or bus. Dropping them
    // keeps the children on the private bus and stops a desktop-specific backend from being
    // chosen.
    for (const char* nume : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
                             "DISPLAY", "WAYLAND_DISPLAY", "GNOME_KEYRING_CONTROL", "DBUS_STARTER_ADDRESS"})
        mediu.remove(QString::fromLatin1(nume));
    return mediu;
}

QProcessEnvironment BrelocDeTest::Mediu() const
{
    QProcessEnvironment mediu = MediuDeBaza();
    mediu.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), adresa_);
    return mediu;
}

QProcessEnvironment BrelocDeTest::MediuFaraMagistrala() const
{
    QProcessEnvironment mediu = MediuDeBaza();
    // The socket name is inside the temporary folder and is never created, so any attempt to
    // connect to this bus fails.
    mediu.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                 QStringLiteral("unix:path=") + folder_.filePath(QStringLiteral("nicio-magistrala")));
    return mediu;
}

void BrelocDeTest::AplicaInProces() const
{
    const QProcessEnvironment sistem = QProcessEnvironment::systemEnvironment();
    const QProcessEnvironment mediu = Mediu();
    // Variables in the process that Mediu lacks, such as the desktop and display ones, are unset
    // first. Then every Mediu value is written, overwriting the existing ones.
    for (const QString& nume : sistem.keys())
        if (!mediu.contains(nume))
            qunsetenv(nume.toLocal8Bit().constData());
    for (const QString& nume : mediu.keys())
        qputenv(nume.toLocal8Bit().constData(), mediu.value(nume).toLocal8Bit());
}

void BrelocDeTest::Blocheaza() const
{
    // Calls the Secret Service Lock method on the login collection through the private bus.
    const Rulare blocare = Ruleaza(
        QStringLiteral("gdbus"),
        {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"), QStringLiteral("org.freedesktop.secrets"),
         QStringLiteral("--object-path"), QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("--method"),
         QStringLiteral("org.freedesktop.Secret.Service.Lock"), QStringLiteral("['/org/freedesktop/secrets/collection/login']")},
        Mediu(), LimitaPornireMs);
    // A timeout and a non-zero exit code are both treated as a refusal; gdbus's output goes into
    // the message.
    if (!blocare.Terminat || blocare.Cod != 0)
        throw std::runtime_error("brelocul nu s-a blocat: " + blocare.Iesire.toStdString());
}

void BrelocDeTest::PornesteMagistrala()
{
    const QString configuratie = folder_.filePath(QStringLiteral("magistrala.conf"));
    ScrieFisier(configuratie.toStdString(), ConfiguratieMagistrala(folder_.filePath(QStringLiteral("run"))).toStdString());
    magistrala_ = std::make_unique<QProcess>();
    LegaDeParinte(*magistrala_);
    magistrala_->setProcessEnvironment(MediuDeBaza());
    // --nofork keeps the daemon a direct child that QProcess can stop. --print-address=1 writes
    // the bus address as one line on standard output.
    magistrala_->start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + configuratie, QStringLiteral("--nofork"),
                        QStringLiteral("--print-address=1")});
    // Waits until a whole line is buffered, or until a 10 s wait brings no new data; the empty
    // body is all the loop needs.
    while (!magistrala_->canReadLine() && magistrala_->waitForReadyRead(LimitaPornireMs)) {
    }
    // If the daemon printed nothing, readLine gives an empty string and the check below throws.
    adresa_ = QString::fromLocal8Bit(magistrala_->readLine()).trimmed();
    if (adresa_.isEmpty())
        throw std::runtime_error("dbus-daemon nu a dat adresa magistralei");
}

void BrelocDeTest::PornesteBrelocul()
{
    breloc_ = std::make_unique<QProcess>();
    LegaDeParinte(*breloc_);
    // Mediu carries the private bus's address, so the keyring registers there and not on the
    // machine's bus.
    breloc_->setProcessEnvironment(Mediu());
    // The daemon's standard error goes to the test's output; its standard output stays in the pipe
    // and is never read.
    breloc_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // --unlock makes the daemon read a password from standard input to unlock the login keyring.
    breloc_->start(QStringLiteral("gnome-keyring-daemon"),
                   {QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    if (!breloc_->waitForStarted(LimitaPornireMs))
        throw std::runtime_error("gnome-keyring-daemon nu porneste");
    // The daemon reads the password up to the end of its input; with no event loop running
    // here, the bytes are pushed out before the channel is closed.
    breloc_->write(ParolaTest);
    breloc_->waitForBytesWritten(LimitaPornireMs);
    breloc_->closeWriteChannel();
    // gdbus wait returns once the name is on the bus, or fails after its own 10 s timeout. The
    // process bound is 5 s longer, so gdbus normally reports the timeout itself instead of being
    // killed.
    const Rulare asteptare = Ruleaza(QStringLiteral("gdbus"),
                                     {QStringLiteral("wait"), QStringLiteral("--session"), QStringLiteral("--timeout"),
                                      QString::number(LimitaPornireMs / 1000), QStringLiteral("org.freedesktop.secrets")},
                                     Mediu(), LimitaPornireMs + 5000);
    if (!asteptare.Terminat || asteptare.Cod != 0)
        throw std::runtime_error("serviciul de parole nu a aparut pe magistrala: " + asteptare.Iesire.toStdString());
}

Rulare Ruleaza(const QString& program, const QStringList& argumente, const QProcessEnvironment& mediu, int limitaMs)
{
    QProcess proces;
    LegaDeParinte(proces);
    proces.setProcessEnvironment(mediu);
    // Standard error is merged into standard output, so Iesire holds both streams.
    proces.setProcessChannelMode(QProcess::MergedChannels);
    proces.start(program, argumente);
    Rulare rulare;
    rulare.Terminat = proces.waitForFinished(limitaMs);
    if (!rulare.Terminat) {
        proces.kill();
        proces.waitForFinished(5000);
    }
    // A crash, or a kill after the bound, gives -1 instead of an exit code. A program killed this
    // way has Terminat false and Cod -1.
    rulare.Cod = proces.exitStatus() == QProcess::NormalExit ? proces.exitCode() : -1;
    rulare.Iesire = QString::fromUtf8(proces.readAll());
    return rulare;
}

}  // namespace AjutorRegistru
