#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "texts/core_texts.h"

namespace duomira::compare {

// The texts of the difference report, in the chosen language. Lines are UTF-8; their
// layout counts GBK bytes, in which "空" takes two bytes, the room of two hexadecimal
// digits, so the columns line up in a fixed-pitch font where a Chinese character is two
// columns wide.
using texts::kEmptyColumn;
using texts::kNoDifferences;
using texts::kRangesDiffer;

enum class DifferenceKind : std::uint8_t { kBothBytes, kFile1Empty, kFile2Empty };

// The longest difference line, "AAAA:  B1   B2" (see DifferenceLineLayout): 8 address
// digits, ":  ", two columns of at most three UTF-8 bytes and three spaces; a column whose
// file leaves the address empty reads "空".
inline constexpr std::size_t kMaxDifferenceLine = 8 + 3 + 3 + 3 + 3;

// The column heads above the difference lines: "地址" ends over the address's last digit.
std::string HeaderLine(int width);

// "文件1地址空间：" and the range, each bound with at least `width` digits.
std::string RangeLine(std::string_view label, std::uint32_t minAddr, std::uint32_t maxAddr, int width);

// Hexadecimal digits needed for v, at least 4: from 4 up to 8.
int AddressWidth(std::uint32_t v);

// The names of a kind of difference: in the text reports ("不同", "仅文件1", "仅文件2") and
// in the machine-readable ones ("both", "file1-only", "file2-only"). "仅文件1" is the kind
// whose file 2 column reads "空": only file 1 defines the address.
std::string_view KindText(DifferenceKind kind);
std::string_view KindId(DifferenceKind kind);
inline constexpr DifferenceKind kKinds[] = {DifferenceKind::kBothBytes, DifferenceKind::kFile2Empty, DifferenceKind::kFile1Empty};

}  // namespace duomira::compare
