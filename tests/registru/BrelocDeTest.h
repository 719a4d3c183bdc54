// A desktop keyring of the test's own: a session bus (dbus-daemon) and a Secret Service
// (gnome-keyring-daemon, its login keyring unlocked with a test password), both with their
// home, data, configuration and runtime folders inside a temporary folder, so that the machine's
// own keyring and bus are never touched. The bus's configuration lists no service folders: no
// program of the machine is started on demand.
//
// The two daemons are children of the test process that get SIGKILL from the kernel when the
// thread that started them ends (a crash included); the destructor stops them and removes the
// folder. Start it from the process's main thread, before anything in the process connects to
// a session bus (GLib keeps the first connection for the whole process).
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace AjutorRegistru {

class BrelocDeTest {
public:
    // Empty when the programs the keyring needs are installed; otherwise what is missing.
    static QString CeLipseste();

    // Starts the bus and the keyring; std::runtime_error when one does not start.
    BrelocDeTest();
    ~BrelocDeTest();
    BrelocDeTest(const BrelocDeTest&) = delete;
    BrelocDeTest& operator=(const BrelocDeTest&) = delete;

    QString Folder() const { return folder_.path(); }
    // The environment of a process that uses this keyring: HOME and the XDG folders in the
    // temporary folder, the bus's address, no desktop named (so QtKeychain picks the Secret Service).
    QProcessEnvironment Mediu() const;
    // The same with the bus's address pointing to a socket that does not exist.
    QProcessEnvironment MediuFaraMagistrala() const;
    // Puts Mediu() in the test process's own environment.
    void AplicaInProces() const;
    // Locks the login keyring, as the desktop does when the screen locks; std::runtime_error
    // when the keyring refuses.
    void Blocheaza() const;

private:
    QProcessEnvironment MediuDeBaza() const;
    void PornesteMagistrala();
    void PornesteBrelocul();

    QTemporaryDir folder_;
    QString adresa_;
    std::unique_ptr<QProcess> magistrala_;
    std::unique_ptr<QProcess> breloc_;
};

// Runs a program in the environment given and waits for it at most limitaMs (killing it past
// that); its standard output and error together.
struct Rulare {
    bool Terminat = false;
    int Cod = -1;
    QString Iesire;
};
Rulare Ruleaza(const QString& program, const QStringList& argumente, const QProcessEnvironment& mediu, int limitaMs);

}  // namespace AjutorRegistru
