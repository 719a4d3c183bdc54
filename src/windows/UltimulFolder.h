// The last-folder file: the folder of the last save, remembered between runs in
// $XDG_CONFIG_HOME/talvenor.ini as one line: a double quote, the folder in the file-system
// encoding (UTF-8), a double quote, CR LF.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace UltimulFolder {

// The file's path.
QString CaleFisier();

// The file's whole content for a folder.
QByteArray Compune(const QString& folder);

// The folder held by a content: its first field. A content that is exactly what Compune
// writes gives back its folder whole, quotes and line breaks inside it included. Otherwise
// a field that begins with a quote runs to the next quote, and any other field to the
// first comma or the end of the line. Nothing for an empty field.
std::optional<QString> Interpreteaza(const QByteArray& continut);

// The remembered folder; nothing when the file is missing, unreadable or empty.
std::optional<QString> Citeste();

// Writes the file whole (a temporary file renamed over it), creating the configuration
// folder if needed. False when it could not be written; the previous file is then intact.
bool Scrie(const QString& folder);

}  // namespace UltimulFolder
