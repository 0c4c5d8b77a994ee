#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace duomira::test {

// Builds one Motorola S-record line (without line end) of type S0 to S9 with a correct
// count and checksum; `field` is the address (or record count) in the type's width.
inline std::string SrecRecord(int type, std::uint32_t field, const std::vector<std::uint8_t>& data) {
  static constexpr int kFieldBytes[] = {2, 2, 3, 4, 2, 2, 3, 4, 3, 2};
  const int width = kFieldBytes[type];
  std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(width + data.size() + 1)};
  for (int k = width - 1; k >= 0; --k) bytes.push_back(static_cast<std::uint8_t>(field >> (8 * k)));
  bytes.insert(bytes.end(), data.begin(), data.end());
  std::uint8_t sum = 0;
  for (const std::uint8_t b : bytes) sum = static_cast<std::uint8_t>(sum + b);
  bytes.push_back(static_cast<std::uint8_t>(~sum));
  std::string line = "S" + std::to_string(type);
  char pair[3];
  for (const std::uint8_t b : bytes) {
    std::snprintf(pair, sizeof pair, "%02X", b);
    line += pair;
  }
  return line;
}

}  // namespace duomira::test
