#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "image/firmware_image.h"
#include "image/line_finder.h"
#include "image/read_result.h"
#include "image/text_source.h"
#include "image/two_halves.h"

namespace duomira::image {

// How Intel HEX lines are read: as its rules say (upper-case digits only, no blank lines,
// nothing after the record but the line's break), or leniently, as other tools do: lower-case
// digits, blank lines and blanks or tabs after a record accepted, with one warning that
// counts the lines so forgiven.
enum class HexLines { kAsSpecified, kLenient };

// Reads Intel HEX text into image (format HEX, the given fill): data records (00) at their
// address, extended segment (02) and extended linear (04) address records, start segment
// (03) and start linear (05) address records as the image's start address (the last one
// counts), every other type ignored; any record with byte count 0 ends the text. After an extended segment
// address record a record's bytes past offset FFFF wrap to the start of its segment; else
// they go on at consecutive addresses, and past 0xFFFFFFFF at 0. A later record wins where
// records overlap. Fails at the first malformed line, with its number and why, leaving in
// image what the earlier lines defined; fails "no records" when the text holds none, and
// when a NUL byte ends the text before a record of count 0. Warns of a text that ends
// without such a record, of lines after it, of address records of the wrong shape (ignored),
// of a start address record that changes the start address, of records that change bytes
// earlier ones defined and, read leniently, of what it forgave. A text of twoHalvesFrom
// bytes or more is read as two halves at once, to exactly the result of reading it line by
// line.
ReadResult ReadHexText(const TextSource& text, FirmwareImage& image, std::uint8_t fill,
                       std::size_t twoHalvesFrom = kTwoHalvesFrom, HexLines rules = HexLines::kAsSpecified);
ReadResult ReadHexText(std::string_view text, FirmwareImage& image, std::uint8_t fill, std::size_t twoHalvesFrom = kTwoHalvesFrom,
                       HexLines rules = HexLines::kAsSpecified);

// Tells the finder the line of each record whose bytes ReadHexText puts at the addresses
// it asks for.
void FindHexLines(std::string_view text, LineFinder& finder);

// ReadHexText on the whole file (PlatformError "Cannot open file NAME" when it cannot be
// opened).
ReadResult LoadHexFile(const std::string& fileName, FirmwareImage& image, std::uint8_t fill);

}  // namespace duomira::image
