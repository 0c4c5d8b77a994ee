// Checks duomira-cli convert against srec_cat (package srecord) on generated Intel HEX
// files: the BIN we write must equal srec_cat's filled binary, and the HEX we write must
// hold the same defined bytes as the input for srec_cat and for our own reader. The same
// images as S-records: what srec_cat writes with each address length we read as srec_cat
// does, and what we write srec_cat reads without a complaint as the same bytes.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <ostream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli.h"
#include "image/firmware_image.h"
#include "image/hex_reader.h"
#include "support/fixture_random.h"
#include "support/hex_records.h"
#include "support/peer_tools.h"
#include "support/temp_dir.h"

namespace duomira::cli {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::Concat;
using test::HexByte;
using test::OnPath;
using test::Random;
using test::RunTool;
using test::SameBytes;
using test::ToolResult;
using test::View;

// ---------------------------------------------------------------------------------------
// Fixture generation

// Writes HEX text record by record, CR LF after each line. Remembers whether the last
// address record was a segment one, for DataAt.
class HexFile {
 public:
  HexFile& Data(std::uint16_t offset, const Bytes& bytes) {
    if (bytes.empty() || bytes.size() > 255) throw std::logic_error("fixture: data record of bad length");
    return Line(test::DataRecord(offset, bytes));
  }
  HexFile& Linear(std::uint16_t upper) {
    segmentMode_ = false;
    upper_ = upper;
    return Line(test::LinearAddressRecord(upper));
  }
  HexFile& Segment(std::uint16_t segment) {
    segmentMode_ = true;
    return Line(test::SegmentAddressRecord(segment));
  }
  // Start address records (03 segment, 05 linear) carry no data; both readers skip them.
  HexFile& StartSegment(std::uint16_t cs, std::uint16_t ip) {
    return Line(test::HexRecord(0x03, 0, {Hi(cs), Lo(cs), Hi(ip), Lo(ip)}));
  }
  HexFile& StartLinear(std::uint32_t address) {
    return Line(test::HexRecord(0x05, 0, {Hi(address >> 16), Lo(address >> 16), Hi(address & 0xFFFF), Lo(address & 0xFFFF)}));
  }
  HexFile& End() { return Line(test::kEndRecord); }

  // A data record at an absolute address in linear mode, preceded by an extended linear
  // address record unless the last address record already set that upper half.
  HexFile& DataAt(std::uint32_t address, const Bytes& bytes) {
    const auto upper = static_cast<std::uint16_t>(address >> 16);
    if (segmentMode_ || upper != upper_) Linear(upper);
    return Data(static_cast<std::uint16_t>(address), bytes);
  }

  std::string Text() const { return text_; }

 private:
  static std::uint8_t Hi(std::uint32_t v) { return static_cast<std::uint8_t>(v >> 8); }
  static std::uint8_t Lo(std::uint32_t v) { return static_cast<std::uint8_t>(v); }

  HexFile& Line(const std::string& line) {
    text_ += line + "\r\n";
    return *this;
  }

