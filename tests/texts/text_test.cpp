#include "texts/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace duomira::texts {
namespace {

TEST(TextTest, FillPutsEachValueWhereItsNumberStands) {
  const struct {
    std::string_view pattern;
    std::vector<std::string_view> values;
    std::string filled;
  } cases[] = {
      {"%1不存在！", {"文件1"}, "文件1不存在！"},
      {"%2 after %1", {"one", "two"}, "two after one"},
      {"%1%1", {"x"}, "xx"},
      {"100% %1", {"sure"}, "100% sure"},
      {"%3 has no value", {"a"}, "%3 has no value"},
      {"ends in %", {}, "ends in %"},
      {"%1", {""}, ""},
  };
  for (const auto& c : cases) {
    std::string filled;
    switch (c.values.size()) {
      case 0: filled = Fill(c.pattern, {}); break;
      case 1: filled = Fill(c.pattern, {c.values[0]}); break;
      default: filled = Fill(c.pattern, {c.values[0], c.values[1]}); break;
    }
    EXPECT_EQ(filled, c.filled) << c.pattern;
  }
}

TEST(TextTest, ATextIsTheChosenLanguagesText) {
  constexpr Text kGreeting{"你好", "Hello"};
  EXPECT_EQ(CurrentLanguage(), Language::kChinese);
  EXPECT_EQ(std::string_view(kGreeting), "你好");
  SetLanguage(Language::kEnglish);
  EXPECT_EQ(std::string(kGreeting), "Hello");
  EXPECT_TRUE(kGreeting == "Hello");
  EXPECT_EQ(kGreeting.In(Language::kChinese), "你好");
  SetLanguage(Language::kChinese);
  EXPECT_EQ(Fill(kGreeting, {}), "你好");
}

TEST(TextTest, TheUsersFirstLanguageThatIsSpokenWins) {
  const struct {
    std::vector<std::string> preferred;
    Language chosen;
  } cases[] = {
      {{"zh-CN", "zh-Hans-CN", "zh"}, Language::kChinese},
      {{"zh_TW.UTF-8"}, Language::kChinese},
      {{"en-US"}, Language::kEnglish},
      {{"de-DE", "zh-CN", "en"}, Language::kChinese},
      {{"de-DE", "fr"}, Language::kEnglish},
      {{"C"}, Language::kEnglish},
      {{}, Language::kEnglish},
      {{"zhx"}, Language::kEnglish},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PreferredLanguage(c.preferred), c.chosen) << (c.preferred.empty() ? "none" : c.preferred[0]);
  }
  EXPECT_EQ(LanguageByCode("en"), Language::kEnglish);
  EXPECT_EQ(LanguageByCode("zh"), Language::kChinese);
  EXPECT_EQ(LanguageByCode("EN"), std::nullopt);
  EXPECT_EQ(LanguageCode(Language::kEnglish), "en");
}

}  // namespace
}  // namespace duomira::texts
