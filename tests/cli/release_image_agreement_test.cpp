// Checks the range operations, merge and the output layouts of duomira-cli against srec_cat
// (package srecord) and objcopy on the same inputs: one row per operation, our output and
// theirs must hold the same image for srec_cmp (bytes and start address), and where both
// lay the records out alike, the same text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/cli_run.h"
#include "support/peer_tools.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using test::Concat;
using test::OnPath;
using test::RunTool;
using test::ToolResult;

// How far our output and srec_cat's agree. Where only the images agree, srec_cat lays the
// records out its own way: an extended linear address record 0000 before the first record,
// records that end at each KiB.
enum class Agreement {
  kImage,            // the same bytes and start address
  kText,             // the same file
  kTextAfterHeader,  // the same file after the S0 header, which names its writer
};

class ReleaseImageAgreementTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("srec_cat") || !OnPath("srec_cmp") || !OnPath("objcopy")) {
      GTEST_SKIP() << "srec_cat, srec_cmp (package srecord) or objcopy (binutils) are not on PATH; agreement not checked";
    }
    // A bootloader with its entry point; an application in two parts, one across a 64 KiB
    // boundary, with its own; a configuration block; a patch that overlaps the end of the
    // bootloader and the start of the application.
    Generate("boot.hex", {"0x08000000", "0x08003000"}, "0x08000145");
    Generate("app.hex", {"0x08004000", "0x0800A000", "0x0800FFF0", "0x08010100"}, "0x08004101");
    Generate("config.hex", {"0x0801F800", "0x0801F900"}, "");
    Generate("patch.hex", {"0x08002F00", "0x08004100"}, "");
  }

  // Random bytes over [first, end) for each pair of the ranges, in 16-byte records.
  void Generate(const std::string& name, const std::vector<std::string>& ranges, const std::string& start) {
    std::vector<std::string> args = {"srec_cat", "-generate"};
    args.insert(args.end(), ranges.begin(), ranges.end());
    args.insert(args.end(), {"-random", "-o", dir_.File(name), "-Intel", "-output-block-size", "16"});
    if (!start.empty()) args.insert(args.end(), {"-execution-start-address", start});
    const ToolResult made = RunTool(dir_, args);
    ASSERT_EQ(made.status, 0) << made;
  }

  std::string In(const std::string& name) const { return dir_.File(name); }

  test::TempDir dir_;
};

// Our command line (the output last) beside srec_cat's (its output after -o) for one
// operation; the inputs are named as the fixture names them, the outputs are added. The
// ranges keep clear of the start addresses: srec_cat drops a start address that an
// excluded range holds, where ours stays with the image.
struct Row {
  const char* name;
  std::vector<std::string> ours;
  std::vector<std::string> theirs;
  const char* format;  // "-Intel" or "-Motorola": how both outputs are read
  Agreement agreement;
};

