/*
 * Writes an image as Motorola S-record text: an S0 header, S1, S2 or S3 data records cut as the
 * layout says, an optional S5 or S6 count record, and an end record that holds the start address.
 * WriteRecords first checks the layout with SrecLayoutProblem and throws on any problem, then
 * sends lines through a LineBatch into a text sink. FormatSrecText gives it a memory sink sized
 * ahead from the image, and SaveSrecFile gives it one that replaces a file. The data type is
 * chosen once per image, so all data records share one address width and the end record's type
 * matches it.
 */
#include "image/srec_writer.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/record_text.h"
#include "image/srec_record.h"
#include "platform/block_text_sink.h"
#include "platform/line_batch.h"
#include "platform/memory_text_sink.h"

namespace duomira::image {
namespace {

// These bytes go out as the S0 record's data, after its 2-byte zero field.
constexpr std::string_view kHeader = "Duomira";

// "S", type, then count, a 4-byte address, the data bytes and the checksum in digits, CR LF.
std::size_t LongestLine(std::size_t recordBytes) { return 2 + 2 * (1 + 4 + std::max(recordBytes, kHeader.size()) + 1) + 2; }

// Writes one record: its type, the address (or count) field of the type's width and the
// bytes after it.
void PutRecord(platform::LineBatch& lines, LineEnd lineEnd, int type, std::uint32_t field, const std::uint8_t* bytes,
               std::size_t count) {
  const std::size_t fieldBytes = kSrecAddressBytes[static_cast<std::size_t>(type)];
  char* out = lines.Room();
  *out++ = 'S';
  *out++ = static_cast<char>('0' + type);
  // The count covers the field, the data and the checksum: an S1 record of 16 data bytes has count
  // 2 + 16 + 1 = 19.
  const auto countByte = static_cast<std::uint8_t>(fieldBytes + count + 1);
  out = PutHexByte(out, countByte);
  std::uint8_t sum = countByte;
  // Writes the field's bytes most significant first; k-- > 0 counts down from fieldBytes - 1 to 0
  // without wrapping the unsigned index.
  for (std::size_t k = fieldBytes; k-- > 0;) {
    const auto byte = static_cast<std::uint8_t>(field >> (8 * k));
    sum = static_cast<std::uint8_t>(sum + byte);
    out = PutHexByte(out, byte);
  }
  for (std::size_t k = 0; k < count; ++k) {
    sum = static_cast<std::uint8_t>(sum + bytes[k]);
    out = PutHexByte(out, bytes[k]);
  }
  // The checksum is the ones' complement of the summed low byte, so a reader that sums every byte,
  // the checksum included, gets 0xFF.
  out = PutHexByte(out, static_cast<std::uint8_t>(~sum));
  lines.Done(PutLineEnd(out, lineEnd));
}

std::optional<std::uint32_t> StartAddress(const FirmwareImage& image, const RecordLayout& layout) {
  // A layout with no start choice falls back to a default-built StartAddressChoice.
  return layout.start.value_or(StartAddressChoice{}).For(image);
}

// The highest address of each data type: S1, S2, S3.
std::uint32_t HighestOf(int type) { return type == 1 ? 0xFFFF : type == 2 ? 0xFFFFFF : 0xFFFFFFFF; }

// S1, S2 or S3: the layout's, else the smallest whose address holds the highest defined
// address and the start address.
int DataType(const FirmwareImage& image, const RecordLayout& layout) {
  if (layout.srecType != SrecType::kAuto) return static_cast<int>(layout.srecType);
  // An empty image counts as highest address 0, so the start address alone can choose the type: a
  // start of 0x08000000 picks S3.
  const std::uint32_t highest = std::max(image.empty() ? 0 : image.range()->last, StartAddress(image, layout).value_or(0));
  if (highest <= HighestOf(1)) return 1;
  return highest <= HighestOf(2) ? 2 : 3;
}

// Every defined byte takes two digits, every record a frame.
std::size_t ExpectedTextSize(const FirmwareImage& image, const RecordLayout& layout) {
  // Estimates the number of records as defined bytes divided by the record size, plus 4 lines of
  // slack; the max with 1 keeps a zero record size from dividing by zero.
  return static_cast<std::size_t>(image.DefinedByteCount() / std::max<std::size_t>(layout.recordBytes, 1) + 4) *
         LongestLine(layout.recordBytes);
}

void WriteRecords(const FirmwareImage& image, const RecordLayout& layout, platform::TextSink& out) {
  // The check comes before the header, so no line is written for a layout that fails.
  if (const std::optional<std::string> problem = SrecLayoutProblem(image, layout)) throw std::invalid_argument(*problem);
  platform::LineBatch lines(out, LongestLine(layout.recordBytes));
  PutRecord(lines, layout.lineEnd, 0, 0, reinterpret_cast<const std::uint8_t*>(kHeader.data()), kHeader.size());
  const int type = DataType(image, layout);
  std::uint64_t records = 0;
  // A boundary of 0 means records are cut only by length, alignment and the ends of runs.
  ForEachDataRecord(image, {layout.recordBytes, layout.alignRecords, 0},
                    [&](std::uint32_t address, const std::uint8_t* bytes, std::size_t count) {
                      PutRecord(lines, layout.lineEnd, type, address, bytes, count);
                      ++records;
                    });
  // The count goes in an S5 record while it fits 16 bits and in an S6 record while it fits 24;
  // above that, no count record is written.
  if (layout.srecCount && records <= 0xFFFF) {
    PutRecord(lines, layout.lineEnd, 5, static_cast<std::uint32_t>(records), nullptr, 0);
  } else if (layout.srecCount && records <= 0xFFFFFF) {
    PutRecord(lines, layout.lineEnd, 6, static_cast<std::uint32_t>(records), nullptr, 0);
  }
  // S1 data ends with S9, S2 with S8, S3 with S7.
  PutRecord(lines, layout.lineEnd, 10 - type, StartAddress(image, layout).value_or(0), nullptr, 0);
  lines.Finish();
  image.EnsureIntact();
}

}  // namespace

std::optional<std::string> SrecLayoutProblem(const FirmwareImage& image, const RecordLayout& layout) {
  const int type = DataType(image, layout);
  const std::string name = "S" + std::to_string(type);
  // The count byte's 255 minus the field and the checksum: S1 allows 252 data bytes, S3 allows
  // 250.
  const std::size_t most = kSrecMaxCount - kSrecAddressBytes[static_cast<std::size_t>(type)] - 1;
  if (layout.recordBytes < 1 || layout.recordBytes > most) {
    return "an " + name + " record holds 1 to " + std::to_string(most) + " data bytes, not " + std::to_string(layout.recordBytes);
  }
  const std::uint32_t highest = HighestOf(type);
  // An empty image has no range, so only the start address can exceed the type's reach.
  if (const std::optional<AddressRange> range = image.range(); range && range->last > highest) {
    return name + " records reach up to " + FormatAddress(highest) + "; the image reaches " + FormatAddress(range->last);
  }
  if (const std::optional<std::uint32_t> start = StartAddress(image, layout); start && *start > highest) {
    return "the end record of " + name + " records holds up to " + FormatAddress(highest) + ", not the start address " +
           FormatAddress(*start);
  }
  return std::nullopt;
}

platform::ByteBuffer FormatSrecText(const FirmwareImage& image, const RecordLayout& layout) {
  // ExpectedTextSize gives the memory sink its starting size.
  platform::MemoryTextSink text(ExpectedTextSize(image, layout));
  WriteRecords(image, layout, text);
  return std::move(text).Take();
}

void SaveSrecFile(const FirmwareImage& image, const std::string& fileName, const RecordLayout& layout) {
  platform::ReplaceFileText(fileName, [&image, &layout](platform::TextSink& text) { WriteRecords(image, layout, text); });
}

}  // namespace duomira::image
