#include "image/vmem_writer.h"

#include "image/aligned_stretches.h"
#include "image/hex_digits.h"
#include "image/record_text.h"
#include "platform/block_text_sink.h"
#include "platform/line_batch.h"
#include "platform/memory_text_sink.h"

namespace duomira::image {
namespace {

// "@", 8 digits, then 16 bytes of digits, a blank before each word (16 at most), CR LF.
constexpr std::size_t kLongestLine = 1 + 8 + 2 * kRecordDataBytes + kRecordDataBytes + 2;

void WriteWords(const FirmwareImage& image, const VmemWords& words, platform::TextSink& out) {
  const unsigned bytes = words.bits.value_or(kDefaultVmemBits) / 8;
  const std::size_t wordsPerLine = kRecordDataBytes / bytes;
  platform::LineBatch lines(out, kLongestLine);
  char* line = nullptr;    // the line being written, if one is
  std::size_t inLine = 0;  // its words
  std::uint64_t next = 0;  // the address its next word would have
  const auto endLine = [&] {
    if (line == nullptr) return;
    *line++ = '\r';
    *line++ = '\n';
    lines.Done(line);
    line = nullptr;
  };
  ForEachAlignedStretch(image, bytes, [&](std::uint32_t address, const std::uint8_t* data, std::size_t count) {
    for (std::size_t k = 0; k < count; k += bytes) {
      const std::uint64_t at = std::uint64_t{address} + k;
      if (line == nullptr || inLine == wordsPerLine || at != next) {
        endLine();
        line = lines.Room();
        *line++ = '@';
        line = PutAddress(line, static_cast<std::uint32_t>(at / bytes), 8);
        inLine = 0;
      }
      *line++ = ' ';
      for (unsigned b = 0; b < bytes; ++b)
        line = PutHexByte(line, data[k + (words.order == ByteOrder::kBig ? b : bytes - 1 - b)]);
      ++inLine;
      next = at + bytes;
    }
  });
  endLine();
  lines.Finish();
  image.EnsureIntact();
}

}  // namespace

platform::ByteBuffer FormatVmemText(const FirmwareImage& image, const VmemWords& words) {
  platform::MemoryTextSink text(static_cast<std::size_t>(image.DefinedByteCount() / kRecordDataBytes + 2) * kLongestLine);
  WriteWords(image, words, text);
  return std::move(text).Take();
}

void SaveVmemFile(const FirmwareImage& image, const std::string& fileName, const VmemWords& words) {
  platform::ReplaceFileText(fileName, [&](platform::TextSink& text) { WriteWords(image, words, text); });
}

}  // namespace duomira::image
