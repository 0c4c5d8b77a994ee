#include "operations/bin_file_pair.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "compare/image_comparison.h"
#include "operations/build_symbols.h"
#include "operations/compare_blocks.h"
#include "platform/platform_error.h"
#include "platform/whole_file.h"
#include "support/recording_sink.h"
#include "support/temp_dir.h"

namespace duomira::operations {
namespace {

constexpr std::size_t kLarge = std::size_t{5} << 20;  // read side by side from 4 MiB on

std::string Bytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (std::size_t k = 0; k < size; ++k) bytes[k] = static_cast<char>((k * 131 + seed) >> 3);
  return bytes;
}

// Every line of a comparison's report and its range lines, with the totals.
std::vector<std::string> Lines(const compare::DifferenceReport& report) {
  std::vector<std::string> lines;
  report.ForEachBodyLine([&lines](std::string_view line) { lines.emplace_back(line); });
  for (const std::string& line : report.RangeLines()) lines.push_back(line);
  for (const std::string& line : report.IgnoredLines()) lines.push_back(line);
  lines.push_back(std::to_string(report.Totals().differing()) + " differing, " + std::to_string(report.Totals().ranges) + " ranges");
  return lines;
}

class BinFilePairTest : public ::testing::Test {
 protected:
  InputBlock Input(const std::string& name, const std::string& content, const std::string& base = "0x08000000") {
    image::FileBlock file{"文件", dir_.Write(name, content)};
    file.baseText = base;
    return {file, {}};
  }

  // The report of the two files compared as the window and the command line compare them,
  // against the one of the same images read whole into memory.
  void ExpectSameReport(const InputBlock& input1, const InputBlock& input2, const CompareRequest& request = {}) {
    ASSERT_TRUE(BinFilePair::Open(input1, input2).has_value());
    const std::optional<compare::Comparison> sideBySide = CompareFileBlocks(input1, input2, compare::CompareMode::kUsedOnly, sink_, request);
    ASSERT_TRUE(sideBySide.has_value()) << ::testing::PrintToString(sink_.messages);
    const image::FirmwareImage image1 = image::FirmwareImage::FromBin(platform::ReadWholeFile(input1.file.fileName), 0x08000000);
    const image::FirmwareImage image2 = image::FirmwareImage::FromBin(platform::ReadWholeFile(input2.file.fileName), 0x08000000);
    const image::AddressSet ignored = *IgnoredAddresses(request.ignore, nullptr, nullptr, sink_);
    EXPECT_EQ(Lines(sideBySide->report),
              Lines(compare::CompareImages(image1, image2, compare::CompareMode::kUsedOnly, compare::ReportDetail::kLines, ignored)));
  }

  test::TempDir dir_;
  test::RecordingSink sink_;
};

// Equal files, one byte apart at the first, a middle and the last address, many apart in
// both halves (which two cores compare), and files of different lengths, also with a range
// ignored: the same report as from the images in memory.
TEST_F(BinFilePairTest, ReportsAsTheImagesInMemoryDo) {
  const std::string base = Bytes(kLarge, 1);
  std::string dense = base;
  for (std::size_t k = 0; k < dense.size(); k += 4099) dense[k] = static_cast<char>(~dense[k]);
  const struct {
    const char* what;
    std::string other;
  } cases[] = {
      {"equal", base},
      {"first byte", std::string(1, static_cast<char>(~base[0])) + base.substr(1)},
      {"middle byte", base.substr(0, kLarge / 2 + 7) + static_cast<char>(~base[kLarge / 2 + 7]) + base.substr(kLarge / 2 + 8)},
      {"last byte", base.substr(0, kLarge - 1) + static_cast<char>(~base[kLarge - 1])},
      {"every 4099th byte", dense},
      {"longer", base + Bytes(std::size_t{1} << 20, 2)},
      {"shorter", base.substr(0, kLarge - 12345)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectSameReport(Input("a.bin", base), Input("b.bin", c.other));
    ExpectSameReport(Input("a.bin", base), Input("b.bin", c.other), {.ignore = {"0x08100000..0x082FFFFF"}});
  }
}

// Only two plain BIN inputs that load alike are read side by side; any other pair loads as usual.
TEST_F(BinFilePairTest, OnlyPlainBinFilesLoadedAlike) {
  const std::string large = Bytes(kLarge, 3);
  const InputBlock plain = Input("a.bin", large);
  InputBlock cropped = Input("b.bin", large);
  cropped.ranges.crop = {"0x08000000..0x0800FFFF"};
  const InputBlock otherBase = Input("c.bin", large, "0x08100000");
  const InputBlock small = Input("d.bin", large.substr(0, 1 << 20));
  const InputBlock hex = Input("e.hex", ":00000001FF\r\n");
  EXPECT_TRUE(BinFilePair::Open(plain, Input("f.bin", large)).has_value());
  for (const InputBlock* other : std::vector<const InputBlock*>{&cropped, &otherBase, &small, &hex}) {
    SCOPED_TRACE(other->file.fileName);
    EXPECT_FALSE(BinFilePair::Open(plain, *other).has_value());
  }
}

#ifndef _WIN32
// A file cut short after it was mapped fails the comparison rather than reading as zeros.
TEST_F(BinFilePairTest, FileCutShortFailsTheComparison) {
  const InputBlock input1 = Input("a.bin", Bytes(kLarge, 4));
  const InputBlock input2 = Input("b.bin", Bytes(kLarge, 5));
  const std::optional<BinFilePair> pair = BinFilePair::Open(input1, input2);
  ASSERT_TRUE(pair.has_value());
  const std::optional<image::LoadedImage> image1 = pair->Loader(true)(input1.file, sink_);
  const std::optional<image::LoadedImage> image2 = pair->Loader(false)(input2.file, sink_);
  ASSERT_TRUE(image1 && image2);
  const compare::ReadBothImages reader = pair->Reader(*image1, *image2);
  ASSERT_TRUE(reader);
  std::filesystem::resize_file(test::PathOf(input2.file.fileName), kLarge / 2);
  EXPECT_THROW(compare::CompareImages(*image1, *image2, compare::CompareMode::kUsedOnly, compare::ReportDetail::kLines, {},
                                      {.readBoth = reader}),
               platform::PlatformError);
}
#endif

}  // namespace
}  // namespace duomira::operations
