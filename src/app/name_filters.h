#pragma once

#include <QString>
#include <QStringList>

namespace duomira::app {

// Turns a filter of "Description|pattern;pattern|..." pairs into Qt's name filters whose
// patterns match the extension in any letter case ("*.HEX" also finds "fw.hex"), as file
// names on the desktop the filters come from do; "*.*" matches every file.
QStringList CaseBlindNameFilters(const QString& pairs);

}  // namespace duomira::app
