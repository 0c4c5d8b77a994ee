#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "texts/language.h"

namespace duomira::texts {

// A text the user reads, in each language the program speaks, side by side. Used as a
// string it is the text of the chosen language (CurrentLanguage), so that the code that
// makes a message or a line of a report stays the same in every language.
struct Text {
  std::string_view chinese;
  std::string_view english;

  constexpr std::string_view In(Language language) const { return language == Language::kEnglish ? english : chinese; }
  operator std::string_view() const { return In(CurrentLanguage()); }

  friend bool operator==(const Text& text, std::string_view other) { return std::string_view(text) == other; }
};

// The pattern with "%1" to "%9" replaced by the values given, the first value for "%1".
// A pattern keeps its values' order in each language, so a sentence may place them where
// its language wants them.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

}  // namespace duomira::texts
