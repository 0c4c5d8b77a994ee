#include "image/hex_reader.h"

#include <array>
#include <cstring>

#include "image/hex_digits.h"
#include "platform/platform_error.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"

namespace duomira::image {
namespace {

// Count, two address bytes, type, up to 255 data bytes and the checksum.
constexpr std::size_t kMaxRecordBytes = 1 + 2 + 1 + 255 + 1;

struct Record {
  std::array<std::uint8_t, kMaxRecordBytes> bytes;
  std::size_t decoded = 0;  // digit pairs on the line, including any beyond the buffer

  std::uint8_t count() const { return bytes[0]; }
  std::uint16_t offset() const { return static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]); }
  std::uint8_t type() const { return bytes[3]; }
  const std::uint8_t* data() const { return bytes.data() + 4; }
  std::uint16_t word() const { return static_cast<std::uint16_t>(bytes[4] << 8 | bytes[5]); }
};

// Decodes ":" followed by upper-case digit pairs. Every pair is validated, also those
// past the checksum, but only the first kMaxRecordBytes are kept.
bool DecodeLine(std::string_view line, Record& record) {
  if (line.empty() || line[0] != ':') return false;
  const std::size_t digits = line.size() - 1;
  if (digits % 2 != 0) return false;
  record.decoded = digits / 2;
  const auto* text = reinterpret_cast<const unsigned char*>(line.data()) + 1;
  for (std::size_t k = 0; k < record.decoded; ++k) {
    const std::uint8_t high = kUpperHexDigitValue[text[2 * k]];
    const std::uint8_t low = kUpperHexDigitValue[text[2 * k + 1]];
    if (high == kNotADigit || low == kNotADigit) return false;
    if (k < kMaxRecordBytes) record.bytes[k] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return true;
}

bool ChecksumIsZero(const Record& record) {
  std::uint8_t sum = 0;
  for (std::size_t k = 0; k < record.count() + 5u; ++k) sum = static_cast<std::uint8_t>(sum + record.bytes[k]);
  return sum == 0;
}

bool IsAddressRecord(const Record& record, std::uint8_t type) {
  return record.count() == 2 && record.offset() == 0 && record.type() == type;
}

void StoreData(TFirmwareImage& image, std::uint32_t address, const std::uint8_t* bytes, std::size_t count,
               std::uint8_t fill) {
  const std::uint64_t end = std::uint64_t{address} + count;
  const auto last = static_cast<std::uint32_t>(end - 1);
  if (address < image.MinAddr) image.MinAddr = address;
  if (last > image.MaxAddr) image.MaxAddr = last;
  if (end > platform::ByteBuffer::kMaxSize) throw platform::PlatformError::OutOfMemory();

  const std::size_t oldSize = image.Data.size();
  if (end > oldSize) {
    image.Data.resize(end);
    image.Used.resize(end);
    if (address > oldSize) {
      std::memset(image.Data.data() + oldSize, fill, address - oldSize);
      std::memset(image.Used.data() + oldSize, 0, address - oldSize);
    }
  }
  std::memcpy(image.Data.data() + address, bytes, count);
  std::memset(image.Used.data() + address, 1, count);
}

}  // namespace

bool ReadHexText(std::string_view text, TFirmwareImage& image, std::uint8_t fill) {
  image.Kind = ikHex;
  // Extended segment (02) and linear (04) address records both set the base; the last seen wins.
  std::uint32_t base = 0;
  platform::LineReader lines(text);
  std::string_view line;
  Record record;
  while (lines.Next(line)) {
    if (!DecodeLine(line, record)) return false;
    if (record.decoded < 5 || record.decoded < record.count() + 5u) return false;
    if (record.count() == 0) return true;
    if (!ChecksumIsZero(record)) return false;
    if (IsAddressRecord(record, 0x04)) {
      base = std::uint32_t{record.word()} << 16;
    } else if (IsAddressRecord(record, 0x02)) {
      base = std::uint32_t{record.word()} << 4;
    } else if (record.type() == 0x00) {
      StoreData(image, base + record.offset(), record.data(), record.count(), fill);
    }
  }
  return true;
}

bool LoadHexFile(const std::string& fileName, TFirmwareImage& image, std::uint8_t fill) {
  image.Kind = ikHex;
  const platform::ByteBuffer content = platform::ReadWholeFile(fileName);
  return ReadHexText(std::string_view(reinterpret_cast<const char*>(content.data()), content.size()), image, fill);
}

}  // namespace duomira::image
