#include "image/hex_writer.h"

#include <algorithm>

#include "image/hex_digits.h"
#include "image/record_text.h"
#include "platform/file_replace.h"

namespace duomira::image {
namespace {

constexpr std::size_t kRecordDataBytes = 16;
// ":" + count, address, type and 16 data bytes + checksum in digits + CR LF.
constexpr std::size_t kLongestLine = 1 + 2 * (4 + kRecordDataBytes + 1) + 2;

// Writes one record line.
void PutRecord(RecordText& text, std::uint8_t type, std::uint16_t address, const std::uint8_t* bytes, std::size_t count) {
  char* out = text.LineSpace();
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
  text.EndLine(out);
}

// Every defined byte takes two digits, every 16 bytes a record's frame.
std::size_t ExpectedTextSize(const FirmwareImage& image) {
  return static_cast<std::size_t>(image.DefinedByteCount() / kRecordDataBytes + 1) * kLongestLine;
}

// Appends the records of the image, the end record last. Each run of defined bytes starts
// its own records, 16 bytes each but maybe the run's last.
void AppendRecords(const FirmwareImage& image, RecordText& text) {
  std::uint32_t upper = 0;  // as if segment 0 had been announced
  for (const AddressRun& run : image.runs()) {
    for (std::uint64_t p = run.start; p < run.end();) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(kRecordDataBytes, run.end() - p));
      // A run that crosses a 64 KiB boundary stays in its record; only a record that
      // starts in a new segment is announced.
      const auto segment = static_cast<std::uint32_t>(p >> 16);
      if (segment != upper) {
        upper = segment;
        const std::uint8_t word[2] = {static_cast<std::uint8_t>(segment >> 8), static_cast<std::uint8_t>(segment)};
        PutRecord(text, 0x04, 0, word, 2);
      }
      PutRecord(text, 0x00, static_cast<std::uint16_t>(p), run.bytes.data() + (p - run.start), n);
      p += n;
    }
  }
  PutRecord(text, 0x01, 0, nullptr, 0);
  image.EnsureIntact();
}

}  // namespace

platform::ByteBuffer FormatHexText(const FirmwareImage& image) {
  RecordText text(ExpectedTextSize(image), kLongestLine, nullptr);
  AppendRecords(image, text);
  return std::move(text).Finish();
}

void SaveHexFile(const FirmwareImage& image, const std::string& fileName) {
  // Block by block into the new file, so that the text of a large image is never held whole.
  platform::ReplaceFileContents(fileName, [&image](platform::ContentSink& sink) {
    RecordText text(kRecordTextBlock, kLongestLine, &sink);
    AppendRecords(image, text);
    text.Flush();
  });
}

}  // namespace duomira::image
