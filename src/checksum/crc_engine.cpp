#include "checksum/crc_engine.h"

#include <bit>
#include <cstring>

#include "platform/both_cores.h"

namespace duomira::checksum {
namespace {

// Written so that compilers make it one instruction.
std::uint64_t ByteSwap(std::uint64_t value) {
  value = (value & 0x00000000FFFFFFFFull) << 32 | (value & 0xFFFFFFFF00000000ull) >> 32;
  value = (value & 0x0000FFFF0000FFFFull) << 16 | (value & 0xFFFF0000FFFF0000ull) >> 16;
  return (value & 0x00FF00FF00FF00FFull) << 8 | (value & 0xFF00FF00FF00FF00ull) >> 8;
}

std::uint64_t Load(const std::uint8_t* bytes, std::endian order) {
  std::uint64_t value;
  std::memcpy(&value, bytes, sizeof value);
  return order == std::endian::native ? value : ByteSwap(value);
}

}  // namespace

CrcEngine::CrcEngine(const CrcParameters& parameters) : parameters_(parameters), mask_(WidthMask(parameters.width)) {
  const unsigned width = parameters.width;
  start_ = FromPlain(parameters.init & mask_);
  std::array<std::uint64_t, 256>& first = tables_[0];
  if (parameters.refin) {
    const std::uint64_t poly = Reflect(parameters.poly, width);
    for (std::uint64_t byte = 0; byte < 256; ++byte) {
      std::uint64_t reg = byte;
      for (int bit = 0; bit < 8; ++bit) reg = (reg & 1) != 0 ? (reg >> 1) ^ poly : reg >> 1;
      first[byte] = reg;
    }
    for (int k = 1; k < kSlices; ++k) {
      for (int byte = 0; byte < 256; ++byte) {
        const std::uint64_t before = tables_[k - 1][byte];
        tables_[k][byte] = first[before & 0xFF] ^ (before >> 8);
      }
    }
  } else {
    const std::uint64_t poly = parameters.poly << (64 - width);
    for (std::uint64_t byte = 0; byte < 256; ++byte) {
      std::uint64_t reg = byte << 56;
      for (int bit = 0; bit < 8; ++bit) reg = (reg >> 63) != 0 ? (reg << 1) ^ poly : reg << 1;
      first[byte] = reg;
    }
    for (int k = 1; k < kSlices; ++k) {
      for (int byte = 0; byte < 256; ++byte) {
        const std::uint64_t before = tables_[k - 1][byte];
        tables_[k][byte] = first[before >> 56] ^ (before << 8);
      }
    }
  }
  std::uint64_t power = 1;
  for (int bit = 0; bit < 8; ++bit) power = TimesX(power);
  for (std::uint64_t& entry : zeroBytePowers_) {
    entry = power;
    power = MultiplyModulo(power, power);
  }
}

std::uint64_t CrcEngine::Update(std::uint64_t reg, std::span<const std::uint8_t> bytes) const {
  constexpr std::size_t kBothCoresFrom = std::size_t{1} << 20;
  if (bytes.size() < kBothCoresFrom) return UpdateHere(reg, bytes);
  const std::size_t half = bytes.size() / 2;
  std::uint64_t second = 0;
  platform::RunOnBothCores([&] { reg = UpdateHere(reg, bytes.first(half)); },
                           [&] { second = UpdateHere(FromPlain(0), bytes.subspan(half)); });
  return MoveOn(reg, bytes.size() - half) ^ second;
}

std::uint64_t CrcEngine::UpdateHere(std::uint64_t reg, std::span<const std::uint8_t> bytes) const {
  const std::uint8_t* at = bytes.data();
  std::size_t left = bytes.size();
  const auto& t = tables_;
  if (parameters_.refin) {
    // The register's low byte meets the first byte of the data: both are read low bit first.
    for (; left >= kSlices; at += kSlices, left -= kSlices) {
      const std::uint64_t a = reg ^ Load(at, std::endian::little);
      const std::uint64_t b = Load(at + 8, std::endian::little);
      reg = t[15][a & 0xFF] ^ t[14][(a >> 8) & 0xFF] ^ t[13][(a >> 16) & 0xFF] ^ t[12][(a >> 24) & 0xFF] ^
            t[11][(a >> 32) & 0xFF] ^ t[10][(a >> 40) & 0xFF] ^ t[9][(a >> 48) & 0xFF] ^ t[8][a >> 56] ^ t[7][b & 0xFF] ^
            t[6][(b >> 8) & 0xFF] ^ t[5][(b >> 16) & 0xFF] ^ t[4][(b >> 24) & 0xFF] ^ t[3][(b >> 32) & 0xFF] ^
            t[2][(b >> 40) & 0xFF] ^ t[1][(b >> 48) & 0xFF] ^ t[0][b >> 56];
    }
    for (; left != 0; ++at, --left) reg = t[0][(reg ^ *at) & 0xFF] ^ (reg >> 8);
  } else {
    // The register's top byte meets the first byte of the data: both are read high bit first.
    for (; left >= kSlices; at += kSlices, left -= kSlices) {
      const std::uint64_t a = reg ^ Load(at, std::endian::big);
      const std::uint64_t b = Load(at + 8, std::endian::big);
      reg = t[15][a >> 56] ^ t[14][(a >> 48) & 0xFF] ^ t[13][(a >> 40) & 0xFF] ^ t[12][(a >> 32) & 0xFF] ^
            t[11][(a >> 24) & 0xFF] ^ t[10][(a >> 16) & 0xFF] ^ t[9][(a >> 8) & 0xFF] ^ t[8][a & 0xFF] ^ t[7][b >> 56] ^
            t[6][(b >> 48) & 0xFF] ^ t[5][(b >> 40) & 0xFF] ^ t[4][(b >> 32) & 0xFF] ^ t[3][(b >> 24) & 0xFF] ^
            t[2][(b >> 16) & 0xFF] ^ t[1][(b >> 8) & 0xFF] ^ t[0][b & 0xFF];
    }
    for (; left != 0; ++at, --left) reg = t[0][(reg >> 56) ^ *at] ^ (reg << 8);
  }
  return reg;
}

std::uint64_t CrcEngine::UpdateRepeated(std::uint64_t reg, std::uint8_t byte, std::uint64_t count) const {
  // A short run is cheaper read than skipped.
  constexpr std::size_t kShortRun = 256;
  if (count <= kShortRun) {
    std::array<std::uint8_t, kShortRun> run;
    run.fill(byte);
    return Update(reg, {run.data(), static_cast<std::size_t>(count)});
  }
  // What `count` bytes do is the register moved on by that many zero bytes, XORed with what
  // they leave in an empty register; the latter doubles as the count's bits ask.
  std::uint64_t plain = ToPlain(reg);
  std::uint64_t power = ToPlain(Update(FromPlain(0), {&byte, 1}));  // what 2^k bytes leave in an empty register
  for (int k = 0; count != 0; ++k, count >>= 1) {
    if ((count & 1) != 0) plain = MultiplyModulo(plain, zeroBytePowers_[k]) ^ power;
    if (count > 1) power = MultiplyModulo(power, zeroBytePowers_[k]) ^ power;
  }
  return FromPlain(plain);
}

std::uint64_t CrcEngine::MoveOn(std::uint64_t reg, std::uint64_t count) const {
  std::uint64_t plain = ToPlain(reg);
  for (int k = 0; count != 0; ++k, count >>= 1) {
    if ((count & 1) != 0) plain = MultiplyModulo(plain, zeroBytePowers_[k]);
  }
  return FromPlain(plain);
}

std::uint64_t CrcEngine::Finish(std::uint64_t reg) const {
  const std::uint64_t plain = ToPlain(reg);
  return ((parameters_.refout ? Reflect(plain, parameters_.width) : plain) ^ parameters_.xorout) & mask_;
}

std::uint64_t CrcEngine::Residue() const {
  // xorout moved on by as many zero bits as the register has cells: multiplied by x^width,
  // which is the polynomial itself modulo the generator.
  const unsigned width = parameters_.width;
  const std::uint64_t start = parameters_.refout ? Reflect(parameters_.xorout, width) : parameters_.xorout;
  const std::uint64_t residue = MultiplyModulo(start & mask_, parameters_.poly & mask_);
  return parameters_.refin ? Reflect(residue, width) : residue;
}

std::uint64_t CrcEngine::TimesX(std::uint64_t value) const {
  const bool carry = ((value >> (parameters_.width - 1)) & 1) != 0;
  value = (value << 1) & mask_;
  return carry ? value ^ (parameters_.poly & mask_) : value;
}

std::uint64_t CrcEngine::MultiplyModulo(std::uint64_t a, std::uint64_t b) const {
  std::uint64_t product = 0;
  for (int bit = static_cast<int>(parameters_.width) - 1; bit >= 0; --bit) {
    product = TimesX(product);
    if (((a >> bit) & 1) != 0) product ^= b;
  }
  return product;
}

std::uint64_t CrcEngine::ToPlain(std::uint64_t reg) const {
  return parameters_.refin ? Reflect(reg, parameters_.width) : reg >> (64 - parameters_.width);
}

std::uint64_t CrcEngine::FromPlain(std::uint64_t plain) const {
  return parameters_.refin ? Reflect(plain, parameters_.width) : plain << (64 - parameters_.width);
}

}  // namespace duomira::checksum
