#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "large_files.h"
#include "support/temp_dir.h"

namespace duomira::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kImageSize = 64 << 20;
constexpr int kKills = 12;

// Whether `entry` is the hidden name a finished temporary file for `name` takes beside it
// (a dot, the name, a dot and 16 random characters) before it is renamed over the target.
bool IsTemporaryNameOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + ".";
  return entry.size() == prefix.size() + 16 && entry.starts_with(prefix);
}

// duomira-cli convert replacing a file with a 64 MiB image, SIGKILLed at random moments
// from its start to a while after an undisturbed run would have ended: the target always
// holds either its old content or the whole new one, and the folder holds nothing beside
// it, neither right after the kill nor after the next run that completes. The one
// exception: a kill in the moment between naming the finished temporary file and renaming
// it over the target (no call does both) leaves it under its hidden name, whole, with the
// old target untouched; such a file is checked and removed, as its user would.
// The parameter is the value of --to, also the extension of the target.
class KillWhileWritingTest : public ::testing::TestWithParam<std::string> {};

TEST_P(KillWhileWritingTest, TheTargetIsOldOrCompleteNew) {
  TempDir inputs;
  TempDir outputs;
  const std::string input = inputs.File("fw.bin");
  WritePseudoRandom(input, kImageSize, 7);
  const std::string name = "fw." + GetParam();
  const std::string target = outputs.File(name);
  const std::vector<std::string> args = {"convert", input, target, "--to", GetParam()};

  const std::string previous = inputs.Write("previous", "the firmware that was there before\n");
  // An undisturbed run gives the new content and how long a run takes.
  const std::string complete = inputs.File("complete");
  const Clock::time_point start = Clock::now();
  const ChildOutcome undisturbed = RunCli({"convert", input, complete, "--to", GetParam()});
  const auto runTime = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
  ASSERT_TRUE(undisturbed.exited && undisturbed.status == 0) << ::testing::PrintToString(undisturbed);

  std::mt19937 random{std::random_device{}()};
  std::uniform_int_distribution<std::int64_t> moment(0, runTime.count() * 3 / 2);
  int oldSeen = 0;
  int newSeen = 0;
  int namedSeen = 0;
  for (int kill = 0; kill < kKills; ++kill) {
    std::filesystem::copy_file(previous, target, std::filesystem::copy_options::overwrite_existing);
    const std::chrono::microseconds delay(moment(random));
    ChildProcess child = ChildProcess::Exec(CliPath(), args);
    std::this_thread::sleep_for(delay);
    child.Kill();
    const ChildOutcome outcome = child.Wait(kHangDeadline);
    ASSERT_FALSE(outcome.overran);

    const bool old = SameContent(target, previous);
    const bool whole = !old && SameContent(target, complete);
    ASSERT_TRUE(old || whole) << "a partial file after a kill " << delay.count() << " us into a run of " << runTime.count()
                              << " us";
    (old ? oldSeen : newSeen)++;
    std::vector<std::string> beside = outputs.Entries();
    std::erase(beside, name);
    if (beside.size() == 1 && IsTemporaryNameOf(beside[0], name)) {
      const std::string named = outputs.File(beside[0]);
      EXPECT_TRUE(old) << "a temporary file beside the new target";
      EXPECT_TRUE(SameContent(named, complete)) << "a partial temporary file after a kill " << delay.count() << " us in";
      std::filesystem::remove(named);
      beside.clear();
      ++namedSeen;
    }
    EXPECT_EQ(beside, std::vector<std::string>{}) << "after a kill " << delay.count() << " us in";
  }
  std::printf(
      "%s: %d kills left the old file (%d of them the whole new one beside it), %d the new one; an undisturbed run "
      "takes %lld ms\n",
      name.c_str(), oldSeen, namedSeen, newSeen, static_cast<long long>(runTime.count() / 1000));

  const ChildOutcome last = RunCli(args);
  EXPECT_TRUE(last.exited && last.status == 0) << ::testing::PrintToString(last);
  EXPECT_TRUE(SameContent(target, complete));
  EXPECT_EQ(outputs.Entries(), std::vector<std::string>{name});
}

INSTANTIATE_TEST_SUITE_P(Outputs, KillWhileWritingTest, ::testing::Values("bin", "hex"),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace duomira::test
