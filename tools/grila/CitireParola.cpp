/*
 * Gets the register's password either as one line from a given file descriptor or typed at a
 * terminal with echo turned off. CitesteRand does the reading for both paths; DinTerminal first
 * wraps it in an EcouOprit. EcouOprit saves the terminal settings and the old signal actions in
 * file-scope variables, which the signal handler LaSemnal shares so that it can restore them
 * before the signal proceeds. Citire reserves room for the longest accepted line and zeroes the
 * password bytes whenever it is destroyed or assigned over.
 */
#include "grila/CitireParola.h"

#include <errno.h>
#include <signal.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <iterator>
#include <utility>

namespace CitireParola {

namespace {

const char* const Inceput = "Parola registrului nu poate fi citita: ";

Citire Refuz(const std::string& motiv) {
    Citire c;
    c.mesaj = Inceput + motiv;
    return c;
}

// One line from fd, byte by byte so that nothing after the newline is taken from the fd.
Citire CitesteRand(int fd, const std::string& sursa) {
    // Room reserved by the Citire constructor means the pushes below never move the password to a
    // new buffer.
    Citire c;
    std::size_t lungime = 0;
    for (;;) {
        char octet = 0;
        const ssize_t n = read(fd, &octet, 1);
        // A read cut short by a signal is retried; any other error returns a refusal, and the
        // bytes taken so far are wiped with c.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Refuz(sursa + " nu poate fi citit.");
        if (n == 0 || octet == '\n') break;
        // Bytes past the limit are counted but not kept, and reading goes on to the newline, so an
        // overlong line is consumed in full before it is refused. 1025 bytes give lungime 1025,
        // which is more than 1024, and the line is refused. An empty line or an immediate end of
        // input gives a read, empty password.
        if (++lungime <= LungimeMaxima) c.parola.push_back(octet);
    }
    if (lungime > LungimeMaxima) return Refuz("are mai mult de " + std::to_string(LungimeMaxima) + " de octeti.");
    c.citita = true;
    return c;
}

// What the handlers put back.
const int Semnale[] = {SIGINT, SIGTERM, SIGQUIT, SIGHUP};
// Set only while echo is off: the handler restores the settings saved here to this descriptor.
int terminal = -1;
termios setariVechi{};
struct sigaction actiuniVechi[std::size(Semnale)];

extern "C" void LaSemnal(int semnal) {
    // The old action is put back before raise, so the re-raised signal gets the behaviour it had
    // before echo was turned off.
    tcsetattr(terminal, TCSAFLUSH, &setariVechi);
    for (std::size_t i = 0; i < std::size(Semnale); ++i)
        if (Semnale[i] == semnal) sigaction(semnal, &actiuniVechi[i], nullptr);
    // Blocked while the handler runs, the signal is taken again, as before, on return.
    raise(semnal);
}

// Echo off for as long as it lives; the settings and the handlers back on every way out.
class EcouOprit {
public:
    explicit EcouOprit(int fd) {
        // If the settings cannot be read, nothing is changed and activ_ stays false.
        if (tcgetattr(fd, &setariVechi) != 0) return;
        terminal = fd;
        struct sigaction actiune {};
        actiune.sa_handler = &LaSemnal;
        sigemptyset(&actiune.sa_mask);
        for (std::size_t i = 0; i < std::size(Semnale); ++i) sigaction(Semnale[i], &actiune, &actiuniVechi[i]);
        struct sigaction ignora {};
        ignora.sa_handler = SIG_IGN;
        sigemptyset(&ignora.sa_mask);
        sigaction(SIGTSTP, &ignora, &oprireVeche_);
        termios fara = setariVechi;
        // ECHO off hides the typed bytes; ECHONL still echoes the newline, so the cursor moves on
        // after Enter. TCSAFLUSH drops input typed before the change.
        fara.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        fara.c_lflag |= ECHONL;
        activ_ = tcsetattr(fd, TCSAFLUSH, &fara) == 0;
        // When echo cannot be turned off, the handlers installed above are removed at once, since
        // the destructor only restores an active object.
        if (!activ_) PuneInapoi();
    }
    ~EcouOprit() {
        if (activ_) PuneInapoi();
    }
    EcouOprit(const EcouOprit&) = delete;
    EcouOprit& operator=(const EcouOprit&) = delete;

    bool Activ() const { return activ_; }

private:
    void PuneInapoi() {
        tcsetattr(terminal, TCSAFLUSH, &setariVechi);
        for (std::size_t i = 0; i < std::size(Semnale); ++i) sigaction(Semnale[i], &actiuniVechi[i], nullptr);
        sigaction(SIGTSTP, &oprireVeche_, nullptr);
        terminal = -1;
    }

    bool activ_ = false;
    struct sigaction oprireVeche_ {};
};

}  // namespace

// 1025 bytes of capacity hold a full-length password without reallocation.
Citire::Citire() { parola.reserve(LungimeMaxima + 1); }

Citire::~Citire() {
    if (!parola.empty()) explicit_bzero(parola.data(), parola.size());
}

// Self-assignment returns at once; otherwise the password held is wiped before the other's is
// moved in.
Citire& Citire::operator=(Citire&& alta) noexcept {
    if (this == &alta) return *this;
    if (!parola.empty()) explicit_bzero(parola.data(), parola.size());
    citita = alta.citita;
    parola = std::move(alta.parola);
    mesaj = std::move(alta.mesaj);
    return *this;
}

Citire DinDescriptor(int fd) {
    Citire c = CitesteRand(fd, "descriptorul " + std::to_string(fd));
    close(fd);
    return c;
}

Citire DinTerminal(int fd, const std::string& intrebare) {
    // Without a terminal, echo cannot be turned off, so the password is refused rather than read.
    if (!isatty(fd)) return Refuz("intrarea nu este un terminal; dati parola cu --parola-fd N.");
    const EcouOprit ecou(fd);
    if (!ecou.Activ()) return Refuz("ecoul terminalului nu poate fi oprit.");
    if (write(STDERR_FILENO, intrebare.data(), intrebare.size()) < 0) {
        // The question is a courtesy: the password is read all the same.
    }
    return CitesteRand(fd, "terminalul");
}

std::optional<int> Descriptor(const std::string& text) {
    // At most nine decimal digits, so the largest accepted value, 999999999, fits in an int and
    // stoi cannot overflow; signs, spaces and empty text are refused.
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

Citire Citeste(int fdParola, int fdTerminal, const std::string& intrebare) {
    // A descriptor given on the command line takes precedence over the terminal.
    if (fdParola >= 0) return DinDescriptor(fdParola);
    return DinTerminal(fdTerminal, intrebare);
}

}  // namespace CitireParola
