/*
 * SHA-256 in Qt's lower-case hex over raw bytes, over a whole file, or over columns that Versiune
 * joins with 0x1F before handing them to Octeti.
 */
#include "registru/AmprentaSha256.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QFile>
#include <QString>

namespace AmprentaSha256 {

std::string Octeti(std::string_view octeti) {
    return QCryptographicHash::hash(QByteArray::fromRawData(octeti.data(), static_cast<qsizetype>(octeti.size())),
                                    QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

std::optional<std::string> Fisier(const std::string& cale) {
    QFile fisier(QString::fromStdString(cale));
    if (!fisier.open(QIODevice::ReadOnly)) return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A failed read gives nothing, not the hash of a partial file.
    if (!hash.addData(&fisier)) return std::nullopt;
    return hash.result().toHex().toStdString();
}

std::string Versiune(const std::vector<std::string>& coloane) {
    std::string unite;
    for (std::size_t i = 0; i < coloane.size(); ++i) {
        // Separators go only between columns: {"a","b"} hashes "a\x1fb", and an empty list hashes
        // the empty text.
        if (i > 0) unite += '\x1f';
        unite += coloane[i];
    }
    return Octeti(unite);
}

}  // namespace AmprentaSha256
