/*
 * Creates, reads and opens an Ed25519 signing key whose secret half is sealed with a passphrase
 * and kept in a small text file of labelled lines. Creeaza generates the pair and derives a
 * secretbox key from the passphrase with Argon2id over a random salt. It then seals the secret key
 * and publishes the file through a temporary name and a hard link. Publica and Deblocheaza share
 * one reading path: CitesteFisierul checks ownership and size, Linii and Camp split the labelled
 * lines, and Interpreteaza decodes and bounds each value. Deblocheaza then re-derives the key,
 * opens the box and hands the secret to a CheieDeblocata, which owns that memory and signs hashes
 * until it is destroyed.
 */
#include "registru/local/CheieEvaluator.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "core/Erori.h"
#include "registru/RandJurnal.h"
#include "report/ScriereAtomica.h"

using SemnaturaJurnal::DinHex;
using SemnaturaJurnal::InHex;

namespace {

constexpr const char* Antet = "talvenor-cheie-evaluator 1";
// Larger files are refused; CitesteFisierul asks for one byte more than this so that an oversized
// file can be detected.
constexpr std::size_t MarimeMaxima = 1024;
// The sealed field holds the whole Ed25519 secret key plus the secretbox tag, so cifru must decode
// to exactly this many bytes.
constexpr std::size_t LungimeCifru = crypto_sign_SECRETKEYBYTES + crypto_secretbox_MACBYTES;
// The most a file may ask of Argon2id: libsodium's SENSITIVE limits.
constexpr unsigned long long OperatiiMaxime = crypto_pwhash_OPSLIMIT_SENSITIVE;
constexpr std::size_t MemorieMaxima = crypto_pwhash_MEMLIMIT_SENSITIVE;

const char MesajSodium[] = "Biblioteca de criptografie (libsodium) nu a putut fi pornita.";

// What the file holds, once its lines have their shapes.
struct Continut {
    // Kept as the file's hex text; Interpreteaza decodes it only so that a value DinHex rejects
    // makes the whole file unusable.
    std::string publica;
    std::array<unsigned char, crypto_pwhash_SALTBYTES> sare{};
    CheieEvaluator::Limite limite{};
    std::array<unsigned char, crypto_secretbox_NONCEBYTES> nonce{};
    std::array<unsigned char, LungimeCifru> cifru{};
};

// Every file-level rejection uses this message, which names the path and the reason.
std::string Nepotrivit(const std::string& cale, const std::string& motiv) {
    return "Fisierul cheii de semnare '" + cale + "' nu poate fi folosit: " + motiv + ".";
}

// A decimal number without a sign or leading zeros, within [minim, maxim].
std::optional<unsigned long long> Numar(std::string_view text, unsigned long long minim, unsigned long long maxim) {
    // At most 19 digits always fit in unsigned long long, so stoull cannot throw here. Signs,
    // spaces and leading zeros are rejected before conversion: "0" passes, while "007" and "+5" do
    // not.
    if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string_view::npos ||
        (text.size() > 1 && text[0] == '0'))
        return std::nullopt;
    const unsigned long long n = std::stoull(std::string(text));
    if (n < minim || n > maxim) return std::nullopt;
    return n;
}

