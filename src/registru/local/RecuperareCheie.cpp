/*
 * Manages an office key pair and per-register recovery files built on libsodium sealed boxes.
 * CreeazaCheileBiroului writes a new X25519 pair as two text files. SigileazaCheia and
 * ScrieDacaEsteCerut seal a register's 32-byte key to the office public key and write it beside
 * the register, with the register's name, the UTC date and the public key's SHA-256 fingerprint.
 * DeschideRecuperarea checks that file's shape and fingerprint against a secret key file, then
 * unseals the key. Files are read with a size cap and written through ScriereAtomica, and the
 * secret key, its text and the unsealed key are wiped when done.
 */
#include "registru/local/RecuperareCheie.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Erori.h"
#include "registru/AmprentaSha256.h"
#include "registru/SetariRegistru.h"
#include "report/ScriereAtomica.h"

using BrelocRegistru::CheieRegistru;

namespace RecuperareCheie {

namespace {

// A key file's text must begin with its header followed by a line feed; the secret file must then
// carry NotaSecreta as its second line.
constexpr char AntetPublica[] = "talvenor cheie publica a biroului 1";
constexpr char AntetSecreta[] = "talvenor cheie secreta a biroului 1";
constexpr char NotaSecreta[] =
    "Secreta: se pastreaza offline, numai de coordonator; cu ea se deschid cheile registrelor biroului.";
// A recovery file's first line is this prefix followed by VersiuneRecuperare; MotivAntet tells a
// foreign file, a cut one and one of another version apart.
constexpr char PrefixRecuperare[] = "talvenor recuperare cheie registru ";
constexpr char VersiuneRecuperare[] = "1";
constexpr char EtichetaRegistru[] = "registru: ";
constexpr char EtichetaData[] = "data: ";
constexpr char EtichetaAmprenta[] = "amprenta cheii biroului: ";
constexpr char EtichetaSigilata[] = "cheie sigilata: ";
// The header, registru, data, amprenta and cheie sigilata lines: exactly these five, in this
// order.
constexpr std::size_t LiniiRecuperare = 5;
// Every file read here is a few hundred bytes; a bigger one is not one of them.
constexpr std::size_t MarimeMaxima = 4096;
// crypto_box_seal adds crypto_box_SEALBYTES (48) to the message: 32 + 48 = 80 bytes, which are
// written as 108 base64 characters.
constexpr std::size_t LungimeSigilata = CheieRegistru::Lungime + crypto_box_SEALBYTES;

// Office keys and register keys are all 32 bytes, so the one Octeti32 type holds each of them.
static_assert(crypto_box_PUBLICKEYBYTES == 32 && crypto_box_SECRETKEYBYTES == 32);
static_assert(CheieRegistru::Lungime == 32);

// 32 bytes of a key, wiped when they go.
struct Octeti32 {
    std::array<unsigned char, 32> o{};
    Octeti32() = default;
    // Not copyable, so the only copy of the bytes is the one the destructor wipes.
    Octeti32(const Octeti32&) = delete;
    Octeti32& operator=(const Octeti32&) = delete;
    ~Octeti32() { sodium_memzero(o.data(), o.size()); }
};

// The characters are zeroed before clear(), because clear() keeps the buffer and its bytes.
void StergeText(std::string& text) {
    if (!text.empty()) sodium_memzero(text.data(), text.size());
    text.clear();
}

// libsodium is started once for the whole process, whichever thread comes first.
bool SodiumPornit() {
    // A function-local static is initialised once even when threads race. sodium_init returns 0,
    // or 1 when already started, and -1 on failure, so any non-negative value means ready.
    static const int stare = sodium_init();
    return stare >= 0;
}

const char MesajSodium[] = "Biblioteca de criptografie (libsodium) nu a putut fi pornita.";

std::string Base64(const unsigned char* octeti, std::size_t lungime) {
    // ENCODED_LEN counts the terminating NUL: for 32 bytes it is 45, which leaves a 44-character
    // text after pop_back.
    std::string text(sodium_base64_ENCODED_LEN(lungime, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), octeti, lungime, sodium_base64_VARIANT_ORIGINAL);
    text.pop_back();  // the terminating NUL
    return text;
}

// Whether text is the base64 (with its padding, nothing around it) of exactly lungime bytes.
bool DinBase64(std::string_view text, unsigned char* octeti, std::size_t lungime) {
    // The exact length is required first, so text with extra characters, missing padding or
    // another byte count is refused before decoding; a 32-byte key must be 44 characters.
    if (text.size() != sodium_base64_ENCODED_LEN(lungime, sodium_base64_VARIANT_ORIGINAL) - 1) return false;
    std::size_t scrisi = 0;
    const char* sfarsit = nullptr;
    const int stare = sodium_base642bin(octeti, lungime, text.data(), text.size(), nullptr, &scrisi, &sfarsit,
                                        sodium_base64_VARIANT_ORIGINAL);
    // Also refuses when decoding stops early (sfarsit short of the end) or yields fewer bytes than
    // asked.
    return stare == 0 && scrisi == lungime && sfarsit == text.data() + text.size();
}

// A whole file of at most MarimeMaxima bytes, read straight into the string given (so that a
// key's text has no other copy to wipe).
Rezultat<void> CitesteMarginit(const std::string& cale, std::string& continut) {
    const int fd = open(cale.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return Rezultat<void>::Esec("Fisierul '" + cale + "' nu poate fi citit.");
    // One byte more than the cap is asked for. Getting 4097 bytes proves the file is too big,
    // while a 4096-byte file stops at end of file.
    continut.assign(MarimeMaxima + 1, '\0');
    std::size_t citit = 0;
    while (citit < continut.size()) {
        const ssize_t n = read(fd, continut.data() + citit, continut.size() - citit);
        // An interrupted read is retried; any other error wipes what was read so far before
        // failing.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) break;
            close(fd);
            StergeText(continut);
            return Rezultat<void>::Esec("Fisierul '" + cale + "' nu poate fi citit.");
        }
        citit += static_cast<std::size_t>(n);
    }
    close(fd);
    if (citit > MarimeMaxima) {
        StergeText(continut);
        return Rezultat<void>::Esec("Fisierul '" + cale +
                                    "' este prea mare pentru o cheie sau un fisier de recuperare.");
    }
    // Trims the buffer to the bytes actually read, dropping the zero padding past them.
    continut.resize(citit);
    return {};
}

// The lines of a text each ended by a line feed; nothing when the last one is not ended.
std::optional<std::vector<std::string_view>> Linii(std::string_view text) {
    // Every line must end in a line feed, so a file cut mid-line is refused. Empty lines in
    // between count as lines, so a text with an empty middle line gives three.
    if (text.empty() || text.back() != '\n') return std::nullopt;
    std::vector<std::string_view> linii;
    for (std::size_t inceput = 0; inceput < text.size();) {
        const std::size_t sfarsit = text.find('\n', inceput);
        linii.push_back(text.substr(inceput, sfarsit - inceput));
        inceput = sfarsit + 1;
    }
    return linii;
}

// The value after a line's label; nothing when the line has another label.
std::optional<std::string_view> Valoare(std::string_view linie, std::string_view eticheta) {
    // A prefix test only: the value is everything after the label, spaces included.
    if (linie.substr(0, eticheta.size()) != eticheta) return std::nullopt;
    return linie.substr(eticheta.size());
}

// SHA-256 over the 32 raw public-key bytes, compared as text with a recovery file's fingerprint
// line.
std::string Amprenta(const Octeti32& cheiePublica) {
    return AmprentaSha256::Octeti(
        std::string_view(reinterpret_cast<const char*>(cheiePublica.o.data()), cheiePublica.o.size()));
}

// A key file: its header, the lines between, then base64 of 32 bytes. ce names the file ("cheii
// publice a biroului").
Rezultat<void> CitesteFisierCheie(const std::string& cale, const std::vector<std::string_view>& asteptate,
                                  const std::string& ce, Octeti32& cheie) {
    std::string text;
    if (Rezultat<void> citit = CitesteMarginit(cale, text); !citit) return citit;
    const auto linii = Linii(text);
    const std::string antet = std::string(asteptate.front()) + "\n";
    Rezultat<void> rezultat;
    // The checks run in order: empty, wrong first line, wrong line count or an expected line that
    // differs, then the key line; the first that fails names the error. The public file must be
    // exactly 2 lines and the secret file exactly 3.
    if (text.empty())
        rezultat = Rezultat<void>::Esec("Fisierul " + ce + " '" + cale + "' este gol.");
    else if (text.compare(0, antet.size(), antet) != 0)
        rezultat = Rezultat<void>::Esec("Fisierul '" + cale + "' nu este fisierul " + ce +
                                        " (prima linie trebuie sa fie \"" + std::string(asteptate.front()) + "\").");
    else if (!linii || linii->size() != asteptate.size() + 1 ||
             !std::equal(asteptate.begin(), asteptate.end(), linii->begin()))
        rezultat = Rezultat<void>::Esec("Fisierul " + ce + " '" + cale +
                                        "' nu are forma asteptata (este taiat sau are alte linii).");
    else if (!DinBase64(linii->back(), cheie.o.data(), cheie.o.size()))
        rezultat = Rezultat<void>::Esec("In fisierul " + ce + " '" + cale +
                                        "' cheia nu este scrisa in base64 ca 32 de octeti.");
    // The text holds the key's base64, so it is wiped whatever the outcome.
    StergeText(text);
    return rezultat;
}

Rezultat<void> CitesteCheiaPublica(const std::string& cale, Octeti32& cheie) {
    return CitesteFisierCheie(cale, {AntetPublica}, "cheii publice a biroului", cheie);
}

Rezultat<void> CitesteCheiaSecreta(const std::string& cale, Octeti32& cheie) {
    return CitesteFisierCheie(cale, {AntetSecreta, NotaSecreta}, "cheii secrete a biroului", cheie);
}

// ScriereAtomica reports by throwing EroareRulare; this turns that into a failed Rezultat carrying
// its details.
Rezultat<void> Scrie(const std::string& cale, std::string_view octeti) {
    try {
        ScriereAtomica::ScrieFisier(cale, octeti);
    } catch (const EroareRulare& e) {
        return Rezultat<void>::Esec(e.Detalii());
    }
    return {};
}

// What a recovery file holds, once its lines have their shapes.
struct Recuperare {
    // Only the fingerprint and the sealed bytes are kept; the register name and date are checked
    // for shape and not stored.
    std::string Amprenta;
    std::array<unsigned char, LungimeSigilata> Sigilata{};
};

bool EsteData(std::string_view text) {
    // Checks the shape DD.MM.YYYY: ten characters, dots at positions 2 and 5 and digits elsewhere.
    if (text.size() != 10 || text[2] != '.' || text[5] != '.') return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (i != 2 && i != 5 && (text[i] < '0' || text[i] > '9')) return false;
    return true;
}

bool EsteAmprenta(std::string_view text) {
    // Exactly 64 lowercase hex digits, the text form of a SHA-256.
    return text.size() == 64 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool EsteNumeFisier(std::string_view text) {
    // A single path component: no slash, no control character or DEL, and neither . nor .., so it
    // cannot hold a line feed that would break the five-line layout.
    return !text.empty() && text != "." && text != ".." && std::none_of(text.begin(), text.end(), [](char c) {
        return c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
    });
}

// Why a recovery file's first line, or what there is of it, is not one this program opens.
std::optional<std::string> MotivAntet(std::string_view text) {
    // With no line feed at all, the text is either a cut start of the expected header, reported as
    // incomplete, or something else.
    const std::size_t capat = text.find('\n');
    const std::string_view prefix(PrefixRecuperare);
    if (capat == std::string_view::npos) {
        const std::string antet = std::string(PrefixRecuperare) + VersiuneRecuperare;
        if (antet.compare(0, text.size(), text) == 0) return "este incomplet (taiat inainte de sfarsit).";
        return "nu este un fisier de recuperare a cheii unui registru.";
    }
    const std::string_view linie = text.substr(0, capat);
    if (linie.substr(0, prefix.size()) != prefix) return "nu este un fisier de recuperare a cheii unui registru.";
    const std::string_view versiune = linie.substr(prefix.size());
    if (versiune == VersiuneRecuperare) return std::nullopt;
    // Only a version of up to six digits is quoted back in the message; anything else is described
    // without its text.
    const bool numar = !versiune.empty() && versiune.size() <= 6 &&
                       std::all_of(versiune.begin(), versiune.end(), [](char c) { return c >= '0' && c <= '9'; });
    return "are " + (numar ? "versiunea " + std::string(versiune) : std::string("o versiune")) +
           ", pe care programul nu o cunoaste (cunoaste versiunea " + VersiuneRecuperare + ").";
}

// The fields of a recovery file whose header is right; why not, when a line has another shape.
std::optional<std::string> CitesteCampuri(const std::vector<std::string_view>& linii, Recuperare& r) {
    // The line count is checked before the fields: fewer than five means the file was cut, and
    // more means trailing lines.
    if (linii.size() < LiniiRecuperare) return "este incomplet (taiat inainte de sfarsit).";
    if (linii.size() > LiniiRecuperare) return "are linii in plus dupa cheia sigilata.";
    const auto registru = Valoare(linii[1], EtichetaRegistru);
    const auto data = Valoare(linii[2], EtichetaData);
    const auto amprenta = Valoare(linii[3], EtichetaAmprenta);
    const auto sigilata = Valoare(linii[4], EtichetaSigilata);
    // Fields are checked in line order, so the message names the first bad line.
    if (!registru || !EsteNumeFisier(*registru)) return "nu numeste registrul pe linia a doua.";
    if (!data || !EsteData(*data)) return "nu are data (ZZ.LL.AAAA) pe linia a treia.";
    if (!amprenta || !EsteAmprenta(*amprenta)) return "nu are amprenta cheii biroului pe linia a patra.";
    if (!sigilata || !DinBase64(*sigilata, r.Sigilata.data(), r.Sigilata.size()))
        return "nu are cheia sigilata (base64 a " + std::to_string(LungimeSigilata) + " de octeti) pe linia a cincea.";
    r.Amprenta = std::string(*amprenta);
    return std::nullopt;
}

Rezultat<Recuperare> CitesteRecuperarea(const std::string& cale) {
    std::string text;
    if (Rezultat<void> citit = CitesteMarginit(cale, text); !citit) return Rezultat<Recuperare>::Esec(citit.Mesaj());
    const std::string inceput = "Fisierul de recuperare '" + cale + "' ";
    if (text.empty()) return Rezultat<Recuperare>::Esec(inceput + "este gol.");
    // The header is judged before the text is split into lines, so a file of another kind or
    // version gets that message rather than a shape error.
    if (const auto motiv = MotivAntet(text)) return Rezultat<Recuperare>::Esec(inceput + *motiv);
    const auto linii = Linii(text);
    // Reached when the header is right but the last line has no line feed.
    if (!linii) return Rezultat<Recuperare>::Esec(inceput + "este incomplet (taiat inainte de sfarsit).");
    Recuperare r;
    if (const auto motiv = CitesteCampuri(*linii, r)) return Rezultat<Recuperare>::Esec(inceput + *motiv);
    return r;
}

std::string DataUtc(std::time_t cand) {
    std::tm timp{};
    // gmtime_r gives the date in UTC, so the written day does not depend on the machine's time
    // zone.
    gmtime_r(&cand, &timp);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &timp);
    return text;
}

std::string TextRecuperare(const std::string& numeRegistru, std::time_t cand, const Octeti32& cheiePublica,
                           const std::array<unsigned char, LungimeSigilata>& sigilata) {
    // The lines are written in the order CitesteCampuri reads them, each ended by a line feed so
    // that Linii accepts the file.
    return std::string(PrefixRecuperare) + VersiuneRecuperare + "\n" + EtichetaRegistru + numeRegistru + "\n" +
           EtichetaData + DataUtc(cand) + "\n" + EtichetaAmprenta + Amprenta(cheiePublica) + "\n" + EtichetaSigilata +
           Base64(sigilata.data(), sigilata.size()) + "\n";
}

Rezultat<void> PregatesteFolderul(const std::string& folder) {
    std::error_code eroare;
    // create_directories returns true only when it made the folder, and only then is the folder
    // limited to its owner (0700); an existing folder keeps its permissions.
    if (std::filesystem::create_directories(folder, eroare))
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all, eroare);
    if (eroare || !std::filesystem::is_directory(folder, eroare))
        return Rezultat<void>::Esec("Dosarul '" + folder + "' nu poate fi creat.");
    for (const char* nume : {NumeCheiePublica, NumeCheieSecreta}) {
        const std::filesystem::path cale = std::filesystem::path(folder) / nume;
        // symlink_status makes a dangling link with one of the two names count as present; any
        // existing entry stops the creation.
        if (std::filesystem::symlink_status(cale, eroare).type() != std::filesystem::file_type::not_found)
            return Rezultat<void>::Esec("In dosarul '" + folder + "' exista deja " + nume +
                                        ": o pereche noua de chei in locul ei ar face de nedeschis fisierele de "
                                        "recuperare sigilate cu cea veche.");
    }
    return {};
}

// The register's key sealed to the office's public key, in the recovery file beside the register.
Rezultat<std::string> SigileazaCu(const CheieRegistru& cheie, const std::string& caleRegistru, const Octeti32& publica,
                                  std::time_t cand) {
    // The stored name is the path's last component; a path ending in a slash gives an empty name,
    // which is refused.
    const std::string nume = std::filesystem::path(caleRegistru).filename().string();
    if (!EsteNumeFisier(nume))
        return Rezultat<std::string>::Esec("Numele registrului '" + caleRegistru +
                                           "' nu poate fi trecut in fisierul de recuperare.");
    std::array<unsigned char, LungimeSigilata> sigilata{};
    // crypto_box_seal uses a fresh ephemeral key pair, so each sealing gives different bytes and
    // only the office secret key opens them.
    if (crypto_box_seal(sigilata.data(), cheie.Valoare().data(), cheie.Valoare().size(), publica.o.data()) != 0)
        return Rezultat<std::string>::Esec("Cheia registrului nu a putut fi sigilata cu cheia publica a biroului.");
    // A register at /data/r.db gets its recovery file at /data/r.db.recuperare.
    const std::string cale = CaleRecuperare(caleRegistru);
    if (Rezultat<void> scris = Scrie(cale, TextRecuperare(nume, cand, publica, sigilata)); !scris)
        return Rezultat<std::string>::Esec(scris.Mesaj());
    return cale;
}

}  // namespace

