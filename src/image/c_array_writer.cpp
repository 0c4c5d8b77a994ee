/*
 * Renders a firmware image as C source. WriteArrays writes an optional include guard and the
 * stdint include, then uses ArrayWriter to emit an address constant, a length constant and a byte
 * array, either for each run or for one filled span. ArrayWriter lays the byte pieces it is handed
 * out as lines of kRecordDataBytes entries, writing into room reserved by a LineBatch.
 * FormatCArrayText collects the text in memory, while SaveCArrayFile streams it through the file
 * replace and picks the header form from the extension.
 */
#include "image/c_array_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "image/hex_digits.h"
#include "image/hex_number.h"
#include "image/record_text.h"
#include "platform/ascii_case.h"
#include "platform/block_text_sink.h"
#include "platform/file_names.h"
#include "platform/line_batch.h"
#include "platform/memory_text_sink.h"

namespace duomira::image {
namespace {

// "0xNN, " for every byte value, in 8 bytes so that a byte costs one copy of a word.
constexpr std::size_t kByteText = 6;
// Each entry holds the six characters plus two spare blanks, so a fixed 8-byte memcpy writes one
// byte's text and the next copy overwrites the spare two.
constexpr auto kByteTexts = [] {
  std::array<std::array<char, 8>, 256> table{};
  for (std::size_t value = 0; value < table.size(); ++value) {
    table[value] = {'0', 'x', kUpperHexPairs[value][0], kUpperHexPairs[value][1], ',', ' ', ' ', ' '};
  }
  return table;
}();

// Two blanks, 16 bytes, CR LF in place of the last blank, and the 2 bytes the last copy
// writes beyond its text.
constexpr std::size_t kLongestLine = 2 + kRecordDataBytes * kByteText + 1 + 2;

bool IsIdentifierCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

std::string Hex(std::uint32_t value) { return "0x" + FormatAddress(value) + "u"; }

// The array of `count` bytes from the span's first address; `bytes` hands over their pieces
// in order, calling the piece function with (pointer, length).
class ArrayWriter {
 public:
  // A header makes every declaration static, so including it in several translation units defines
  // no symbol twice.
  ArrayWriter(platform::TextSink& out, bool header) : out_(out), storage_(header ? "static const " : "const ") {}

  template <class Pieces>
  void Array(const std::string& name, std::uint32_t address, std::uint64_t count, Pieces&& pieces) {
    out_.Write(storage_ + "uint32_t " + name + "_address = " + Hex(address) + ";\r\n");
    out_.Write(storage_ + "uint32_t " + name + "_length = " + std::to_string(count) + "u;\r\n");
    out_.Write(storage_ + "uint8_t " + name + "[" + std::to_string(count) + "] = {\r\n");
    {
      // Each line is written into room reserved for the longest line, kLongestLine characters, and
      // is committed by Done at its real end.
      platform::LineBatch lines(out_, kLongestLine);
      char* line = nullptr;
      std::size_t inLine = 0;
      pieces([&](const std::uint8_t* bytes, std::size_t length) {
        for (std::size_t k = 0; k < length;) {
          // A line is opened, with its two blanks of indent, only when its first byte arrives, so
          // an array without bytes writes no line.
          if (line == nullptr) {
            line = lines.Room();
            *line++ = ' ';
            *line++ = ' ';
          }
          // Takes as many bytes as the piece has left or the line has room for; a line may span
          // two pieces, as when a filled array joins fill and run bytes.
          const std::size_t count = std::min(kRecordDataBytes - inLine, length - k);
          for (std::size_t i = 0; i < count; ++i, line += kByteText) std::memcpy(line, kByteTexts[bytes[k + i]].data(), 8);
          k += count;
          inLine += count;
          if (inLine == kRecordDataBytes) {
            EndLine(lines, line);
            line = nullptr;
            inLine = 0;
          }
        }
      });
      if (line != nullptr) EndLine(lines, line);
      lines.Finish();
    }
    out_.Write("};\r\n\r\n");
  }

