/*
 * Finds the symbols for an input: from a symbol file named by the user, or else from the input
 * itself when it is ELF. It also turns ignored-range texts, which may name symbols of either
 * input, into an address set. The texts come one per line of a file, with # comments, or from a
 * comma-separated list.
 */
#include "operations/build_symbols.h"

#include "platform/file_names.h"
#include "platform/stream_input.h"
#include "platform/text_lines.h"
#include "platform/whole_file.h"
#include "symbols/elf_symbols.h"
#include "symbols/symbol_range_names.h"
#include "texts/core_texts.h"

namespace duomira::operations {

BuildSymbolsLoad LoadBuildSymbols(const image::FileBlock& block, const image::FirmwareImage& image, const std::string& symbolFile,
                                  platform::MessageSink& sink, std::optional<symbols::SymbolTable> streamSymbols) {
  std::string fileName = symbolFile;
  // Without a symbol file, only an ELF image gives symbols. A stream input takes streamSymbols as
  // passed in instead of reading the stream again by name.
  if (fileName.empty()) {
    if (image.format() != image::FileFormat::kElf) return {};
    if (platform::IsStreamInput(block.fileName)) return {std::move(streamSymbols), false};
    fileName = block.fileName;
  }
  // The flag in the result is true only where a message told of a failure, as here and for an
  // unreadable file.
  if (!platform::FileExists(fileName)) {
    sink.ShowMessage(texts::Fill(texts::kSymbolFileMissing, {block.label}), fileName);
    return {std::nullopt, true};
  }
  const platform::ByteBuffer content = platform::LoadWholeFile(fileName);
  symbols::SymbolsRead read = symbols::ReadElfSymbols(content.bytes());
  // The check after reading makes a file cut short while it was read throw rather than give
  // symbols.
  content.EnsureIntact();
  if (!read.table) {
    sink.ShowMessage(texts::Fill(texts::kSymbolFileUnreadable, {block.label}), fileName + ": " + read.failure);
    return {std::nullopt, true};
  }
  return {std::move(read.table), false};
}

std::optional<image::AddressSet> IgnoredAddresses(const std::vector<std::string>& texts, const symbols::SymbolTable* symbols1,
                                                  const symbols::SymbolTable* symbols2, platform::MessageSink& sink) {
  const symbols::SymbolRangeNames names({symbols1, symbols2});
  // Symbol names are offered to the parser only when at least one table is given.
  const bool anyNames = symbols1 != nullptr || symbols2 != nullptr;
  std::vector<image::AddressRange> ranges;
  for (const std::string& text : texts) {
    const image::ParsedRange parsed = image::ParseAddressRange(text, anyNames ? &names : nullptr);
    // The first bad text ends the whole call with a message and nullopt; no partial set is
    // returned.
    if (!parsed.range) {
      sink.ShowMessage(texts::Fill(texts::kBadIgnoredRange, {parsed.error}));
      return std::nullopt;
    }
    // One text may stand for several ranges, and all of them are kept.
    const std::vector<image::AddressRange> all = parsed.All();
    ranges.insert(ranges.end(), all.begin(), all.end());
  }
  return image::AddressSet(std::move(ranges));
}

namespace {

// Adds the text without the blanks around it, unless nothing is left.
void AddTrimmed(std::string_view text, std::vector<std::string>& found) {
  // Only spaces and tabs are trimmed, so "  main\t" gives "main", and a text of blanks alone adds
  // nothing.
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return;
  const std::size_t last = text.find_last_not_of(" \t");
  found.emplace_back(text.substr(first, last - first + 1));
}

}  // namespace

std::vector<std::string> RangeTextsOfFile(std::string_view content) {
  std::vector<std::string> found;
  // Each line is cut at its first '#', so "0x100-0x1FF # boot" gives "0x100-0x1FF", and blank or
  // comment-only lines give nothing.
  for (std::string_view line : platform::SplitLines(content)) AddTrimmed(line.substr(0, line.find('#')), found);
  return found;
}

std::vector<std::string> RangeTextsOfList(std::string_view list) {
  std::vector<std::string> found;
  for (;;) {
    // Empty items are skipped, so "a,,b," gives "a" and "b". The last piece, found when no comma
    // remains, ends the loop.
    const std::size_t comma = list.find(',');
    AddTrimmed(list.substr(0, comma), found);
    if (comma == std::string_view::npos) return found;
    list.remove_prefix(comma + 1);
  }
}

}  // namespace duomira::operations
