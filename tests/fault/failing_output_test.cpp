#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "child_process.h"
#include "cli/cli.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::test {
namespace {

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kMiB = 1024 * kKiB;

// A stream buffer that takes `room` bytes and refuses every byte after them, as a full
// disk or a closed file would.
class FailingAfter : public std::streambuf {
 public:
  explicit FailingAfter(std::size_t room) : room_(room) {}

 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override {
    const auto taken = static_cast<std::streamsize>(std::min<std::size_t>(room_, static_cast<std::size_t>(count)));
    room_ -= static_cast<std::size_t>(taken);
    return taken;
  }
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (room_ == 0) return traits_type::eof();
    --room_;
    return c;
  }

 private:
  std::size_t room_;
};

// Inputs whose every report but the summary runs past a megabyte: two BIN files of 160 KiB
// that differ at every other address (80 Ki ranges), and a HEX file of 70 000 runs of one
// byte.
class FailingOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string zeros(160 * kKiB, '\0');
    std::string every2nd = zeros;
    for (std::size_t k = 0; k < every2nd.size(); k += 2) every2nd[k] = '\x5A';
    bin1_ = dir_.Write("a.bin", zeros);
    bin2_ = dir_.Write("b.bin", every2nd);
    std::vector<std::string> records;
    for (std::uint32_t address = 0; address < 140000; address += 2) {
      if (address % 0x10000 == 0) records.push_back(LinearAddressRecord(static_cast<std::uint16_t>(address >> 16)));
      records.push_back(DataRecord(static_cast<std::uint16_t>(address), {static_cast<std::uint8_t>(address >> 1)}));
    }
    records.push_back(kEndRecord);
    runs_ = dir_.Write("runs.hex", HexText(records));
  }

  // Every report form of compare, and info.
  std::vector<std::vector<std::string>> Commands() const {
    std::vector<std::vector<std::string>> commands;
    for (const char* form : {"lines", "ranges", "summary", "json", "csv"}) {
      commands.push_back({"compare", bin1_, bin2_, "--report", form});
    }
    commands.push_back({"compare", bin1_, bin2_, "--report", "json", "--with-lines"});
    commands.push_back({"info", runs_});
    commands.push_back({"info", runs_, "--report", "json"});
    return commands;
  }

  TempDir dir_;
  std::string bin1_, bin2_, runs_;
};

// Each command's stdout fails after N bytes, N swept across the sizes where the output is
// gathered and handed on (a batch of lines, a block of the output, the stream's buffer):
// the run ends with exit status 2 and the one message, never by a signal.
TEST_F(FailingOutputTest, AnOutputThatFailsAfterNBytesEndsWithStatus2AndOneMessage) {
  for (const std::vector<std::string>& args : Commands()) {
    std::ostringstream whole;
    std::ostringstream ignored;
    const int status = cli::RunCli(args, whole, ignored, cli::TextEncoding::kUtf8);
    const std::size_t length = whole.str().size();
    const std::size_t rooms[] = {0, 1, 64 * kKiB - 1, 64 * kKiB, kMiB - 1, kMiB, length - 1};
    for (const std::size_t room : rooms) {
      if (room >= length) continue;
      const ChildOutcome outcome = ChildProcess::Fork([&] {
                                     FailingAfter buffer(room);
                                     std::ostream out(&buffer);
                                     return cli::RunCli(args, out, std::cerr, cli::TextEncoding::kUtf8);
                                   }).Wait(kHangDeadline);
      const std::string what =
          ::testing::PrintToString(args) + " failing after " + std::to_string(room) + " of " + std::to_string(length) + " bytes";
      EXPECT_TRUE(outcome.exited && outcome.status == 2) << what << ": " << ::testing::PrintToString(outcome);
      EXPECT_EQ(outcome.err, "Stream write error\n") << what;
    }
    EXPECT_NE(status, 2) << ::testing::PrintToString(args);
  }
}

// The program itself with its stdout on /dev/full, for every report form and info, with
// reports of a line and of megabytes: exit status 2 and the one message.
TEST_F(FailingOutputTest, AFullDeviceAsStdoutGivesStatus2) {
  const std::string same = dir_.Write("same.bin", std::string(16, '\x11'));
  std::vector<std::vector<std::string>> commands = Commands();
  for (const char* form : {"lines", "ranges", "summary", "json", "csv"}) {
    commands.push_back({"compare", same, same, "--report", form});
  }
  commands.push_back({"info", same});
  for (const std::vector<std::string>& args : commands) {
    const ChildOutcome outcome = ChildProcess::Exec(CliPath(), args, [] {
                                   const int full = ::open("/dev/full", O_WRONLY);
                                   if (full < 0 || ::dup2(full, STDOUT_FILENO) < 0) ::_exit(126);
                                 }).Wait(kHangDeadline);
    if (outcome.exited && outcome.status == 126) GTEST_SKIP() << "/dev/full cannot be opened here";
    EXPECT_TRUE(outcome.exited && outcome.status == 2)
        << ::testing::PrintToString(args) << ": " << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, "Stream write error\n") << ::testing::PrintToString(args);
  }
}

// A file size limit (ulimit -f) is a write error like a full disk: the output file or the
// report that outgrows it ends the run with status 2 and the message, not with SIGXFSZ, and
// a converted file's target stays as it was.
TEST_F(FailingOutputTest, AFileSizeLimitIsAWriteError) {
  const std::string target = dir_.Write("out.hex", "old");
  const std::string report = dir_.File("report.txt");
  const auto limited = [&](bool reportToFile) {
    return [&, reportToFile] {
      if (reportToFile) {
        const int file = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (file < 0 || ::dup2(file, STDOUT_FILENO) < 0) ::_exit(126);
      }
      const rlimit limit{64 * kKiB, 64 * kKiB};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(126);
    };
  };
  const struct {
    std::vector<std::string> args;
    bool reportToFile;
    std::string err;
  } cases[] = {
      // A file of our own names itself and the reason; the report on stdout has no name.
      {{"convert", bin2_, target, "--to", "hex"}, false, "Stream write error\n" + target + ": File too large\n"},
      {{"compare", bin1_, bin2_}, true, "Stream write error\n"},
      {{"info", runs_}, true, "Stream write error\n"},
  };
  for (const auto& c : cases) {
    const ChildOutcome outcome = ChildProcess::Exec(CliPath(), c.args, limited(c.reportToFile)).Wait(kHangDeadline);
    EXPECT_TRUE(outcome.exited && outcome.status == 2)
        << ::testing::PrintToString(c.args) << ": " << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, c.err) << ::testing::PrintToString(c.args);
  }
  EXPECT_EQ(ReadFile(target), "old");
  EXPECT_EQ(dir_.Entries(), (std::vector<std::string>{"a.bin", "b.bin", "out.hex", "report.txt", "runs.hex"}));
}

}  // namespace
}  // namespace duomira::test
