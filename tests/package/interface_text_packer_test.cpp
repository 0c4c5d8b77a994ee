#include "packer/interface_text_packer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "package/byte_sink.h"
#include "package/interface_texts.h"
#include "package/lzhuf_decoder.h"
#include "package/package_reader.h"
#include "packer/package_writer.h"
#include "platform/gbk.h"
#include "platform/platform_error.h"
#include "platform/whole_file.h"
#include "support/chinese_text.h"
#include "support/temp_dir.h"

namespace duomira::packer {
namespace {

using package::LoadInterfaceTexts;
using package::TextTable;

const std::string kProgram =
    "\x7F"
    "ELF stands in for a linked executable";

std::string Utf8(const TextTable& table, std::string_view key) { return platform::GbkToUtf8(table.Values(key)); }

std::size_t ProgramSizeOf(const std::string& file) { return ProgramSize(platform::ReadWholeFile(file).bytes()); }

TEST(PackInterfaceTextsTest, AppendsTheTableInGbk) {
  test::TempDir dir;
  const std::string program = dir.Write("program", kProgram);
  ::chmod(program.c_str(), 0755);
  const std::string texts = dir.Write("texts.txt", "Open=打开\nHelp=帮助\n");
  PackInterfaceTexts(program, {texts});

  EXPECT_EQ(test::ReadFile(program).substr(0, kProgram.size()), kProgram);
  struct stat info {};
  ASSERT_EQ(::stat(program.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0755u);

  package::MemorySink plain;
  ASSERT_TRUE(package::LzhufDecode(package::ReadPackageEntry(program, package::kInterfaceTextsEntry).bytes(), plain));
  EXPECT_EQ(test::AsString(plain.bytes().bytes()), platform::Utf8ToGbk("Open=打开\nHelp=帮助\n"));
  const TextTable table = LoadInterfaceTexts(program, package::kInterfaceTextsEntry);
  EXPECT_EQ(Utf8(table, package::kOpenKey), "打开");
  EXPECT_EQ(Utf8(table, package::kHelpKey), "帮助");
}

// A table per language, each an entry of its own in the order given.
TEST(PackInterfaceTextsTest, ATablePerEntry) {
  test::TempDir dir;
  const std::string program = dir.Write("program", kProgram);
  PackInterfaceTexts(program, {dir.Write("zh.txt", "Help=帮助\n"), dir.Write("en.txt", "Help=Help\n")});
  EXPECT_EQ(Utf8(LoadInterfaceTexts(program, package::kInterfaceTextsEntry), package::kHelpKey), "帮助");
  EXPECT_EQ(Utf8(LoadInterfaceTexts(program, package::kEnglishInterfaceTextsEntry), package::kHelpKey), "Help");
  EXPECT_EQ(test::ReadFile(program).substr(0, kProgram.size()), kProgram);
}

TEST(PackInterfaceTextsTest, RunningAgainLeavesExactlyOnePackage) {
  test::TempDir dir;
  const std::string program = dir.Write("program", kProgram);
  const std::string texts = dir.Write("texts.txt", "Open=打开\n");
  PackInterfaceTexts(program, {texts});
  const std::string once = test::ReadFile(program);
  PackInterfaceTexts(program, {texts});
  EXPECT_EQ(test::ReadFile(program), once);
  EXPECT_EQ(ProgramSizeOf(program), kProgram.size());

  dir.Write("texts.txt", "Open=另存为BIN\n");
  PackInterfaceTexts(program, {texts});
  EXPECT_EQ(ProgramSizeOf(program), kProgram.size());
  EXPECT_EQ(Utf8(LoadInterfaceTexts(program, 0), package::kOpenKey), "另存为BIN");
}

TEST(PackInterfaceTextsTest, TextOutsideGbkLeavesTheExecutableAlone) {
  test::TempDir dir;
  const std::string program = dir.Write("program", kProgram);
  const std::string texts = dir.Write("texts.txt", "Open=\xF0\x9F\x98\x80\n");  // an emoji
  EXPECT_THROW(PackInterfaceTexts(program, {texts}), std::runtime_error);
  EXPECT_EQ(test::ReadFile(program), kProgram);
}

TEST(PackInterfaceTextsTest, AMissingFileIsTheOpenError) {
  test::TempDir dir;
  const std::string program = dir.Write("program", kProgram);
  const std::string texts = dir.Write("texts.txt", "Open=a\n");
  EXPECT_THROW(PackInterfaceTexts(program, {dir.File("missing.txt")}), platform::PlatformError);
  EXPECT_THROW(PackInterfaceTexts(dir.File("missing"), {texts}), platform::PlatformError);
  EXPECT_EQ(test::ReadFile(program), kProgram);
}

TEST(LoadInterfaceTextsTest, AnExecutableWithoutPackageGivesAnEmptyTable) {
  test::TempDir dir;
  const TextTable table = LoadInterfaceTexts(dir.Write("program", kProgram), package::kInterfaceTextsEntry);
  EXPECT_EQ(table.Values(package::kOpenKey), "");
  EXPECT_EQ(table.Values(package::kDisAsmUrlKey), "");
  EXPECT_THROW(LoadInterfaceTexts(dir.File("missing"), 0), platform::PlatformError);
}

// The build step on a real executable, with the table kept in the source tree.
TEST(LoadInterfaceTextsTest, TheBuiltExecutableCarriesTheInterfaceTexts) {
  const std::string carrier = DUOMIRA_PACKAGE_CARRIER;
  const TextTable table = LoadInterfaceTexts(carrier, package::kInterfaceTextsEntry);
  const std::pair<std::string_view, std::string> expected[] = {
      {package::kOpenKey, "打开"},
      {package::kSaveAsBinKey, "另存为BIN"},
      {package::kSaveAsHexKey, "另存为HEX"},
      {package::kSaveAsSrecKey, "另存为SREC"},
      {package::kCompareKey, "对比"},
      {package::kHelpKey, "帮助"},
      {package::kCompareCaptionKey, "当HEX文件和BIN文件对比时"},
      {package::kCompareString0Key, "只对比HEX用到的空间"},
      {package::kCompareString1Key, "对比整个空间"},
      {package::kCompareString2Key, "HEX未用空间使用填充值再对比整个空间"},
      {package::kDisAsmUrlKey, "https://duomira.example/"},
  };
  for (const auto& [key, text] : expected) EXPECT_EQ(Utf8(table, key), text) << key;
  EXPECT_NE(Utf8(table, package::kDisAsmInfoKey), "");
  // The English table has every key, and no Chinese in it.
  const TextTable english = LoadInterfaceTexts(carrier, package::kEnglishInterfaceTextsEntry);
  for (const auto& [key, text] : expected) {
    EXPECT_NE(Utf8(english, key), "") << key;
    EXPECT_FALSE(test::HasChinese(Utf8(english, key))) << key;
  }
  EXPECT_EQ(Utf8(english, package::kDisAsmUrlKey), "https://duomira.example/");

  // One package with none beneath it, and the executable still runs with it.
  const platform::ByteBuffer file = platform::ReadWholeFile(carrier);
  const std::size_t programSize = ProgramSize(file.bytes());
  EXPECT_LT(programSize, file.size());
  EXPECT_EQ(ProgramSize(file.bytes().first(programSize)), programSize);
  EXPECT_EQ(std::system(("'" + carrier + "'").c_str()), 0);
}

}  // namespace
}  // namespace duomira::packer
