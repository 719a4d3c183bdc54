/*
 * Resolves a base folder from its XDG variable or the home default, then appends a relative path
 * and lets Qt clean the result.
 */
#include "registru/FoldereXdg.h"

#include <QDir>
#include <QtGlobal>

namespace FoldereXdg {

namespace {

QString Baza(Folder folder) {
    const bool configurare = folder == Folder::Configurare;
    const QString valoare = qEnvironmentVariable(configurare ? "XDG_CONFIG_HOME" : "XDG_DATA_HOME");
    // Only a non-empty absolute value counts: with HOME=/home/u and no XDG_DATA_HOME, Date gives
    // /home/u/.local/share.
    if (!valoare.isEmpty() && QDir::isAbsolutePath(valoare)) return valoare;
    return QDir::homePath() + (configurare ? QStringLiteral("/.config") : QStringLiteral("/.local/share"));
}

}  // namespace

std::string Cale(Folder folder, const std::string& cale) {
    return QDir::cleanPath(Baza(folder) + QLatin1Char('/') + QString::fromStdString(cale)).toStdString();
}

}  // namespace FoldereXdg
