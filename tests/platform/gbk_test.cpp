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

}  // namespace
}  // namespace duomira::platform
