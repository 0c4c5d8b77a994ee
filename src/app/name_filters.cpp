#include "app/name_filters.h"

namespace duomira::app {
namespace {

QString CaseBlindPattern(const QString& pattern) {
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
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& pattern : parts[i + 1].split(QLatin1Char(';'))) patterns << CaseBlindPattern(pattern);
    filters << parts[i] + QLatin1String(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return filters;
}

}  // namespace duomira::app
