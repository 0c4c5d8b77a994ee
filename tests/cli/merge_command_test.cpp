/*
 * Runs the merge command end to end through RunCliWith on small HEX, S-record, BIN and vmem inputs
 * written into a temporary directory, and checks the exit status, stderr and the exact bytes or
 * size of the output file. Each table-driven test builds its inputs with the fixture's Hex helper,
 * puts "merge" before each case's arguments and "-o" with the output path after them, so every
 * case shares one argument shape. Overlap reports, gap limits, start addresses, per-input options
 * and inserted checksums each have their own test. The expected reports are spelt out in full, so
 * any change of wording or order fails.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/cli.h"
#include "support/cli_run.h"
#include "support/hex_records.h"
#include "support/srec_records.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::CliRun;
using test::DataRecord;
using test::HexText;
using test::LinearAddressRecord;

// Builds a type 05 record (start linear address) whose four data bytes are the address, most
// significant first: 0x00000101 gives 00 00 01 01.
std::string StartLinear(std::uint32_t address) {
  return test::HexRecord(0x05, 0,
                         {static_cast<std::uint8_t>(address >> 24), static_cast<std::uint8_t>(address >> 16),
                          static_cast<std::uint8_t>(address >> 8), static_cast<std::uint8_t>(address)});
}

class MergeTest : public ::testing::Test {
 protected:
  // Writes a HEX file of the given records with the end record appended, so callers never list it,
  // and returns the path the command line takes.
  std::string Hex(const std::string& name, const std::vector<std::string>& records) {
    std::vector<std::string> lines = records;
    lines.push_back(test::kEndRecord);
    return dir.Write(name, HexText(lines));
  }

  // Holds every input and output of one test; each test gets a fresh fixture, so file names such
  // as a.hex can repeat across tests.
  test::TempDir dir;
};

// Every overlap of one run, grouped into ranges and named with both inputs and their
// lines, and what the policy makes of it; a conflict under the default writes nothing.
TEST_F(MergeTest, OverlapReport) {
  // a spans 0100-0103 and 0200-0201; equal agrees with it on 0102-0103 (3, 4), while conflicting
  // differs at 0103 (4 against 9) and agrees at 0201 (6).
  const std::string a = Hex("a.hex", {DataRecord(0x0100, {1, 2, 3, 4}), DataRecord(0x0200, {5, 6})});
  const std::string equal = Hex("equal.hex", {DataRecord(0x0102, {3, 4, 7})});
  // Under --overlap earlier with all three inputs, 0103 keeps a's 4 and 0104 keeps equal's 7,
  // giving 1, 2, 3, 4, 7, 8; equal against conflicting at 0103-0104 counts 1 equal (7) and 1
  // conflicting (4 against 9).
  const std::string conflicting = Hex("conflicting.hex", {DataRecord(0x0103, {9, 7, 8}), DataRecord(0x0201, {6})});
  // Records that run past FFFFFFFF go on at 0.
  const std::string wrapped = Hex("wrapped.hex", {LinearAddressRecord(0xFFFF), DataRecord(0xFFFE, {0xA, 0xB, 0xC})});
  const std::string atZero = Hex("zero.hex", {DataRecord(0x0000, {0xC}), LinearAddressRecord(0xFFFF), DataRecord(0xFFFF, {0xB})});
  const std::string out = dir.File("out.hex");
  // Each case gives the inputs and options after "merge", the exact stderr and the HEX expected in
  // the output file.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
    std::string written;  // the HEX written; empty: none
  } cases[] = {
      {"EqualOverlap",
       {a, equal},
       kExitSuccess,
       a + ":1 and " + equal + ":1 overlap at 00000102-00000103 (2 bytes): 2 equal, 0 conflicting\n",
       HexText({DataRecord(0x0100, {1, 2, 3, 4, 7}), DataRecord(0x0200, {5, 6}), test::kEndRecord})},
      {"ConflictingOverlapRefused",
       {a, conflicting},
       kExitFailure,
       "输入重叠处的字节不同，未写入输出\n" + a + ":1 and " + conflicting +
           ":1 overlap at 00000103 (1 byte): 0 equal, 1 conflicting\n" + a + ":2 and " + conflicting +
           ":2 overlap at 00000201 (1 byte): 1 equal, 0 conflicting\n1 conflicting byte in 1 overlap\n",
       ""},
      {"ConflictingOverlapLaterWins",
       {a, conflicting, "--overlap", "later"},
       kExitSuccess,
       a + ":1 and " + conflicting + ":1 overlap at 00000103 (1 byte): 0 equal, 1 conflicting\n" + a + ":2 and " + conflicting +
           ":2 overlap at 00000201 (1 byte): 1 equal, 0 conflicting\n",
       HexText({DataRecord(0x0100, {1, 2, 3, 9, 7, 8}), DataRecord(0x0200, {5, 6}), test::kEndRecord})},
      {"ThreeWayOverlapEarlierWins",
       {a, equal, conflicting, "--overlap", "earlier"},
       kExitSuccess,
       a + ":1 and " + equal + ":1 overlap at 00000102-00000103 (2 bytes): 2 equal, 0 conflicting\n" + a + ":1 and " +
           conflicting + ":1 overlap at 00000103 (1 byte): 0 equal, 1 conflicting\n" + equal + ":1 and " + conflicting +
           ":1 overlap at 00000103-00000104 (2 bytes): 1 equal, 1 conflicting\n" + a + ":2 and " + conflicting +
           ":2 overlap at 00000201 (1 byte): 1 equal, 0 conflicting\n",
       HexText({DataRecord(0x0100, {1, 2, 3, 4, 7, 8}), DataRecord(0x0200, {5, 6}), test::kEndRecord})},
      {"OverlapAcross0xFFFFFFFF",
       {wrapped, atZero},
       kExitSuccess,
       wrapped + ":2 and " + atZero + ":1 overlap at 00000000 (1 byte): 1 equal, 0 conflicting\n" + wrapped + ":2 and " + atZero +
           ":3 overlap at FFFFFFFF (1 byte): 1 equal, 0 conflicting\n",
       HexText({DataRecord(0x0000, {0xC}), LinearAddressRecord(0xFFFF), DataRecord(0xFFFE, {0xA, 0xB}), test::kEndRecord})},
  };
  // The output is removed before each case so that a file left by an earlier, successful case
  // cannot be mistaken for the output of a refused one.
  for (const auto& c : cases) {
    std::filesystem::remove(test::PathOf(out));
    std::vector<std::string> args = {"merge"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", out});
    const CliRun run = test::RunCliWith(args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    // Merge reports only on stderr; stdout stays empty whether it succeeds or refuses.
    EXPECT_EQ(run.out, "") << c.name;
    // A missing file reads as empty, which matches the empty expectation of the refused case.
    EXPECT_EQ(std::filesystem::exists(test::PathOf(out)) ? test::ReadFile(out) : "", c.written) << c.name;
  }
}

// A BIN output never fills a gap beyond --max-gap unasked: the gap is named with the inputs
// around it and nothing is written.
TEST_F(MergeTest, GapLimit) {
  // boot puts 1 at 08000000, app puts 2 at 08001000 and ram puts 3 at 20000000. Flash alone leaves
  // the 4095-byte gap 08000001-08000FFF, and adding RAM leaves 08001001-1FFFFFFF, which is
  // 0x17FFEFFF or 402649087 bytes.
  const std::string boot = Hex("boot.hex", {LinearAddressRecord(0x0800), DataRecord(0x0000, {1})});
  const std::string app = Hex("app.hex", {LinearAddressRecord(0x0800), DataRecord(0x1000, {2})});
  const std::string ram = Hex("ram.hex", {LinearAddressRecord(0x2000), DataRecord(0x0000, {3})});
  const std::string out = dir.File("out.bin");
  // The first line of a refusal under the default limit; ATightLimit writes its own first line,
  // with the limit it was given.
  const std::string tooLarge = "BIN文件中有超过16777216字节的空隙，未写入输出\n";
  // With --output-base lowest the file starts at 08000000: WithinTheLimit is 08001000-08000000+1 =
  // 0x1001 bytes, and with the limit raised to 1G the file runs from flash to RAM,
  // 20000000-08000000+1 = 0x18000001 bytes. Without that option the gap 00000000-07FFFFFF
  // (0x08000000 = 134217728 bytes) lies before boot and is refused with a hint.
  const struct {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;
    std::size_t size;  // of the file written; 0: none
  } cases[] = {
      {"WithinTheLimit", {boot, app, "--output-base", "lowest"}, kExitSuccess, "", 0x1001},
      {"FlashAndRam",
       {boot, app, ram, "--output-base", "lowest"},
       kExitFailure,
       tooLarge + "08001001-1FFFFFFF (402649087 bytes) between " + app + " and " + ram + "\n",
       0},
      {"TheLimitRaised", {boot, app, ram, "--output-base", "lowest", "--max-gap", "1G"}, kExitSuccess, "", 0x18000001},
      {"BelowTheImage",
       {boot, app},
       kExitFailure,
       tooLarge + "00000000-07FFFFFF (134217728 bytes) before " + boot +
           "\nhint: the gap before the lowest address goes with --output-base lowest\n",
       0},
      {"ATightLimit",
       {boot, app, "--output-base", "lowest", "--max-gap", "0x800"},
       kExitFailure,
       "BIN文件中有超过2048字节的空隙，未写入输出\n08000001-08000FFF (4095 bytes) between " + boot + " and " + app + "\n",
       0},
  };
  // The output is removed first, so a size of 0 can only mean the refused case wrote nothing.
  for (const auto& c : cases) {
    std::filesystem::remove(test::PathOf(out));
    std::vector<std::string> args = {"merge"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", out});
    const CliRun run = test::RunCliWith(args);
    EXPECT_EQ(run.status, c.status) << c.name;
    EXPECT_EQ(run.err, c.err) << c.name;
    // Only the size is checked; most bytes of the larger files lie in gaps.
    EXPECT_EQ(std::filesystem::exists(test::PathOf(out)) ? std::filesystem::file_size(test::PathOf(out)) : 0, c.size) << c.name;
  }
}

// The start address an input gives survives into the output as the user chooses; inputs
// that disagree are named with both values unless the user chose.
TEST_F(MergeTest, StartAddressRules) {
  // boot gives start address 00000101 in a type 05 record.
  const std::string boot = Hex("boot.hex", {DataRecord(0x0000, {1}), StartLinear(0x00000101)});
  // app is an S-record file: an S1 record putting 2 at 0100 and an S9 end record whose address
  // field, 0181, is its start address.
  const std::string app = dir.Write("app.s19", test::SrecRecord(1, 0x0100, {2}) + "\n" + test::SrecRecord(9, 0x0181, {}) + "\n");
  // plain gives no start address, so pairing it with boot leaves nothing to disagree on.
  const std::string plain = Hex("plain.hex", {DataRecord(0x0200, {3})});
  const std::string out = dir.File("out.hex");
  // The warning shared by both disagreeing cases; each case appends the value kept.
  const std::string disagree = boot + " and " + app + " give different start addresses, 00000101 and 00000181: the image keeps ";
  // The data records written whenever boot and app are merged, before any start record and the end
  // record.
  const std::string data = DataRecord(0x0000, {1}) + "\r\n" + DataRecord(0x0100, {2}) + "\r\n";
  // In SegmentAddressing, 0xFFFF0 becomes a type 03 record of CS F000 and IP FFF0, since F000 × 16
  // + FFF0 = FFFF0. The "WhereTheLaterWins" case shows that --overlap later does not change which
  // start address is kept.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string err;
    std::string written;
  } cases[] = {
      {"HexCarriesNoneUnlessAsked", {boot, plain}, "", HexText({DataRecord(0, {1}), DataRecord(0x200, {3}), test::kEndRecord})},
      {"Kept",
       {boot, plain, "--start-address", "keep"},
       "",
       HexText({DataRecord(0, {1}), DataRecord(0x200, {3}), StartLinear(0x101), test::kEndRecord})},
      {"DisagreeingFirstKept",
       {boot, app, "--start-address", "keep"},
       disagree + "00000101\n",
       data + StartLinear(0x101) + "\r\n" + test::kEndRecord + "\r\n"},
      {"DisagreeingFirstKeptWhereTheLaterWins",
       {boot, app, "--start-address", "keep", "--overlap", "later"},
       disagree + "00000101\n",
       data + StartLinear(0x101) + "\r\n" + test::kEndRecord + "\r\n"},
      {"Given", {boot, app, "--start-address", "0x8000"}, "", data + StartLinear(0x8000) + "\r\n" + test::kEndRecord + "\r\n"},
      {"SegmentAddressing",
       {boot, app, "--start-address", "0xFFFF0", "--hex-address", "segment"},
       "",
       data + test::HexRecord(0x03, 0, {0xF0, 0x00, 0xFF, 0xF0}) + "\r\n" + test::kEndRecord + "\r\n"},
      {"None", {boot, app, "--start-address", "none"}, "", data + test::kEndRecord + "\r\n"},
  };
  // Nothing is removed between cases, because each case succeeds and overwrites the output.
  for (const auto& c : cases) {
    std::vector<std::string> args = {"merge"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", out});
    const CliRun run = test::RunCliWith(args);
    // Every case succeeds, since a disagreement is only reported; run.err is printed to show why
    // if one fails.
    EXPECT_EQ(run.status, kExitSuccess) << c.name << run.err;
    EXPECT_EQ(run.err, c.err) << c.name;
    EXPECT_EQ(test::ReadFile(out), c.written) << c.name;
  }
  // S-records carry the start address in their end record unless told otherwise.
  const CliRun run = test::RunCliWith({"merge", plain, boot, "-o", dir.File("out.s19")});
  EXPECT_EQ(run.status, kExitSuccess);
  // Searching for the record between two line ends shows that it stands as a whole line.
  EXPECT_NE(test::ReadFile(dir.File("out.s19")).find("\r\n" + test::SrecRecord(9, 0x0101, {}) + "\r\n"), std::string::npos);
}

// An option follows the input it applies to; errors name the input by its label, its file
// and the range or text at fault.
TEST_F(MergeTest, InputOptionsAndTheirErrors) {
  const std::string a = Hex("a.hex", {DataRecord(0x0100, {1, 2, 3, 4})});
  const std::string bin = dir.Write("b.bin", std::string("\x05\x06", 2));
  const std::string out = dir.File("out.hex");
  // --crop 0x101+2 follows a and keeps 0101-0102 (2, 3). --base 0x200 and --offset -0x100 follow
  // bin and put 5, 6 at 0100-0101. The bytes at 0101 then differ (2 against 6), and --overlap
  // later keeps 6, giving 5, 6, 3.
  CliRun run = test::RunCliWith(
      {"merge", a, "--crop", "0x101+2", bin, "--base", "0x200", "--offset", "-0x100", "-o", out, "--overlap", "later"});
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_EQ(test::ReadFile(out), HexText({DataRecord(0x0100, {5, 6, 3}), test::kEndRecord}));
  // The BIN input is named without a line number.
  EXPECT_EQ(run.err, a + ":1 and " + bin + " overlap at 00000101 (1 byte): 0 equal, 1 conflicting\n");

  // BelowZero: bin has no --base, so its first byte sits at 0 and -0x1 moves it below; the first
  // line names it input 2. BadRange uses the start..end form, where the end must not lie below the
  // start.
  const struct {
    const char* name;
    std::vector<std::string> args;
    std::string err;
  } failures[] = {
      {"BelowZero",
       {a, bin, "--offset", "-0x1"},
       "输入2地址操作错误\n" + bin + ": an offset of -0x1 moves 00000000 below address 0\n"},
      {"BadRange", {a, "--crop", "0x200..0x100"}, "输入1地址操作错误\ncrop \"0x200..0x100\": the end lies below the start\n"},
      {"BeforeAnyInput",
       {"--crop", "0..1", a},
       "duomira-cli: option --crop applies to the input it follows; give it after one\n"},
      {"NotForThatInput", {a, "--base", "0x10"}, "duomira-cli: --base applies to a BIN input; INPUT " + a + " is HEX\n"},
      {"NoOutput", {a}, "duomira-cli: merge needs -o OUTPUT\n"},
  };
  for (const auto& c : failures) {
    std::vector<std::string> args = {"merge"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // NoOutput tests the missing -o, so it alone is run without one.
    if (std::string(c.name) != "NoOutput") args.insert(args.end(), {"-o", out});
    run = test::RunCliWith(args);
    EXPECT_EQ(run.status, kExitFailure) << c.name;
    // Only the text before any usage lines is compared; if none follows, find gives npos and
    // substr keeps the whole of stderr.
    EXPECT_EQ(run.err.substr(0, run.err.find("usage:")), c.err) << c.name;
  }
}

// The options of an input's form follow it as they follow compare's and convert's inputs.
TEST_F(MergeTest, EachInputTakesTheOptionsOfItsForm) {
  // Its hex digits are lower case, so it is read only when --lenient follows it; :00000001FF is
  // the end record.
  const std::string lower = dir.Write("lower.hex", ":020100000a0bE8\n:00000001FF\n");  // lower-case digits
  // With 16-bit words, @10 is word 0x10, or byte 0x20, and little order stores the word 0102 as
  // 02, 01.
  const std::string words = dir.Write("words.vmem", "@10\n0102\n");
  const std::string out = dir.File("out.hex");
  const CliRun run =
      test::RunCliWith({"merge", lower, "--lenient", words, "--vmem-word", "16", "--vmem-order", "little", "-o", out, "--quiet"});
  EXPECT_EQ(run.status, kExitSuccess) << run.err;
  EXPECT_EQ(test::ReadFile(out), HexText({DataRecord(0x0020, {2, 1}), DataRecord(0x0100, {0x0A, 0x0B}), test::kEndRecord}));
  // Here --lenient follows words, so lower is read strictly and input 1 fails to open; only the
  // first line of stderr is checked.
  const CliRun strict = test::RunCliWith({"merge", lower, words, "--lenient", "-o", out});
  EXPECT_EQ(strict.status, kExitFailure);
  EXPECT_EQ(strict.err.substr(0, strict.err.find('\n')), "打开输入1出错!") << strict.err;
}

// A checksum inserted by merge covers the bytes of every input, and checksum verify finds it.
TEST_F(MergeTest, AChecksumCoversEveryInput) {
  const std::string boot = Hex("boot.hex", {DataRecord(0x0000, {1, 2, 3, 4})});
  const std::string app = Hex("app.hex", {DataRecord(0x0004, {5, 6, 7, 8})});
  const std::string out = dir.File("out.hex");
  // The spec gives algorithm, range 0..7, position 8 and byte order, the same four values that
  // checksum verify takes below; the range spans boot's 0-3 and app's 4-7.
  const CliRun run = test::RunCliWith({"merge", boot, app, "-o", out, "--insert-checksum", "CRC-32:0..7@8:big", "-q"});
  ASSERT_EQ(run.status, kExitSuccess) << run.err;
  // CRC-32 of 01..08, stored big-endian after them.
  EXPECT_EQ(test::ReadFile(out),
            HexText({DataRecord(0x0000, {1, 2, 3, 4, 5, 6, 7, 8, 0x3F, 0xCA, 0x88, 0xC5}), test::kEndRecord}));
  // verify reads the merged file back, so both commands must agree on where the value lies and in
  // which byte order.
  const CliRun verified =
      test::RunCliWith({"checksum", "verify", out, "--algorithm", "CRC-32", "--range", "0..7", "--at", "8", "--endian", "big"});
  EXPECT_EQ(verified.status, kExitSuccess) << verified.out << verified.err;
}

}  // namespace
}  // namespace duomira::cli