  std::string text_;
  bool segmentMode_ = false;
  std::uint16_t upper_ = 0;  // the last linear upper half; 0 until the file says otherwise
};

// Writes [first, first + size) as 16-byte records with an aligned start, as linkers do.
void AlignedRecords(HexFile& hex, Random& random, std::uint32_t first, std::uint32_t size) {
  for (std::uint32_t a = first; a < first + size;) {
    const std::uint32_t n = std::min<std::uint32_t>(16 - a % 16, first + size - a);
    hex.DataAt(a, random.Data(n));
    a += n;
  }
}

// A typical STM32 flash image: vector table and code from 0x08000000, an erased-looking
// block of defined FF bytes, gaps, a record that runs over a 64 KiB boundary without a
// new address record, and the entry point record the linker adds.
std::string Stm32ImageWithGaps() {
  Random random(0x5732);
  HexFile hex;
  hex.Linear(0x0800);
  AlignedRecords(hex, random, 0x08000000, 0x1C0);
  AlignedRecords(hex, random, 0x080001C0, 0x2345);
  hex.DataAt(0x08004000, Bytes(32, 0xFF));
  hex.DataAt(0x08004020, random.Data(7));
  hex.DataAt(0x0800FFF0, random.Data(0x40));
  AlignedRecords(hex, random, 0x08010100, 0x300);
  hex.StartLinear(0x080001C1);
  return hex.End().Text();
}

// Records crossing 64 KiB boundaries under linear addressing belong, byte by byte, to the
// next segment; the last one ends exactly on a boundary.
std::string LinearRecordsAcrossBoundaries() {
  Random random(0x64);
  HexFile hex;
  hex.Data(0xFFF0, random.Data(0x20));
  hex.Linear(0x0001).Data(0xFF80, random.Data(255));
  hex.Data(0xFFFF, random.Data(1));
  hex.Linear(0x0002).Data(0xFF01, random.Data(255));
  hex.Linear(0x0003).Data(0xFFFF, random.Data(200));
  return hex.End().Text();
}

// A contiguous run of 255-byte records; 255 does not divide 65536, so records straddle
// every boundary at a different offset.
std::string ContiguousMaximalRecords() {
  Random random(255);
  HexFile hex;
  for (std::uint32_t a = 0x0100; a < 0x24000; a += 255) hex.DataAt(a, random.Data(255));
  return hex.End().Text();
}

// Everything above 0x20000; the BIN still starts at address 0.
std::string NothingBelow64KiB() {
  Random random(0x20000);
  HexFile hex;
  AlignedRecords(hex, random, 0x00020008, 0x1F8);
  AlignedRecords(hex, random, 0x00031000, 0x1000);
  hex.DataAt(0x0004FFFE, random.Data(2));
  return hex.End().Text();
}

// Extended segment addressing: base = segment * 16, including records that cross a
// 64 KiB boundary of absolute addresses while their offset stays below 10000.
std::string SegmentAddressing() {
  Random random(0x0202);
  HexFile hex;
  hex.Data(0x0100, random.Data(16));
  hex.Segment(0x1000).Data(0x0000, random.Data(16));
  hex.Segment(0x1234).Data(0x0010, random.Data(255)).Data(0x0203, random.Data(3));
  hex.Segment(0x1FFF).Data(0x0008, random.Data(16));
  hex.Segment(0x0800).Data(0xFF00, random.Data(255));
  hex.StartSegment(0x1234, 0x0010);
  hex.Segment(0x0000).Data(0x0300, random.Data(5));
  return hex.End().Text();
}

// Under segment addressing a record's offset wraps within its segment: bytes past offset
// FFFF go to the segment's start, not on into the next 64 KiB.
std::string SegmentRecordsWrapWithinTheSegment() {
  Random random(0x02FF);
  HexFile hex;
  hex.Segment(0x1000).Data(0xFFF8, random.Data(16));
  hex.Segment(0x2345).Data(0xFF80, random.Data(255));
  hex.Segment(0xFFFF).Data(0xFFFF, random.Data(2));
  hex.Linear(0x0003).Data(0xFFF8, random.Data(16));  // linear addressing runs on
  return hex.End().Text();
}

// Segment FFFF reaches past 1 MiB (up to 0x10FFEF): no wrap at 20 bits.
std::string SegmentAbove1MiB() {
  Random random(0xFFFF);
  HexFile hex;
  hex.Segment(0xF000).Data(0xFFF0, random.Data(16));
  hex.Segment(0xFFFF).Data(0x0010, random.Data(16)).Data(0xFF00, random.Data(255));
  return hex.End().Text();
}

// Overlapping records, contradictory and redundant, the later record partly or wholly
// over the earlier, also across a 64 KiB boundary.
std::string OverlappingRecords() {
  Random random(0x0E);
  HexFile hex;
  const Bytes first = random.Data(32);
  hex.DataAt(0x0100, first);
  hex.DataAt(0x0108, random.Data(8));                          // inside, contradictory
  hex.DataAt(0x00F8, random.Data(16));                         // over the start
  hex.DataAt(0x0118, random.Data(16));                         // over the end
  hex.DataAt(0x0110, Bytes(first.begin() + 16, first.end()));  // partly redundant
  hex.DataAt(0x0200, random.Data(16));
  hex.DataAt(0x01F0, random.Data(48));  // wholly over the previous one
  hex.DataAt(0x0001FFF0, random.Data(32));
  hex.DataAt(0x00020008, random.Data(4));  // back into the tail of the crossing record
  hex.DataAt(0x0001FFF8, Bytes(4, 0xFF));
  return hex.End().Text();
}

// Many records of random length at random addresses in random order, under linear
// addressing; some overlap, some cross 64 KiB boundaries.
std::string RandomLinearRecords(std::uint32_t seed) {
  Random random(seed);
  HexFile hex;
  for (int i = 0; i < 600; ++i) {
    const std::uint32_t address = random.Below(0x40000);
    hex.DataAt(address, random.Data(random.Between(1, 255)));
  }
  return hex.End().Text();
}

// Random segments and offsets, in random order.
std::string RandomSegmentRecords(std::uint32_t seed) {
  Random random(seed);
  HexFile hex;
  for (int i = 0; i < 400; ++i) {
    const std::uint32_t size = random.Between(1, 255);
    hex.Segment(static_cast<std::uint16_t>(random.Below(0x3000)));
    hex.Data(static_cast<std::uint16_t>(random.Below(0x10000 - size + 1)), random.Data(size));
  }
  return hex.End().Text();
}

// Segment and linear address records mixed: whichever came last sets the base.
std::string InterleavedSegmentAndLinear() {
  Random random(0x0204);
  HexFile hex;
  for (int i = 0; i < 300; ++i) {
    const std::uint32_t size = random.Between(1, 64);
    if (random.Below(2) == 0) {
      hex.Segment(static_cast<std::uint16_t>(random.Below(0x4000)));
    } else {
      hex.Linear(static_cast<std::uint16_t>(random.Below(4)));
    }
    hex.Data(static_cast<std::uint16_t>(random.Below(0x10000 - size + 1)), random.Data(size));
  }
  return hex.End().Text();
}

// The end record ends the file: what follows it is not data.
std::string RecordsAfterEnd() {
  Random random(0x01);
  HexFile hex;
  hex.DataAt(0x0040, random.Data(16)).DataAt(0x0050, random.Data(16)).End();
  hex.DataAt(0x0060, random.Data(16)).DataAt(0x00010000, random.Data(16));
  return hex.End().Text();
}

struct Fixture {
  const char* name;
  std::string (*build)();
  std::uint8_t fill;
};

void PrintTo(const Fixture& fixture, std::ostream* os) { *os << fixture.name; }

const Fixture kFixtures[] = {
    {"Stm32ImageWithGaps", Stm32ImageWithGaps, 0xFF},
    {"LinearRecordsAcrossBoundaries", LinearRecordsAcrossBoundaries, 0xFF},
    {"ContiguousMaximalRecords", ContiguousMaximalRecords, 0xA5},
    {"NothingBelow64KiB", NothingBelow64KiB, 0xFF},
    {"SegmentAddressing", SegmentAddressing, 0xFF},
    {"SegmentRecordsWrapWithinTheSegment", SegmentRecordsWrapWithinTheSegment, 0xFF},
    {"SegmentAbove1MiB", SegmentAbove1MiB, 0x00},
    {"OverlappingRecords", OverlappingRecords, 0xFF},
    {"RandomLinearRecords1", [] { return RandomLinearRecords(1); }, 0xFF},
    {"RandomLinearRecords2", [] { return RandomLinearRecords(2); }, 0x3C},
    {"RandomSegmentRecords", [] { return RandomSegmentRecords(3); }, 0xFF},
    {"InterleavedSegmentAndLinear", InterleavedSegmentAndLinear, 0xFF},
    {"RecordsAfterEnd", RecordsAfterEnd, 0xFF},
};

// ---------------------------------------------------------------------------------------
// Running the tools

// srec_cat reads overlapping and out-of-order records, but by default warns about the
// order and about redundant bytes and rejects contradictory ones. Order and repeats are
// valid Intel HEX, and for contradictions srec_cat keeps the value read last, as our
// reader does; so these options make it read such files silently and the overlap
// fixtures check that both agree on the winner instead of leaving them out. Anything
// srec_cat still says with these options counts as a complaint about the fixture.
const std::vector<std::string> kTolerantInput = {"-disable-sequence-warnings", "-redundant-bytes=ignore",
                                                 "-contradictory-bytes=ignore"};

class SrecCatAgreementTest : public ::testing::TestWithParam<Fixture> {
 protected:
  void SetUp() override {
    if (!OnPath("srec_cat") || !OnPath("srec_cmp")) {
      GTEST_SKIP() << "srec_cat and srec_cmp (package srecord) are not on PATH; agreement not checked";
    }
  }

