// What seals the laptop's register: either the raw 32-byte key a keyring keeps, or a passphrase
// the user types where no keyring answers, from which SQLCipher derives the key itself
// (PBKDF2-HMAC-SHA512, 256,000 rounds, the file's own salt), so that the derived key is never
// stored anywhere.
//
// The secret holds the bytes SQLCipher takes as its key: x'<64 hex digits>' for a raw key (used
// as it is, with no derivation), the passphrase's UTF-8 for a passphrase. A passphrase is given
// through sqlite3_key_v2 / sqlite3_rekey_v2 with its length, never inside an SQL statement, so
// that none of its characters can change a statement (a raw key's hex digits are safe in PRAGMA
// key). The bytes are wiped when the secret goes.
//
// A secret that cannot seal says why in Refuz(): a key not 32 bytes long, an empty passphrase,
// one with a NUL character, and one of the form x'<hex>' (SQLCipher would take it as a raw key
// and skip the derivation).
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

class SecretRegistru {
public:
    static constexpr int LungimeCheie = 32;
    // The fewest characters (as a person counts them) a password the user chooses may have;
    // a password already set is taken as it is.
    static constexpr int LungimeMinimaParola = 8;

    // No secret: Refuz() says the key is missing.
    SecretRegistru();
    static SecretRegistru Cheie(const QByteArray& cheie);
    static SecretRegistru Parola(const QString& parola);
    ~SecretRegistru();
    SecretRegistru(SecretRegistru&& altul) noexcept;
    SecretRegistru& operator=(SecretRegistru&& altul) noexcept;
    SecretRegistru(const SecretRegistru&) = delete;
    SecretRegistru& operator=(const SecretRegistru&) = delete;

    // Another holder of the same bytes (for a connection that wipes its own when it is done).
    SecretRegistru Copie() const;

    // Why this secret cannot seal the register (empty when it can).
    const QString& Refuz() const { return refuz_; }
    bool EsteCheie() const { return cheie_; }
    // The bytes SQLCipher takes as the key, and their number.
    const char* Octeti() const { return octeti_.data(); }
    int Lungime() const { return static_cast<int>(octeti_.size()); }
    // Wipes the bytes; the secret is then missing.
    void Sterge();

private:
    static SecretRegistru Refuzat(const QString& refuz);

    std::vector<char> octeti_;
    QString refuz_;
    bool cheie_ = false;
};