// The file's bytes, read without following a link, only from a regular file of this user that
// no one else may write.
Rezultat<std::string> CitesteFisierul(const std::string& cale) {
    // O_NOFOLLOW makes open fail when the last path component is a symbolic link, instead of
    // reading its target.
    const int fd = ::open(cale.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return Rezultat<std::string>::Esec(Nepotrivit(cale, "nu poate fi deschis"));
    struct stat st {};
    std::string text(MarimeMaxima + 1, '\0');
    ssize_t citit = -1;
    // The read happens only on a regular file owned by the effective user with no group or other
    // write bit (mask 022); otherwise citit stays -1.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 022) == 0)
        citit = ::read(fd, text.data(), text.size());
    ::close(fd);
    // A failed ownership check and a failed read end here with the same message.
    if (citit < 0)
        return Rezultat<std::string>::Esec(
            Nepotrivit(cale, "nu este un fisier al dumneavoastra, doar al dumneavoastra"));
    if (static_cast<std::size_t>(citit) > MarimeMaxima)
        return Rezultat<std::string>::Esec(Nepotrivit(cale, "este prea mare"));
    // Example: a 300-byte file leaves citit = 300, and the 1025-byte buffer is cut to 300.
    text.resize(static_cast<std::size_t>(citit));
    return text;
}

// Splits on '\n'. Text that does not end with a newline gives an empty list, as does empty text,
// so Interpreteaza's seven-line check fails.
std::vector<std::string_view> Linii(std::string_view text) {
    std::vector<std::string_view> linii;
    while (!text.empty()) {
        const std::size_t sfarsit = text.find('\n');
        if (sfarsit == std::string_view::npos) return {};  // the last line is not ended
        linii.push_back(text.substr(0, sfarsit));
        text.remove_prefix(sfarsit + 1);
    }
    return linii;
}

// The value of a line "eticheta valoare"; nothing when the label differs.
std::optional<std::string_view> Camp(std::string_view linie, std::string_view eticheta) {
    // The label must be followed by a space. For "sare", the line "sare ab" gives "ab" and "sare "
    // gives an empty value, while "sare" or "sarex ab" give nothing.
    if (linie.size() <= eticheta.size() || linie.substr(0, eticheta.size()) != eticheta ||
        linie[eticheta.size()] != ' ')
        return std::nullopt;
    return linie.substr(eticheta.size() + 1);
}

std::optional<Continut> Interpreteaza(std::string_view text) {
    const std::vector<std::string_view> l = Linii(text);
    // The file must have exactly seven lines, with the header first and each label in its fixed
    // slot; an extra, missing or reordered line rejects the file.
    if (l.size() != 7 || l[0] != Antet) return std::nullopt;
    const auto publica = Camp(l[1], "publica"), sare = Camp(l[2], "sare"), operatii = Camp(l[3], "operatii"),
               memorie = Camp(l[4], "memorie"), nonce = Camp(l[5], "nonce"), cifru = Camp(l[6], "cifru");
    if (!publica || !sare || !operatii || !memorie || !nonce || !cifru) return std::nullopt;
    Continut c;
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> octeti{};
    // The file's Argon2id limits must lie between libsodium's minimums and the SENSITIVE ceilings;
    // a malformed or out-of-range number rejects the file.
    const auto ops = Numar(*operatii, crypto_pwhash_OPSLIMIT_MIN, OperatiiMaxime);
    const auto mem = Numar(*memorie, crypto_pwhash_MEMLIMIT_MIN, MemorieMaxima);
    if (!DinHex(*publica, octeti.data(), octeti.size()) || !DinHex(*sare, c.sare.data(), c.sare.size()) ||
        !DinHex(*nonce, c.nonce.data(), c.nonce.size()) || !DinHex(*cifru, c.cifru.data(), c.cifru.size()) || !ops ||
        !mem)
        return std::nullopt;
    c.publica = std::string(*publica);
    // mem is at most MemorieMaxima, a size_t constant, so the cast loses nothing.
    c.limite = {*ops, static_cast<std::size_t>(*mem)};
    return c;
}

// Publica and Deblocheaza both read through here; every parse failure collapses into one message
// about the file's shape.
Rezultat<Continut> CitesteContinut(const std::string& cale) {
    Rezultat<std::string> text = CitesteFisierul(cale);
    if (!text) return Rezultat<Continut>::Esec(text.Mesaj());
    std::optional<Continut> c = Interpreteaza(*text);
    if (!c) return Rezultat<Continut>::Esec(Nepotrivit(cale, "nu are forma unui fisier de cheie"));
    return std::move(*c);
}

// The passphrase's length in characters (UTF-8).
std::size_t Caractere(const std::string& parola) {
    std::size_t n = 0;
    // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx). So "ăbc" is four bytes
    // but three characters.
    for (const char c : parola) n += (static_cast<unsigned char>(c) & 0xc0) != 0x80;
    return n;
}

// The key Argon2id derives from the passphrase, in locked memory (nullptr when it cannot).
unsigned char* Deriva(const std::string& parola, const unsigned char* sare, CheieEvaluator::Limite limite) {
    // The derived key lives in sodium_malloc memory; the caller must release it with sodium_free.
    auto* cheie = static_cast<unsigned char*>(sodium_malloc(crypto_secretbox_KEYBYTES));
    // If crypto_pwhash fails, for example when it cannot get the requested memory, the buffer is
    // freed and nullptr is returned; callers report this as too little memory.
    if (cheie && crypto_pwhash(cheie, crypto_secretbox_KEYBYTES, parola.data(), parola.size(), sare, limite.Operatii,
                               limite.Memorie, crypto_pwhash_ALG_ARGON2ID13) != 0) {
        sodium_free(cheie);
        return nullptr;
    }
    return cheie;
}

// Produces exactly the layout Interpreteaza accepts, including the final newline that Linii
// requires.
std::string Text(const Continut& c) {
    return std::string(Antet) + "\npublica " + c.publica + "\nsare " + InHex(c.sare.data(), c.sare.size()) +
           "\noperatii " + std::to_string(c.limite.Operatii) + "\nmemorie " + std::to_string(c.limite.Memorie) +
           "\nnonce " + InHex(c.nonce.data(), c.nonce.size()) + "\ncifru " + InHex(c.cifru.data(), c.cifru.size()) +
           "\n";
}

}  // namespace

