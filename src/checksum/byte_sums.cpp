#include "checksum/byte_sums.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>

namespace duomira::checksum {
namespace {

// 1 + 2 + ... + n modulo m, without overflow for any n below 2^64.
std::uint64_t TriangleModulo(std::uint64_t n, std::uint64_t m) {
  const std::uint64_t a = n % 2 == 0 ? n / 2 : n;
  const std::uint64_t b = n % 2 == 0 ? n + 1 : (n + 1) / 2;
  return (a % m) * (b % m) % m;
}

// Two running sums modulo `modulus` over units (bytes or words): first += unit, second += first.
// A run of one repeated unit is added in closed form.
class FletcherSums {
 public:
  explicit FletcherSums(std::uint64_t modulus, std::uint64_t first = 0, std::uint64_t second = 0)
      : modulus_(modulus), first_(first), second_(second) {}

  // Adds units below 2^16 without reducing after each: the sums stay far below 2^64 for
  // a block of 2^20 units.
  template <class NextUnit>
  void Add(std::size_t count, NextUnit&& next) {
    constexpr std::size_t kBlock = std::size_t{1} << 20;
    while (count != 0) {
      const std::size_t block = std::min(count, kBlock);
      std::uint64_t first = first_, second = second_;
      for (std::size_t k = 0; k < block; ++k) {
        first += next();
        second += first;
      }
      first_ = first % modulus_;
      second_ = second % modulus_;
      count -= block;
    }
  }

  void AddRepeated(std::uint64_t unit, std::uint64_t count) {
    // After n equal units u: first + n*u, and second + n*first + u*(1 + ... + n).
    second_ = (second_ + (count % modulus_) * first_ + (unit % modulus_) * TriangleModulo(count, modulus_)) % modulus_;
    first_ = (first_ + (count % modulus_) * (unit % modulus_)) % modulus_;
  }

  std::uint64_t first() const { return first_; }
  std::uint64_t second() const { return second_; }

 private:
  std::uint64_t modulus_;
  std::uint64_t first_;
  std::uint64_t second_;
};

class ByteSum : public ChecksumCalculator {
 public:
  ByteSum(unsigned bits, bool negated) : bits_(bits), negated_(negated) {}

  void Update(std::span<const std::uint8_t> bytes) override {
    for (const std::uint8_t byte : bytes) sum_ += byte;
  }
  void UpdateRepeated(std::uint8_t byte, std::uint64_t count) override { sum_ += byte * count; }
  ChecksumValue Finish() override { return ChecksumValue::Number(negated_ ? 0 - sum_ : sum_, bits_); }

 private:
  unsigned bits_;
  bool negated_;
  std::uint64_t sum_ = 0;  // modulo 2^64, which 2^bits divides
};

class Fletcher16 : public ChecksumCalculator {
 public:
  void Update(std::span<const std::uint8_t> bytes) override {
    const std::uint8_t* at = bytes.data();
    sums_.Add(bytes.size(), [&at] { return *at++; });
  }
  void UpdateRepeated(std::uint8_t byte, std::uint64_t count) override { sums_.AddRepeated(byte, count); }
  ChecksumValue Finish() override { return ChecksumValue::Number(sums_.second() << 8 | sums_.first(), 16); }

 private:
  FletcherSums sums_{255};
};

class Fletcher32 : public ChecksumCalculator {
 public:
  void Update(std::span<const std::uint8_t> bytes) override {
    if (low_ && !bytes.empty()) {
      AddWord(*low_, bytes.front());
      bytes = bytes.subspan(1);
    }
    const std::uint8_t* at = bytes.data();
    sums_.Add(bytes.size() / 2, [&at] {
      const std::uint64_t word = at[0] | std::uint64_t{at[1]} << 8;
      at += 2;
      return word;
    });
    if (bytes.size() % 2 != 0) low_ = bytes.back();
  }

  void UpdateRepeated(std::uint8_t byte, std::uint64_t count) override {
    if (count == 0) return;
    if (low_) {
      AddWord(*low_, byte);
      --count;
    }
    sums_.AddRepeated(byte * 0x101u, count / 2);
    if (count % 2 != 0) low_ = byte;
  }

  ChecksumValue Finish() override {
    if (low_) AddWord(*low_, 0);
    return ChecksumValue::Number(sums_.second() << 16 | sums_.first(), 32);
  }

 private:
  void AddWord(std::uint8_t low, std::uint8_t high) {
    const std::uint64_t word = low | std::uint64_t{high} << 8;
    sums_.Add(1, [word] { return word; });
    low_.reset();
  }

  FletcherSums sums_{65535};
  std::optional<std::uint8_t> low_;  // the first byte of a word whose second has not come yet
};

class Adler32 : public ChecksumCalculator {
 public:
  void Update(std::span<const std::uint8_t> bytes) override {
    for (std::size_t done = 0; done < bytes.size();) {
      const auto piece = static_cast<uInt>(std::min<std::size_t>(bytes.size() - done, std::numeric_limits<uInt>::max()));
      adler_ = ::adler32(adler_, bytes.data() + done, piece);
      done += piece;
    }
  }

  // zlib's value holds the second sum in its high half, the first in its low one.
  void UpdateRepeated(std::uint8_t byte, std::uint64_t count) override {
    FletcherSums sums(kModulus, adler_ & 0xFFFF, adler_ >> 16);
    sums.AddRepeated(byte, count);
    adler_ = static_cast<uLong>(sums.second() << 16 | sums.first());
  }

  ChecksumValue Finish() override { return ChecksumValue::Number(adler_, 32); }

 private:
  static constexpr std::uint64_t kModulus = 65521;
  uLong adler_ = ::adler32(0, nullptr, 0);
};

}  // namespace

std::unique_ptr<ChecksumCalculator> StartByteSum(unsigned bits, bool negated) {
  assert(bits == 8 || bits == 16 || bits == 32);
  return std::make_unique<ByteSum>(bits, negated);
}

std::unique_ptr<ChecksumCalculator> StartFletcher16() { return std::make_unique<Fletcher16>(); }
std::unique_ptr<ChecksumCalculator> StartFletcher32() { return std::make_unique<Fletcher32>(); }
std::unique_ptr<ChecksumCalculator> StartAdler32() { return std::make_unique<Adler32>(); }

}  // namespace duomira::checksum