Rezultat<CaiChei> CreeazaCheileBiroului(const std::string& folder) {
    // The folder is checked before any key is generated, so an existing pair is never overwritten.
    if (!SodiumPornit()) return Rezultat<CaiChei>::Esec(MesajSodium);
    if (Rezultat<void> pregatit = PregatesteFolderul(folder); !pregatit)
        return Rezultat<CaiChei>::Esec(pregatit.Mesaj());
    const CaiChei cai{(std::filesystem::path(folder) / NumeCheiePublica).string(),
                      (std::filesystem::path(folder) / NumeCheieSecreta).string()};
    Octeti32 publica, secreta;
    crypto_box_keypair(publica.o.data(), secreta.o.data());
    std::string textSecret = std::string(AntetSecreta) + "\n" + NotaSecreta + "\n";
    std::string base64Secret = Base64(secreta.o.data(), secreta.o.size());
    textSecret += base64Secret + "\n";
    // Both the base64 piece and the whole text held the secret key, so each is wiped.
    StergeText(base64Secret);
    // The secret file is written first; the public one is written only when that succeeded.
    Rezultat<void> scris = Scrie(cai.CheieSecreta, textSecret);
    StergeText(textSecret);
    if (scris) scris = Scrie(cai.CheiePublica, std::string(AntetPublica) + "\n" + Base64(publica.o.data(), 32) + "\n");
    if (!scris) return Rezultat<CaiChei>::Esec(scris.Mesaj());
    return cai;
}

