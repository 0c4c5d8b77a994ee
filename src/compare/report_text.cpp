/*
 * Turns difference kinds into their report and machine names, and sizes addresses for alignment.
 * AddressWidth sets the digit count that HeaderLine pads to and that RangeLine prints at least.
 */
#include "compare/report_text.h"

#include <algorithm>

#include "image/hex_digits.h"

namespace duomira::compare {
std::string_view KindText(DifferenceKind kind) {
  switch (kind) {
    case DifferenceKind::kBothBytes: return texts::kBothBytesKind;
    case DifferenceKind::kFile2Empty: return texts::kOnlyFile1Kind;
    case DifferenceKind::kFile1Empty: return texts::kOnlyFile2Kind;
  }
  // This is reached only for a value outside the three enumerators, and gives an empty view.
  return {};
}

std::string_view KindId(DifferenceKind kind) {
  switch (kind) {
    case DifferenceKind::kBothBytes: return "both";
    case DifferenceKind::kFile2Empty: return "file1-only";
    case DifferenceKind::kFile1Empty: return "file2-only";
  }
  return {};
}

int AddressWidth(std::uint32_t v) {
  int width = 8;
  // Each leading zero nibble drops one digit, at most four times. 0x08000100 loses one and gives
  // 7; 0x1234 and 0 give 4.
  for (int step = 0; step < 4 && (v & 0xF0000000u) == 0; ++step) {
    --width;
    v <<= 4;
  }
  return width;
}

std::string HeaderLine(int width) {
  // Width 8 gives four spaces, so the two-column "地址" ends over the eighth digit.
  return std::string(static_cast<std::size_t>(width - 4), ' ') + std::string(texts::kColumnHeads);
}

std::string RangeLine(std::string_view label, std::uint32_t minAddr, std::uint32_t maxAddr, int width) {
  const auto hex = [width](std::uint32_t v) {
    char digits[8];
    // Taking the max keeps a bound wider than `width` from being cut short.
    const int count = std::max(width, AddressWidth(v));
    return std::string(digits, image::PutAddress(digits, v, count));
  };
  return texts::Fill(texts::kRangeLine, {label, hex(minAddr), hex(maxAddr)});
}

}  // namespace duomira::compare
