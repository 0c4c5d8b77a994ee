#pragma once

#include <cstdint>
#include <span>

#include "image/format_table.h"

namespace duomira::image {

// The format a content looks like, where no name tells it: a format whose content test
// in the table holds (ELF by its magic bytes), else Intel HEX or S-record text by its first
// line (a record of that form, digits of either case), else BIN. For standard input and
// pipes, which have no extension, and for the hint on a file read as BIN. The loader's own
// choice for a file of unknown extension stays the table's (ELF or BIN).
const FormatEntry& FormatByLook(std::span<const std::uint8_t> content);

}  // namespace duomira::image
