#include "checksum/crc_calculators.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "checksum/crc_engine.h"
#include "image/image_checksums.h"

namespace duomira::checksum {
namespace {

class EngineCrc : public ChecksumCalculator {
 public:
  explicit EngineCrc(const CrcParameters& parameters) : engine_(parameters), reg_(engine_.Start()) {}

  void Update(std::span<const std::uint8_t> bytes) override { reg_ = engine_.Update(reg_, bytes); }
  void UpdateRepeated(std::uint8_t byte, std::uint64_t count) override { reg_ = engine_.UpdateRepeated(reg_, byte, count); }
  ChecksumValue Finish() override { return ChecksumValue::Number(engine_.Finish(reg_), engine_.parameters().width); }

 private:
  CrcEngine engine_;
  std::uint64_t reg_;
};

class ZlibCrc32 : public ChecksumCalculator {
 public:
  void Update(std::span<const std::uint8_t> bytes) override { crc_ = image::UpdateCrc32(crc_, bytes); }
  void UpdateRepeated(std::uint8_t byte, std::uint64_t count) override { crc_ = image::Crc32WithFill(crc_, byte, count); }
  ChecksumValue Finish() override { return ChecksumValue::Number(crc_, 32); }

 private:
  std::uint32_t crc_ = 0;
};

class Stm32Crc : public ChecksumCalculator {
 public:
  Stm32Crc() : engine_(Stm32CrcParameters()), reg_(engine_.Start()) {}

  void Update(std::span<const std::uint8_t> bytes) override {
    while (!bytes.empty() && pending_ != 0) {
      Take(bytes.front());
      bytes = bytes.subspan(1);
    }
    // Whole words, turned into the order the unit reads them a block at a time.
    std::array<std::uint8_t, 4096> block;
    while (bytes.size() >= 4) {
      const std::size_t length = std::min(block.size(), bytes.size() / 4 * 4);
      for (std::size_t k = 0; k < length; k += 4) {
        std::uint32_t word;
        std::memcpy(&word, bytes.data() + k, 4);
        word = (word >> 24) | ((word >> 8) & 0xFF00) | ((word << 8) & 0xFF0000) | (word << 24);
        std::memcpy(block.data() + k, &word, 4);
      }
      reg_ = engine_.Update(reg_, {block.data(), length});
      bytes = bytes.subspan(length);
    }
    for (const std::uint8_t byte : bytes) Take(byte);
  }

  void UpdateRepeated(std::uint8_t byte, std::uint64_t count) override {
    for (; count != 0 && pending_ != 0; --count) Take(byte);
    // Words of four equal bytes read the same in either order.
    reg_ = engine_.UpdateRepeated(reg_, byte, count / 4 * 4);
    for (count %= 4; count != 0; --count) Take(byte);
  }

  ChecksumValue Finish() override {
    return ChecksumValue::Number(engine_.Finish(engine_.Update(reg_, {word_.data(), pending_})), 32);
  }

 private:
  // Gathers a word's bytes; a whole word goes to the register.
  void Take(std::uint8_t byte) {
    word_[pending_++] = byte;
    if (pending_ < 4) return;
    const std::array<std::uint8_t, 4> unit{word_[3], word_[2], word_[1], word_[0]};
    reg_ = engine_.Update(reg_, unit);
    pending_ = 0;
  }

  CrcEngine engine_;
  std::uint64_t reg_;
  std::array<std::uint8_t, 4> word_{};
  std::size_t pending_ = 0;
};

}  // namespace

std::unique_ptr<ChecksumCalculator> StartCrc(const CrcParameters& parameters) { return std::make_unique<EngineCrc>(parameters); }

std::unique_ptr<ChecksumCalculator> StartZlibCrc32() { return std::make_unique<ZlibCrc32>(); }

std::unique_ptr<ChecksumCalculator> StartStm32Crc() { return std::make_unique<Stm32Crc>(); }

CrcParameters Stm32CrcParameters() { return {32, 0x04C11DB7, 0xFFFFFFFF, false, false, 0}; }

}  // namespace duomira::checksum
