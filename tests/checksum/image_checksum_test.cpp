#include "checksum/image_checksum.h"

#include <gtest/gtest.h>

#include "image/image_builder.h"
#include "image/image_checksums.h"
#include "support/images.h"

namespace duomira::checksum {
namespace {

using image::AddressRange;

// Runs at 0x100 (16 bytes), 0x180 (8) and 0x1000 (3), fill FF.
image::FirmwareImage ImageWithGaps() {
  image::ImageBuilder builder;
  std::vector<std::uint8_t> bytes(16);
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(0x10 + k);
  builder.Define(0x100, bytes);
  builder.Define(0x180, std::span(bytes).first(8));
  builder.Define(0x1000, std::vector<std::uint8_t>{0xA1, 0xA2, 0xA3});
  return std::move(builder).Build(image::FileFormat::kHex, 0xFF);
}

// The scope's bytes written out one by one: what the walk must amount to.
std::vector<std::uint8_t> Written(const image::FirmwareImage& image, AddressRange range, std::uint8_t fill,
                                  const std::vector<AddressRange>& excluded = {}) {
  const auto defined = test::Defined(image);
  std::vector<std::uint8_t> bytes;
  for (std::uint64_t a = range.first; a <= range.last; ++a) {
    const bool left =
        std::any_of(excluded.begin(), excluded.end(), [a](const AddressRange& e) { return a >= e.first && a <= e.last; });
    if (left) continue;
    const auto found = defined.find(static_cast<std::uint32_t>(a));
    bytes.push_back(found != defined.end() ? found->second : fill);
  }
  return bytes;
}

TEST(ImageChecksumTest, EveryAlgorithmOverTheBinFormWithItsGapsFilled) {
  const image::FirmwareImage image = ImageWithGaps();
  struct Case {
    ChecksumScope scope;
    AddressRange range;
    std::uint64_t filled;
  };
  const Case cases[] = {
      {{}, {0x100, 0x1002}, 0xF03 - 27},                                            // lowest to highest
      {{AddressRange{0xF0, 0x10F}, std::nullopt, {}}, {0xF0, 0x10F}, 16},           // from below the lowest
      {{AddressRange{0x1001, 0x1010}, std::uint8_t{0}, {}}, {0x1001, 0x1010}, 14},  // past the highest, fill 00
      {{AddressRange{0x200, 0x2FF}, std::nullopt, {}}, {0x200, 0x2FF}, 256},        // all gap
      {{AddressRange{0x10C, 0x183}, std::nullopt, {}}, {0x10C, 0x183}, 0x78 - 8},   // from and to the middle of runs
      {{std::nullopt, std::nullopt, {{0x104, 0x107}, {0x0, 0x100}, {0x1002, 0xFFFFFFFF}}}, {0x100, 0x1002}, 0xF03 - 27},
  };
  for (const Case& c : cases) {
    const std::uint8_t fill = c.scope.fill.value_or(0xFF);
    const std::vector<std::uint8_t> expected = Written(image, c.range, fill, c.scope.excluded);
    for (const Algorithm& algorithm : Algorithms()) {
      const ImageChecksum computed = ComputeImageChecksum(image, algorithm, c.scope);
      ASSERT_EQ(computed.value, algorithm.Compute(expected)) << algorithm.name() << " over " << c.range.first;
      EXPECT_EQ(computed.covered.range, c.range);
      EXPECT_EQ(computed.covered.byteCount, expected.size());
    }
    const ImageChecksum sum = ComputeImageChecksum(image, *FindAlgorithm("SUM-8").algorithm, c.scope);
    EXPECT_EQ(sum.covered.filledCount, c.filled) << c.range.first;
  }
  // The excluded bytes 0x100 and 0x104..0x107 and 0x1002 are neither taken nor counted.
  const ImageChecksum excluded = ComputeImageChecksum(image, *FindAlgorithm("SUM-8").algorithm, cases[5].scope);
  EXPECT_EQ(excluded.covered.byteCount, 0xF03u - 6);
  EXPECT_EQ(excluded.covered.filledCount, 0xF03u - 27);
}

TEST(ImageChecksumTest, DefaultScopeIsTheFileThatBinConversionWrites) {
  const image::FirmwareImage image = ImageWithGaps();
  EXPECT_EQ(ComputeImageChecksum(image, *FindAlgorithm("CRC-32").algorithm, {}).value.number(), image::ImageCrc32(image));
  const image::FirmwareImage bin = test::BinImage({1, 2, 3}, 0x08000000);
  const ImageChecksum computed = ComputeImageChecksum(bin, *FindAlgorithm("SUM-16").algorithm, {});
  EXPECT_EQ(computed.value.number(), 6u);
  EXPECT_EQ(computed.covered.range, (AddressRange{0x08000000, 0x08000002}));
  EXPECT_EQ(computed.covered.filledCount, 0u);
}

TEST(ImageChecksumTest, AnImageWithoutBytesCoversNothingUnlessGivenARange) {
  const image::FirmwareImage empty(image::FileFormat::kHex, 0xFF);
  const Algorithm crc = *FindAlgorithm("CRC-16/XMODEM").algorithm;
  const ImageChecksum none = ComputeImageChecksum(empty, crc, {});
  EXPECT_EQ(none.covered.range, std::nullopt);
  EXPECT_EQ(none.covered.byteCount, 0u);
  EXPECT_EQ(none.value, crc.Compute({}));
  const ImageChecksum filled = ComputeImageChecksum(empty, crc, {AddressRange{0, 3}, std::nullopt, {}});
  EXPECT_EQ(filled.value, crc.Compute(std::vector<std::uint8_t>(4, 0xFF)));
  EXPECT_EQ(filled.covered.filledCount, 4u);
}

// The whole address space of an image with two bytes: the gap of 4 GiB is skipped, by zlib for
// CRC-32 and by the engine for CRC-32/JAMCRC, which is CRC-32 without the final XOR.
TEST(ImageChecksumTest, GapsOfGigabytesAreNotWalkedByteByByte) {
  image::ImageBuilder builder;
  builder.Define(0, std::vector<std::uint8_t>{0x5A});
  builder.Define(0xFFFFFFFF, std::vector<std::uint8_t>{0xA5});
  const image::FirmwareImage image = std::move(builder).Build(image::FileFormat::kHex, 0x00);
  const ImageChecksum crc32 = ComputeImageChecksum(image, *FindAlgorithm("CRC-32").algorithm, {});
  const ImageChecksum jamcrc = ComputeImageChecksum(image, *FindAlgorithm("CRC-32/JAMCRC").algorithm, {});
  EXPECT_EQ(jamcrc.value.number(), crc32.value.number() ^ 0xFFFFFFFF);
  EXPECT_EQ(crc32.value.number(), image::ImageCrc32(image));
  EXPECT_EQ(crc32.covered.byteCount, std::uint64_t{1} << 32);
  EXPECT_EQ(crc32.covered.filledCount, (std::uint64_t{1} << 32) - 2);
  const ImageChecksum sum = ComputeImageChecksum(image, *FindAlgorithm("SUM-32").algorithm, {std::nullopt, std::uint8_t{1}, {}});
  EXPECT_EQ(sum.value.number(), (0x5Au + 0xA5u + 0xFFFFFFFEu) & 0xFFFFFFFFu);
}

}  // namespace
}  // namespace duomira::checksum
