#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace duomira::checksum {

// How a number is laid out in memory: its least or its most significant byte first.
enum class ByteOrder { kLittle, kBig };

// What a checksum algorithm gives: a number of up to 64 bits (a CRC, a sum) or a digest,
// a string of bytes (SHA-256).
class ChecksumValue {
 public:
  // The low `bits` bits of `number`, 1 <= bits <= 64.
  static ChecksumValue Number(std::uint64_t number, unsigned bits);
  static ChecksumValue Digest(std::span<const std::uint8_t> bytes);

  bool isDigest() const { return digest_; }
  // The number; 0 for a digest.
  std::uint64_t number() const { return number_; }
  unsigned bits() const { return bits_; }
  // The bytes a field holding the value takes: whole bytes for a number (a 12-bit CRC takes
  // two), the digest's length for a digest.
  std::size_t byteCount() const { return (bits_ + 7) / 8; }

  // The field's bytes in address order: a number in the given byte order, a digest as it is
  // (byte order does not apply to it).
  std::vector<std::uint8_t> Bytes(ByteOrder order) const;

  // Upper-case hexadecimal digits, as many as the width needs (a 12-bit CRC has three); a
  // digest in lower case, as sha256sum prints it.
  std::string Text() const;

  bool operator==(const ChecksumValue&) const = default;

 private:
  bool digest_ = false;
  std::uint64_t number_ = 0;
  unsigned bits_ = 0;
  std::vector<std::uint8_t> digestBytes_;
};

// The number in `bytes`, read in the given order; at most eight bytes.
std::uint64_t NumberFromBytes(std::span<const std::uint8_t> bytes, ByteOrder order);

}  // namespace duomira::checksum
