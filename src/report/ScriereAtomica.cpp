#include "report/ScriereAtomica.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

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

// The temporary file and the descriptor open on it; removed on every path that fails.
class FisierTemporar {
public:
    FisierTemporar(const std::string& folder, const std::string& nume) {
        // Keep the temporary name within the usual 255-byte limit even for a long target name.
        cale_ = folder + "." + nume.substr(0, 200) + ".XXXXXX";
        fd_ = mkstemp(cale_.data());
        if (fd_ < 0) cale_.clear();
    }
    ~FisierTemporar() {
        if (fd_ >= 0) close(fd_);
        if (!cale_.empty()) unlink(cale_.c_str());
    }
    FisierTemporar(const FisierTemporar&) = delete;
    FisierTemporar& operator=(const FisierTemporar&) = delete;

    bool Deschis() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }
    const std::string& Cale() const { return cale_; }

    // Closes the descriptor; 0 or the errno of close.
    int Inchide() {
        int rezultat = close(fd_) == 0 ? 0 : errno;
        fd_ = -1;
        return rezultat;
    }
    // After the rename the file is the target: nothing to remove any more.
    void Pastreaza() { cale_.clear(); }

private:
    std::string cale_;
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

// Refuses a target that is a folder or a read-only file.
void VerificaTinta(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return;
        EsueazaSistem(path, errno);
    }
    if (S_ISDIR(st.st_mode)) EsueazaSistem(path, EISDIR);
    // A file without any write permission is read-only even for the superuser.
    if ((st.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)
        Esueaza(path, Erori::EroareAccesCale, "fisierul este protejat la scriere");
}

// The kernel's rule for links in a folder everybody may write in and only owners may
// delete from (/tmp): a link is followed only when it belongs to the one who follows it or
// to the folder's owner. Anything else may have been planted there to redirect the write.
bool LegaturaStrainaInFolderComun(const std::string& path, const struct stat& legatura) {
    const auto bara = path.rfind('/');
    const std::string folder = bara == std::string::npos ? std::string(".") : path.substr(0, bara + 1);
    struct stat dir {};
    if (stat(folder.c_str(), &dir) != 0) return false;
    const bool comun = (dir.st_mode & S_ISVTX) && (dir.st_mode & S_IWOTH);
    return comun && legatura.st_uid != geteuid() && legatura.st_uid != dir.st_uid;
}

// A symbolic link is followed, so that the file it points to is replaced, not the link;
// except a link another user planted in a shared folder, which is refused.
std::string TintaLegaturii(const std::string& path) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    if (LegaturaStrainaInFolderComun(path, st))
        Esueaza(path, Erori::EroareAccesCale, "fisierul este protejat la scriere");
    char* tinta = realpath(path.c_str(), nullptr);
    if (tinta == nullptr) return path;
    std::string rezultat(tinta);
    free(tinta);
    return rezultat;
}

void SincronizeazaFolder(const std::string& folder) {
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);  // best effort: the rename itself has already happened
    close(fd);
}

}  // namespace

void ScrieFisier(const std::string& cale, std::string_view octeti) {
    if (cale.empty() || cale.find('\0') != std::string::npos) EsueazaSistem(cale, EINVAL);
    const std::string path = TintaLegaturii(cale);
    auto bara = path.rfind('/');
    std::string folder = bara == std::string::npos ? std::string("./") : path.substr(0, bara + 1);
    std::string nume = bara == std::string::npos ? path : path.substr(bara + 1);
    if (nume.empty()) EsueazaSistem(path, EISDIR);

    VerificaTinta(path);
    // mkstemp makes the file 0600 whatever the umask: what the program writes holds a
    // person's data, so the new file is the owner's alone even when it replaces one that
    // others could read.
    FisierTemporar temporar(folder, nume);
    if (!temporar.Deschis()) EsueazaSistem(path, errno);
    fchmod(temporar.Descriptor(), 0600);  // best effort: some file systems keep no modes
    int eroare = ScrieTot(temporar.Descriptor(), octeti);
    if (eroare == 0 && fsync(temporar.Descriptor()) != 0) eroare = errno;
    int eroareInchidere = temporar.Inchide();
    if (eroare == 0) eroare = eroareInchidere;
    if (eroare == 0 && rename(temporar.Cale().c_str(), path.c_str()) != 0) eroare = errno;
    if (eroare != 0) EsueazaSistem(path, eroare);
    temporar.Pastreaza();
    SincronizeazaFolder(folder);
}

}  // namespace ScriereAtomica
