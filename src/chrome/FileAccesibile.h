// A tab bar as a screen reader reads it: a list of page tabs, each named by its text, the one
// shown selected, each pressed to show it. Installed with the skin's accessibility factory.
#pragma once

#include <QString>

class QAccessibleInterface;
class QObject;

namespace FileAccesibile {

// The interface of a QTabBar; null for any other object.
QAccessibleInterface* Fabrica(const QString& clasa, QObject* obiect);

}  // namespace FileAccesibile
