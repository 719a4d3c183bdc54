#include "ServerPostgres.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

extern char** environ;

namespace AjutorRegistru {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clipa = std::chrono::steady_clock;

namespace {

// With the socket alone the port only names the socket file, which lives in the server's own
// folder, so every server can have the usual one.
constexpr int PortSocket = 5432;
constexpr const char* Superutilizator = "postgres";
constexpr auto TimpPornire = 30s;

// How the clusters are made; the template records it, so that a change makes a new one.
const std::vector<std::string> OptiuniInitdb = {
    "-U", Superutilizator, "--auth=trust", "--encoding=UTF8", "--locale=C.UTF-8",
    // 1 MB WAL segments instead of 16: the cluster copied for each server is smaller.
    "--wal-segsize=1", "--no-sync", "--no-instructions"};

std::runtime_error EroareSistem(const std::string& ce) {
    const int e = errno;
    return std::runtime_error(ce + ": " + std::strerror(e));
}

std::string CitesteTot(const std::string& cale) {
    std::ifstream in(cale, std::ios::binary);
    std::ostringstream tot;
    tot << in.rdbuf();
    return tot.str();
}

void ScrieTot(const std::string& cale, const std::string& continut) {
    std::ofstream out(cale, std::ios::binary | std::ios::trunc);
    out << continut;
    if (!out.flush()) throw std::runtime_error("could not write " + cale);
}

std::uintmax_t Marime(const std::string& cale) {
    std::error_code e;
    const auto m = fs::file_size(cale, e);
    return e ? 0 : m;
}

// What the log holds from byte `deLa` on, at most its last 4000 characters.
std::string CoadaJurnal(const std::string& cale, std::uintmax_t deLa = 0) {
    std::string text = CitesteTot(cale);
    text.erase(0, std::min<std::size_t>(text.size(), static_cast<std::size_t>(deLa)));
    if (text.size() > 4000) text = "..." + text.substr(text.size() - 4000);
    return text.empty() ? "(the server's log is empty)" : text;
}

// The user the server runs as: the current one, or `postgres` when the tests run as root.
struct Utilizator {
    bool Schimba = false;
    uid_t Uid = 0;
    gid_t Gid = 0;
    std::vector<gid_t> Grupuri;
};

Utilizator UtilizatorServer() {
    Utilizator u;
    u.Uid = ::geteuid();
    u.Gid = ::getegid();
    if (u.Uid != 0) return u;
    const passwd* pw = ::getpwnam("postgres");
    if (pw == nullptr)
        throw std::runtime_error(
            "the tests run as root, which PostgreSQL refuses, and there is no `postgres` user to run it as");
    const std::string nume = pw->pw_name;
    u.Schimba = true;
    u.Uid = pw->pw_uid;
    u.Gid = pw->pw_gid;
    int n = 16;
    u.Grupuri.resize(n);
    while (::getgrouplist(nume.c_str(), u.Gid, u.Grupuri.data(), &n) == -1) u.Grupuri.resize(n);
    u.Grupuri.resize(n);
    return u;
}

// Whether the user can reach a folder: every folder on the way lets it through.
bool Accesibil(const fs::path& cale, const Utilizator& u) {
    if (!u.Schimba) return true;
    fs::path pana;
    for (const fs::path& parte : cale) {
        pana /= parte;
        struct stat st {};
        if (::stat(pana.c_str(), &st) != 0) return false;
        mode_t bit = S_IXOTH;
        if (st.st_uid == u.Uid)
            bit = S_IXUSR;
        else if (st.st_gid == u.Gid || std::find(u.Grupuri.begin(), u.Grupuri.end(), st.st_gid) != u.Grupuri.end())
            bit = S_IXGRP;
        if ((st.st_mode & bit) == 0) return false;
    }
    return true;
}

// $TMPDIR when it suits (a Unix socket path has at most 107 bytes, and the server's user must
// reach it), /tmp otherwise.
std::string FolderTemporarBaza(const Utilizator& u) {
    std::string t;
    if (const char* v = std::getenv("TMPDIR")) t = v;
    while (t.size() > 1 && t.back() == '/') t.pop_back();
    std::error_code e;
    if (t.size() > 1 && t.size() <= 64 && t.front() == '/' && fs::is_directory(t, e) && Accesibil(t, u)) return t;
    return "/tmp";
}

// The programs of the newest PostgreSQL installed.
std::string DosarBinare() {
    const fs::path baza = "/usr/lib/postgresql";
    std::string ales;
    std::vector<long> versiuneAleasa;
    std::error_code e;
    for (const fs::directory_entry& d : fs::directory_iterator(baza, e)) {
        const std::string nume = d.path().filename().string();
        std::vector<long> versiune;
        std::istringstream parti(nume);
        std::string parte;
        bool numeric = !nume.empty();
        while (numeric && std::getline(parti, parte, '.')) {
            numeric = !parte.empty() && parte.find_first_not_of("0123456789") == std::string::npos;
            if (numeric) versiune.push_back(std::stol(parte));
        }
        const fs::path bin = d.path() / "bin";
        if (!numeric || ::access((bin / "postgres").c_str(), X_OK) != 0 ||
            ::access((bin / "initdb").c_str(), X_OK) != 0)
            continue;
        if (ales.empty() || versiune > versiuneAleasa) {
            ales = bin.string();
            versiuneAleasa = versiune;
        }
    }
    if (ales.empty())
        throw std::runtime_error(
            "no PostgreSQL server under /usr/lib/postgresql/*/bin (the Debian package postgresql)");
    return ales;
}

bool FirPrincipal() { return static_cast<pid_t>(::syscall(SYS_gettid)) == ::getpid(); }

// Why a child could not exec, written to its log; only async-signal-safe calls.
[[noreturn]] void IesireCopil(const char* ce) {
    const char prefix[] = "could not start the server's program: ";
    [[maybe_unused]] ssize_t n = ::write(2, prefix, sizeof prefix - 1);
    n = ::write(2, ce, std::strlen(ce));
    n = ::write(2, "\n", 1);
    ::_exit(127);
}

// Runs a program as the server's user, in `dirLucru`, its output appended to the log. The
// kernel sends it `semnalLaMoarte` when this thread ends, so that the program does not
// outlive a test that was killed.
pid_t Lanseaza(const std::vector<std::string>& argumente, const Utilizator& u, const std::string& dirLucru,
               const std::string& jurnal, int semnalLaMoarte) {
    if (!FirPrincipal())
        throw std::logic_error(
            "start the PostgreSQL server of the tests from the main thread: it is stopped when the thread that "
            "started it ends");
    std::vector<char*> argv;
    for (const std::string& a : argumente) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int nul = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (nul < 0) throw EroareSistem("/dev/null");
    const int iesire = ::open(jurnal.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (iesire < 0) {
        ::close(nul);
        throw EroareSistem(jurnal);
    }
    sigset_t niciunul;
    sigemptyset(&niciunul);
    const pid_t parinte = ::getpid();

    const pid_t pid = ::fork();
    if (pid == 0) {
        // From here to exec only async-signal-safe calls: the test may have other threads.
        // Out of the terminal's process group: a Ctrl-C reaches the test alone, and the server goes
        // down with it.
        ::setpgid(0, 0);
        ::signal(SIGCHLD, SIG_DFL);
        ::sigprocmask(SIG_SETMASK, &niciunul, nullptr);
        if (::dup2(nul, 0) < 0 || ::dup2(iesire, 1) < 0 || ::dup2(iesire, 2) < 0) ::_exit(127);
        if (::chdir(dirLucru.c_str()) != 0) IesireCopil("chdir");
        if (u.Schimba) {
            if (::setgroups(u.Grupuri.size(), u.Grupuri.data()) != 0) IesireCopil("setgroups");
            if (::setgid(u.Gid) != 0) IesireCopil("setgid");
            if (::setuid(u.Uid) != 0) IesireCopil("setuid");
        }
        // After the change of user, which clears it. If the test ended before this line, the
        // signal would never come.
        if (::prctl(PR_SET_PDEATHSIG, semnalLaMoarte) != 0) IesireCopil("prctl");
        if (::getppid() != parinte) ::_exit(127);
        ::close_range(3, ~0U, 0);
        ::execve(argv[0], argv.data(), environ);
        IesireCopil(argv[0]);
    }
    const int eroareFork = errno;
    ::close(nul);
    ::close(iesire);
    if (pid < 0) {
        errno = eroareFork;
        throw EroareSistem("fork");
    }
    return pid;
}

// Waits at most `timp` for the child to end and reaps it; false if it still runs.
bool AsteaptaIesirea(pid_t pid, Clipa::duration timp, int* stare = nullptr) {
    const auto limita = Clipa::now() + timp;
    for (;;) {
        int s = 0;
        const pid_t r = ::waitpid(pid, &s, WNOHANG);
        // ECHILD: someone else reaped it (SIGCHLD ignored); it has ended all the same.
        if (r == pid || (r < 0 && errno == ECHILD)) {
            if (stare != nullptr) *stare = r == pid ? s : 0;
            return true;
        }
        if (Clipa::now() >= limita) return false;
        std::this_thread::sleep_for(2ms);
    }
}

// Stops the postmaster with `semnal` (SIGINT fast, SIGQUIT immediate), harder if it does not
// end in a few seconds, and reaps it.
void OpresteProces(pid_t pid, int semnal) {
    ::kill(pid, semnal);
    if (AsteaptaIesirea(pid, 10s)) return;
    if (semnal != SIGQUIT) {
        ::kill(pid, SIGQUIT);
        if (AsteaptaIesirea(pid, 5s)) return;
    }
    ::kill(pid, SIGKILL);
    AsteaptaIesirea(pid, std::chrono::hours(1));
}

void Initdb(const std::string& binare, const std::string& date, const std::string& folder, const Utilizator& u,
            const std::string& jurnal) {
    std::vector<std::string> comanda = {binare + "/initdb", "-D", date};
    comanda.insert(comanda.end(), OptiuniInitdb.begin(), OptiuniInitdb.end());
    const auto inceput = Marime(jurnal);
    const pid_t pid = Lanseaza(comanda, u, folder, jurnal, SIGKILL);
    int stare = 0;
    AsteaptaIesirea(pid, std::chrono::hours(1), &stare);
    if (!(WIFEXITED(stare) && WEXITSTATUS(stare) == 0) || !fs::exists(date + "/PG_VERSION"))
        throw std::runtime_error("initdb failed in " + date + ":\n" + CoadaJurnal(jurnal, inceput));
}

void CopiazaFisier(const std::string& din, const std::string& in, const struct stat& st, const Utilizator& u) {
    const int sursa = ::open(din.c_str(), O_RDONLY | O_CLOEXEC);
    if (sursa < 0) throw EroareSistem(din);
    const int destinatie = ::open(in.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (destinatie < 0) {
        ::close(sursa);
        throw EroareSistem(in);
    }
    bool bun = true;
    bool inNucleu = true;  // copy_file_range, or read/write where it does not work
    for (;;) {
        ssize_t n = 0;
        if (inNucleu) {
            n = ::copy_file_range(sursa, nullptr, destinatie, nullptr, 1 << 30, 0);
            if (n < 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                inNucleu = false;
                continue;
            }
        } else {
            char bloc[1 << 16];
            n = ::read(sursa, bloc, sizeof bloc);
            for (ssize_t scris = 0; n > 0 && scris < n;) {
                const ssize_t m = ::write(destinatie, bloc + scris, static_cast<std::size_t>(n - scris));
                if (m < 0 && errno != EINTR) {
                    n = -1;
                    break;
                }
                if (m > 0) scris += m;
            }
        }
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            bun = n == 0;
            break;
        }
    }
    if (bun)
        bun = ::fchmod(destinatie, st.st_mode & 07777) == 0 && (!u.Schimba || ::fchown(destinatie, u.Uid, u.Gid) == 0);
    const int eroare = errno;
    ::close(sursa);
    if (::close(destinatie) != 0) bun = false;
    errno = eroare;
    if (!bun) throw EroareSistem("copying " + din + " to " + in);
}

// Copies a folder with its modes, owned by the server's user when it is another one.
void CopiazaDosar(const std::string& din, const std::string& in, const Utilizator& u) {
    struct stat st {};
    if (::lstat(din.c_str(), &st) != 0) throw EroareSistem(din);
    if (::mkdir(in.c_str(), 0700) != 0) throw EroareSistem("mkdir " + in);
    DIR* d = ::opendir(din.c_str());
    if (d == nullptr) throw EroareSistem(din);
    std::vector<std::string> nume;
    while (const dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) nume.emplace_back(e->d_name);
    }
    ::closedir(d);
    for (const std::string& n : nume) {
        const std::string a = din + "/" + n, b = in + "/" + n;
        struct stat sa {};
        if (::lstat(a.c_str(), &sa) != 0) throw EroareSistem(a);
        if (S_ISDIR(sa.st_mode)) {
            CopiazaDosar(a, b, u);
        } else if (S_ISREG(sa.st_mode)) {
            CopiazaFisier(a, b, sa, u);
        } else if (S_ISLNK(sa.st_mode)) {
            std::vector<char> tinta(static_cast<std::size_t>(sa.st_size) + 1);
            const ssize_t m = ::readlink(a.c_str(), tinta.data(), tinta.size());
            if (m < 0 || ::symlink(std::string(tinta.data(), static_cast<std::size_t>(m)).c_str(), b.c_str()) != 0 ||
                (u.Schimba && ::lchown(b.c_str(), u.Uid, u.Gid) != 0))
                throw EroareSistem("copying the link " + a);
        }
    }
    if (::chmod(in.c_str(), st.st_mode & 07777) != 0 || (u.Schimba && ::chown(in.c_str(), u.Uid, u.Gid) != 0))
        throw EroareSistem("setting the owner and mode of " + in);
}

// The server's data folder at `date`: a copy of the template made once per build tree (by
// initdb, under a file lock, so that the test processes of one ctest run do not race), or a
// cluster of its own when there is no template.
void PregatesteDate(const std::string& binare, const std::string& date, const std::string& folder, const Utilizator& u,
                    const std::string& jurnal) {
#ifdef TALVENOR_PG_SABLON
    const std::string sablon = TALVENOR_PG_SABLON;
    std::error_code e;
    fs::create_directories(sablon, e);
    const int blocare = e ? -1 : ::open((sablon + "/blocare").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (blocare >= 0) {
        struct Inchide {
            int fd;
            ~Inchide() { ::close(fd); }
        } inchide{blocare};
        while (::flock(blocare, LOCK_EX) != 0) {
            if (errno != EINTR) throw EroareSistem("flock " + sablon + "/blocare");
        }
        std::string marca = binare;
        for (const std::string& o : OptiuniInitdb) marca += " " + o;
        marca += "\n";
        const std::string dateSablon = sablon + "/date", gata = sablon + "/gata";
        if (CitesteTot(gata) == marca && fs::exists(dateSablon + "/PG_VERSION")) {
            CopiazaDosar(dateSablon, date, u);
            return;
        }
        // Missing, left half made, or made by another PostgreSQL: made again.
        fs::remove(gata, e);
        fs::remove_all(dateSablon, e);
        fs::remove_all(dateSablon + ".nou", e);
        Initdb(binare, date, folder, u, jurnal);
        CopiazaDosar(date, dateSablon + ".nou", Utilizator{});
        fs::rename(dateSablon + ".nou", dateSablon);
        ScrieTot(gata + ".nou", marca);
        fs::rename(gata + ".nou", gata);
        return;
    }
#endif
    Initdb(binare, date, folder, u, jurnal);
}

std::string SpatiuPid() {
    char legatura[128];
    const ssize_t n = ::readlink("/proc/self/ns/pid", legatura, sizeof legatura);
    return n > 0 ? std::string(legatura, static_cast<std::size_t>(n)) : std::string();
}

// A zombie no one has reaped counts as ended.
bool ProcesViu(pid_t pid) {
    if (pid <= 0 || (::kill(pid, 0) != 0 && errno == ESRCH)) return false;
    std::istringstream stat(CitesteTot("/proc/" + std::to_string(pid) + "/stat"));
    std::string numar, nume, stare;
    return !(stat >> numar >> nume >> stare) || stare != "Z";
}

// Removes the folders of servers whose test process was killed (its destructor never ran):
// the process that made the folder is gone and so is the server. Only folders made in this
// PID namespace, where those numbers mean the same processes.
void CurataFoldereAbandonate(const std::string& baza, const std::string& spatiu) {
    if (spatiu.empty()) return;
    std::error_code e;
    for (const fs::directory_entry& d : fs::directory_iterator(baza, e)) {
        const fs::path cale = d.path();
        std::error_code e2;
        if (cale.filename().string().rfind("pgt-", 0) != 0 || !d.is_directory(e2) || d.is_symlink(e2)) continue;
        std::istringstream proprietar(CitesteTot((cale / "proprietar").string()));
        std::string spatiuFolder;
        pid_t pid = 0;
        if (!(proprietar >> spatiuFolder >> pid) || spatiuFolder != spatiu || ProcesViu(pid)) continue;
        pid_t postmaster = 0;
        std::istringstream(CitesteTot((cale / "date" / "postmaster.pid").string())) >> postmaster;
        if (ProcesViu(postmaster)) continue;
        fs::remove_all(cale, e2);
    }
}

int PortLiber() {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw EroareSistem("socket");
    sockaddr_in adresa{};
    adresa.sin_family = AF_INET;
    adresa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t lungime = sizeof adresa;
    const bool bun = ::bind(fd, reinterpret_cast<sockaddr*>(&adresa), sizeof adresa) == 0 &&
                     ::getsockname(fd, reinterpret_cast<sockaddr*>(&adresa), &lungime) == 0;
    const int eroare = errno;
    ::close(fd);
    errno = eroare;
    if (!bun) throw EroareSistem("looking for a free port on 127.0.0.1");
    return ntohs(adresa.sin_port);
}

// A value of a libpq connection string, quoted when it needs to be.
std::string Parametru(const std::string& valoare) {
    if (!valoare.empty() && valoare.find_first_of(" '\\") == std::string::npos) return valoare;
    std::string citat = "'";
    for (char c : valoare) {
        if (c == '\'' || c == '\\') citat += '\\';
        citat += c;
    }
    return citat + "'";
}

std::string FaraLiniiLaCapat(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Runs the SQL on a connection of its own; with `valoare`, gives the first row's first column.
std::string Executa(const std::string& conexiune, const std::string& sql, bool valoare) {
    std::unique_ptr<PGconn, decltype(&PQfinish)> c(PQconnectdb(conexiune.c_str()), &PQfinish);
    if (!c || PQstatus(c.get()) != CONNECTION_OK)
        throw std::runtime_error("could not connect to PostgreSQL (" + conexiune +
                                 "): " + FaraLiniiLaCapat(c ? PQerrorMessage(c.get()) : "out of memory"));
    std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(c.get(), sql.c_str()), &PQclear);
    const ExecStatusType stare = PQresultStatus(r.get());
    if (stare != PGRES_COMMAND_OK && stare != PGRES_TUPLES_OK && stare != PGRES_EMPTY_QUERY)
        throw std::runtime_error(sql + ": " + FaraLiniiLaCapat(PQerrorMessage(c.get())));
    if (!valoare) return {};
    if (stare != PGRES_TUPLES_OK || PQntuples(r.get()) == 0 || PQnfields(r.get()) == 0)
        throw std::runtime_error(sql + ": no row");
    return PQgetisnull(r.get(), 0, 0) ? std::string() : std::string(PQgetvalue(r.get(), 0, 0));
}

}  // namespace

struct ServerPostgres::Stare {
    Optiuni optiuni;
    Utilizator utilizator;
    std::string binare;
    std::string folder;
    std::string date;
    std::string jurnal;
    int port = PortSocket;
    pid_t postmaster = -1;
    pid_t proprietar = ::getpid();
    int baze = 0;

