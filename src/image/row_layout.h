#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "image/firmware_image.h"

namespace duomira::image {

// The side-by-side view and the hex dump show images 16 addresses a row, rows aligned to 16.
inline constexpr std::uint32_t kRowBytes = 16;

// Rows first to last, both included, each numbered by its first address divided by 16.
struct RowSpan {
  std::uint64_t first;
  std::uint64_t last;
  bool operator==(const RowSpan&) const = default;
};

// The rows in which any of the runs define an address, ascending, merged where they overlap
// or adjoin. Between two spans lie whole rows in which nothing is defined: a view or a dump
// folds them into one row, so that a span of 4 GiB costs no more than its runs.
std::vector<RowSpan> RowsWithData(std::initializer_list<std::span<const AddressRun>> runLists);

// A size as a folded row tells it: "512 字节" ("512 bytes" in English), "64 KiB", "1.5 MiB",
// "4 GiB".
std::string SizeText(std::uint64_t bytes);

// The text of a folded row of `length` bytes from `first`, in the language chosen:
// "未定义 08010000–0801FFFF（64 KiB）", "undefined 08010000–0801FFFF (64 KiB)".
std::string FoldedRowText(std::uint32_t first, std::uint64_t length);

}  // namespace duomira::image
