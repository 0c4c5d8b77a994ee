#include "image/hex_reader.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>

#include "image/hex_digits.h"
#include "image/file_content.h"
#include "image/image_builder.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"

namespace duomira::image {
namespace {

// Count, two address bytes, type, up to 255 data bytes and the checksum.
constexpr std::size_t kMaxRecordBytes = 1 + 2 + 1 + 255 + 1;

struct Record {
  std::array<std::uint8_t, kMaxRecordBytes> bytes;
  std::size_t decoded = 0;  // digit pairs on the line, including any beyond the buffer
  std::uint8_t sum = 0;      // of bytes 0 to count + 4, which is 0 for a sound record

  std::uint8_t count() const { return bytes[0]; }
  std::uint16_t offset() const { return static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]); }
  std::uint8_t type() const { return bytes[3]; }
  const std::uint8_t* data() const { return bytes.data() + 4; }
  std::uint16_t word() const { return static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]); }
};

// Decodes ":" followed by upper-case digit pairs. Every pair is validated, also those
// past the checksum, but only the first kMaxRecordBytes are kept. Returns why a line is no
// record.
std::optional<std::string> DecodeLine(std::string_view line, Record& record) {
  if (line.empty()) return "the line is empty";
  if (line[0] != ':') return "the line starts with " + QuotedCharacter(line[0]) + ", not with ':'";
  for (std::size_t k = 1; k < line.size(); ++k) {
    if (kUpperHexDigitValue[static_cast<unsigned char>(line[k])] == kNotADigit) {
      return "character " + std::to_string(k + 1) + " is " + QuotedCharacter(line[k]) +
             ", not an upper-case hexadecimal digit";
    }
  }
  const std::size_t digits = line.size() - 1;
  if (digits % 2 != 0) return "the line holds an odd number of digits (" + std::to_string(digits) + ")";
  record.decoded = digits / 2;
  const auto* text = reinterpret_cast<const unsigned char*>(line.data()) + 1;
  for (std::size_t k = 0; k < record.decoded && k < kMaxRecordBytes; ++k) {
    record.bytes[k] = static_cast<std::uint8_t>(kUpperHexDigitValue[text[2 * k]] << 4 | kUpperHexDigitValue[text[2 * k + 1]]);
  }
  return std::nullopt;
}

constexpr auto kHighHalf = HalfByteTable(kUpperHexDigitValue, 4);
constexpr auto kLowHalf = HalfByteTable(kUpperHexDigitValue, 0);

// Records nearly always come as one line of exactly the digits their byte count asks for,
// followed by a break or the end of the text. Decodes and sums such a line straight from
// the text and returns its length; returns 0 for any other line, which DecodeLine then
// reads from its start, so that every line reads alike on either way.
std::size_t DecodeExactRecord(std::string_view rest, Record& record) {
  constexpr std::size_t kShortest = 1 + 2 * 5;
  if (rest.size() < kShortest || rest[0] != ':') return 0;
  const auto* text = reinterpret_cast<const unsigned char*>(rest.data()) + 1;
  const std::uint16_t count = kHighHalf[text[0]] | kLowHalf[text[1]];
  if (count >= kBadDigit) return 0;
  const std::size_t bytes = std::size_t{count} + 5;
  const std::size_t length = 1 + 2 * bytes;
  if (length > rest.size() || (length < rest.size() && rest[length] != '\r' && rest[length] != '\n')) return 0;
  std::uint16_t seen = 0;
  std::uint8_t sum = 0;
  for (std::size_t k = 0; k < bytes; ++k) {
    const std::uint16_t byte = kHighHalf[text[2 * k]] | kLowHalf[text[2 * k + 1]];
    seen |= byte;
    record.bytes[k] = static_cast<std::uint8_t>(byte);
    sum = static_cast<std::uint8_t>(sum + byte);
  }
  if (seen >= kBadDigit) return 0;
  record.decoded = bytes;
  record.sum = sum;
  return length;
}

// The low 8 bits of the sum from the count to the checksum byte.
std::uint8_t RecordSum(const Record& record) {
  std::uint8_t sum = 0;
  for (std::size_t k = 0; k < record.count() + 5u; ++k) sum = static_cast<std::uint8_t>(sum + record.bytes[k]);
  return sum;
}

bool IsAddressRecord(const Record& record, std::uint8_t type) {
  return record.count() == 2 && record.offset() == 0 && record.type() == type;
}

// Why a decoded record is too short for its count, if it is.
std::optional<std::string> CheckLength(const Record& record) {
  if (record.decoded < 5) {
    return "the record holds " + CountOf(record.decoded, "byte") + ", fewer than the 5 of count, address, type and checksum";
  }
  if (record.decoded < record.count() + 5u) {
    return "the line holds " + CountOf(record.decoded, "byte") + ", the count of " + CountOf(record.count(), "data byte") +
           " asks for " + std::to_string(record.count() + 5u);
  }
  return std::nullopt;
}

std::string ChecksumReason(const Record& record) {
  const std::uint8_t stored = record.bytes[record.count() + 4u];
  const auto needed = static_cast<std::uint8_t>(stored - record.sum);
  return "checksum is " + std::string(kUpperHexPairs[stored].data(), 2) + ", the record needs " +
         std::string(kUpperHexPairs[needed].data(), 2);
}

// Reads the records into the builder up to the first malformed line.
ReadResult ReadHexRecords(std::string_view text, ImageBuilder& builder) {
  // Extended segment (02) and linear (04) address records both set the base; the last seen wins.
  std::uint32_t base = 0;
  platform::LineReader lines(text);
  Record record;
  for (std::uint64_t number = 1;; ++number) {
    if (const std::size_t length = DecodeExactRecord(lines.Remaining(), record); length != 0) {
      lines.SkipLine(length);
    } else {
      std::string_view line;
      if (!lines.Next(line)) break;
      std::optional<std::string> malformed = DecodeLine(line, record);
      if (!malformed) malformed = CheckLength(record);
      if (malformed) return LoadFailure{number, std::move(*malformed)};
      record.sum = RecordSum(record);
    }
    if (record.count() == 0) return {};
    if (record.sum != 0) return LoadFailure{number, ChecksumReason(record)};
    if (IsAddressRecord(record, 0x04)) {
      base = std::uint32_t{record.word()} << 16;
    } else if (IsAddressRecord(record, 0x02)) {
      base = std::uint32_t{record.word()} << 4;
    } else if (record.type() == 0x00) {
      builder.Define(base + record.offset(), {record.data(), record.count()});
    }
  }
  return {};
}

}  // namespace

ReadResult ReadHexText(std::string_view text, FirmwareImage& image, std::uint8_t fill) {
  ImageBuilder builder;
  ReadResult read = ReadHexRecords(text, builder);
  image = std::move(builder).Build(FileFormat::kHex, fill);
  return read;
}

ReadResult LoadHexFile(const std::string& fileName, FirmwareImage& image, std::uint8_t fill) {
  return ReadContent(platform::MapWholeFile(fileName), [&image, fill](std::span<const std::uint8_t> content) {
    return ReadHexText(AsText(content), image, fill);
  });
}

}  // namespace duomira::image
