/*
 * Builds the bytes SQLCipher takes as a register's key, from a 32-byte raw key or from a
 * passphrase, and wipes them with explicit_bzero whenever a holder is moved from, cleared or
 * destroyed. Cheie writes x' followed by two lowercase hex digits per byte and a closing quote.
 * Parola copies the UTF-8 of a passphrase it accepts, and Refuzat carries only a reason. Moves and
 * Sterge put the source back in the default state, where it holds no bytes and its refusal says
 * the key is missing.
 */
#include "registru/local/SecretRegistru.h"

#include <string.h>

#include <utility>

namespace {

constexpr int LungimeCheie = SecretRegistru::LungimeCheie;

QString MesajCheieLipsa() {
    return QStringLiteral("Cheia registrului lipseste sau nu are %1 de octeti; registrul nu este deschis.")
        .arg(LungimeCheie);
}

bool EsteHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// x'...' with hex digits only between the quotes: the form SQLCipher reads as a raw key.
bool AreFormaDeCheie(const QByteArray& text) {
    // The shortest match is x'' (three characters). The loop looks only at the characters between
    // the opening x' and the final quote, so x'' with no digits also counts as key-shaped.
    if (text.size() < 3 || (text[0] != 'x' && text[0] != 'X') || text[1] != '\'' || !text.endsWith('\'')) return false;
    for (int i = 2; i + 1 < text.size(); ++i)
        if (!EsteHex(text[i])) return false;
    return true;
}

void Sterge(QByteArray& octeti) {
    if (!octeti.isEmpty()) explicit_bzero(octeti.data(), static_cast<size_t>(octeti.size()));
}

}  // namespace

SecretRegistru::SecretRegistru() : refuz_(MesajCheieLipsa()) {}

SecretRegistru::~SecretRegistru() { Sterge(); }

SecretRegistru::SecretRegistru(SecretRegistru&& altul) noexcept
    : octeti_(std::move(altul.octeti_)), refuz_(std::move(altul.refuz_)), cheie_(altul.cheie_) {
    // The source is wiped and reset here, so it reports a missing key and its destructor has
    // nothing left to clear.
    altul.Sterge();
}

SecretRegistru& SecretRegistru::operator=(SecretRegistru&& altul) noexcept {
    if (this == &altul) return *this;
    Sterge();
    octeti_ = std::move(altul.octeti_);
    refuz_ = std::move(altul.refuz_);
    cheie_ = altul.cheie_;
    altul.Sterge();
    return *this;
}

SecretRegistru SecretRegistru::Copie() const {
    SecretRegistru s;
    s.octeti_ = octeti_;
    s.refuz_ = refuz_;
    s.cheie_ = cheie_;
    return s;
}

void SecretRegistru::Sterge() {
    if (!octeti_.empty()) explicit_bzero(octeti_.data(), octeti_.size());
    octeti_.clear();
    refuz_ = MesajCheieLipsa();
    cheie_ = false;
}

SecretRegistru SecretRegistru::Refuzat(const QString& refuz) {
    SecretRegistru s;
    s.refuz_ = refuz;
    return s;
}

SecretRegistru SecretRegistru::Cheie(const QByteArray& cheie) {
    // A key of the wrong length gives the default secret, whose refusal already names the required
    // length.
    if (cheie.size() != LungimeCheie) return SecretRegistru();
    static const char cifre[] = "0123456789abcdef";
    SecretRegistru s;
    s.octeti_.reserve(2 * LungimeCheie + 3);
    s.octeti_.push_back('x');
    s.octeti_.push_back('\'');
    for (const char c : cheie) {
        const auto octet = static_cast<unsigned char>(c);
        // Example: byte 0xA7 gives 'a' then '7'. Thirty-two bytes give 64 digits, and with x' and
        // the closing quote the result is 67 characters, the size reserved above.
        s.octeti_.push_back(cifre[octet >> 4]);
        s.octeti_.push_back(cifre[octet & 0x0f]);
    }
    s.octeti_.push_back('\'');
    s.refuz_.clear();
    s.cheie_ = true;
    return s;
}

SecretRegistru SecretRegistru::Parola(const QString& parola) {
    if (parola.isEmpty()) return Refuzat(QStringLiteral("Parola registrului este goala; registrul nu este deschis."));
    if (parola.contains(QChar(u'\0')))
        return Refuzat(QStringLiteral("Parola registrului nu poate contine caracterul nul."));
    QByteArray utf8 = parola.toUtf8();
    // A passphrase of the form x'<hex>' is refused, and its UTF-8 copy is wiped before returning.
    if (AreFormaDeCheie(utf8)) {
        ::Sterge(utf8);
        return Refuzat(
            QStringLiteral("Parola registrului nu poate avea forma unei chei (x'...'); alegeti alta parola."));
    }
    SecretRegistru s;
    s.octeti_.assign(utf8.constBegin(), utf8.constEnd());
    ::Sterge(utf8);
    s.refuz_.clear();
    return s;
}
