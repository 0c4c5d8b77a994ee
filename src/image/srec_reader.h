#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "image/firmware_image.h"
#include "image/line_finder.h"
#include "image/read_result.h"
#include "image/two_halves.h"

namespace duomira::image {

// Reads Motorola S-record text into image (format S-record, the given fill): S1, S2 and S3
// data records at their 16-, 24- and 32-bit addresses; S0 headers hold no data; an S5 or
// S6 record must count the data records before it (modulo 2^16 or 2^24, as its field
// holds), else records were lost; S7, S8 or S9 ends the text and what follows is not read,
// its field the image's start address (none when it is 0). Every checksum is checked; hexadecimal digits may be
// of either case. CR LF, LF and CR end lines; a last line needs no break; blank lines and
// blanks or tabs after a record are passed over; the text ends at its first NUL. A later
// record wins where records overlap, and data that runs past 0xFFFFFFFF goes on at 0.
// Fails at the first malformed line, with its number and why, leaving in image what the
// earlier lines defined; fails "no records" when the text holds none, and when a NUL byte
// ends the text before an end record. Warns of a text that ends without an end record, of
// lines after it and of records that change bytes earlier ones defined. A text of
// twoHalvesFrom bytes or more is read as two halves at once, to exactly the result of
// reading it line by line.
ReadResult ReadSrecText(const TextSource& text, FirmwareImage& image, std::uint8_t fill,
                        std::size_t twoHalvesFrom = kTwoHalvesFrom);
ReadResult ReadSrecText(std::string_view text, FirmwareImage& image, std::uint8_t fill,
                        std::size_t twoHalvesFrom = kTwoHalvesFrom);

// Tells the finder the line of each record whose bytes ReadSrecText puts at the addresses
// it asks for.
void FindSrecLines(std::string_view text, LineFinder& finder);

}  // namespace duomira::image