TEST_F(ReleaseImageAgreementTest, OperationsAgreeWithSrecCat) {
  const std::string boot = In("boot.hex");
  const std::string app = In("app.hex");
  const std::string config = In("config.hex");
  const std::string patch = In("patch.hex");
  const std::vector<std::string> hexLf = {"--to", "hex", "--eol", "lf", "--start-address", "keep"};
  const Row rows[] = {
      {"Crop",
       Concat({{"convert", boot}, hexLf, {"--crop", "0x08000100..0x080001FF,0x08001000+0x10"}}),
       {boot, "-Intel", "-crop", "0x08000100", "0x08000200", "0x08001000", "0x08001010"},
       "-Intel",
       Agreement::kText},
      {"Exclude",
       Concat({{"convert", app}, hexLf, {"--exclude", "0x08004208..0x08004FFF", "--exclude", "0x0800FFF8+0x10"}}),
       {app, "-Intel", "-exclude", "0x08004208", "0x08005000", "0x0800FFF8", "0x08010008"},
       "-Intel",
       Agreement::kText},
      {"OffsetUp",
       Concat({{"convert", app}, hexLf, {"--offset", "0x80000"}}),
       {app, "-Intel", "-offset", "0x80000"},
       "-Intel",
       Agreement::kText},
      {"OffsetDown",
       Concat({{"convert", boot}, hexLf, {"--offset", "-0x08000000"}}),
       {boot, "-Intel", "-offset", "-0x08000000"},
       "-Intel",
       Agreement::kImage},
      {"FillARange",
       Concat({{"convert", app}, hexLf, {"--fill-range", "0x08003000..0x0800FFFF=A5"}}),
       {app, "-Intel", "-fill", "0xA5", "0x08003000", "0x08010000"},
       "-Intel",
       Agreement::kText},
      {"MergeOfThree",
       Concat({{"merge", boot, app, config}, hexLf}),
       {boot, "-Intel", app, "-Intel", config, "-Intel"},
       "-Intel",
       Agreement::kImage},
      {"MergeOfThreeWithOverlapsLaterWins",
       Concat({{"merge", boot, patch, app, "--overlap", "later"}, hexLf}),
       {boot, "-Intel", "-exclude", "-within", patch, "-Intel", "-exclude", "-within", app, "-Intel",  //
        patch, "-Intel", "-exclude", "-within", app, "-Intel",                                         //
        app, "-Intel"},
       "-Intel",
       Agreement::kImage},
      {"MergeWithOverlapsEarlierWins",
       Concat({{"merge", boot, patch, "--overlap", "earlier"}, hexLf}),
       {boot, "-Intel", patch, "-Intel", "-exclude", "-within", boot, "-Intel"},
       "-Intel",
       Agreement::kImage},
      {"MergedAfterOffsetAndCrop",
       Concat({{"merge", boot, "--crop", "0x08000000+0x1000", app, "--offset", "-0x1000"}, hexLf}),
       {boot, "-Intel", "-crop", "0x08000000", "0x08001000", app, "-Intel", "-offset", "-0x1000"},
       "-Intel",
       Agreement::kImage},
      {"Records32",
       Concat({{"convert", app}, hexLf, {"--record-bytes", "32"}}),
       {app, "-Intel", "-output-block-size", "32"},
       "-Intel",
       Agreement::kText},
      {"Records255",
       Concat({{"convert", app}, hexLf, {"--record-bytes", "255"}}),
       {app, "-Intel", "-output-block-size", "255"},
       "-Intel",
       Agreement::kImage},
      {"S3",
       {"convert", app, "--to", "srec", "--eol", "lf", "--srec-type", "s3"},
       {app, "-Intel", "-address-length=4"},
       "-Motorola",
       Agreement::kTextAfterHeader},
      {"S2",
       {"convert", app, "--to", "srec", "--eol", "lf", "--offset", "-0x07F00000", "--srec-type", "s2"},
       {app, "-Intel", "-offset", "-0x07F00000", "-address-length=3"},
       "-Motorola",
       Agreement::kTextAfterHeader},
      {"S1",
       {"convert", boot, "--to", "srec", "--eol", "lf", "--offset", "-0x08000000", "--srec-type", "s1", "--record-bytes", "28"},
       {boot, "-Intel", "-offset", "-0x08000000", "-address-length=2", "-output-block-size", "28"},
       "-Motorola",
       Agreement::kTextAfterHeader},
      {"GivenStartAddress",
       {"convert", boot, "--to", "hex", "--eol", "lf", "--start-address", "0x08000201"},
       {boot, "-Intel", "-execution-start-address", "0x08000201"},
       "-Intel",
       Agreement::kText},
      {"NoStartAddress",
       {"convert", boot, "--to", "hex", "--eol", "lf"},
       {boot, "-Intel", "-disable=exec-start-address"},
       "-Intel",
       Agreement::kText},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string ours = dir_.File(std::string(row.name) + "-ours");
    const std::string theirs = dir_.File(std::string(row.name) + "-theirs");
    std::vector<std::string> args = row.ours;
    if (args[0] == "merge") args.push_back("-o");
    args.push_back(ours);
    const test::CliRun run = test::RunCliWith(args);
    ASSERT_EQ(run.status, 0) << run.err;
    // srec_cat writes 32-byte records unless told otherwise; ours hold 16.
    std::vector<std::string> output = {"-o", theirs, row.format};
    if (std::find(row.theirs.begin(), row.theirs.end(), "-output-block-size") == row.theirs.end()) {
      output.insert(output.end(), {"-output-block-size", "16"});
    }
    const ToolResult made = RunTool(dir_, Concat({{"srec_cat"}, row.theirs, output}));
    ASSERT_EQ(made.status, 0) << made;
    const ToolResult compared = RunTool(dir_, {"srec_cmp", "-verbose", theirs, row.format, ours, row.format});
    EXPECT_EQ(compared.status, 0) << "srec_cmp srec_cat's (left) against ours (right): " << compared;
    std::string ourText = test::ReadFile(ours);
    std::string theirText = test::ReadFile(theirs);
    if (row.agreement == Agreement::kTextAfterHeader) {
      ourText.erase(0, ourText.find('\n') + 1);
      theirText.erase(0, theirText.find('\n') + 1);
    }
    if (row.agreement != Agreement::kImage) {
      EXPECT_TRUE(test::SameBytes("srec_cat's text", theirText, ourText));
    }
  }
}

// objcopy fills gaps and pads as a BIN output starts at the lowest address: the same file.
TEST_F(ReleaseImageAgreementTest, PadAndGapFillAgreeWithObjcopy) {
  const std::string ours = dir_.File("ours.bin");
  const std::string theirs = dir_.File("theirs.bin");
  const test::CliRun run = test::RunCliWith(
      {"convert", In("app.hex"), ours, "--base", "lowest", "--fill", "FF", "--pad-to", "0x08020000", "--max-gap", "64K"});
  ASSERT_EQ(run.status, 0) << run.err;
  const ToolResult made = RunTool(
      dir_, {"objcopy", "-I", "ihex", "-O", "binary", "--gap-fill", "0xFF", "--pad-to", "0x08020000", In("app.hex"), theirs});
  ASSERT_EQ(made.status, 0) << made;
  EXPECT_TRUE(test::SameBytes("BIN", test::ReadFile(theirs), test::ReadFile(ours)));
}

}  // namespace
}  // namespace duomira::cli
