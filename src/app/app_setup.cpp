#include "app/app_setup.h"

#include <QApplication>
#include <QFont>
#include <QIcon>

namespace duomira::app {

void SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral("Duomira"));
  // Ties the window to its menu entry, duomira.desktop, and takes the icon installed
  // beside it; a copy run from elsewhere finds none and keeps the default.
  QApplication::setDesktopFileName(QStringLiteral("duomira"));
  QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("duomira")));
  QApplication::setStyle(QStringLiteral("Fusion"));

  const QString windowFont = QStringLiteral("宋体");
  QFont::insertSubstitutions(windowFont,
                             {QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC")});
  QFont font(windowFont);
  font.setPixelSize(15);
  QApplication::setFont(font);
}

}  // namespace duomira::app
