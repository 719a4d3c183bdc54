#include "report/ScriereAtomica.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include "core/Erori.h"

namespace ScriereAtomica {

namespace {

std::string Cauza(int errnoValue) {
    switch (errnoValue) {
        case ENOENT:
        case ENOTDIR: return "folderul nu exista";
        case EACCES:
        case EPERM: return "nu aveti drept de scriere";
        case EROFS: return "discul este protejat la scriere";
        case EISDIR: return "exista deja un folder cu acest nume";
        case ENAMETOOLONG: return "numele este prea lung";
        case EINVAL:
        case EILSEQ: return "numele contine caractere nepermise";
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return "discul este plin";
        case EIO: return "eroare de citire/scriere pe disc";
        default:
            return std::string("eroare de sistem ") + std::to_string(errnoValue) + " (" + std::strerror(errnoValue) +
                   ")";
    }
}

[[noreturn]] void Esueaza(const std::string& path, int numar, const std::string& cauza) {
    throw EroareRulare(numar, "Fisierul '" + path + "' nu a putut fi scris: " + cauza + ".");
}

[[noreturn]] void EsueazaSistem(const std::string& path, int errnoValue) {
    Esueaza(path, Erori::DinErrno(errnoValue), Cauza(errnoValue));
}

// A descriptor closed when it goes out of scope.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Fd() const { return fd_; }

private:
    int fd_;
};

// The folder part of path (ending in '/', "." for a bare name) and the last name.
std::pair<std::string, std::string> Desparte(const std::string& path) {
    if (path.empty() || path.find('\0') != std::string::npos) EsueazaSistem(path, EINVAL);
    const auto bara = path.rfind('/');
    std::string folder = bara == std::string::npos ? std::string(".") : path.substr(0, bara + 1);
    std::string nume = bara == std::string::npos ? path : path.substr(bara + 1);
    if (nume.empty()) EsueazaSistem(path, EISDIR);
    return {std::move(folder), std::move(nume)};
}

// The target's folder, opened once. Every later step (the check, the temporary file, the
// rename) works in that opened folder by name, so a folder renamed or replaced meanwhile
// cannot send the write elsewhere. Links in the folder part are followed as the kernel
// follows them (with fs.protected_symlinks it refuses itself another user's link in a shared
// folder): a user's folder reached through the user's own link is an ordinary place to save in.
int DeschideFolderul(const std::string& path, const std::string& folder) {
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) EsueazaSistem(path, errno);
    return fd;
}

// Refuses a target that is a symbolic link (the link is never followed: the chain it starts
// may end anywhere), a folder or a read-only file. A missing target is fine.
void VerificaIntrarea(const std::string& path, int dosar, const std::string& nume) {
    struct stat st {};
    if (fstatat(dosar, nume.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno == ENOENT) return;
        EsueazaSistem(path, errno);
    }
    if (S_ISLNK(st.st_mode)) Esueaza(path, Erori::EroareAccesCale, "este o legatura simbolica");
    if (S_ISDIR(st.st_mode)) EsueazaSistem(path, EISDIR);
    // A file without any write permission is read-only even for the superuser.
    if ((st.st_mode & 0222) == 0 || faccessat(dosar, nume.c_str(), W_OK, 0) != 0)
        Esueaza(path, Erori::EroareAccesCale, "fisierul este protejat la scriere");
}

// The temporary file beside the target and the descriptor open on it; removed on every path
// that fails. It is made new (O_EXCL), never through a link, with mode 0600 whatever the
// umask allows: what the program writes holds a person's data.
class FisierTemporar {
public:
    FisierTemporar(int dosar, const std::string& nume) : dosar_(dosar) {
        static constexpr char Litere[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
        std::random_device aleator;
        std::uniform_int_distribution<std::size_t> litera(0, sizeof Litere - 2);
        // Keep the temporary name within the usual 255-byte limit even for a long target name.
        const std::string inceput = "." + nume.substr(0, 200) + ".";
        for (int incercare = 0; incercare < 100; ++incercare) {
            nume_ = inceput;
            for (int i = 0; i < 6; ++i) nume_ += Litere[litera(aleator)];
            fd_ = openat(dosar_, nume_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd_ >= 0 || errno != EEXIST) break;
        }
        if (fd_ < 0) nume_.clear();
    }
    ~FisierTemporar() {
        if (fd_ >= 0) close(fd_);
        if (!nume_.empty()) unlinkat(dosar_, nume_.c_str(), 0);
    }
    FisierTemporar(const FisierTemporar&) = delete;
    FisierTemporar& operator=(const FisierTemporar&) = delete;

    bool Deschis() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    const std::string& Nume() const { return nume_; }

    // Closes the descriptor; 0 or the errno of close.
    int Inchide() {
        int rezultat = close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return rezultat;
    }
    // After the rename the file is the target: nothing to remove any more.
    void Pastreaza() { nume_.clear(); }

private:
    int dosar_;
    std::string nume_;
    int fd_ = -1;
};

// 0 or the errno of the first failing write.
int ScrieTot(int fd, std::string_view octeti) {
    while (!octeti.empty()) {
        ssize_t scris = write(fd, octeti.data(), octeti.size());
        if (scris < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        octeti.remove_prefix(static_cast<std::size_t>(scris));
    }
    return 0;
}

}  // namespace

void VerificaTinta(const std::string& path) {
    const auto [folder, nume] = Desparte(path);
    const Descriptor dosar(DeschideFolderul(path, folder));
    VerificaIntrarea(path, dosar.Fd(), nume);
}

void ScrieFisier(const std::string& path, std::string_view octeti) {
    const auto [folder, nume] = Desparte(path);
    const Descriptor dosar(DeschideFolderul(path, folder));
    VerificaIntrarea(path, dosar.Fd(), nume);

    FisierTemporar temporar(dosar.Fd(), nume);
    if (!temporar.Deschis()) EsueazaSistem(path, errno);
    fchmod(temporar.Descriptor(), 0600);  // best effort: some file systems keep no modes
    int eroare = ScrieTot(temporar.Descriptor(), octeti);
    if (eroare == 0 && fsync(temporar.Descriptor()) != 0) eroare = errno;
    int eroareInchidere = temporar.Inchide();
    if (eroare == 0) eroare = eroareInchidere;
    // The rename replaces the name itself: a link put there since the check would be replaced,
    // not followed.
    if (eroare == 0 && renameat(dosar.Fd(), temporar.Nume().c_str(), dosar.Fd(), nume.c_str()) != 0) eroare = errno;
    if (eroare != 0) EsueazaSistem(path, eroare);
    temporar.Pastreaza();
    fsync(dosar.Fd());  // best effort: the rename itself has already happened
}

bool FaPrivat(const std::string& path) {
    const Descriptor fisier(open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st {};
    return fisier.Fd() >= 0 && fstat(fisier.Fd(), &st) == 0 && S_ISREG(st.st_mode) && fchmod(fisier.Fd(), 0600) == 0;
}

}  // namespace ScriereAtomica
