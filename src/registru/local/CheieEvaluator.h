// The evaluator's signing key on this computer: an Ed25519 pair made on first use, its secret
// half sealed with the evaluator's passphrase and kept beside the register, in a small text file
// only its owner may read (mode 0600):
//
//     talvenor-cheie-evaluator 1
//     publica <64 hex: the public key>
//     sare <32 hex: the Argon2id salt, new for each file>
//     operatii <Argon2id's operations limit>
//     memorie <Argon2id's memory limit, bytes>
//     nonce <48 hex>
//     cifru <160 hex: the 64-byte secret key and its 16-byte tag, crypto_secretbox>
//
// Every line must be there, in this order, of this shape, and nothing else; a limit outside
// libsodium's bounds or above its SENSITIVE limits is refused, so that a planted file cannot make
// opening it cost without end. The public key the file names must be the one inside the sealed
// secret key. The secret key lives only in the CheieDeblocata that holds it, in memory libsodium
// locks and wipes; it is never written out in the clear nor logged.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>

#include "registru/Rezultat.h"

// A key opened with its passphrase: it signs while it lives.
class CheieDeblocata {
public:
    ~CheieDeblocata();
    CheieDeblocata(CheieDeblocata&&) noexcept;
    CheieDeblocata& operator=(CheieDeblocata&&) = delete;
    CheieDeblocata(const CheieDeblocata&) = delete;
    CheieDeblocata& operator=(const CheieDeblocata&) = delete;

    const std::string& Publica() const { return publica_; }  // 64 hex
    std::string Amprenta() const;                            // SHA-256 hex of the public key
    // Hex of the signature over the 32 bytes hashHex names; empty when it names no 32 bytes.
    std::string Semneaza(const std::string& hashHex) const;

private:
    friend class CheieEvaluator;
    CheieDeblocata(unsigned char* secreta, std::string publica);
    unsigned char* secreta_;  // crypto_sign_SECRETKEYBYTES, sodium_malloc'd
    std::string publica_;
};

class CheieEvaluator {
public:
    struct Limite {
        unsigned long long Operatii;
        std::size_t Memorie;
    };
    // Argon2id's MODERATE limits: what a key made for an evaluator uses.
    static Limite Moderate();

    static constexpr std::size_t ParolaMinima = 8;

    // The key file beside the register at caleRegistru.
    static std::string Cale(const std::string& caleRegistru);
    static bool Exista(const std::string& cale);

    // Makes a new pair, sealed with parola (at least ParolaMinima characters), and writes it to
    // cale, which must not exist yet. Gives the public key (64 hex).
    static Rezultat<std::string> Creeaza(const std::string& cale, const std::string& parola, Limite limite);
    // The public key the file names (64 hex), after checking the file's shape.
    static Rezultat<std::string> Publica(const std::string& cale);
    // The secret key opened with parola; a wrong passphrase gives a message and no key.
    static Rezultat<std::shared_ptr<const CheieDeblocata>> Deblocheaza(const std::string& cale,
                                                                       const std::string& parola);
};
