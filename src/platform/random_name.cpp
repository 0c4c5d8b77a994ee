#include "platform/random_name.h"

#include <cstdint>
#include <cstdio>
#include <random>

namespace duomira::platform {

// Straight from the source at every call rather than from a seeded generator, whose state a
// fork would copy into the child.
std::string RandomName() {
  std::random_device source;
  const std::uint64_t value = (std::uint64_t{source()} << 32) | source();
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(value));
  return digits;
}

}  // namespace duomira::platform
