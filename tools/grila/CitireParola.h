// The register's password for grila: typed at the terminal with echo off, or one line from a
// file descriptor a script hands over with --parola-fd N (a pipe, a here-document, a file).
//
// Where echo is off, a handler of SIGINT, SIGTERM, SIGQUIT and SIGHUP puts the terminal's
// settings back before the signal goes on to what it did before (ending the program, as a
// rule), and Ctrl-Z is ignored while the password is typed: a stopped program would leave the
// shell a terminal that does not echo. Every return puts the settings and the handlers back.
//
// The password's bytes are wiped when the Citire that holds them goes; they are never printed.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace CitireParola {

constexpr std::size_t LungimeMaxima = 1024;

// The password read, or the message saying why there is none
// ("Parola registrului nu poate fi citita: ...").
struct Citire {
    Citire();
    ~Citire();
    Citire(Citire&&) noexcept = default;
    // Wipes the password held before taking the other's.
    Citire& operator=(Citire&& alta) noexcept;
    Citire(const Citire&) = delete;
    Citire& operator=(const Citire&) = delete;

    bool citita = false;
    std::string parola;
    std::string mesaj;
};

// One line from fd (read up to the first newline or the end, the newline not kept); fd is
// closed afterwards, whatever happened. A line longer than LungimeMaxima bytes is refused.
Citire DinDescriptor(int fd);

// One line typed at the terminal fd, echo off while it is typed; intrebare is written to
// standard error first. A fd that is no terminal is refused.
Citire DinTerminal(int fd, const std::string& intrebare);

// The descriptor's number an option such as --parola-fd N gives (N: decimal digits, at most
// nine); nothing when it is not one.
std::optional<int> Descriptor(const std::string& text);

// From fdParola when one was given (>= 0), else from the terminal fdTerminal when it is one,
// else a refusal that names --parola-fd.
Citire Citeste(int fdParola, int fdTerminal, const std::string& intrebare);

}  // namespace CitireParola