// Appends .recuperare to the register's path, so the file sits in the same folder.
std::string CaleRecuperare(const std::string& caleRegistru) { return caleRegistru + ".recuperare"; }

Rezultat<std::string> SigileazaCheia(const CheieRegistru& cheie, const std::string& caleRegistru,
                                     const std::string& caleCheiePublica, std::time_t cand) {
    if (!SodiumPornit()) return Rezultat<std::string>::Esec(MesajSodium);
    Octeti32 publica;
    // The public key comes from its file, checked in full: the header line, then 44 base64
    // characters.
    if (Rezultat<void> citit = CitesteCheiaPublica(caleCheiePublica, publica); !citit)
        return Rezultat<std::string>::Esec(citit.Mesaj());
    return SigileazaCu(cheie, caleRegistru, publica, cand);
}

Rezultat<std::string> ScrieDacaEsteCerut(const std::string& caleRegistru, const CheieRegistru& cheie) {
    // Reads the office public key from the register settings on each call.
    return ScrieDacaEsteCerut(caleRegistru, cheie, SetariRegistru::Citeste().CheieRecuperare);
}

Rezultat<std::string> ScrieDacaEsteCerut(const std::string& caleRegistru, const CheieRegistru& cheie,
                                         const std::string& cheieBiroului, std::time_t cand) {
    // An empty setting means no recovery file is wanted: success, with an empty path and nothing
    // written.
    if (cheieBiroului.empty()) return std::string();
    if (!SodiumPornit()) return Rezultat<std::string>::Esec(MesajSodium);
    Octeti32 publica;
    // The setting holds only the base64 line of the public key file, without its header.
    if (!DinBase64(cheieBiroului, publica.o.data(), publica.o.size()))
        return Rezultat<std::string>::Esec(
            "Setarea cheie_recuperare din fisierul de setari nu este cheia publica a biroului (ultimul rand din " +
            std::string(NumeCheiePublica) + ", base64 a 32 de octeti); fisierul de recuperare nu a fost scris.");
    return SigileazaCu(cheie, caleRegistru, publica, cand);
}

