#include "image/vmem_writer.h"

#include <algorithm>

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

// Writes lines of words of kBytes bytes: a line holds 16 bytes and goes on where the words
// before it left off, so that it may take words from two stretches.
template <unsigned kBytes>
class WordLines {
 public:
  WordLines(platform::TextSink& out, bool big) : lines_(out, kLongestLine), big_(big) {}

  void Stretch(std::uint32_t address, const std::uint8_t* data, std::size_t count) {
    for (std::size_t k = 0; k < count;) {
      const std::uint64_t at = std::uint64_t{address} + k;
      if (line_ == nullptr || inLine_ == kWordsPerLine || at != next_) StartLine(at);
      const std::size_t words = std::min<std::size_t>(kWordsPerLine - inLine_, (count - k) / kBytes);
      for (std::size_t w = 0; w < words; ++w, k += kBytes) PutWord(data + k);
      inLine_ += words;
      next_ = std::uint64_t{address} + k;
    }
  }

  void Finish() {
    EndLine();
    lines_.Finish();
  }

 private:
  static constexpr std::size_t kWordsPerLine = kRecordDataBytes / kBytes;

  void StartLine(std::uint64_t at) {
    EndLine();
    line_ = lines_.Room();
    *line_++ = '@';
    line_ = PutAddress(line_, static_cast<std::uint32_t>(at / kBytes), 8);
    inLine_ = 0;
  }

  void EndLine() {
    if (line_ == nullptr) return;
    *line_++ = '\r';
    *line_++ = '\n';
    lines_.Done(line_);
    line_ = nullptr;
  }

  void PutWord(const std::uint8_t* word) {
    *line_++ = ' ';
    for (unsigned b = 0; b < kBytes; ++b) line_ = PutHexByte(line_, word[big_ ? b : kBytes - 1 - b]);
  }

  platform::LineBatch lines_;
  bool big_;
  char* line_ = nullptr;    // the line being written, if one is
  std::size_t inLine_ = 0;  // its words
  std::uint64_t next_ = 0;  // the address its next word would have
};

template <unsigned kBytes>
void WriteWordsOf(const FirmwareImage& image, ByteOrder order, platform::TextSink& out) {
  WordLines<kBytes> lines(out, order == ByteOrder::kBig);
  ForEachAlignedStretch(image, kBytes, [&lines](std::uint32_t address, const std::uint8_t* data, std::size_t count) {
    lines.Stretch(address, data, count);
  });
  lines.Finish();
}

void WriteWords(const FirmwareImage& image, const VmemWords& words, platform::TextSink& out) {
  switch (words.bits.value_or(kDefaultVmemBits)) {
    case 8: WriteWordsOf<1>(image, words.order, out); break;
    case 16: WriteWordsOf<2>(image, words.order, out); break;
    case 64: WriteWordsOf<8>(image, words.order, out); break;
    default: WriteWordsOf<4>(image, words.order, out); break;
  }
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
