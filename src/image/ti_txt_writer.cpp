#include "image/ti_txt_writer.h"

#include "image/hex_digits.h"
#include "image/record_text.h"
#include "platform/block_text_sink.h"
#include "platform/line_batch.h"
#include "platform/memory_text_sink.h"

namespace duomira::image {
namespace {

// 16 digit pairs with a blank between each two, and CR LF.
constexpr std::size_t kLongestLine = 3 * kRecordDataBytes - 1 + 2;

// Four digits for MSP430's 16-bit addresses, six for its 20-bit ones, as many as it takes
// beyond, as srec_cat writes them.
int AddressDigits(std::uint32_t address) {
  if (address <= 0xFFFF) return 4;
  int digits = 6;
  while (digits < 8 && address >> (4 * digits) != 0) ++digits;
  return digits;
}

char* PutLineEnd(char* out) {
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

void WriteSections(const FirmwareImage& image, platform::TextSink& out) {
  platform::LineBatch lines(out, kLongestLine);
  std::uint64_t next = 0;  // the address after the last byte written
  bool first = true;
  ForEachDataRecord(image, {}, [&](std::uint32_t address, const std::uint8_t* bytes, std::size_t count) {
    if (first || address != next) {
      char* line = lines.Room();
      *line++ = '@';
      line = PutAddress(line, address, AddressDigits(address));
      lines.Done(PutLineEnd(line));
      first = false;
    }
    char* line = lines.Room();
    for (std::size_t k = 0; k < count; ++k) {
      if (k != 0) *line++ = ' ';
      line = PutHexByte(line, bytes[k]);
    }
    lines.Done(PutLineEnd(line));
    next = std::uint64_t{address} + count;
  });
  char* line = lines.Room();
  *line++ = 'q';
  lines.Done(PutLineEnd(line));
  lines.Finish();
  image.EnsureIntact();
}

}  // namespace

platform::ByteBuffer FormatTiTxtText(const FirmwareImage& image) {
  platform::MemoryTextSink text(static_cast<std::size_t>(image.DefinedByteCount() / kRecordDataBytes + 2) * kLongestLine);
  WriteSections(image, text);
  return std::move(text).Take();
}

void SaveTiTxtFile(const FirmwareImage& image, const std::string& fileName) {
  platform::ReplaceFileText(fileName, [&image](platform::TextSink& text) { WriteSections(image, text); });
}

}  // namespace duomira::image
