/*
 * Tests of LineFinder, which is built with the addresses to track, takes Defined(line, start,
 * length) for each record, and answers LineOf with the last line that defined an address, or
 * nullopt if none did; and of FindHexLines and FindSrecLines, which feed it from record text.
 */
#include "image/line_finder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "image/hex_reader.h"
#include "image/srec_reader.h"
#include "support/hex_records.h"
#include "support/srec_records.h"

namespace duomira::image {
namespace {

using Lines = std::vector<std::optional<std::uint64_t>>;

Lines LinesOf(const LineFinder& finder, const std::vector<std::uint32_t>& addresses) {
  Lines lines;
  for (const std::uint32_t address : addresses) lines.push_back(finder.LineOf(address));
  return lines;
}

TEST(LineFinderTest, TheLastRecordThatDefinedAnAddressGivesItsLine) {
  LineFinder finder({0x20, 0x10, 0xFFFFFFFF, 0x0, 0x30});
  finder.Defined(3, 0x10, 0x20);
  finder.Defined(7, 0x20, 1);
  finder.Defined(9, 0xFFFFFFFE, 3);  // on past 0xFFFFFFFF at 0
  EXPECT_EQ(LinesOf(finder, {0x0, 0x10, 0x20, 0x30, 0xFFFFFFFF, 0x40}), (Lines{9, 3, 7, std::nullopt, 9, std::nullopt}));
}

// The readers tell the lines as they read: segment addressing wraps a record's offset,
// later records win, and the lines count blank and address lines too.
TEST(LineFinderTest, TheReadersTellTheLinesOfTheirRecords) {
  const std::string hex = test::HexText({test::DataRecord(0x0100, test::Sequence(0, 16)), test::SegmentAddressRecord(0x1000),
                                         test::DataRecord(0xFFFE, {1, 2, 3, 4}), test::DataRecord(0x0104, {9})});
  LineFinder hexFinder({0x0100, 0x10104, 0x1FFFF, 0x10001, 0x10002});
  FindHexLines(hex, hexFinder);
  EXPECT_EQ(LinesOf(hexFinder, {0x0100, 0x10104, 0x1FFFF, 0x10001, 0x10002}), (Lines{1, 4, 3, 3, std::nullopt}));

  const std::string srec = test::SrecRecord(0, 0, {}) + "\r\n\r\n" + test::SrecRecord(1, 0x0100, {1, 2, 3}) + "\r\n" +
                           test::SrecRecord(3, 0x08000000, {4}) + "\r\n" + test::SrecRecord(1, 0x0101, {5}) + "\r\n";
  LineFinder srecFinder({0x0100, 0x0101, 0x08000000});
  FindSrecLines(srec, srecFinder);
  EXPECT_EQ(LinesOf(srecFinder, {0x0100, 0x0101, 0x08000000}), (Lines{3, 5, 4}));
}

}  // namespace
}  // namespace duomira::image
