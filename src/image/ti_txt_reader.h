#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "image/firmware_image.h"
#include "image/read_result.h"

namespace duomira::image {

// True when the content starts with "@", as every TI-TXT text does.
bool StartsLikeTiTxt(std::span<const std::uint8_t> content);

// Reads TI-TXT text into image (format TI-TXT, the given fill): "@ADDR" lines (hexadecimal,
// up to 0xFFFFFFFF) start a section; the lines after it hold bytes as pairs of hexadecimal
// digits of either case, separated by blanks or tabs, at consecutive addresses; a line "q"
// ends the text and what follows is not read. Blank lines and blanks around the items are
// passed over; CR LF, LF and CR end lines; the text ends at its first NUL. A later byte
// wins where sections overlap. A text that ends without "q" is read, with the warning that
// it may be cut short. Fails at the first malformed line, with its number and why: bytes before
// the first section, bytes that run past 0xFFFFFFFF, a text of neither a section nor "q".
ReadResult ReadTiTxtText(std::string_view text, FirmwareImage& image, std::uint8_t fill);

}  // namespace duomira::image
