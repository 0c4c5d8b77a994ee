#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/address_range_parser.h"
#include "transform/range_operations.h"

namespace duomira::transform {

// The range operations of one input as the user wrote them; an empty text asks for none.
//   crop, exclude   ranges as the range parser reads them (A..B, A+LENGTH, sym:NAME,
//                   sec:NAME), several separated by commas
//   offset          hexadecimal, with or without 0x, after an optional sign: -0x80000
//   fills           RANGE or RANGE=XX, XX the byte (else the input's fill)
//   padTo           a hexadecimal address up to 100000000 (the end of the address space)
//   align           a size (see ParseSize)
struct RangeTexts {
  std::vector<std::string> crop = {};
  std::vector<std::string> exclude = {};
  std::string offset = {};
  std::vector<std::string> fills = {};
  std::string padTo = {};
  std::string align = {};

  bool operator==(const RangeTexts&) const = default;
};

// The operations the texts ask for, or why one of them is none: the operation's name, the
// text quoted and the reason ("offset \"-0x1G\": ...").
struct ParsedOperations {
  std::optional<RangeOperations> operations;
  std::string error;
};
// A range may be sym:NAME or sec:NAME where `names` looks them up (an image without
// symbols: none).
ParsedOperations ParseRangeOperations(const RangeTexts& texts, const image::RangeNames* names = nullptr);
// Whether a range of the texts names a symbol or a section (sym:, sec:).
bool NamesSymbols(const RangeTexts& texts);

// A size: decimal digits, or hexadecimal after 0x, optionally followed by K, M or G for
// KiB, MiB or GiB; at least 1 and at most 2^32. nullopt for any other text.
std::optional<std::uint64_t> ParseSize(std::string_view text);

}  // namespace duomira::transform