Rezultat<CheieRegistru> DeschideRecuperarea(const std::string& caleFisier, const std::string& caleCheieSecreta) {
    if (!SodiumPornit()) return Rezultat<CheieRegistru>::Esec(MesajSodium);
    const Rezultat<Recuperare> recuperare = CitesteRecuperarea(caleFisier);
    if (!recuperare) return Rezultat<CheieRegistru>::Esec(recuperare.Mesaj());
    Octeti32 secreta, publica;
    if (Rezultat<void> citit = CitesteCheiaSecreta(caleCheieSecreta, secreta); !citit)
        return Rezultat<CheieRegistru>::Esec(citit.Mesaj());
    // The public key is derived from the secret one (X25519 base-point multiplication), both to
    // compare fingerprints and because opening the sealed box needs both keys.
    if (crypto_scalarmult_base(publica.o.data(), secreta.o.data()) != 0)
        return Rezultat<CheieRegistru>::Esec("Fisierul cheii secrete '" + caleCheieSecreta +
                                             "' nu tine o cheie folosibila.");
    const std::string amprenta = Amprenta(publica);
    // Comparing fingerprints first tells a wrong office key apart from bad sealed bytes; a failed
    // unsealing after a match is reported as damage.
    if (amprenta != recuperare->Amprenta)
        return Rezultat<CheieRegistru>::Esec(
            "Fisierul de recuperare '" + caleFisier + "' a fost sigilat pentru alta cheie a biroului (amprenta " +
            recuperare->Amprenta + "), nu pentru cheia secreta data (amprenta " + amprenta + ").");
    Octeti32 cheie;
    if (crypto_box_seal_open(cheie.o.data(), recuperare->Sigilata.data(), recuperare->Sigilata.size(), publica.o.data(),
                             secreta.o.data()) != 0)
        return Rezultat<CheieRegistru>::Esec(
            "Fisierul de recuperare '" + caleFisier +
            "' nu se deschide cu cheia secreta data: cheia sigilata este deteriorata.");
    // The local Octeti32 values (secret, public and unsealed key) are wiped as they go out of
    // scope on return.
    return CheieRegistru(cheie.o);
}

Rezultat<void> ScrieCheiaBruta(const CheieRegistru& cheie, const std::string& cale) {
    // Writes the 32 raw bytes, with no header or line feed, to cale through ScriereAtomica.
    return Scrie(cale, std::string_view(reinterpret_cast<const char*>(cheie.Valoare().data()), cheie.Valoare().size()));
}

}  // namespace RecuperareCheie
