#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::image {

// The addresses a named symbol or section takes, or why there are none ("unknown symbol").
// A name may take more than one range (a variable where it runs and where its initial value
// lies, a symbol at other addresses in two builds): the first is `range`, the others `more`.
struct NamedRange {
  std::optional<AddressRange> range;
  std::string failure;
  std::vector<AddressRange> more = {};
};

// Where the names a range text may give are looked up: the symbols and sections of the ELF
// file an image came from.
class RangeNames {
 public:
  virtual ~RangeNames() = default;
  virtual NamedRange Symbol(std::string_view name) const = 0;
  virtual NamedRange Section(std::string_view name) const = 0;
};

// A range text read: the range, or why the text names none. A name may take further
// ranges besides the first (see NamedRange).
struct ParsedRange {
  std::optional<AddressRange> range;
  std::string error;  // the text quoted, then the reason
  std::vector<AddressRange> more = {};

  // Every range the text names, the first first.
  std::vector<AddressRange> All() const;
};

// Reads a range of addresses as every option that takes one writes it:
//   A..B       from A to B, both included
//   A+LENGTH   LENGTH addresses from A on
//   sym:NAME   the addresses of a symbol, sec:NAME those of a section, looked up in `names`
// Addresses and lengths are hexadecimal, with or without 0x. A range must not end before it
// starts, be empty, or run past 0xFFFFFFFF. Without `names` (an image without symbols), a
// symbol or section is an error.
ParsedRange ParseAddressRange(std::string_view text, const RangeNames* names = nullptr);

}  // namespace duomira::image
