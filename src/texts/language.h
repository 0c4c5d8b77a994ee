#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace duomira::texts {

// The languages the program speaks: Chinese, its first, and English.
enum class Language : std::uint8_t { kChinese, kEnglish };

// The language every text is given in: Chinese until SetLanguage chooses another. One
// choice for the whole program, read by any thread, so that a report made on a worker
// thread speaks the language of the window that asked for it.
Language CurrentLanguage();
void SetLanguage(Language language);

// "zh" and "en", as the settings file and --lang name them.
std::string_view LanguageCode(Language language);
std::optional<Language> LanguageByCode(std::string_view code);

// The first of the user's languages, most preferred first ("zh-CN", "zh_TW", "en-US",
// "de"), that the program speaks; English when it speaks none of them.
Language PreferredLanguage(std::span<const std::string> preferred);

}  // namespace duomira::texts
