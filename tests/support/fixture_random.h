#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace duomira::test {

// mt19937's output sequence is fixed by the standard (distributions are not), so the
// fixtures are the same with every library.
class Random {
 public:
  explicit Random(std::uint32_t seed) : engine_(seed) {}
  std::uint32_t Below(std::uint32_t bound) { return engine_() % bound; }
  std::uint32_t Between(std::uint32_t low, std::uint32_t high) { return low + Below(high - low + 1); }
  std::vector<std::uint8_t> Data(std::size_t count) {
    std::vector<std::uint8_t> bytes(count);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(engine_());
    return bytes;
  }

 private:
  std::mt19937 engine_;
};

}  // namespace duomira::test
