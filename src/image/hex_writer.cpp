#include "image/hex_writer.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "image/hex_digits.h"
#include "platform/file_replace.h"

namespace duomira::image {
namespace {

constexpr std::size_t kRecordDataBytes = 16;
// ":" + count, address, type and 16 data bytes + checksum in digits + CR LF.
constexpr std::size_t kLongestLine = 1 + 2 * (4 + kRecordDataBytes + 1) + 2;
// Small enough to stay in the cache between being filled and being written out.
constexpr std::size_t kWriteBlock = 256 << 10;

// Appends record lines to a buffer that grows ahead of them, or that hands its lines to a
// sink whenever it is full.
class HexTextBuilder {
 public:
  HexTextBuilder(std::size_t capacity, platform::ContentSink* sink) : sink_(sink) {
    buffer_.resize(capacity + kLongestLine);
  }

  void Record(std::uint8_t type, std::uint16_t address, const std::uint8_t* bytes, std::size_t count) {
    if (buffer_.size() - length_ < kLongestLine) MakeRoom();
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

  // The whole text, when there is no sink.
  platform::ByteBuffer Finish() && {
    buffer_.resize(length_);
    return std::move(buffer_);
  }

  // Hands the lines gathered so far to the sink.
  void Flush() {
    sink_->Write({buffer_.data(), length_});
    length_ = 0;
  }

 private:
  void MakeRoom() {
    if (sink_ != nullptr) {
      Flush();
    } else {
      buffer_.resize(buffer_.size() * 2);
    }
  }

  platform::ContentSink* sink_;
  platform::ByteBuffer buffer_;
  std::size_t length_ = 0;
};

// The bytes of the next record, at most `room`: up to the first unused one when `used`
// (the flags from the record's start) is given. The first is in use.
std::size_t RecordLength(const std::uint8_t* used, std::size_t room) {
  static constexpr std::uint8_t kAllUsed[kRecordDataBytes] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  if (used == nullptr || (room == kRecordDataBytes && std::memcmp(used, kAllUsed, kRecordDataBytes) == 0)) return room;
  std::size_t n = 1;
  while (n < room && used[n] != 0) ++n;
  return n;
}

// Every byte of a BIN image takes two digits, every 16 bytes a record's frame.
std::size_t ExpectedTextSize(const TFirmwareImage& image) {
  return image.Kind == ikHex ? 4096 : image.Data.size() / kRecordDataBytes * kLongestLine;
}

// Appends the records of the image, the end record last.
void AppendRecords(const TFirmwareImage& image, HexTextBuilder& text) {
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
      const std::size_t n = RecordLength(onlyUsed ? used + p : nullptr, std::min(kRecordDataBytes, end - p));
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
  image.Data.EnsureIntact();
}

}  // namespace

platform::ByteBuffer FormatHexText(const TFirmwareImage& image) {
  HexTextBuilder text(ExpectedTextSize(image), nullptr);
  AppendRecords(image, text);
  return std::move(text).Finish();
}

void SaveHexFile(const TFirmwareImage& image, const std::string& fileName) {
  // Block by block into the new file, so that the text of a large image is never held whole.
  platform::ReplaceFileContents(fileName, [&image](platform::ContentSink& sink) {
    HexTextBuilder text(kWriteBlock, &sink);
    AppendRecords(image, text);
    text.Flush();
  });
}

}  // namespace duomira::image
