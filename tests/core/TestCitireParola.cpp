// grila's reading of the register's password: one line from a descriptor (a pipe here), and
// from a pseudo-terminal with echo off while it is typed and back on afterwards, also when the
// reading is ended by SIGINT.
#include <gtest/gtest.h>
#include <errno.h>
#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#include <utmp.h>

#include <string>

#include "grila/CitireParola.h"

namespace {

// A pipe holding continut, its writing end closed: the reading end.
int Teava(const std::string& continut) {
    int capete[2];
    if (pipe(capete) != 0) return -1;
    if (write(capete[1], continut.data(), continut.size()) != static_cast<ssize_t>(continut.size())) return -1;
    close(capete[1]);
    return capete[0];
}

bool EsteInchis(int fd) { return fcntl(fd, F_GETFD) == -1 && errno == EBADF; }

bool AreEcou(int fd) {
    termios t{};
    return tcgetattr(fd, &t) == 0 && (t.c_lflag & ECHO) != 0;
}

std::string CitesteTot(int fd) {
    std::string tot;
    char bucata[256];
    for (ssize_t n; (n = read(fd, bucata, sizeof bucata)) > 0;) tot.append(bucata, static_cast<std::size_t>(n));
    return tot;
}

// Reads the master's side until text has come (the child writes it once echo is off).
std::string AsteaptaText(int master, const std::string& text) {
    std::string venit;
    char octet;
    while (venit.find(text) == std::string::npos && read(master, &octet, 1) == 1) venit += octet;
    return venit;
}

// A child reading a password on a pseudo-terminal of its own: it writes what it read (or the
// refusal) to a pipe, then waits for the test to look at the terminal before it ends.
struct Copil {
    pid_t pid = -1;
    int master = -1, terminal = -1;  // the terminal's side kept open by the test, to read its settings
    int rezultat = -1, continua = -1;

