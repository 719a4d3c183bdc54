/*
 * Reads the register's settings from an INI file through QSettings and fills a default wherever a
 * key is missing, blank or unusable. The environment variable is checked only after the file is
 * read, so when it is set it replaces whatever echipa the file held.
 */
#include "registru/SetariRegistru.h"

#include <QDir>
#include <QSettings>

#include "registru/FoldereXdg.h"
#include "registru/local/Registru.h"

namespace SetariRegistru {

std::string CaleFisierSetari() { return FoldereXdg::Cale(FoldereXdg::Folder::Configurare, "talvenor/talvenor.conf"); }

Setari Citeste() { return Citeste(CaleFisierSetari()); }

Setari Citeste(const std::string& fisierSetari) {
    const QSettings fisier(QString::fromStdString(fisierSetari), QSettings::IniFormat);
    Setari s;
    s.Activ = fisier.value(QStringLiteral("registru/activ"), true).toBool();
    const QString cale = fisier.value(QStringLiteral("registru/cale")).toString().trimmed();
    // A blank path falls back to Registru::CaleImplicita(). Any other path is normalized by
    // QDir::cleanPath, so "/a//b/../c" becomes "/a/c".
    s.Cale = cale.isEmpty() ? Registru::CaleImplicita() : QDir::cleanPath(cale).toStdString();
    // A value with a comma that is not quoted reads as a list.
    const QVariant echipa = fisier.value(QStringLiteral("registru/echipa"));
    s.Echipa =
        (echipa.typeId() == QMetaType::QStringList ? echipa.toStringList().join(QLatin1Char(',')) : echipa.toString())
            .trimmed()
            .toStdString();
    bool numar = false;
    const int luni = fisier.value(QStringLiteral("registru/reevaluare_luni")).toInt(&numar);
    // A value that is not a number, or is zero or negative, leaves the default of 12 months.
    if (numar && luni > 0) s.LuniReevaluare = luni;
    s.CheieRecuperare = fisier.value(QStringLiteral("registru/cheie_recuperare")).toString().trimmed().toStdString();
    if (qEnvironmentVariableIsSet("TALVENOR_REGISTRU_ECHIPA"))
        s.Echipa = qEnvironmentVariable("TALVENOR_REGISTRU_ECHIPA").trimmed().toStdString();
    return s;
}

}  // namespace SetariRegistru
