#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "child_process.h"
#include "support/temp_dir.h"

namespace duomira::test {
namespace {

// duomira-cli on a system whose C library cannot convert to GBK: output asked for in GBK
// is refused with a message and exit status 2 (not an abort), and UTF-8 output is not
// affected.
ChildOutcome RunCliWithoutGbk(const std::vector<std::string>& args) {
  std::vector<std::string> command = {"LD_PRELOAD=" DUOMIRA_ICONV_UNAVAILABLE};
  // A sanitizer build checks that its runtime is loaded first; the preloaded library is.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  command.push_back(std::string("ASAN_OPTIONS=") + (sanitizer != nullptr ? sanitizer : "") + ":verify_asan_link_order=0");
  command.push_back(CliPath());
  command.insert(command.end(), args.begin(), args.end());
  return ChildProcess::Exec("/usr/bin/env", command).Wait(kHangDeadline);
}

TEST(MissingGbkTablesTest, GbkOutputIsRefusedWithAMessage) {
  TempDir dir;
  const std::string first = dir.Write("a.bin", "ab");
  const std::string second = dir.Write("b.bin", "ac");
  const std::vector<std::string> cases[] = {
      {"compare", first, second, "--encoding", "gbk"},
      {"convert", first, dir.File("out.hex"), "--to", "hex", "--encoding=gbk"},
  };
  for (const auto& args : cases) {
    const ChildOutcome outcome = RunCliWithoutGbk(args);
    EXPECT_TRUE(outcome.exited && outcome.status == 2) << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, "No GBK conversion available (iconv)\n");
    EXPECT_EQ(outcome.out, "");
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.bin", "b.bin"}));

  const ChildOutcome utf8 = RunCliWithoutGbk({"compare", first, second});
  EXPECT_TRUE(utf8.exited && utf8.status == 1) << ::testing::PrintToString(utf8);
  EXPECT_EQ(utf8.out, "地址  文件1 文件2\n0001:  62   63\n");
}

}  // namespace
}  // namespace duomira::test
