#include "checksum/checksum_value.h"

#include <algorithm>
#include <cassert>

namespace duomira::checksum {

ChecksumValue ChecksumValue::Number(std::uint64_t number, unsigned bits) {
  assert(bits >= 1 && bits <= 64);
  ChecksumValue value;
  value.bits_ = bits;
  value.number_ = bits == 64 ? number : number & ((std::uint64_t{1} << bits) - 1);
  return value;
}

ChecksumValue ChecksumValue::Digest(std::span<const std::uint8_t> bytes) {
  ChecksumValue value;
  value.digest_ = true;
  value.bits_ = static_cast<unsigned>(bytes.size() * 8);
  value.digestBytes_.assign(bytes.begin(), bytes.end());
  return value;
}

std::vector<std::uint8_t> ChecksumValue::Bytes(ByteOrder order) const {
  if (digest_) return digestBytes_;
  std::vector<std::uint8_t> bytes(byteCount());
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(number_ >> (8 * k));
  if (order == ByteOrder::kBig) std::reverse(bytes.begin(), bytes.end());
  return bytes;
}

std::string ChecksumValue::Text() const {
  static constexpr char kUpper[] = "0123456789ABCDEF";
  static constexpr char kLower[] = "0123456789abcdef";
  std::string text;
  if (digest_) {
    for (const std::uint8_t byte : digestBytes_) {
      text += kLower[byte >> 4];
      text += kLower[byte & 0xF];
    }
    return text;
  }
  for (int digit = static_cast<int>((bits_ + 3) / 4) - 1; digit >= 0; --digit) text += kUpper[(number_ >> (4 * digit)) & 0xF];
  return text;
}

std::uint64_t NumberFromBytes(std::span<const std::uint8_t> bytes, ByteOrder order) {
  assert(bytes.size() <= 8);
  std::uint64_t number = 0;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const std::uint8_t byte = order == ByteOrder::kBig ? bytes[k] : bytes[bytes.size() - 1 - k];
    number = (number << 8) | byte;
  }
  return number;
}

}  // namespace duomira::checksum