    std::vector<std::string> ComandaPostgres() const {
        std::vector<std::string> comanda = {binare + "/postgres", "-D", date, "-p", std::to_string(port)};
        const std::vector<std::string> setari = {
            std::string("listen_addresses=") + (optiuni.Tcp ? "127.0.0.1" : ""),
            "unix_socket_directories=" + folder,
            // Nothing is forced to disk: the data only has to outlive the server's processes,
            // not the machine. Commits stay synchronous: a commit's WAL reaches the kernel
            // before the client hears of it, so that nothing committed is lost when a test
            // stops the server at once (with fsync off, that costs a write, no flush).
            "fsync=off",
            "full_page_writes=off",
            "synchronous_commit=on",
            "wal_level=minimal",
            "max_wal_senders=0",
            "min_wal_size=2MB",
            "max_wal_size=64MB",
            "shared_buffers=8MB",
            "huge_pages=off",
            // A test runs up to 8 processes with 2 connections each, next to its own.
            "max_connections=60",
            "password_encryption=scram-sha-256",
            "jit=off",
            "timezone=UTC",
            "log_timezone=UTC",
            "log_checkpoints=off",
        };
        std::vector<std::string> toate = setari;
        if (!optiuni.CertificatTls.empty() && optiuni.Postgresql.empty())
            toate.insert(toate.end(), {"ssl=on", "ssl_cert_file=" + date + "/server.crt",
                                       "ssl_key_file=" + date + "/server.key", "log_connections=on"});
        for (const std::string& s : toate) {
            comanda.push_back("-c");
            comanda.push_back(s);
        }
        return comanda;
    }

