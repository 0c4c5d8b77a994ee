#pragma once

#include <cstdint>
#include <string_view>

#include "image/firmware_image.h"
#include "image/form_options.h"
#include "image/read_result.h"

namespace duomira::image {

// Reads a Verilog memory file, as $readmemh reads it, into image (format Verilog, the given
// fill): words of hexadecimal digits (either case, "_" between digits passed over)
// separated by white space, at consecutive word addresses from 0 or from the last "@ADDR",
// which counts words, not bytes. Each word gives its bytes in the byte order chosen. The
// words are as wide as `words.bits` says, else as the first word's digits ask (2: 8 bits, 4:
// 16, 8: 32, 16: 64); a word whose value does not fit fails. "//" comments run to the end
// of their line, "/* */" comments anywhere. CR LF, LF and CR end lines; the text ends at its
// first NUL. A later word wins where words share addresses. Fails at the first malformed
// item, with its line and why: a digit that is no hexadecimal one (x and z, unknown bits,
// included), a word beyond 0xFFFFFFFF, a comment left open.
ReadResult ReadVmemText(std::string_view text, FirmwareImage& image, std::uint8_t fill, const VmemWords& words);

}  // namespace duomira::image
