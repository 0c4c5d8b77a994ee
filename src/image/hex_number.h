#pragma once

#include <cstdint>
#include <string_view>

namespace duomira::image {

// The value of text read as hexadecimal digits of either case, or fallback when the text
// is empty, holds anything but digits, or needs more than eight significant digits.
// Values of eight digits from 80000000 up come back negative.
std::int32_t ParseHexNumber(std::string_view text, std::int32_t fallback);

}  // namespace duomira::image
