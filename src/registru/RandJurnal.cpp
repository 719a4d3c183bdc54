/*
 * Builds, reads and checks journal rows. HashCalculat chains a row's fields into a SHA-256,
 * Citeste fills a row from a query over Coloane, and SemnaturaJurnal converts hex, derives key
 * fingerprints, verifies Ed25519 signatures with libsodium and formats a signed row for the sheet.
 * The hex helpers accept only lower-case text of the exact length, which is what InHex writes, so
 * stored hashes, keys and signatures round-trip byte for byte.
 */
#include "registru/RandJurnal.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QString>
#include <sodium.h>

#include <array>

#include "registru/AmprentaSha256.h"

bool RandJurnal::Semnat() const { return Actiune == Finalizeaza || Actiune == Corecteaza; }

std::string RandJurnal::HashCalculat() const {
    std::string text = "talvenor-jurnal-1";
    // The field order and the 0x1F before each field fix every hash already stored. Nr and
    // Versiune enter as decimal text, so row 12 contributes "12".
    for (const std::string& camp : {Registru, std::to_string(Nr), Evaluare, std::to_string(Versiune), Actiune, Cine,
                                    Momentul, Motiv, Semnificatie, Amprenta, Cheie, Anterior}) {
        text += '\x1f';
        text += camp;
    }
    return AmprentaSha256::Octeti(text);
}

RandJurnal RandJurnal::Citeste(const QSqlQuery& q) {
    RandJurnal r;
    r.Registru = q.value(0).toString().toStdString();
    r.Nr = q.value(1).toLongLong();
    r.Evaluare = q.value(2).toString().toStdString();
    r.Versiune = q.value(3).toInt();
    // Columns 4 to 13 follow Coloane from actiune to semnatura; Primit is not read.
    int i = 4;
    for (std::string* camp : {&r.Actiune, &r.Cine, &r.Momentul, &r.Motiv, &r.Semnificatie, &r.Amprenta, &r.Cheie,
                              &r.Anterior, &r.Hash, &r.Semnatura})
        *camp = q.value(i++).toString().toStdString();
    return r;
}

namespace SemnaturaJurnal {

const std::string& Inceput() {
    static const std::string zero(64, '0');
    return zero;
}

bool DinHex(std::string_view hex, unsigned char* octeti, std::size_t lungime) {
    // Upper-case digits and any length other than twice lungime are refused before libsodium sees
    // them, so "AB" or a 63-character key fails.
    if (hex.size() != 2 * lungime || hex.find_first_not_of("0123456789abcdef") != std::string_view::npos) return false;
    std::size_t scrisi = 0;
    return sodium_hex2bin(octeti, lungime, hex.data(), hex.size(), nullptr, &scrisi, nullptr) == 0 && scrisi == lungime;
}

std::string InHex(const unsigned char* octeti, std::size_t lungime) {
    // One extra byte holds the terminating NUL that sodium_bin2hex writes, and it is removed
    // afterwards.
    std::string hex(2 * lungime + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), octeti, lungime);
    hex.pop_back();
    return hex;
}

std::string AmprentaCheii(std::string_view publicaHex) {
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publica{};
    if (!DinHex(publicaHex, publica.data(), publica.size())) return {};
    return AmprentaSha256::Octeti(std::string_view(reinterpret_cast<const char*>(publica.data()), publica.size()));
}

std::string AmprentaGrupata(std::string_view amprenta) {
    std::string grupata;
    // This gives at most eight groups; a 10-character text gives "0123 4567 89".
    for (std::size_t i = 0; i < 32 && i < amprenta.size(); i += 4) {
        if (i > 0) grupata += ' ';
        grupata += amprenta.substr(i, 4);
    }
    return grupata;
}

bool Valida(std::string_view publicaHex, std::string_view hashHex, std::string_view semnaturaHex) {
    if (sodium_init() < 0) return false;
    std::array<unsigned char, crypto_sign_PUBLICKEYBYTES> publica{};
    std::array<unsigned char, crypto_hash_sha256_BYTES> hash{};
    std::array<unsigned char, crypto_sign_BYTES> semnatura{};
    if (!DinHex(publicaHex, publica.data(), publica.size()) || !DinHex(hashHex, hash.data(), hash.size()) ||
        !DinHex(semnaturaHex, semnatura.data(), semnatura.size()))
        return false;
    // The signature covers the 32 decoded hash bytes, not the 64-character hex text.
    return crypto_sign_verify_detached(semnatura.data(), hash.data(), hash.size(), publica.data()) == 0;
}

SalvareFisaRTF::SemnaturaFisa PentruFisa(const RandJurnal& rand) {
    const QDateTime moment = QDateTime::fromString(QString::fromStdString(rand.Momentul), Qt::ISODateWithMs);
    return {rand.Cine, moment.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString(),
            rand.Semnificatie, rand.Amprenta};
}

}  // namespace SemnaturaJurnal
