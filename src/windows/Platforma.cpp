/*
 * Wraps the operating system calls for saving. Paths are built with "/". Drives are listed as the
 * root folders of mounted volumes, and folders are created with POSIX mkdir, whose errno becomes
 * the program's error codes.
 */
#include "windows/Platforma.h"

#include "core/Erori.h"
#include "registru/FoldereXdg.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>
#include <QtGlobal>

#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

namespace Platforma {

QString FolderAcasa() { return QDir::homePath(); }

QString FolderConfigurare() { return QString::fromStdString(FoldereXdg::Cale(FoldereXdg::Folder::Configurare)); }

QString CaleCompleta(const QString& folder, const QString& nume) { return folder + Separator() + nume; }

QStringList Unitati() {
    // "/" is placed first, so the contains check below keeps it from being listed twice.
    QStringList radacini{QStringLiteral("/")};
    for (const QStorageInfo& volum : QStorageInfo::mountedVolumes()) {
        const QString radacina = volum.rootPath();
        if (!volum.isValid() || radacini.contains(radacina)) continue;
        if (!QFileInfo(radacina).isDir()) continue;  // files bound into place, not volumes
        radacini.append(radacina);
    }
    return radacini;
}

int VerificaUnitate(const QString& radacina) {
    const QStorageInfo volum(radacina);
    // QStorageInfo gives the volume that holds the path. If nothing is mounted there any longer,
    // the root it reports is "/" or another parent, which differs from radacina.
    if (!volum.isValid() || !volum.isReady() || volum.rootPath() != radacina) return Erori::DispozitivIndisponibil;
    const QFileInfo info(radacina);
    // The folder must be listable and enterable to browse it for saving.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return Erori::DispozitivIndisponibil;
    return FaraEroare;
}

int CreeazaFolder(const QString& cale) {
    // An empty path or one with a NUL cannot name a folder.
    if (cale.isEmpty() || cale.contains(QChar(u'\0'))) return Erori::CaleNegasita;
    const QByteArray octeti = QFile::encodeName(cale);
    // mkdir creates only the last part of the path, and the umask filters mode 0777.
    if (::mkdir(octeti.constData(), 0777) == 0) return FaraEroare;
    return Erori::DinErrno(errno);
}

}  // namespace Platforma
