/*
 * Tests the UF2 reader on files built from Uf2Block, which makes one block from Uf2Fields, and
 * Uf2Sequence, which makes a numbered run of blocks for one family. Read passes fill 0xFF and an
 * optional family. The checks cover where payloads land, later blocks overwriting earlier ones,
 * and choosing one family from a file that holds several. They also cover passing over comment and
 * container blocks, concatenated sequences, and failures that name the block's index and byte
 * offset. A final test covers detection by the magic numbers.
 */
#include "image/uf2_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "support/container_files.h"
#include "support/images.h"

namespace duomira::image {
namespace {

using test::Uf2Block;
using test::Uf2Fields;
using test::Uf2Sequence;

// Family IDs that the reader's messages below name as RP2040, RP2350_ARM_S and SAMD21.
constexpr std::uint32_t kRp2040 = 0xE48BFF56;
constexpr std::uint32_t kRp2350 = 0xE48BFF59;
constexpr std::uint32_t kSamd21 = 0x68ED2B88;

// Views the string's bytes as the byte span the reader takes.
std::span<const std::uint8_t> Bytes(const std::string& file) {
  return {reinterpret_cast<const std::uint8_t*>(file.data()), file.size()};
}

// With no family given, the reader must find a single family for the flash, or it fails.
ReadResult Read(const std::string& file, FirmwareImage& image, std::optional<std::uint32_t> family = std::nullopt) {
  return ReadUf2Image(Bytes(file), image, 0xFF, family);
}

// Keeps only the reasons, so tests can compare warnings as plain strings.
std::vector<std::string> Warnings(const ReadResult& read) {
  std::vector<std::string> warnings;
  for (const LoadWarning& warning : read.warnings()) warnings.push_back(warning.reason);
  return warnings;
}

TEST(Uf2ReaderTest, BlocksGiveTheirPayloadAtTheirAddress) {
  Uf2Fields small;
  small.target = 0x20000000;
  small.payload = {1, 2, 3};
  small.count = 2;
  // The copy keeps count 2, so block 0 is followed by block 1 as due. Its byte at 0x20000001
  // replaces the 2, giving one run {1, 9, 3}.
  Uf2Fields overlapping = small;  // a later block wins
  overlapping.number = 1;
  overlapping.target = 0x20000001;
  overlapping.payload = {9};
  FirmwareImage image;
  const ReadResult read = Read(Uf2Block(small) + Uf2Block(overlapping), image);
  ASSERT_TRUE(read) << read.failure()->reason;
  EXPECT_EQ(test::RunsOf(image), (test::Runs{{0x20000000, {1, 9, 3}}}));
  EXPECT_EQ(image.format(), FileFormat::kUf2);
  EXPECT_EQ(image.fill(), 0xFF);
  // Fields left at their defaults are read as family RP2040.
  EXPECT_EQ(image.device().uf2Family, kRp2040);
  EXPECT_TRUE(read.warnings().empty());
}

// Blocks without the family flag form a family of their own, whose ID field is a file size.
TEST(Uf2ReaderTest, BlocksWithoutAFamily) {
  Uf2Fields block;
  block.flags = 0;
  block.family = 12345;
  FirmwareImage image;
  // The default payload is 256 bytes. With the flag cleared, 12345 is not taken as a family, so
  // the image gets no UF2 family.
  ASSERT_TRUE(Read(Uf2Block(block), image));
  EXPECT_EQ(image.DefinedByteCount(), 256u);
  EXPECT_EQ(image.device().uf2Family, std::nullopt);
}

// A file of several families (as the RP2350's with an absolute block, or concatenated
// files for two chips) reads the family asked for; without one it names them.
TEST(Uf2ReaderTest, AMultiFamilyFileReadsTheFamilyAskedFor) {
  // Block i of a sequence holds the given byte plus i, as the expected run shows: 256 bytes of
  // 0x50, then 256 of 0x51. The RP2040 blocks share the address 0x10000000 but leave no trace when
  // RP2350 is asked for.
  const std::string file = Uf2Sequence(kRp2040, 0x10000000, 3, 0x40) + Uf2Sequence(kRp2350, 0x10000000, 2, 0x50) +
                           Uf2Sequence(kSamd21, 0x2000, 1, 0x60);
  FirmwareImage image;
  ReadResult read = Read(file, image, kRp2350);
  ASSERT_TRUE(read) << read.failure()->reason;
  EXPECT_EQ(test::RunsOf(image), (test::Runs{{0x10000000, [] {
                                                std::vector<std::uint8_t> bytes(256, 0x50);
                                                bytes.resize(512, 0x51);
                                                return bytes;
                                              }()}}));
  EXPECT_EQ(image.device().uf2Family, kRp2350);
  EXPECT_TRUE(read.warnings().empty()) << "the family asked for leaves no doubt";

  // The same file without a family fails and lists every family in file order. An unknown family
  // fails too, with the same list.
  read = Read(file, image);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.failure()->reason,
            "the file holds blocks of 3 families for the flash: 0xE48BFF56 (RP2040), 0xE48BFF59 (RP2350_ARM_S), 0x68ED2B88 "
            "(SAMD21); name the family to read");
  read = Read(file, image, 0x12345678);
  ASSERT_FALSE(read);
  EXPECT_EQ(read.failure()->reason,
            "the file holds no blocks of family 0x12345678 for the flash; it holds 0xE48BFF56 (RP2040), 0xE48BFF59 "
            "(RP2350_ARM_S), 0x68ED2B88 (SAMD21)");
}

// Comment blocks (flag 0x1) and file container blocks (0x1000) count in the numbering and
// give no bytes; a file's blocks are no flash contents, which a warning says.
TEST(Uf2ReaderTest, BlocksNotForTheFlashArePassedOver) {
  Uf2Fields flash;
  flash.count = 3;
  Uf2Fields comment = flash;
  comment.flags |= 0x1;
  comment.number = 1;
  comment.target = 0x1000;
  Uf2Fields container = flash;
  container.flags |= 0x1000;
  container.number = 2;
  // Starting at 0xFFFFFFF0, 256 bytes would run past the address space, which the read would
  // otherwise refuse. It passes only because container blocks are not placed.
  container.target = 0xFFFFFFF0;  // an offset in a file, not an address
  FirmwareImage image;
  const ReadResult read = Read(Uf2Block(flash) + Uf2Block(comment) + Uf2Block(container), image);
  ASSERT_TRUE(read) << read.failure()->reason;
  EXPECT_EQ(test::RunsOf(image), (test::Runs{{0, std::vector<std::uint8_t>(256, 0x5A)}}));
  // The comment block is passed over without a warning, and the container block is reported with
  // its family and count.
  EXPECT_EQ(Warnings(read), std::vector<std::string>{"passed over the blocks of a file container (flag 0x1000), which hold no "
                                                     "flash contents, of family 0xE48BFF56 (RP2040): 1 block"});
}

// A file of nothing but comments or parts of a file gives no bytes, which a warning says.
TEST(Uf2ReaderTest, AFileWithoutBlocksForTheFlash) {
  Uf2Fields comment;
  comment.flags |= 0x1;
  comment.count = 2;
  Uf2Fields container = comment;
  // Still a container block with the other flag set, so the file holds no block for the flash.
  container.flags = 0x2000 | 0x1000;
  container.number = 1;
  FirmwareImage image;
  const ReadResult read = Read(Uf2Block(comment) + Uf2Block(container), image);
  ASSERT_TRUE(read);
  EXPECT_TRUE(image.empty());
  EXPECT_EQ(Warnings(read), std::vector<std::string>{"the file holds no block for the flash: its 2 blocks are marked not for "
                                                     "the main flash (flag 0x1) or parts of a file container (flag 0x1000)"});
}

// Concatenated files of one family: a new sequence may start once one is complete.
TEST(Uf2ReaderTest, ConcatenatedSequences) {
  FirmwareImage image;
  ASSERT_TRUE(Read(Uf2Sequence(kSamd21, 0x2000, 2) + Uf2Sequence(kSamd21, 0x8000, 3), image));
  // Block 1 of 2 completes the first sequence, so a new block 0 may follow. Five blocks of 256
  // bytes define 1280 bytes.
  EXPECT_EQ(image.DefinedByteCount(), 5u * 256);
  FirmwareImage empty;
  const ReadResult read = Read("", empty);
  ASSERT_TRUE(read);
  EXPECT_TRUE(empty.empty());
  // An empty file is read as an empty image with a warning, not as a failure.
  EXPECT_EQ(Warnings(read), std::vector<std::string>{"the file holds no UF2 block"});
}

struct BadFile {
  std::string name;
  std::string file;
  std::string reason;
};

// Each case changes one field of a default block or cuts a sequence. Offsets are 512 times the
// block index. 700 bytes leave 188 of block 1. Erasing bytes 512 to 1023 drops block 1, so block 2
// appears at 0x200. 1024 bytes are 2 of 4 blocks, leaving 2 missing. 256 bytes from 0xFFFFFF01 end
// past 0xFFFFFFFF.
std::vector<BadFile> BadFiles() {
  const auto with = [](auto change) {
    Uf2Fields fields;
    change(fields);
    return Uf2Block(fields);
  };
  const std::string two = Uf2Sequence(kRp2040, 0, 2);
  return {
      {"cut short", Uf2Sequence(kRp2040, 0, 2).substr(0, 700),
       "block 1 at offset 0x00000200: only 188 bytes of its 512 are in the file"},
      {"first magic", with([](Uf2Fields& f) { f.magic0 = 0x0A324654; }),
       "block 0 at offset 0x00000000: its first magic number is 0x0A324654, not 0x0A324655"},
      {"second magic", Uf2Block({}) + with([](Uf2Fields& f) { f.magic1 = 0; }),
       "block 1 at offset 0x00000200: its second magic number is 0x00000000, not 0x9E5D5157"},
      {"closing magic", with([](Uf2Fields& f) { f.magicEnd = 0x0AB16F31; }),
       "block 0 at offset 0x00000000: its closing magic number is 0x0AB16F31, not 0x0AB16F30"},
      {"payload too large", with([](Uf2Fields& f) { f.payloadSize = 477; }),
       "block 0 at offset 0x00000000: its payload of 477 bytes is more than the 476 a block holds"},
      {"past the address space", with([](Uf2Fields& f) { f.target = 0xFFFFFF01; }),
       "block 0 at offset 0x00000000: its 256 bytes at 0xFFFFFF01 run past 0xFFFFFFFF"},
      {"number not below count", with([](Uf2Fields& f) { f.number = 1; }),
       "block 0 at offset 0x00000000: its number 1 is not below its count of 1"},
      {"not starting at 0", with([](Uf2Fields& f) { f.number = 1, f.count = 2; }),
       "block 0 at offset 0x00000000: it is number 1 of family 0xE48BFF56 (RP2040), whose blocks start at 0"},
      {"a block lost", Uf2Sequence(kRp2040, 0, 3).erase(512, 512),
       "block 1 at offset 0x00000200: it is number 2 of 3 of family 0xE48BFF56 (RP2040), where number 1 of 3 was due"},
      {"counts disagree", two.substr(0, 512) + with([](Uf2Fields& f) { f.number = 1, f.count = 3; }),
       "block 1 at offset 0x00000200: it is number 1 of 3 of family 0xE48BFF56 (RP2040), where number 1 of 2 was due"},
      {"blocks missing at the end", Uf2Sequence(kRp2040, 0, 4).substr(0, 1024),
       "the file ends before block 2 of 4 of family 0xE48BFF56 (RP2040): 2 blocks missing"},
  };
}

TEST(Uf2ReaderTest, BrokenFilesFailWithTheBlockAndWhy) {
  for (const BadFile& bad : BadFiles()) {
    FirmwareImage image;
    const ReadResult read = Read(bad.file, image);
    ASSERT_FALSE(read) << bad.name;
    EXPECT_EQ(read.failure()->reason, bad.reason) << bad.name;
    // UF2 is binary, so failures locate the block by index and offset and carry no line.
    EXPECT_EQ(read.failure()->line, std::nullopt) << bad.name;
  }
}

TEST(Uf2ReaderTest, TheMagicNumbersTellAUf2File) {
  EXPECT_TRUE(HasUf2Magic(Bytes(Uf2Block({}))));
  // The first 8 bytes, both leading magic words, are enough for detection, and 7 are not. Matching
  // text of the same length is rejected.
  EXPECT_TRUE(HasUf2Magic(Bytes(Uf2Block({}).substr(0, 8))));
  EXPECT_FALSE(HasUf2Magic(Bytes(Uf2Block({}).substr(0, 7))));
  EXPECT_FALSE(HasUf2Magic(Bytes(std::string("UF2\nxxxx"))));
}

}  // namespace
}  // namespace duomira::image