 private:
  // Ends a line of bytes in place of its last blank.
  static void EndLine(platform::LineBatch& lines, char* end) {
    // Turns the blank after the last comma into CR and appends LF; the trailing comma before the
    // closing brace is valid C.
    end[-1] = '\r';
    *end++ = '\n';
    lines.Done(end);
  }

  platform::TextSink& out_;
  std::string storage_;
};

void WriteArrays(const FirmwareImage& image, std::string_view name, CArrayLayout layout, bool header, platform::TextSink& out) {
  const std::string base(name);
  const std::string guard = platform::AsciiUpper(base) + "_H";
  if (header) out.Write("#ifndef " + guard + "\r\n#define " + guard + "\r\n\r\n");
  out.Write("#include <stdint.h>\r\n\r\n");
  ArrayWriter arrays(out, header);
  const auto& runs = image.runs();
  if (!runs.empty() && layout == CArrayLayout::kFilled) {
    const AddressRange range = *image.range();
    const std::vector<std::uint8_t> fill(kRecordDataBytes * 1024, image.fill());
    arrays.Array(base, range.first, std::uint64_t{range.last} - range.first + 1, [&](auto&& piece) {
      std::uint64_t at = range.first;
      for (const AddressRun& run : runs) {
        // The gap between the previous run's end and this run's start is written as fill before
        // the run's own bytes.
        for (std::uint64_t gap = run.start - at; gap != 0;) {
          const auto length = static_cast<std::size_t>(std::min<std::uint64_t>(gap, fill.size()));
          piece(fill.data(), length);
          gap -= length;
        }
        piece(run.bytes.data(), run.bytes.size());
        at = run.end();
      }
    });
  } else {
    for (std::size_t k = 0; k < runs.size(); ++k) {
      const AddressRun& run = runs[k];
      // A single run keeps the plain name; several runs get _0, _1, ... in run order.
      arrays.Array(runs.size() == 1 ? base : base + "_" + std::to_string(k), run.start, run.bytes.size(),
                   [&run](auto&& piece) { piece(run.bytes.data(), run.bytes.size()); });
    }
  }
  if (header) out.Write("#endif\r\n");
  // Checked last, once every byte has been read, so a mapped source cut short meanwhile makes the
  // call throw.
  image.EnsureIntact();
}

}  // namespace

std::string CArrayName(std::string_view fileName) {
  // The stem starts after the last slash, backslash or colon, so both path styles and drive
  // prefixes are stripped.
  std::size_t start = fileName.find_last_of("/\\:");
  start = start == std::string_view::npos ? 0 : start + 1;
  std::string_view stem = fileName.substr(start);
  stem = stem.substr(0, stem.size() - platform::ExtractFileExt(stem).size());
  std::string name;
  // For example, a stem "9-boot" becomes "9_boot" here and then "image_9_boot".
  for (const char c : stem) name += IsIdentifierCharacter(c) ? c : '_';
  if (name.empty()) return "image";
  return name[0] >= '0' && name[0] <= '9' ? "image_" + name : name;
}

platform::ByteBuffer FormatCArrayText(const FirmwareImage& image, std::string_view name, CArrayLayout layout, bool header) {
  // Reserves one longest line for every kRecordDataBytes defined bytes, plus 16 lines for the
  // declarations; this is only an estimate, since a filled layout also writes its gaps.
  platform::MemoryTextSink text(static_cast<std::size_t>(image.DefinedByteCount() / kRecordDataBytes + 16) * kLongestLine);
  WriteArrays(image, name, layout, header, text);
  return std::move(text).Take();
}

void SaveCArrayFile(const FirmwareImage& image, const std::string& fileName, CArrayLayout layout) {
  // The header form follows the extension in any ASCII case, so ".H" counts too.
  const bool header = platform::EqualIgnoringAsciiCase(platform::ExtractFileExt(fileName), ".h");
  platform::ReplaceFileText(fileName,
                            [&](platform::TextSink& text) { WriteArrays(image, CArrayName(fileName), layout, header, text); });
}

}  // namespace duomira::image
