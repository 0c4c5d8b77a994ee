#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace duomira::image {

// Finds, for some addresses, the line of the last record of a text that defined each:
// where a byte of an image came from. A reader that is asked tells it of each record's
// bytes as it reads them.
class LineFinder {
 public:
  explicit LineFinder(std::vector<std::uint32_t> addresses);

  // The record on `line` defined `length` bytes from address on (past 0xFFFFFFFF at 0).
  void Defined(std::uint64_t line, std::uint32_t address, std::size_t length);

  // The line of the last record that defined the address, if one did and it was asked for.
  std::optional<std::uint64_t> LineOf(std::uint32_t address) const;

 private:
  void DefinedWithin(std::uint64_t line, std::uint64_t first, std::uint64_t end);

  std::vector<std::uint32_t> addresses_;             // ascending, each once
  std::vector<std::optional<std::uint64_t>> lines_;  // by address
};

}  // namespace duomira::image