// ---- The key opened ----

CheieDeblocata::CheieDeblocata(unsigned char* secreta, std::string publica)
    : secreta_(secreta), publica_(std::move(publica)) {}

// The source is left with a null pointer, so only one destructor frees the secret.
CheieDeblocata::CheieDeblocata(CheieDeblocata&& alta) noexcept
    : secreta_(alta.secreta_), publica_(std::move(alta.publica_)) {
    alta.secreta_ = nullptr;
}

// sodium_free wipes the bytes before it frees them.
CheieDeblocata::~CheieDeblocata() { sodium_free(secreta_); }

std::string CheieDeblocata::Amprenta() const { return SemnaturaJurnal::AmprentaCheii(publica_); }

// Signs the 32 decoded hash bytes, not the hex text. A null secret or hex that DinHex rejects
// gives an empty string.
std::string CheieDeblocata::Semneaza(const std::string& hashHex) const {
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    std::array<unsigned char, crypto_sign_BYTES> semnatura{};
    if (!secreta_ || !DinHex(hashHex, hash.data(), hash.size())) return {};
    crypto_sign_detached(semnatura.data(), nullptr, hash.data(), hash.size(), secreta_);
    return InHex(semnatura.data(), semnatura.size());
}

// ---- The file ----

CheieEvaluator::Limite CheieEvaluator::Moderate() {
    return {crypto_pwhash_OPSLIMIT_MODERATE, crypto_pwhash_MEMLIMIT_MODERATE};
}

std::string CheieEvaluator::Cale(const std::string& caleRegistru) {
    // Example: a register at "date/registru.db" gives "date/cheie-evaluator".
    return (std::filesystem::path(caleRegistru).parent_path() / "cheie-evaluator").string();
}

bool CheieEvaluator::Exista(const std::string& cale) {
    struct stat st {};
    // lstat also counts a dangling symbolic link as existing, so Creeaza refuses any path where a
    // link sits.
    return ::lstat(cale.c_str(), &st) == 0;
}

