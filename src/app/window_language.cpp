/*
 * Chooses the window's language from the stored choice or the system locale, and switches both the
 * program's texts and Qt's own to it.
 */
#include "app/window_language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <vector>

namespace duomira::app {

texts::Language WindowLanguage(const std::string& stored) {
  // A stored code that names a language wins; otherwise the locale's UI languages, in their order
  // of preference, decide.
  if (const std::optional<texts::Language> chosen = texts::LanguageByCode(stored)) return *chosen;
  std::vector<std::string> preferred;
  for (const QString& name : QLocale::system().uiLanguages()) preferred.push_back(name.toStdString());
  return texts::PreferredLanguage(preferred);
}

void UseLanguage(texts::Language language) {
  texts::SetLanguage(language);
  // Qt speaks English by itself; its Chinese comes from Debian's translations, where present.
  static QTranslator* const chinese = [] {
    // Loaded once on the first call and parented to the application object; a failed load leaves
    // it null, so Qt's texts stay English whichever language is chosen.
    auto* translator = new QTranslator(QCoreApplication::instance());
    return translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ? translator
                                                                                                                : nullptr;
  }();
  if (chinese == nullptr) return;
  if (language == texts::Language::kChinese) {
    QCoreApplication::installTranslator(chinese);
  } else {
    QCoreApplication::removeTranslator(chinese);
  }
}

}  // namespace duomira::app
