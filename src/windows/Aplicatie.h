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

class Sesiune;

class Aplicatie : public QApplication {
    Q_OBJECT
public:
    // Makes the session of the run, which the windows are made with.
    Aplicatie(int& argc, char** argv);
    // Closes the session's windows and registers while the application still exists.
    ~Aplicatie() override;

    Sesiune& Sesiunea() { return *sesiune_; }
    // Ends the session (its windows closed, its registers too) and begins a new one, which
    // starts from nothing (tests: one session each).
    Sesiune& SesiuneNoua();

    bool notify(QObject* receptor, QEvent* e) override;

    // Reports the error being handled (call inside a catch block) and asks the event loop
    // to end with the error's status. Returns that status.
    int TerminaCuEroare(std::exception_ptr eroare);

    // The status the run ends with: 0 until an error ended it.
    int CodIesire() const { return codIesire_; }

private:
    void InchideSesiunea();
    int codIesire_ = 0;
    bool raportInCurs_ = false;  // the report of an error is on screen
    std::unique_ptr<Sesiune> sesiune_;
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
