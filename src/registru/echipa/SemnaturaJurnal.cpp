/*
 * Verifies Ed25519 signatures over a row hash and derives key fingerprints: text is first checked
 * as exact-length lower-case hex, then decoded to bytes for libsodium or for SHA-256.
 */
#include "registru/echipa/SemnaturaJurnal.h"

#include <sodium.h>

#include <vector>

#include "registru/AmprentaSha256.h"

namespace SemnaturaJurnal {

namespace {

// Empty unless every character decodes and exactly size/2 bytes come out; the callers decode only
// text that Hex has already accepted.
std::vector<unsigned char> Octeti(const std::string& hex) {
    std::vector<unsigned char> octeti(hex.size() / 2);
    std::size_t scrise = 0;
    if (sodium_hex2bin(octeti.data(), octeti.size(), hex.data(), hex.size(), nullptr, &scrise, nullptr) != 0 ||
        scrise != octeti.size())
        return {};
    return octeti;
}

}  // namespace

bool Hex(const std::string& text, std::size_t n) {
    if (text.size() != n) return false;
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool Verifica(const std::string& hash, const std::string& semnatura, const std::string& cheiePublica) {
    // Runs once per process; if initialisation fails, every verification returns false.
    static const int pornit = sodium_init();
    if (pornit < 0 || !Hex(hash, 64) || !Hex(semnatura, 2 * crypto_sign_BYTES) ||
        !Hex(cheiePublica, 2 * crypto_sign_PUBLICKEYBYTES))
        return false;
    const std::vector<unsigned char> mesaj = Octeti(hash), s = Octeti(semnatura), cheie = Octeti(cheiePublica);
    return crypto_sign_verify_detached(s.data(), mesaj.data(), mesaj.size(), cheie.data()) == 0;
}

std::string AmprentaCheie(const std::string& cheiePublica) {
    if (!Hex(cheiePublica, 64)) return {};
    const std::vector<unsigned char> cheie = Octeti(cheiePublica);
    return AmprentaSha256::Octeti(std::string(cheie.begin(), cheie.end()));
}

std::string Afisata(const std::string& amprenta) {
    std::string text;
    // Stops at 32 characters, so a 64-hex fingerprint gives eight groups ("3f2a 9c01 ..."); a
    // shorter one gives fewer groups, the last possibly under four.
    for (std::size_t i = 0; i < amprenta.size() && i < 32; i += 4) text += (text.empty() ? "" : " ") + amprenta.substr(i, 4);
    return text;
}

}  // namespace SemnaturaJurnal
