#include "image/hex_dump_writer.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "image/hex_digits.h"
#include "image/row_layout.h"
#include "platform/block_text_sink.h"
#include "platform/line_batch.h"
#include "platform/memory_text_sink.h"

namespace duomira::image {
namespace {

// "AAAAAAAA  " + 16 times "NN " with one more blank after the 8th + " |" + 16 characters +
// "|" + LF.
constexpr std::size_t kBytesAt = 10;
constexpr std::size_t kAsciiAt = kBytesAt + 3 * kRowBytes + 1 + 2;
constexpr std::size_t kRowLength = kAsciiAt + kRowBytes + 2;

std::size_t ByteColumn(std::uint32_t k) { return kBytesAt + 3 * k + (k >= 8 ? 1 : 0); }

// The parts of the image's runs within the range.
std::vector<AddressRun> RunsWithin(const FirmwareImage& image, const std::optional<AddressRange>& range) {
  if (!range) return image.runs();
  std::vector<AddressRun> within;
  for (const AddressRun& run : image.runs()) {
    const std::uint64_t start = std::max<std::uint64_t>(run.start, range->first);
    const std::uint64_t end = std::min<std::uint64_t>(run.end(), std::uint64_t{range->last} + 1);
    if (start < end) {
      within.push_back({static_cast<std::uint32_t>(start),
                        run.bytes.subspan(static_cast<std::size_t>(start - run.start), static_cast<std::size_t>(end - start))});
    }
  }
  return within;
}

// Writes the rows of one span of rows with data, the runs from `run` on giving their bytes.
void WriteRows(platform::LineBatch& lines, const RowSpan& rows, const std::vector<AddressRun>& runs, std::size_t& run) {
  for (std::uint64_t row = rows.first; row <= rows.last; ++row) {
    const std::uint64_t rowStart = row * kRowBytes;
    char* line = lines.Room();
    std::memset(line, ' ', kRowLength);
    PutAddress(line, static_cast<std::uint32_t>(rowStart), 8);
    line[kAsciiAt - 1] = '|';
    line[kRowLength - 2] = '|';
    line[kRowLength - 1] = '\n';
    // The runs that reach into this row; the last of them may reach into the next.
    for (; run < runs.size() && runs[run].start < rowStart + kRowBytes; ++run) {
      const AddressRun& r = runs[run];
      const std::uint64_t from = std::max<std::uint64_t>(r.start, rowStart);
      const std::uint64_t to = std::min<std::uint64_t>(r.end(), rowStart + kRowBytes);
      for (std::uint64_t a = from; a < to; ++a) {
        const std::uint8_t byte = r.bytes[static_cast<std::size_t>(a - r.start)];
        const auto k = static_cast<std::uint32_t>(a - rowStart);
        PutHexByte(line + ByteColumn(k), byte);
        line[kAsciiAt + k] = byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
      }
      if (r.end() > rowStart + kRowBytes) break;
    }
    lines.Done(line + kRowLength);
  }
}

}  // namespace

void WriteHexDump(const FirmwareImage& image, platform::TextSink& out, std::optional<AddressRange> range) {
  const std::vector<AddressRun> runs = RunsWithin(image, range);
  platform::LineBatch lines(out, kRowLength);
  std::size_t run = 0;
  std::optional<RowSpan> before;
  for (const RowSpan& rows : RowsWithData({runs})) {
    if (before) {
      const std::uint64_t gap = before->last + 1;
      const std::string folded = FoldedRowText(static_cast<std::uint32_t>(gap * kRowBytes), (rows.first - gap) * kRowBytes);
      char* line = lines.Room();  // the text is shorter than a row
      std::memcpy(line, folded.data(), folded.size());
      line[folded.size()] = '\n';
      lines.Done(line + folded.size() + 1);
    }
    WriteRows(lines, rows, runs, run);
    before = rows;
  }
  lines.Finish();
  image.EnsureIntact();
}

platform::ByteBuffer FormatHexDump(const FirmwareImage& image) {
  platform::MemoryTextSink text(static_cast<std::size_t>(image.DefinedByteCount() / kRowBytes + 2) * kRowLength);
  WriteHexDump(image, text);
  return std::move(text).Take();
}

void SaveHexDumpFile(const FirmwareImage& image, const std::string& fileName) {
  platform::ReplaceFileText(fileName, [&image](platform::TextSink& text) { WriteHexDump(image, text); });
}

}  // namespace duomira::image
