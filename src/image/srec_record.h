#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace duomira::image {

// The address field of each S-record type in bytes, by the type's digit: S0 header, S1-S3
// data, S5/S6 count of data records, S7-S9 end with a start address. S4 is no type (0).
inline constexpr std::array<std::size_t, 10> kSrecAddressBytes = {2, 2, 3, 4, 0, 2, 3, 4, 3, 2};

// The count byte counts the address, the data and the checksum; the checksum is the ones'
// complement of the sum of the count, address and data bytes.
inline constexpr std::size_t kSrecMaxCount = 255;

}  // namespace duomira::image
