/*
 * Builds the name filters of the window's file dialogs from "Description|patterns|" pairs.
 * OpenFilters and SymbolFileFilters join one FormatFilterPair per format, each ending in '|', and
 * a closing every-file pair into one string. CaseBlindNameFilters splits that string back into
 * pairs and passes each pattern through CaseBlindPattern, so that letters match in either case.
 */
#include "app/name_filters.h"

#include "image/format_table.h"

namespace duomira::app {
namespace {

// Each letter that has two cases becomes a bracket holding both, so "*.Hex" turns into
// "*.[hH][eE][xX]". Digits, dots and wildcards stay as they are, as in "*.s19" to "*.[sS]19".
QString CaseBlindPattern(const QString& pattern) {
  // Mapped to a bare star so that names with no dot are listed too.
  if (pattern == QLatin1String("*.*")) return QStringLiteral("*");
  QString blind;
  for (const QChar c : pattern) {
    if (c.isLetter() && c.toLower() != c.toUpper()) {
      blind += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    } else {
      blind += c;
    }
  }
  return blind;
}

}  // namespace

QStringList CaseBlindNameFilters(const QString& pairs) {
  const QStringList parts = pairs.split(QLatin1Char('|'));
  QStringList filters;
  // Stepping by two while i + 1 < size drops a lone last part, such as the empty one after a
  // trailing '|'.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'))) patterns << CaseBlindPattern(pattern);
    filters << parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

QString FormatFilterPair(const char* description, image::FileFormat format) {
  return QString::fromUtf8(description) + QLatin1Char('|') + QString::fromStdString(image::ExtensionPatterns(format)) +
         QLatin1Char('|');
}

QStringList OpenFilters() {
  return CaseBlindNameFilters(FormatFilterPair("Hex Files(*.Hex)", image::FileFormat::kHex) +
                              FormatFilterPair("Bin Files(*.Bin)", image::FileFormat::kBin) +
                              FormatFilterPair("S-Record Files(*.s19;*.srec;*.mot)", image::FileFormat::kSrec) +
                              FormatFilterPair("ELF Files(*.elf;*.axf;*.out)", image::FileFormat::kElf) +
                              QStringLiteral("All Files(*.*)|*.*"));
}

QStringList SymbolFileFilters() {
  return CaseBlindNameFilters(FormatFilterPair("ELF Files(*.elf;*.axf;*.out)", image::FileFormat::kElf) +
                              QStringLiteral("All Files(*.*)|*.*"));
}

}  // namespace duomira::app
