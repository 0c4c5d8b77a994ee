#include "image/dfuse_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/container_files.h"
#include "support/images.h"

namespace duomira::image {
namespace {

using test::DfuseFile;
using test::DfuseTarget;
using test::RecomputeDfuCrc;

std::span<const std::uint8_t> Bytes(const std::string& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

ReadResult Read(const std::string& file, FirmwareImage& image, std::optional<std::uint8_t> alternate = std::nullopt) {
  return ReadDfuseImage(Bytes(file), image, 0xFF, alternate);
}

// An STM32 file as ST's tools write it: the flash in alternate setting 0, the option bytes
// in alternate setting 1.
const std::vector<DfuseTarget> kFlashAndOptionBytes = {
    {0, "Internal Flash", {{0x08000000, {1, 2, 3, 4}}, {0x08000100, {5}}, {0x08000002, {9}}}},
    {1, "Option Bytes", {{0x1FFFF800, {0xAA, 0x55}}}},
};

TEST(DfuseReaderTest, TargetsThatDoNotCollideGiveOneImage) {
  FirmwareImage image;
  const ReadResult read = Read(DfuseFile(kFlashAndOptionBytes), image);
  ASSERT_TRUE(read) << read.failure()->reason;
  EXPECT_EQ(test::RunsOf(image), (test::Runs{{0x08000000, {1, 2, 9, 4}}, {0x08000100, {5}}, {0x1FFFF800, {0xAA, 0x55}}}));
  EXPECT_EQ(image.format(), FileFormat::kDfuse);
  EXPECT_EQ(image.device(), (DeviceFacts{std::nullopt, UsbDevice{0x0483, 0xDF11, 0xFFFF}, std::nullopt}));
  EXPECT_TRUE(read.warnings().empty());
}

TEST(DfuseReaderTest, TargetsThatCollideNeedAChoice) {
  std::vector<DfuseTarget> targets = kFlashAndOptionBytes;
  targets.push_back({2, "", {{0x080000FF, {7, 7}}}});
  FirmwareImage image;
  ReadResult read = Read(DfuseFile(targets), image);
  ASSERT_FALSE(read);
  EXPECT_EQ(
      read.failure()->reason,
      "target 0 (alternate setting 0, \"Internal Flash\") and target 2 (alternate setting 2) both hold 0x08000100; read one "
      "of them");
  read = Read(DfuseFile(targets), image, 2);
  ASSERT_TRUE(read);
  EXPECT_EQ(test::RunsOf(image), (test::Runs{{0x080000FF, {7, 7}}}));
  EXPECT_EQ(image.device().dfuAlternate, 2);
  EXPECT_TRUE(read.warnings().empty());
  read = Read(DfuseFile(targets), image, 5);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.failure()->reason,
            "no target has alternate setting 5; the file holds target 0 (alternate setting 0, \"Internal Flash\"), target 1 "
            "(alternate setting 1, \"Option Bytes\"), target 2 (alternate setting 2)");
}

// The CRC a file's suffix holds, as reasons show it.
std::string StoredCrc(const std::string& file) {
  std::uint32_t crc = 0;
  for (std::size_t k = 1; k <= 4; ++k) crc = crc << 8 | static_cast<std::uint8_t>(file[file.size() - k]);
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(crc));
  return text;
}

struct BadFile {
  std::string name;
  std::string file;
  std::string reason;
};

std::vector<BadFile> BadFiles() {
  const std::string good = DfuseFile(kFlashAndOptionBytes);
  const auto changed = [&good](std::size_t at, std::string bytes, bool mendCrc = true) {
    std::string file = good;
    file.replace(at, bytes.size(), bytes);
    return mendCrc ? RecomputeDfuCrc(file) : file;
  };
  const std::size_t firstTarget = 11;
  const std::size_t firstElement = firstTarget + 274;
  std::string trailing = good;
  trailing.insert(good.size() - 16, "xy");
  const std::string broken = changed(firstElement + 8, "\x10", false);
  return {
      {"too short", std::string(26, 'x'), "the file of 26 bytes is too short for a DfuSe prefix and a DFU suffix"},
      {"no suffix", good.substr(0, good.size() - 1),
       "the file does not end with a DFU suffix: its last 16 bytes lack the signature \"UFD\""},
      {"crc", broken,
       "the DFU suffix's CRC is " + StoredCrc(broken) + ", the file's bytes give " + StoredCrc(RecomputeDfuCrc(broken))},
      {"suffix length", changed(good.size() - 5, "\x0F"), "the DFU suffix gives its length as 15 bytes"},
      {"plain DFU", changed(good.size() - 10, std::string("\x00\x01", 2)),
       "the DFU suffix names DFU version 0x00000100, not DfuSe's 0x0000011A"},
      {"no prefix", changed(0, "DfuSx"), "the file does not start with the DfuSe prefix \"DfuSe\""},
      {"prefix version", changed(5, "\x02"), "the DfuSe prefix has version 2, not 1"},
      {"prefix size", changed(6, std::string("\x10\0\0\0", 4)),
       "the DfuSe prefix gives the file without its suffix as 16 bytes, it is 599"},
      {"target signature", changed(firstTarget, "Tarxet"), "target 0 at offset 0x0000000B: it does not start with \"Target\""},
      {"target size", changed(firstTarget + 266, "\x30"),
       "target 0 at offset 0x0000000B: its prefix gives its elements 48 bytes, "
       "they take 30"},
      {"element past the end", changed(firstElement + 4, std::string("\xFF\xFF\x00\x00", 4)),
       "target 0 at offset 0x0000000B: the 65535 bytes of element 0 run past the end of the targets"},
      {"element past the address space", changed(firstElement, std::string("\xFE\xFF\xFF\xFF", 4)),
       "target 0 at offset 0x0000000B: the 4 bytes of element 0 at 0xFFFFFFFE run past 0xFFFFFFFF"},
      {"more targets than the file holds", changed(10, "\x03"),
       "target 2 at offset 0x00000257: its prefix runs past the end of the targets"},
      {"bytes after the targets", RecomputeDfuCrc([&] {
         std::string file = trailing;
         file[6] = static_cast<char>(file[6] + 2);
         return file;
       }()),
       "2 bytes lie between the last of the 2 targets and the suffix"},
  };
}

TEST(DfuseReaderTest, BrokenFilesFailWithThePlaceAndWhy) {
  for (const BadFile& bad : BadFiles()) {
    FirmwareImage image;
    const ReadResult read = Read(bad.file, image);
    ASSERT_FALSE(read) << bad.name;
    EXPECT_EQ(read.failure()->reason, bad.reason) << bad.name;
  }
}

}  // namespace
}  // namespace duomira::image