Rezultat<std::string> CheieEvaluator::Creeaza(const std::string& cale, const std::string& parola, Limite limite) {
    using R = Rezultat<std::string>;
    // sodium_init must succeed before any other libsodium call.
    if (sodium_init() < 0) return R::Esec(MesajSodium);
    // The minimum is counted in characters, not bytes, through Caractere.
    if (Caractere(parola) < ParolaMinima)
        return R::Esec("Parola cheii de semnare trebuie sa aiba cel putin " + std::to_string(ParolaMinima) +
                       " caractere.");
    if (Exista(cale)) return R::Esec("Cheia de semnare exista deja in '" + cale + "'; nu este inlocuita.");
    Continut c;
    c.limite = limite;
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publica{};
    // The fresh secret key exists only in sodium_malloc memory and is freed right after sealing,
    // whether sealing succeeded or not.
    auto* secreta = static_cast<unsigned char*>(sodium_malloc(crypto_sign_SECRETKEYBYTES));
    if (!secreta) return R::Esec(MesajSodium);
    crypto_sign_keypair(publica.data(), secreta);
    c.publica = InHex(publica.data(), publica.size());
    // Each file gets a new random salt and nonce, so two files sealed with the same passphrase
    // derive different keys.
    randombytes_buf(c.sare.data(), c.sare.size());
    randombytes_buf(c.nonce.data(), c.nonce.size());
    unsigned char* cheie = Deriva(parola, c.sare.data(), limite);
    // Sealing runs only if derivation succeeded. sodium_free accepts a null pointer, so both
    // buffers are released before a failure is reported.
    if (cheie) crypto_secretbox_easy(c.cifru.data(), secreta, crypto_sign_SECRETKEYBYTES, c.nonce.data(), cheie);
    sodium_free(cheie);
    sodium_free(secreta);
    if (!cheie) return R::Esec("Cheia de semnare nu a putut fi sigilata (prea putina memorie).");
    // Written whole beside it, then linked in place: a link never replaces a key another copy of
    // the program made meanwhile, whose signatures would no longer check.
    const std::string noua = cale + ".noua";
    // ScrieFisier reports failure by throwing EroareRulare, whose details become the returned
    // message.
    try {
        ScriereAtomica::ScrieFisier(noua, Text(c));
    } catch (const EroareRulare& e) {
        return R::Esec(e.Detalii());
    }
    // link fails if cale already exists. The temporary name is removed whether or not the link
    // succeeded.
    const bool legata = ::link(noua.c_str(), cale.c_str()) == 0;
    ::unlink(noua.c_str());
    if (!legata) return R::Esec("Cheia de semnare nu a putut fi pusa in '" + cale + "'; nu a fost facuta.");
    // Returns the same hex public key that was written to the file.
    return c.publica;
}

Rezultat<std::string> CheieEvaluator::Publica(const std::string& cale) {
    Rezultat<Continut> c = CitesteContinut(cale);
    if (!c) return Rezultat<std::string>::Esec(c.Mesaj());
    return c->publica;
}

Rezultat<std::shared_ptr<const CheieDeblocata>> CheieEvaluator::Deblocheaza(const std::string& cale,
                                                                            const std::string& parola) {
    using R = Rezultat<std::shared_ptr<const CheieDeblocata>>;
    if (sodium_init() < 0) return R::Esec(MesajSodium);
    Rezultat<Continut> c = CitesteContinut(cale);
    if (!c) return R::Esec(c.Mesaj());
    // Argon2id runs with the salt and limits read from the file, which Interpreteaza has already
    // bounded.
    unsigned char* cheie = Deriva(parola, c->sare.data(), c->limite);
    if (!cheie) return R::Esec("Cheia de semnare nu a putut fi deschisa (prea putina memorie).");
    auto* secreta = static_cast<unsigned char*>(sodium_malloc(crypto_sign_SECRETKEYBYTES));
    // With a wrong passphrase the derived key differs and the secretbox tag does not verify; that
    // is the only way a bad passphrase is detected.
    const bool deschisa =
        secreta && crypto_secretbox_open_easy(secreta, c->cifru.data(), c->cifru.size(), c->nonce.data(), cheie) == 0;
    sodium_free(cheie);
    // The public half inside the secret key must be the one the file names.
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publica{};
    DinHex(c->publica, publica.data(), publica.size());
    // A libsodium Ed25519 secret key is the seed followed by the public key. The bytes after
    // crypto_sign_SEEDBYTES must therefore equal the file's publica, or the file's public line
    // does not belong to the sealed key.
    if (!deschisa || sodium_memcmp(secreta + crypto_sign_SEEDBYTES, publica.data(), publica.size()) != 0) {
        sodium_free(secreta);
        // The message separates a tag that did not verify (wrong passphrase) from a key that
        // opened but does not match the file.
        return R::Esec(deschisa ? Nepotrivit(cale, "cheia publica din el nu este a cheii secrete")
                                : "Parola cheii de semnare nu este buna: nimic nu a fost semnat.");
    }
    // CheieDeblocata takes ownership of secreta and frees it when the last shared_ptr to it is
    // released.
    return std::shared_ptr<const CheieDeblocata>(new CheieDeblocata(secreta, c->publica));
}
