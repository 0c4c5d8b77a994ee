#pragma once

#include <QString>
#include <QStringList>

#include "image/firmware_image.h"

namespace duomira::app {

// Turns a filter of "Description|pattern;pattern|..." pairs into Qt's name filters whose
// patterns match the extension in any letter case ("*.HEX" also finds "fw.hex"), as file
// names on the desktop the filters come from do; "*.*" matches every file.
QStringList CaseBlindNameFilters(const QString& pairs);

// The pair of a format for CaseBlindNameFilters: the description and the patterns of the
// format's extensions, "Description|*.S19;*.S28;...|".
QString FormatFilterPair(const char* description, image::FileFormat format);

// The filters of the dialog that opens a block's file: each format the window reads, then
// every file.
QStringList OpenFilters();

// The filters of the dialog that picks a block's symbol file: ELF files, then every file.
QStringList SymbolFileFilters();

}  // namespace duomira::app