  int Convert(const std::string& input, const std::string& output, const std::string& to, std::uint8_t fill,
              const std::vector<std::string>& more = {}) {
    std::ostringstream out;
    std::ostringstream err;
    // The fill is only for gaps a BIN output fills. Overlapping records and records after
    // the end are what some fixtures are about: the input's warnings may come, and a hint
    // (a BIN output from 0 below an image at 08000000), nothing else.
    const std::vector<std::string> fillOption =
        to == "bin" ? std::vector<std::string>{"--fill", HexByte(fill)} : std::vector<std::string>{};
    const int status = RunCli(Concat({{"convert", input, output, "--to", to}, fillOption, more}), out, err);
    std::istringstream lines(err.str());
    for (std::string line; std::getline(lines, line);) {
      EXPECT_TRUE(line.starts_with(input + ":") || line.starts_with("hint: ")) << "convert --to " << to << ": " << line;
    }
    return status;
  }

  test::TempDir dir_;
};

TEST_P(SrecCatAgreementTest, BinMatchesFilledSrecCatOutput) {
  const Fixture& fixture = GetParam();
  const std::string input = dir_.Write("input.hex", fixture.build());

  // From address 0 up to srec_cat's own idea of the highest defined address, so that a
  // disagreement about the extent shows up as a length difference.
  const std::string theirs = dir_.File("srec_cat.bin");
  const ToolResult made = RunTool(dir_, Concat({{"srec_cat"},
                                                kTolerantInput,
                                                {input, "-Intel", "-fill", "0x" + HexByte(fixture.fill), "0", "-maximum-address",
                                                 input, "-Intel", "-o", theirs, "-Binary"}}));
  ASSERT_TRUE(made.CleanSuccess()) << "srec_cat complains about the fixture: " << made;

  const std::string ours = dir_.File("duomira.bin");
  ASSERT_EQ(Convert(input, ours, "bin", fixture.fill), 0);
  EXPECT_TRUE(SameBytes("BIN", test::ReadFile(theirs), test::ReadFile(ours)));
}

TEST_P(SrecCatAgreementTest, HexReadsBackToTheSameDefinedBytes) {
  const Fixture& fixture = GetParam();
  const std::string input = dir_.Write("input.hex", fixture.build());
  const std::string ours = dir_.File("duomira.hex");
  ASSERT_EQ(Convert(input, ours, "hex", fixture.fill), 0);

  // What we write is plain ascending, non-overlapping records: srec_cat must read it
  // with its default checks and nothing to say.
  const ToolResult strict = RunTool(dir_, {"srec_cat", ours, "-Intel", "-o", dir_.File("strict.hex"), "-Intel"});
  EXPECT_TRUE(strict.CleanSuccess()) << "srec_cat complains about our HEX: " << strict;

  // srec_cmp compares defined bytes and holes alike, so a byte we drop or invent fails too.
  const ToolResult compared =
      RunTool(dir_, Concat({{"srec_cmp", "-verbose"}, kTolerantInput, {input, "-Intel", ours, "-Intel"}}));
  EXPECT_EQ(compared.status, 0) << "srec_cmp input (left) against our HEX (right): " << compared;

  image::FirmwareImage original;
  image::FirmwareImage reread;
  ASSERT_TRUE(image::LoadHexFile(input, original, fixture.fill));
  ASSERT_TRUE(image::LoadHexFile(ours, reread, fixture.fill));
  EXPECT_EQ(reread.range(), original.range());
  ASSERT_EQ(reread.runs().size(), original.runs().size());
  for (std::size_t k = 0; k < original.runs().size(); ++k) {
    EXPECT_EQ(reread.runs()[k].start, original.runs()[k].start) << k;
    EXPECT_TRUE(SameBytes("run", View(original.runs()[k].bytes), View(reread.runs()[k].bytes))) << k;
  }
}

// From the lowest address instead of 0: what srec_cat writes when the image is moved down
// by its own lowest address.
TEST_P(SrecCatAgreementTest, BinFromTheLowestAddressMatchesSrecCatMovedDown) {
  const Fixture& fixture = GetParam();
  const std::string input = dir_.Write("input.hex", fixture.build());
  const std::string theirs = dir_.File("srec_cat.bin");
  const ToolResult made =
      RunTool(dir_, Concat({{"srec_cat"},
                            kTolerantInput,
                            {"(", input, "-Intel", "-fill", "0x" + HexByte(fixture.fill), "-over", "(", input, "-Intel", ")", ")",
                             "-offset", "-", "-minimum-address", input, "-Intel", "-o", theirs, "-Binary"}}));
  ASSERT_TRUE(made.CleanSuccess()) << "srec_cat complains about the fixture: " << made;

  const std::string ours = dir_.File("duomira.bin");
  ASSERT_EQ(Convert(input, ours, "bin", fixture.fill, {"--base", "lowest"}), 0);
  EXPECT_TRUE(SameBytes("BIN", test::ReadFile(theirs), test::ReadFile(ours)));
}

// srec_cmp compares the S-records srec_cat made with the HEX we make of them: a byte we
// drop, invent or misplace fails.
TEST_P(SrecCatAgreementTest, SrecFromSrecCatReadsAsSrecCatReadsIt) {
  const Fixture& fixture = GetParam();
  const std::string input = dir_.Write("input.hex", fixture.build());
  for (const std::string length : {"2", "3", "4"}) {
    const std::string srec = dir_.File("input-" + length + ".srec");
    const ToolResult made = RunTool(
        dir_, Concat({{"srec_cat"}, kTolerantInput, {input, "-Intel", "-o", srec, "-Motorola", "-address-length=" + length}}));
    ASSERT_TRUE(made.CleanSuccess()) << "srec_cat complains about the fixture: " << made;
    const std::string ours = dir_.File("duomira.hex");
    ASSERT_EQ(Convert(srec, ours, "hex", fixture.fill), 0) << length;
    const ToolResult compared = RunTool(dir_, {"srec_cmp", "-verbose", srec, "-Motorola", ours, "-Intel"});
    EXPECT_EQ(compared.status, 0) << "address length " << length
                                  << ", srec_cat's S-records (left) against our HEX (right): " << compared;
  }
}

TEST_P(SrecCatAgreementTest, SrecWeWriteReadsTheSameInSrecCat) {
  const Fixture& fixture = GetParam();
  const std::string input = dir_.Write("input.hex", fixture.build());
  const std::string ours = dir_.File("duomira.srec");
  ASSERT_EQ(Convert(input, ours, "srec", fixture.fill), 0);
  // Header, ascending records, a count that holds and the end record: nothing to say.
  const ToolResult strict = RunTool(dir_, {"srec_cat", ours, "-Motorola", "-o", dir_.File("strict.srec"), "-Motorola"});
  EXPECT_TRUE(strict.CleanSuccess()) << "srec_cat complains about our S-records: " << strict;
  // srec_cmp also compares the start addresses: the end record carries the input's.
  const ToolResult compared =
      RunTool(dir_, Concat({{"srec_cmp", "-verbose"}, kTolerantInput, {input, "-Intel", ours, "-Motorola"}}));
  EXPECT_EQ(compared.status, 0) << "srec_cmp input (left) against our S-records (right): " << compared;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, SrecCatAgreementTest, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace duomira::cli
