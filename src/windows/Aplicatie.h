// The application object. Errors that end the run are caught in one place, here, where
// Qt hands every event to its receiver: the error is reported in the program's message box
// (what went wrong in words, the error's number and name below) and on standard error, and
// the program ends with a non-zero status. No exception ever passes through Qt's event loop.
#pragma once

#include <exception>
#include <memory>
#include <string>

#include <QApplication>
#include <QString>

class RegistruProgram;

class Aplicatie : public QApplication {
    Q_OBJECT
public:
    // Makes the register access of the run and hands it to the windows' registry.
    Aplicatie(int& argc, char** argv);
    // Closes the registers while the application still exists.
    ~Aplicatie() override;

    RegistruProgram& Registrul() { return *registru_; }

    bool notify(QObject* receptor, QEvent* e) override;

    // Reports the error being handled (call inside a catch block) and asks the event loop
    // to end with the error's status. Returns that status.
    static int TerminaCuEroare(std::exception_ptr eroare);

    // The status the run ends with: 0 until an error ended it.
    static int CodIesire() { return codIesire_; }

private:
    static int codIesire_;
    std::unique_ptr<RegistruProgram> registru_;
};

namespace RaportEroare {

// The report of an error that ends the run: its number and name, what failed (the file
// and where reading stopped, when a file was read) and that the program ends.
QString Text(int numar, const std::string& nume, const std::string& detalii, long long offset);

// What the user reads first: for a data file that cannot be used (grila), that the program
// must be reinstalled; for any other error, that the program ends.
QString Titlu(bool grila);

// The exit status of an error: its number when it fits a status, 1 otherwise.
int Cod(int numar);

}  // namespace RaportEroare
