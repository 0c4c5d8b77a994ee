#include "platform/gbk.h"

#include <gtest/gtest.h>

namespace duomira::platform {
namespace {

TEST(GbkTest, ConvertsBothWays) {
  const std::pair<std::string, std::string> cases[] = {
      {"空", "\xBF\xD5"},
      {"文件1地址空间：", "\xCE\xC4\xBC\xFE" "1\xB5\xD8\xD6\xB7\xBF\xD5\xBC\xE4\xA3\xBA"},
      {"plain ASCII\r\n", "plain ASCII\r\n"},
      {"", ""},
  };
  for (const auto& [utf8, gbk] : cases) {
    EXPECT_EQ(Utf8ToGbk(utf8), gbk);
    EXPECT_EQ(GbkToUtf8(gbk), utf8);
  }
}

TEST(GbkTest, WhatCannotBeConvertedBecomesAQuestionMark) {
  EXPECT_EQ(Utf8ToGbk("a\xF0\x9F\x98\x80" "b"), "a?b");      // an emoji, outside GBK
  EXPECT_EQ(Utf8ToGbk("a\xFF" "b"), "a?b");                  // not UTF-8
  EXPECT_EQ(Utf8ToGbk("a\xE7\xA9"), "a?");                   // cut off
  EXPECT_EQ(GbkToUtf8("\xBF\xD5\xFF" "x\xBF"), "空?x?");
  const std::string longText(100000, 'x');
  EXPECT_EQ(Utf8ToGbk(longText + "空"), longText + "\xBF\xD5");
}

// A GBK byte can take three bytes in UTF-8 (0x80 is the euro sign), so the text outgrows
// room reckoned at two bytes a byte, and an invalid byte may meet a buffer just filled.
TEST(GbkTest, TextThatGrowsThreefoldWithInvalidBytesBetween) {
  const auto euros = [](std::size_t count, const char* each) {
    std::string text;
    for (std::size_t i = 0; i < count; ++i) text += each;
    return text;
  };
  for (std::size_t before = 0; before < 32; ++before) {
    for (std::size_t after = 0; after < 32; ++after) {
      EXPECT_EQ(GbkToUtf8(euros(before, "\x80") + "\xFF" + euros(after, "\x80") + "\xFF"),
                euros(before, "€") + "?" + euros(after, "€") + "?")
          << before << " " << after;
    }
  }
}

// Long texts reach iconv in pieces; at every offset some character spans two of them.
TEST(GbkTest, CharactersAcrossThePiecesOfALongTextStayWhole) {
  for (const std::string prefix : {"", "a", "ab"}) {
    std::string utf8 = prefix;
    std::string gbk = prefix;
    for (int i = 0; i < 5000; ++i) {
      utf8 += "空";
      gbk += "\xBF\xD5";
    }
    EXPECT_EQ(Utf8ToGbk(utf8), gbk) << prefix.size();
    EXPECT_EQ(GbkToUtf8(gbk), utf8) << prefix.size();
  }
}

}  // namespace
}  // namespace duomira::platform
