#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace duomira::test {

inline std::vector<std::uint8_t> BytesOf(std::string_view text) { return {text.begin(), text.end()}; }

// The catalogue's check input, the ASCII bytes "123456789".
inline const std::vector<std::uint8_t> kCheckInput = BytesOf("123456789");

// 1003 bytes of every value: the second input of the catalogue test, whose CRCs
// tests/checksum/crcmod_values.py computes by crcmod. Its length is no multiple of 16, 8 or 4.
inline std::vector<std::uint8_t> SecondInput() {
  std::vector<std::uint8_t> bytes(1003);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 167 + 13);
  return bytes;
}

inline std::vector<std::uint8_t> Joined(std::initializer_list<std::span<const std::uint8_t>> parts) {
  std::vector<std::uint8_t> joined;
  for (const std::span<const std::uint8_t> part : parts) joined.insert(joined.end(), part.begin(), part.end());
  return joined;
}

}  // namespace duomira::test
