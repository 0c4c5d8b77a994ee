#include "image/hex_writer.h"

#include <algorithm>
#include <stdexcept>

#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/record_text.h"
#include "platform/block_text_sink.h"
#include "platform/line_batch.h"
#include "platform/memory_text_sink.h"

namespace duomira::image {
namespace {

constexpr std::size_t kMaxRecordBytes = 255;
// Extended segment addresses in 64 KiB aligned segments: F000:FFFF is the highest.
constexpr std::uint32_t kHighestSegmentAddress = 0xFFFFF;

// ":" + count, address, type, the data bytes and the checksum in digits + CR LF.
std::size_t LongestLine(std::size_t recordBytes) { return 1 + 2 * (4 + std::max<std::size_t>(recordBytes, 4) + 1) + 2; }

// Writes one record line.
void PutRecord(platform::LineBatch& lines, LineEnd lineEnd, std::uint8_t type, std::uint16_t address, const std::uint8_t* bytes,
               std::size_t count) {
  char* out = lines.Room();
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
  lines.Done(PutLineEnd(out, lineEnd));
}

// Every defined byte takes two digits, every record a frame.
std::size_t ExpectedTextSize(const FirmwareImage& image, const RecordLayout& layout) {
  return static_cast<std::size_t>(image.DefinedByteCount() / std::max<std::size_t>(layout.recordBytes, 1) + 2) *
         LongestLine(layout.recordBytes);
}

// Writes the records of the image, the end record last.
void WriteRecords(const FirmwareImage& image, const RecordLayout& layout, platform::TextSink& out) {
  if (const std::optional<std::string> problem = HexLayoutProblem(image, layout)) throw std::invalid_argument(*problem);
  const bool segmented = layout.hexAddressing == HexAddressing::kSegment;
  const std::uint8_t addressType = segmented ? 0x02 : 0x04;
  platform::LineBatch lines(out, LongestLine(layout.recordBytes));
  std::uint32_t announced = 0;  // as if the first 64 KiB had been announced
  const RecordCuts cuts{layout.recordBytes, layout.alignRecords, segmented ? 0x10000u : 0u};
  ForEachDataRecord(image, cuts, [&](std::uint32_t address, const std::uint8_t* bytes, std::size_t count) {
    // Only a record that starts in a new 64 KiB segment is announced: with linear
    // addressing a run that crosses into the next one stays in its record.
    const std::uint32_t upper = address >> 16;
    if (upper != announced) {
      announced = upper;
      // The segment of a segment address record counts paragraphs of 16 bytes.
      const std::uint32_t word = segmented ? upper << 12 : upper;
      const std::uint8_t field[2] = {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word)};
      PutRecord(lines, layout.lineEnd, addressType, 0, field, 2);
    }
    PutRecord(lines, layout.lineEnd, 0x00, static_cast<std::uint16_t>(address), bytes, count);
  });
  if (const std::optional<std::uint32_t> start = layout.start ? layout.start->For(image) : std::nullopt) {
    // 05 holds the 32-bit address; 03 a segment and an offset (CS:IP) that reach it.
    const std::uint32_t high = segmented ? (*start >> 4) & 0xF000 : *start >> 16;
    const std::uint8_t field[4] = {static_cast<std::uint8_t>(high >> 8), static_cast<std::uint8_t>(high),
                                   static_cast<std::uint8_t>(*start >> 8), static_cast<std::uint8_t>(*start)};
    PutRecord(lines, layout.lineEnd, segmented ? 0x03 : 0x05, 0, field, 4);
  }
  PutRecord(lines, layout.lineEnd, 0x01, 0, nullptr, 0);
  lines.Finish();
  image.EnsureIntact();
}

}  // namespace

std::optional<std::string> HexLayoutProblem(const FirmwareImage& image, const RecordLayout& layout) {
  if (layout.recordBytes < 1 || layout.recordBytes > kMaxRecordBytes) {
    return "a HEX record holds 1 to 255 data bytes, not " + std::to_string(layout.recordBytes);
  }
  if (layout.hexAddressing == HexAddressing::kSegment) {
    if (const std::optional<AddressRange> range = image.range(); range && range->last > kHighestSegmentAddress) {
      return "extended segment addresses reach up to 000FFFFF; the image reaches " + FormatAddress(range->last);
    }
    const std::optional<std::uint32_t> start = layout.start ? layout.start->For(image) : std::nullopt;
    if (start && *start > kHighestSegmentAddress) {
      return "a start segment address record reaches up to 000FFFFF, not the start address " + FormatAddress(*start);
    }
  }
  return std::nullopt;
}

platform::ByteBuffer FormatHexText(const FirmwareImage& image, const RecordLayout& layout) {
  platform::MemoryTextSink text(ExpectedTextSize(image, layout));
  WriteRecords(image, layout, text);
  return std::move(text).Take();
}

void SaveHexFile(const FirmwareImage& image, const std::string& fileName, const RecordLayout& layout) {
  platform::ReplaceFileText(fileName, [&image, &layout](platform::TextSink& text) { WriteRecords(image, layout, text); });
}

}  // namespace duomira::image
