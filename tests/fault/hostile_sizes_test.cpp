#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "child_process.h"
#include "large_files.h"
#include "settings/settings.h"
#include "support/elf_files.h"
#include "support/hex_records.h"
#include "support/temp_dir.h"

namespace duomira::test {
namespace {

constexpr std::size_t kMiB = 1 << 20;

// A guard against runaway memory (a flat image of gigabytes), not a measure: a run may
// hold its input a few times over (read, converted, and in a sanitizer build shadowed and
// kept a while after it is freed) plus a fixed amount, never more.
long MemoryBoundMiB(std::size_t inputBytes) { return static_cast<long>(4 * inputBytes / kMiB) + 512; }

const std::string kRecord = DataRecord(0x0010, {0xA1, 0xA2, 0xA3});

// Inputs of hostile sizes and addresses: each run of duomira-cli ends with a clear result,
// well before the hang deadline, within memory bounded by its input.
TEST(HostileSizesTest, EachRunEndsWithAClearResult) {
  TempDir dir;
  // No extension, so that no output format's name raises a hint.
  const std::string out = dir.File("out");
  const std::string lineOf100MB = dir.File("line-of-100MB.hex");
  const std::string badLineOf100MB = dir.File("bad-line-of-100MB.hex");
  const std::string newlines = dir.File("newlines-50MB.hex");
  WriteRepeated(lineOf100MB, kRecord, "00", 50 * 1000 * 1000, "\r\n" + kEndRecord + "\r\n");
  WriteRepeated(badLineOf100MB, kRecord, "00", 50 * 1000 * 1000, "0\r\n" + kEndRecord + "\r\n");
  WriteRepeated(newlines, "", "\n", 50 * 1000 * 1000, "");
  const std::string at7FFFFFFF =
      dir.Write("at-7FFFFFFF.hex", HexText({LinearAddressRecord(0x7FFF), DataRecord(0xFFFF, {1}), kEndRecord}));
  const std::string atFFFFFFFF =
      dir.Write("at-FFFFFFFF.hex", HexText({LinearAddressRecord(0xFFFF), DataRecord(0xFFFF, {1}), kEndRecord}));
  const std::string across4GiB =
      dir.Write("across-4GiB.hex", HexText({LinearAddressRecord(0xFFFF), DataRecord(0xFFF8, Sequence(0, 16)), kEndRecord}));

  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
    std::string output;  // of out.bin after a conversion that succeeds
  } cases[] = {
      // Pairs after the checksum are allowed, however many.
      {{"convert", lineOf100MB, out, "--to", "bin"}, 0, "", std::string(16, '\0') + "\xA1\xA2\xA3"},
      {{"convert", badLineOf100MB, out, "--to", "bin"},
       2,
       "打开文件1出错!\n" + badLineOf100MB + ":1: the line holds an odd number of digits (100000017)\n",
       ""},
      {{"convert", newlines, out, "--to", "hex"}, 2, "打开文件1出错!\n" + newlines + ":1: the line is empty\n", ""},
      // The top of the address space costs what its bytes cost.
      {{"convert", at7FFFFFFF, out, "--to", "bin", "--base", "lowest"}, 0, "", "\x01"},
      {{"convert", atFFFFFFFF, out, "--to", "hex"},
       0,
       "",
       HexText({LinearAddressRecord(0xFFFF), DataRecord(0xFFFF, {1}), kEndRecord})},
      // A record that runs past 0xFFFFFFFF goes on at 0.
      {{"convert", across4GiB, out, "--to", "hex"},
       0,
       "",
       HexText({DataRecord(0, Sequence(8, 8)), LinearAddressRecord(0xFFFF), DataRecord(0xFFF8, Sequence(0, 8)), kEndRecord})},
      {{"compare", lineOf100MB, across4GiB}, 1, "", ""},
  };
  for (const auto& c : cases) {
    std::remove(out.c_str());
    const std::string command = ::testing::PrintToString(c.args);
    const ChildOutcome outcome = RunCli(c.args);
    EXPECT_TRUE(outcome.exited && outcome.status == c.status) << command << ": " << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, c.err) << command;
    EXPECT_EQ(ReadFile(out), c.output) << command;
    EXPECT_LE(outcome.peakRssMiB, MemoryBoundMiB(100 * kMiB)) << command;
    std::printf("%s: peak %ld MiB\n", command.c_str(), outcome.peakRssMiB);
  }
}