    Copil() {
        int r[2], c[2];
        if (openpty(&master, &terminal, nullptr, nullptr, nullptr) != 0 || pipe(r) != 0 || pipe(c) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(master);
            close(r[0]);
            close(c[1]);
            login_tty(dup(terminal));
            const CitireParola::Citire citire = CitireParola::DinTerminal(STDIN_FILENO, "Parola: ");
            const std::string raspuns = citire.citita ? "citita:" + citire.parola : "refuz:" + citire.mesaj;
            if (write(r[1], raspuns.data(), raspuns.size()) < 0) _exit(3);
            close(r[1]);
            char octet;
            if (read(c[0], &octet, 1) < 0) _exit(4);
            _exit(0);
        }
        close(r[1]);
        close(c[0]);
        rezultat = r[0];
        continua = c[1];
    }
    ~Copil() {
        for (int fd : {master, terminal, rezultat, continua})
            if (fd >= 0) close(fd);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
    int Asteapta() {
        int stare = 0;
        waitpid(pid, &stare, 0);
        pid = -1;
        return stare;
    }
};

}  // namespace

TEST(CitireParola, UnRandDintrUnDescriptor) {
    struct Caz {
        const char* nume;
        std::string intrare;
        bool citita;
        std::string parola;  // or a piece of the refusal
    };
    const Caz cazuri[] = {
        {"un rand", "secret\n", true, "secret"},
        {"fara sfarsit de rand", "secret", true, "secret"},
        {"doar primul rand", "intai\nal doilea\n", true, "intai"},
        {"spatii si ghilimele", " it's \"da\" \\ \n", true, " it's \"da\" \\ "},
        {"neascii", "\xc8\x98tiin\xc8\x9b\xc4\x83\n", true, "\xc8\x98tiin\xc8\x9b\xc4\x83"},
        {"exact cat se poate", std::string(CitireParola::LungimeMaxima, 'p') + "\n", true,
         std::string(CitireParola::LungimeMaxima, 'p')},
        {"prea lunga", std::string(CitireParola::LungimeMaxima + 1, 'p') + "\n", false, "mai mult de 1024 de octeti"},
        {"mult prea lunga, fara rand", std::string(5000, 'p'), false, "mai mult de 1024 de octeti"},
    };
    for (const Caz& caz : cazuri) {
        const int fd = Teava(caz.intrare);
        ASSERT_GE(fd, 0) << caz.nume;
        const CitireParola::Citire c = CitireParola::DinDescriptor(fd);
        EXPECT_EQ(c.citita, caz.citita) << caz.nume;
        if (caz.citita) {
            EXPECT_EQ(c.parola, caz.parola) << caz.nume;
        } else {
            EXPECT_TRUE(c.parola.empty()) << caz.nume;
            EXPECT_NE(c.mesaj.find("Parola registrului nu poate fi citita: "), std::string::npos) << c.mesaj;
            EXPECT_NE(c.mesaj.find(caz.parola), std::string::npos) << caz.nume << ": " << c.mesaj;
        }
        EXPECT_TRUE(EsteInchis(fd)) << caz.nume;
    }
}

TEST(CitireParola, FaraSursaSeRefuza) {
    const int inchis = Teava("x");
    close(inchis);
    const CitireParola::Citire dinInchis = CitireParola::DinDescriptor(inchis);
    EXPECT_FALSE(dinInchis.citita);
    EXPECT_NE(dinInchis.mesaj.find("descriptorul " + std::to_string(inchis)), std::string::npos) << dinInchis.mesaj;

    // Neither --parola-fd nor a terminal: a pipe in the terminal's place is not read.
    const int teava = Teava("secret\n");
    const CitireParola::Citire faraTerminal = CitireParola::Citeste(-1, teava, "Parola: ");
    EXPECT_FALSE(faraTerminal.citita);
    EXPECT_NE(faraTerminal.mesaj.find("Parola registrului nu poate fi citita: "), std::string::npos);
    EXPECT_NE(faraTerminal.mesaj.find("--parola-fd"), std::string::npos) << faraTerminal.mesaj;
    EXPECT_EQ(CitesteTot(teava), "secret\n");
    close(teava);

    // With --parola-fd, the descriptor is read.
    const CitireParola::Citire dinFd = CitireParola::Citeste(Teava("din fd\n"), -1, "Parola: ");
    EXPECT_TRUE(dinFd.citita);
    EXPECT_EQ(dinFd.parola, "din fd");
}

TEST(CitireParola, TerminalulNuArataParolaSiIsiReiaEcoul) {
    Copil copil;
    ASSERT_GT(copil.pid, 0);
    ASSERT_TRUE(AreEcou(copil.terminal));
    AsteaptaText(copil.master, "Parola: ");
    EXPECT_FALSE(AreEcou(copil.terminal));
    ASSERT_EQ(write(copil.master, "taina mea\n", 10), 10);
    EXPECT_EQ(CitesteTot(copil.rezultat), "citita:taina mea");
    EXPECT_TRUE(AreEcou(copil.terminal));
    // What the terminal showed: the question, never the password.
    close(copil.continua);
    copil.continua = -1;
    close(copil.terminal);
    copil.terminal = -1;
    const int stare = copil.Asteapta();
    EXPECT_TRUE(WIFEXITED(stare) && WEXITSTATUS(stare) == 0);
    const std::string aratat = CitesteTot(copil.master);
    EXPECT_EQ(aratat.find("taina"), std::string::npos) << aratat;
}

TEST(CitireParola, SigintInTimpulCitiriiLasaEcoulPornit) {
    for (const bool dinTastatura : {false, true}) {
        Copil copil;
        ASSERT_GT(copil.pid, 0);
        AsteaptaText(copil.master, "Parola: ");
        ASSERT_FALSE(AreEcou(copil.terminal));
        // Half a password, then Ctrl-C at the keyboard or a kill from elsewhere.
        ASSERT_EQ(write(copil.master, "jumat", 5), 5);
        if (dinTastatura) {
            ASSERT_EQ(write(copil.master, "\x03", 1), 1);
        } else {
            ASSERT_EQ(kill(copil.pid, SIGINT), 0);
        }
        const int stare = copil.Asteapta();
        EXPECT_TRUE(WIFSIGNALED(stare) && WTERMSIG(stare) == SIGINT) << dinTastatura << " " << stare;
        EXPECT_EQ(CitesteTot(copil.rezultat), "");
        EXPECT_TRUE(AreEcou(copil.terminal)) << dinTastatura;
    }
}
