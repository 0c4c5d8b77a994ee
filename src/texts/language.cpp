/*
 * Keeps the one language the whole program speaks, and maps languages to and from their two-letter
 * codes. PreferredLanguage strips the region from each of the user's language names and returns
 * the first the program speaks.
 */
#include "texts/language.h"

#include <atomic>

namespace duomira::texts {
namespace {

// Atomic, so any thread may read it while another sets it; relaxed order suffices, as no other
// data is published with it.
std::atomic<Language> chosen{Language::kChinese};

}  // namespace

Language CurrentLanguage() { return chosen.load(std::memory_order_relaxed); }

void SetLanguage(Language language) { chosen.store(language, std::memory_order_relaxed); }

// Every language but English gives "zh".
std::string_view LanguageCode(Language language) { return language == Language::kEnglish ? "en" : "zh"; }

std::optional<Language> LanguageByCode(std::string_view code) {
  if (code == "zh") return Language::kChinese;
  if (code == "en") return Language::kEnglish;
  return std::nullopt;
}

Language PreferredLanguage(std::span<const std::string> preferred) {
  for (const std::string& name : preferred) {
    // The language is what comes before the region: "zh" of "zh-CN", "zh_TW" or "zh".
    const std::string_view language = std::string_view(name).substr(0, name.find_first_of("-_.@"));
    if (const std::optional<Language> spoken = LanguageByCode(language)) return *spoken;
  }
  return Language::kEnglish;
}

}  // namespace duomira::texts
