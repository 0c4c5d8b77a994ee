#pragma once

#include <cstdint>
#include <string_view>

namespace duomira::test {

// Whether a UTF-8 text holds a Chinese character or Chinese punctuation (the CJK blocks,
// the ideographic space and the full-width forms such as "：" and "（").
inline bool HasChinese(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
      code = code << 6 | (static_cast<std::uint8_t>(utf8[i + k]) & 0x3F);
    if ((code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF)) {
      return true;
    }
    i += length;
  }
  return false;
}

}  // namespace duomira::test
