#include "image/srec_writer.h"

#include <algorithm>
#include <string_view>

#include "image/hex_digits.h"
#include "image/record_text.h"
#include "image/srec_record.h"
#include "platform/file_replace.h"

namespace duomira::image {
namespace {

constexpr std::size_t kRecordDataBytes = 16;
// "S", type, then count, a 4-byte address, 16 data bytes and the checksum in digits, CR LF.
constexpr std::size_t kLongestLine = 2 + 2 * (1 + 4 + kRecordDataBytes + 1) + 2;
constexpr std::string_view kHeader = "Duomira";

// Writes one record: its type, the address (or count) field of the type's width and the
// bytes after it.
void PutRecord(RecordText& text, int type, std::uint32_t field, const std::uint8_t* bytes, std::size_t count) {
  const std::size_t fieldBytes = kSrecAddressBytes[static_cast<std::size_t>(type)];
  char* out = text.LineSpace();
  *out++ = 'S';
  *out++ = static_cast<char>('0' + type);
  const auto countByte = static_cast<std::uint8_t>(fieldBytes + count + 1);
  out = PutHexByte(out, countByte);
  std::uint8_t sum = countByte;
  for (std::size_t k = fieldBytes; k-- > 0;) {
    const auto byte = static_cast<std::uint8_t>(field >> (8 * k));
    sum = static_cast<std::uint8_t>(sum + byte);
    out = PutHexByte(out, byte);
  }
  for (std::size_t k = 0; k < count; ++k) {
    sum = static_cast<std::uint8_t>(sum + bytes[k]);
    out = PutHexByte(out, bytes[k]);
  }
  out = PutHexByte(out, static_cast<std::uint8_t>(~sum));
  *out++ = '\r';
  *out++ = '\n';
  text.EndLine(out);
}

// S1, S2 or S3: the smallest data type whose address holds the highest defined address.
int DataType(const FirmwareImage& image) {
  const std::uint32_t highest = image.empty() ? 0 : image.range()->last;
  if (highest <= 0xFFFF) return 1;
  return highest <= 0xFFFFFF ? 2 : 3;
}

// Every defined byte takes two digits, every 16 bytes a record's frame.
std::size_t ExpectedTextSize(const FirmwareImage& image) {
  return static_cast<std::size_t>(image.DefinedByteCount() / kRecordDataBytes + 4) * kLongestLine;
}

void AppendRecords(const FirmwareImage& image, RecordText& text) {
  PutRecord(text, 0, 0, reinterpret_cast<const std::uint8_t*>(kHeader.data()), kHeader.size());
  const int type = DataType(image);
  std::uint64_t records = 0;
  for (const AddressRun& run : image.runs()) {
    for (std::uint64_t p = run.start; p < run.end(); p += kRecordDataBytes, ++records) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kRecordDataBytes, run.end() - p));
      PutRecord(text, type, static_cast<std::uint32_t>(p), run.bytes.data() + (p - run.start), n);
    }
  }
  if (records <= 0xFFFF) {
    PutRecord(text, 5, static_cast<std::uint32_t>(records), nullptr, 0);
  } else if (records <= 0xFFFFFF) {
    PutRecord(text, 6, static_cast<std::uint32_t>(records), nullptr, 0);
  }
  // S1 data ends with S9, S2 with S8, S3 with S7.
  PutRecord(text, 10 - type, 0, nullptr, 0);
  image.EnsureIntact();
}

}  // namespace

platform::ByteBuffer FormatSrecText(const FirmwareImage& image) {
  RecordText text(ExpectedTextSize(image), kLongestLine, nullptr);
  AppendRecords(image, text);
  return std::move(text).Finish();
}

void SaveSrecFile(const FirmwareImage& image, const std::string& fileName) {
  platform::ReplaceFileContents(fileName, [&image](platform::ContentSink& sink) {
    RecordText text(kRecordTextBlock, kLongestLine, &sink);
    AppendRecords(image, text);
    text.Flush();
  });
}

}  // namespace duomira::image
