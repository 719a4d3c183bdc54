/*
 * Folds names for search and turns register times into text. Stored search keys and typed words
 * both pass through Pliaza, so they compare alike.
 */
#include "registru/PliereText.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace PliereText {

std::string Pliaza(std::string_view utf8) {
    const QString descompus =
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).normalized(QString::NormalizationForm_KD);
    QString litere;
    litere.reserve(descompus.size());
    bool spatiu = false;
    // NFKD splits a letter from its marks: Ș becomes S plus a non-spacing comma, and the comma is
    // skipped. A space is added only before a letter that follows one, so "  Ana   Maria " becomes
    // "Ana Maria".
    for (const QChar c : descompus) {
        if (c.category() == QChar::Mark_NonSpacing) continue;
        if (c.isSpace()) {
            spatiu = !litere.isEmpty();
            continue;
        }
        if (spatiu) litere.append(QLatin1Char(' '));
        spatiu = false;
        litere.append(c);
    }
    return litere.toCaseFolded().toStdString();
}

std::vector<std::string> CuvinteCautare(std::string_view utf8) {
    std::vector<std::string> cuvinte;
    const std::string pliat = Pliaza(utf8);
    std::size_t inceput = 0;
    while (inceput < pliat.size()) {
        std::size_t sfarsit = pliat.find(' ', inceput);
        if (sfarsit == std::string::npos) sfarsit = pliat.size();
        if (sfarsit > inceput) cuvinte.push_back(pliat.substr(inceput, sfarsit - inceput));
        inceput = sfarsit + 1;
    }
    return cuvinte;
}

std::string ModelContine(std::string_view text) {
    std::string model = "%";
    // The text is escaped byte by byte. UTF-8 multibyte sequences never contain these ASCII bytes,
    // so letters pass untouched: "5%_a" becomes "%5\%\_a%".
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\') model += '\\';
        model += c;
    }
    model += '%';
    return model;
}

std::string MomentUtc(long long msDeLaEpoca) {
    return QDateTime::fromMSecsSinceEpoch(msDeLaEpoca, QTimeZone::utc()).toString(Qt::ISODateWithMs).toStdString();
}

std::string TextMomentLocal(const std::string& momentUtc) {
    const QDateTime moment = QDateTime::fromString(QString::fromStdString(momentUtc), Qt::ISODateWithMs);
    // A text that does not parse is shown as stored rather than as an empty time.
    if (!moment.isValid()) return momentUtc;
    return moment.toLocalTime().toString(QStringLiteral("dd.MM.yyyy HH:mm")).toStdString();
}

}  // namespace PliereText
