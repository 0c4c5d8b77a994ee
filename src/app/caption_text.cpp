#include "app/caption_text.h"

#include <cstring>

namespace duomira::app {

std::string DescrambledCaption(texts::Language language) {
  std::array<std::uint8_t, kCaptionBytes> bytes =
      language == texts::Language::kEnglish ? kScrambledEnglishCaption : kScrambledCaption;
  DescrambleText(bytes.data(), bytes.size());
  return std::string(reinterpret_cast<const char*>(bytes.data()),
                     strnlen(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace duomira::app