// ELF files of hostile shapes, beside the HEX ones: 40 000 sections over the same 40 KiB
// (1.6 GB of bytes, were each copied) fail with why; 60 000 segments each holding one of
// 60 000 sections load at once (a lookup of segment by section would take 3.6 * 10^9
// steps). Each within memory bounded by its input.
TEST(HostileSizesTest, ElfFilesOfHostileShapes) {
  TempDir dir;
  ElfFile shared(false, false);
  const std::uint64_t bytes = shared.Append(std::vector<std::uint8_t>(40 * 1024, 0xA5));
  shared.Add(ElfFile::Segment{1, bytes, 0x08000000, 0x08000000, 40 * 1024, 40 * 1024});
  for (int k = 0; k < 40000; ++k) shared.Add(ElfFile::Section{".s", 1, 2, 0x08000000, bytes, 40 * 1024});
  const std::string sharedBytes = shared.Bytes();
  const std::string sharedFile = dir.Write("shared.elf", sharedBytes);

  ElfFile many(false, false);
  for (std::uint32_t k = 0; k < 60000; ++k) {
    const std::uint64_t at = many.Append({static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8)});
    many.Add(ElfFile::Segment{1, at, 0x100 * k, 0x100 * k, 2, 2});
    many.Add(ElfFile::Section{".s", 1, 2, 0x100 * k, at, 2});
  }
  const std::string manyBytes = many.Bytes();
  const std::string manyFile = dir.Write("many.elf", manyBytes);

  const struct {
    std::vector<std::string> args;
    int status;
    std::string err;
    std::size_t inputBytes;
  } cases[] = {
      {{"info", sharedFile},
       2,
       "打开文件1出错!\n" + sharedFile + ": the sections define 1638400000 bytes, more than the " +
           std::to_string(sharedBytes.size()) + " bytes of the file: they share the file's bytes\n",
       sharedBytes.size()},
      {{"info", manyFile, "--report", "json"}, 0, "", manyBytes.size()},
  };
  for (const auto& c : cases) {
    const std::string command = ::testing::PrintToString(c.args);
    const ChildOutcome outcome = RunCli(c.args);
    EXPECT_TRUE(outcome.exited && outcome.status == c.status) << command << ": " << ::testing::PrintToString(outcome);
    EXPECT_EQ(outcome.err, c.err) << command;
    EXPECT_LE(outcome.peakRssMiB, MemoryBoundMiB(c.inputBytes)) << command;
    std::printf("%s: peak %ld MiB\n", command.c_str(), outcome.peakRssMiB);
  }
}

// What the settings read from a file, one value a line.
std::string Describe(const settings::WindowSettings& s) {
  const auto& [b1, b2] = s.blocks;
  return b1.file + "\n" + b2.file + "\n" + std::to_string(b1.format) + "\n" + std::to_string(b2.format) + "\n" + b1.fill + "\n" +
         b2.fill + "\n" + std::to_string(s.compare) + "\n";
}

// 5 MB of lines of invalid GBK, the settings, a NUL, settings that must not count, and
// 5 MB more of invalid GBK and NULs.
std::string HostileSettingsText() {
  const std::string junk = "\x81\r\n\xFF\xFE\x80=\x81\x7F\r\nFile1=\x80\x80\r\n";
  std::string text;
  while (text.size() < 5 * kMiB) text += junk;
  text += "[Options]\r\nFile1=seen\r\nFill1=\xFF\r\n" + std::string(1, '\0') + "[Options]\r\nFile2=hidden\r\n";
  while (text.size() < 10 * kMiB) text += junk + std::string(1, '\0');
  return text;
}

// A settings file of 10 MB of invalid GBK and NUL bytes: the part before the first NUL
// counts, bytes that are no GBK read as "?", and settings written over it read back.
TEST(HostileSizesTest, ASettingsFileOf10MBWithNulsAndInvalidGbk) {
  TempDir dir;
  const std::string file = dir.Write("Duomira.ini", HostileSettingsText());
  const settings::WindowSettings written{{{{"固件.hex", 2, "FF"}, {"b.bin", -1, "7f"}}}, 1};

  const ChildOutcome outcome = ChildProcess::Fork([&] {
                                 std::fputs(Describe(settings::ReadSettings(file)).c_str(), stdout);
                                 settings::WriteSettings(file, written);
                                 std::fputs(Describe(settings::ReadSettings(file)).c_str(), stdout);
                                 return 0;
                               }).Wait(kHangDeadline);
  EXPECT_TRUE(outcome.exited && outcome.status == 0) << ::testing::PrintToString(outcome);
  EXPECT_EQ(outcome.out, "seen\n\n0\n0\n?\n00\n0\n" + Describe(written));
  EXPECT_LE(outcome.peakRssMiB, MemoryBoundMiB(10 * kMiB));
  std::printf("settings file of 10 MB: peak %ld MiB\n", outcome.peakRssMiB);
}

}  // namespace
}  // namespace duomira::test
