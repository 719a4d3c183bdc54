// The few places where the program touches the operating system for saving: the home and
// configuration folders, the path separator, the mounted volumes that stand for drives,
// and folder creation with its classic error codes. Kept in one place so that another
// system needs changes here only.
#pragma once

#include <QString>
#include <QStringList>

namespace Platforma {

// No error: what the routines below give on success (every failure is an error number of
// Erori::Cod).
constexpr int FaraEroare = 0;

// The separator between a folder and a name.
inline QString Separator() { return QStringLiteral("/"); }

// The user's home folder: where saving starts when no folder is remembered.
QString FolderAcasa();

// $XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config.
QString FolderConfigurare();

// folder + "/" + nume, with nothing taken away: the root "/" gives "//nume".
QString CaleCompleta(const QString& folder, const QString& nume);

// The root folders of the mounted volumes that are folders, "/" first, each once.
QStringList Unitati();

// 0 when the volume mounted at radacina can be opened, Erori::DispozitivIndisponibil when
// it is no longer mounted there or cannot be read.
int VerificaUnitate(const QString& radacina);

// Creates one folder. 0 on success, else Erori::DinErrno of the failure: 75 (exists,
// access refused, read-only file system), 76 (missing parent, a part that is not a folder,
// a name too long or not valid), 61, 57 or 51.
int CreeazaFolder(const QString& cale);

}  // namespace Platforma
