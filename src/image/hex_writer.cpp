#include "image/hex_writer.h"

#include <cassert>
#include <cstring>

#include "image/hex_digits.h"
#include "platform/file_replace.h"

namespace duomira::image {
namespace {

constexpr std::size_t kRecordDataBytes = 16;
// ":" + count, address, type and 16 data bytes + checksum in digits + CR LF.
constexpr std::size_t kLongestLine = 1 + 2 * (4 + kRecordDataBytes + 1) + 2;

// Appends record lines to a buffer that grows ahead of them.
class HexTextBuilder {
 public:
  explicit HexTextBuilder(std::size_t expectedSize) { buffer_.resize(expectedSize + kLongestLine); }

  void Record(std::uint8_t type, std::uint16_t address, const std::uint8_t* bytes, std::size_t count) {
    if (buffer_.size() - length_ < kLongestLine) buffer_.resize(buffer_.size() * 2);
    char* out = reinterpret_cast<char*>(buffer_.data()) + length_;
    char* const start = out;
    *out++ = ':';
    const auto countByte = static_cast<std::uint8_t>(count);
    const auto high = static_cast<std::uint8_t>(address >> 8);
    const auto low = static_cast<std::uint8_t>(address);
    std::uint8_t sum = static_cast<std::uint8_t>(countByte + high + low + type);
    out = PutHexByte(out, countByte);
    out = PutHexByte(out, high);
    out = PutHexByte(out, low);
    out = PutHexByte(out, type);
    for (std::size_t k = 0; k < count; ++k) {
      sum = static_cast<std::uint8_t>(sum + bytes[k]);
      out = PutHexByte(out, bytes[k]);
    }
    out = PutHexByte(out, static_cast<std::uint8_t>(-sum));
    *out++ = '\r';
    *out++ = '\n';
    length_ += static_cast<std::size_t>(out - start);
  }

  platform::ByteBuffer Finish() && {
    buffer_.resize(length_);
    return std::move(buffer_);
  }

 private:
  platform::ByteBuffer buffer_;
  std::size_t length_ = 0;
};

// Every byte of a BIN image takes two digits, every 16 bytes a record's frame.
std::size_t ExpectedTextSize(const TFirmwareImage& image) {
  return image.Kind == ikHex ? 4096 : image.Data.size() / kRecordDataBytes * kLongestLine;
}

}  // namespace

platform::ByteBuffer FormatHexText(const TFirmwareImage& image) {
  HexTextBuilder text(ExpectedTextSize(image));
  // An image without bytes (also the empty BIN file, whose MaxAddr reads 0xFFFFFFFF)
  // writes the end record alone.
  if (!image.Data.empty()) {
    assert(std::size_t{image.MaxAddr} < image.Data.size());
    const bool onlyUsed = image.Kind == ikHex;
    const std::uint8_t* used = image.Used.data();
    const std::size_t end = std::size_t{image.MaxAddr} + 1;
    std::uint32_t upper = 0;  // as if segment 0 had been announced
    std::size_t p = image.MinAddr;
    while (p < end) {
      if (onlyUsed && used[p] == 0) {
        const void* next = std::memchr(used + p, 1, end - p);
        if (next == nullptr) break;
        p = static_cast<std::size_t>(static_cast<const std::uint8_t*>(next) - used);
      }
      std::size_t n = 0;
      while (n < kRecordDataBytes && p + n < end && (!onlyUsed || used[p + n] != 0)) ++n;
      // A run that crosses a 64 KiB boundary stays in its record; only a record that
      // starts in a new segment is announced.
      const auto segment = static_cast<std::uint32_t>(p >> 16);
      if (segment != upper) {
        upper = segment;
        const std::uint8_t word[2] = {static_cast<std::uint8_t>(segment >> 8), static_cast<std::uint8_t>(segment)};
        text.Record(0x04, 0, word, 2);
      }
      text.Record(0x00, static_cast<std::uint16_t>(p), image.Data.data() + p, n);
      p += n;
    }
  }
  text.Record(0x01, 0, nullptr, 0);
  return std::move(text).Finish();
}

void SaveHexFile(const TFirmwareImage& image, const std::string& fileName) {
  platform::ReplaceFileContents(fileName, FormatHexText(image).bytes());
}

}  // namespace duomira::image