    bool Pornit() {
        if (postmaster <= 0) return false;
        int s = 0;
        const pid_t r = ::waitpid(postmaster, &s, WNOHANG);
        if (r == postmaster || (r < 0 && errno == ECHILD)) postmaster = -1;
        return postmaster > 0;
    }

    // Starts the postmaster and waits until it accepts connections; false, with the log it
    // wrote, when it ended during start-up.
    bool PornesteOData(std::string& motiv) {
        const auto inceput = Marime(jurnal);
        postmaster = Lanseaza(ComandaPostgres(), utilizator, folder, jurnal, SIGQUIT);
        const std::string ping =
            "host=" + Parametru(folder) + " port=" + std::to_string(port) + " dbname=postgres user=postgres";
        const auto limita = Clipa::now() + TimpPornire;
        while (PQping(ping.c_str()) != PQPING_OK) {
            if (!Pornit()) {
                motiv = CoadaJurnal(jurnal, inceput);
                return false;
            }
            if (Clipa::now() >= limita) {
                OpresteProces(postmaster, SIGQUIT);
                postmaster = -1;
                throw std::runtime_error("PostgreSQL in " + folder + " did not accept connections within 30 s:\n" +
                                         CoadaJurnal(jurnal, inceput));
            }
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    void Porneste() {
        // The first start on TCP may find its port taken in the meantime: another one then.
        const bool portNou = optiuni.Tcp && port == 0;
        for (int incercare = 1;; ++incercare) {
            if (optiuni.Tcp && port == 0) port = PortLiber();
            std::string motiv;
            if (PornesteOData(motiv)) return;
            if (portNou && incercare < 5 && motiv.find("Address already in use") != std::string::npos) {
                port = 0;
                continue;
            }
            throw std::runtime_error("PostgreSQL did not start in " + folder + ":\n" + motiv);
        }
    }

    void ScrieHba() const {
        std::string hba =
            "# The tests' own server: the superuser without a password through the socket, every other\n"
            "# role with its password.\n"
            "local all postgres trust\n"
            "local all all scram-sha-256\n";
        if (optiuni.Tcp && optiuni.Hba.empty())
            hba += std::string(optiuni.CertificatTls.empty() ? "host" : "hostssl") + " all all 127.0.0.1/32 scram-sha-256\n";
        for (const std::string& linie : optiuni.Hba) hba += linie + "\n";
        const std::string cale = date + "/pg_hba.conf";
        ScrieTot(cale, hba);
        if (!optiuni.Postgresql.empty()) {
            std::ofstream conf(date + "/postgresql.conf", std::ios::app);
            conf << "\n# The test's administrator's lines\n";
            for (const std::string& linie : optiuni.Postgresql) conf << linie << "\n";
            if (!conf) throw EroareSistem(date + "/postgresql.conf");
        }
        if (!optiuni.CertificatTls.empty()) {
            for (const auto& [sursa, nume] : {std::pair{optiuni.CertificatTls, "/server.crt"},
                                              std::pair{optiuni.CheieTls, "/server.key"}}) {
                const std::string tinta = date + nume;
                std::ifstream in(sursa, std::ios::binary);
                ScrieTot(tinta, std::string(std::istreambuf_iterator<char>(in), {}));
                if (::chmod(tinta.c_str(), 0600) != 0 ||
                    (utilizator.Schimba && ::chown(tinta.c_str(), utilizator.Uid, utilizator.Gid) != 0))
                    throw EroareSistem(tinta);
            }
        }
        if (::chmod(cale.c_str(), 0600) != 0 ||
            (utilizator.Schimba && ::chown(cale.c_str(), utilizator.Uid, utilizator.Gid) != 0))
            throw EroareSistem(cale);
    }

    // Stops the server if it runs and removes the folder; never throws.
    void Curata() noexcept {
        if (Pornit()) OpresteProces(postmaster, SIGINT);
        postmaster = -1;
        std::error_code e;
        if (!folder.empty()) fs::remove_all(folder, e);
    }
};

ServerPostgres::ServerPostgres() : ServerPostgres(Optiuni{}) {}

ServerPostgres::ServerPostgres(Optiuni optiuni) : s_(std::make_unique<Stare>()) {
    Stare& s = *s_;
    s.optiuni = optiuni;
    s.port = optiuni.Tcp ? 0 : PortSocket;
    s.binare = DosarBinare();
    s.utilizator = UtilizatorServer();
    const std::string baza = FolderTemporarBaza(s.utilizator);
    const std::string spatiu = SpatiuPid();
    CurataFoldereAbandonate(baza, spatiu);
    std::string model = baza + "/pgt-XXXXXX";
    if (::mkdtemp(model.data()) == nullptr) throw EroareSistem("mkdtemp " + model);
    s.folder = model;
    s.date = s.folder + "/date";
    s.jurnal = s.folder + "/server.log";
    try {
        ScrieTot(s.folder + "/proprietar", (spatiu.empty() ? "-" : spatiu) + " " + std::to_string(s.proprietar) + "\n");
        if (s.utilizator.Schimba && ::chown(s.folder.c_str(), s.utilizator.Uid, s.utilizator.Gid) != 0)
            throw EroareSistem("chown " + s.folder);
        PregatesteDate(s.binare, s.date, s.folder, s.utilizator, s.jurnal);
        s.ScrieHba();
        s.Porneste();
    } catch (...) {
        s.Curata();
        throw;
    }
}

ServerPostgres::~ServerPostgres() {
    // A copy of the process made by fork leaves the server to the process that started it.
    if (s_ && ::getpid() == s_->proprietar) s_->Curata();
}

std::string ServerPostgres::Conexiune(const std::string& baza, const std::string& utilizator) const {
    return "host=" + Parametru(s_->folder) + " port=" + std::to_string(s_->port) + " dbname=" + Parametru(baza) +
           " user=" + Parametru(utilizator);
}

std::string ServerPostgres::ConexiuneTcp(const std::string& baza, const std::string& utilizator) const {
    if (!s_->optiuni.Tcp) throw std::logic_error("this PostgreSQL server of the tests does not listen on TCP");
    return "host=127.0.0.1 port=" + std::to_string(s_->port) + " dbname=" + Parametru(baza) +
           " user=" + Parametru(utilizator);
}

void ServerPostgres::Sql(const std::string& sql, const std::string& baza) const {
    Executa(Conexiune(baza, Superutilizator), sql, false);
}

std::string ServerPostgres::Valoare(const std::string& sql, const std::string& baza) const {
    return Executa(Conexiune(baza, Superutilizator), sql, true);
}

std::string ServerPostgres::BazaNoua() {
    for (;;) {
        const std::string nume = "baza_" + std::to_string(++s_->baze);
        // FILE_COPY: with fsync off, copying the template's files beats logging every page.
        const std::string sql = "CREATE DATABASE " + nume + " STRATEGY = FILE_COPY";
        try {
            Sql(sql);
            return nume;
        } catch (const std::runtime_error& e) {
            // A name a test took for a database of its own: the next number.
            if (std::string(e.what()).find("already exists") == std::string::npos) throw;
        }
    }
}

void ServerPostgres::Opreste() {
    if (!s_->Pornit()) return;
    OpresteProces(s_->postmaster, SIGQUIT);
    s_->postmaster = -1;
}

void ServerPostgres::Porneste() {
    if (!s_->Pornit()) s_->Porneste();
}

bool ServerPostgres::Pornit() const { return s_->Pornit(); }

int ServerPostgres::Port() const { return s_->port; }

const std::string& ServerPostgres::Folder() const { return s_->folder; }

std::string ServerPostgres::Jurnal() const { return CoadaJurnal(s_->jurnal); }

}  // namespace AjutorRegistru
