#include "image/hex_dump_writer.h"

#include <algorithm>
#include <array>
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

// Where each of a row's bytes stands.
constexpr auto kByteColumns = [] {
  std::array<std::size_t, kRowBytes> columns{};
  for (std::size_t k = 0; k < kRowBytes; ++k) columns[k] = kBytesAt + 3 * k + (k >= 8 ? 1 : 0);
  return columns;
}();

// A row without any byte, the address to be put in.
constexpr auto kBlankRow = [] {
  std::array<char, kRowLength> row{};
  for (char& c : row) c = ' ';
  row[kAsciiAt - 1] = '|';
  row[kRowLength - 2] = '|';
  row[kRowLength - 1] = '\n';
  return row;
}();

void PutByte(char* line, std::size_t k, std::uint8_t byte) {
  PutHexByte(line + kByteColumns[k], byte);
  line[kAsciiAt + k] = static_cast<unsigned>(byte - 0x20) < 0x5F ? static_cast<char>(byte) : '.';
}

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
    std::memcpy(line, kBlankRow.data(), kRowLength);
    PutAddress(line, static_cast<std::uint32_t>(rowStart), 8);
    // The runs that reach into this row; the last of them may reach into the next.
    for (; run < runs.size() && runs[run].start < rowStart + kRowBytes; ++run) {
      const AddressRun& r = runs[run];
      if (r.start <= rowStart && r.end() >= rowStart + kRowBytes) {
        // The whole row in one run, as rows nearly always are.
        const std::uint8_t* bytes = r.bytes.data() + (rowStart - r.start);
        for (std::size_t k = 0; k < kRowBytes; ++k) PutByte(line, k, bytes[k]);
      } else {
        const std::uint64_t from = std::max<std::uint64_t>(r.start, rowStart);
        const std::uint64_t to = std::min<std::uint64_t>(r.end(), rowStart + kRowBytes);
        for (std::uint64_t a = from; a < to; ++a) PutByte(line, a - rowStart, r.bytes[a - r.start]);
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
