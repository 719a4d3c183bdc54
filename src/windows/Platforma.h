// The few places where the program touches the operating system for saving: the home and
// configuration folders, the path separator, the mounted volumes that stand for drives,
// and folder creation with its classic error codes. Kept in one place so that another
// system needs changes here only.
#pragma once

#include <QString>
#include <QStringList>

namespace Platforma {

// The classic error numbers the two save dialogs react to, and the codes of the other
// failures (which show no message).
constexpr int FaraEroare = 0;
constexpr int DispozitivIndisponibil = 68;
constexpr int EroareAccesCale = 75;
constexpr int CaleNegasita = 76;
constexpr int NumeFisierGresit = 52;
constexpr int DiscPlin = 61;
constexpr int EroareIntrareIesire = 57;
constexpr int AltaEroare = 51;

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

// 0 when the volume mounted at radacina can be opened, DispozitivIndisponibil when it is
// no longer mounted there or cannot be read.
int VerificaUnitate(const QString& radacina);

// Creates one folder. 0 on success, else the error code of the failure:
// EroareAccesCale (exists, access refused, read-only file system), CaleNegasita (missing
// parent, a part that is not a folder, a name too long or not valid), DiscPlin,
// EroareIntrareIesire or AltaEroare.
int CreeazaFolder(const QString& cale);

// The code CreeazaFolder gives for an errno value.
int CodDinErrno(int eroare);

}  // namespace Platforma
