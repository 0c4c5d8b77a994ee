#include "image/hex_number.h"

#include <gtest/gtest.h>

namespace duomira::image {
namespace {

TEST(ParseHexNumberTest, ReadsHexOfEitherCaseOrFallsBack) {
  constexpr std::int32_t kFallback = -7;
  const std::pair<std::string_view, std::int32_t> cases[] = {
      {"00", 0},
      {"0", 0},
      {"FF", 255},
      {"ff", 255},
      {"7f", 127},
      {"0FF", 255},
      {"000000FF", 255},
      {"0000000012345678", 0x12345678},
      {"7FFFFFFF", 0x7FFFFFFF},
      {"FFFFFFFF", -1},
      {"80000000", static_cast<std::int32_t>(0x80000000u)},
      // Unusable texts.
      {"", kFallback},
      {"-1", kFallback},
      {" 00", kFallback},
      {"00 ", kFallback},
      {"0x10", kFallback},
      {"G0", kFallback},
      {"123456789", kFallback},
      {"1FFFFFFF0", kFallback},
      {"F\xBF\xD5", kFallback},  // a GBK character
      {"\xE7\xA9\xBA", kFallback},  // a UTF-8 one
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(ParseHexNumber(text, kFallback), value) << text;
}

}  // namespace
}  // namespace duomira::image
