/*
 * Loads an input block and does its range operations, and maps image addresses back to the lines
 * of the file records that put them there. LoadInputBlock parses the range texts before reading
 * the file so bad texts fail early, but when they name symbols or sections it parses them again
 * after the load, once the build's symbols are found. RecordLines undoes the offset, crop and
 * exclude of those operations and rereads the file with the format's line finder. ReadsBin tells a
 * BIN block by its given format or its extension.
 */
#include "operations/input_block.h"

#include "image/format_table.h"
#include "operations/build_symbols.h"
#include "platform/stream_input.h"
#include "platform/whole_file.h"
#include "symbols/symbol_range_names.h"
#include "texts/core_texts.h"
#include "transform/address_ranges.h"

namespace duomira::operations {

std::optional<image::LoadedImage> LoadInputBlock(const InputBlock& block, platform::MessageSink& sink, const FileLoader& load) {
  transform::ParsedOperations parsed = transform::ParseRangeOperations(block.ranges);
  // A symbol or a section is looked up once the build's symbols are known: an ELF input's
  // own are known once it is loaded.
  const bool named = transform::NamesSymbols(block.ranges);
  // A failed parse is final only when no text names a symbol or section; otherwise the texts are
  // parsed again with the names below.
  if (!parsed.operations && !named) {
    sink.ShowMessage(texts::Fill(texts::kBadRangeOperation, {block.file.label}), parsed.error);
    return std::nullopt;
  }
  std::optional<image::LoadedImage> loaded = load(block.file, sink);
  if (!loaded) return loaded;
  if (named) {
    const BuildSymbolsLoad symbols = LoadBuildSymbols(block.file, *loaded, block.symbolFile, sink);
    if (symbols.failed) return std::nullopt;
    // Without a symbol table no names are given, so the second parse finds no symbol or section.
    const symbols::SymbolRangeNames names({symbols.table ? &*symbols.table : nullptr});
    parsed = transform::ParseRangeOperations(block.ranges, symbols.table ? &names : nullptr);
    if (!parsed.operations) {
      sink.ShowMessage(texts::Fill(texts::kBadRangeOperation, {block.file.label}), parsed.error);
      return std::nullopt;
    }
  }
  // With no operations the loaded image is returned as it is, warnings included.
  if (parsed.operations->empty()) return loaded;
  // Only the image part is moved into the operations; the warnings stay in loaded and are joined
  // to the result below.
  std::optional<image::FirmwareImage> changed = transform::ApplyRangeOperations(
      std::move(static_cast<image::FirmwareImage&>(*loaded)), *parsed.operations, block.file.label, block.file.fileName, sink);
  if (!changed) return std::nullopt;
  return image::LoadedImage{std::move(*changed), std::move(loaded->warnings)};
}

std::vector<std::optional<std::uint64_t>> RecordLines(const InputBlock& block, image::FileFormat format,
                                                      std::span<const std::uint32_t> addresses) {
  std::vector<std::optional<std::uint64_t>> lines(addresses.size());
  const image::FormatEntry& entry = image::FormatOf(format);
  const std::optional<transform::RangeOperations> operations = transform::ParseRangeOperations(block.ranges).operations;
  if (entry.findLines == nullptr || !operations || platform::IsStreamInput(block.file.fileName)) return lines;
  // Where each address lay in the file, if the file's bytes could have put it there: before
  // the offset, within the crop and outside the excluded ranges.
  const std::vector<image::AddressRange> crop = transform::UnionOf(operations->crop);
  const std::vector<image::AddressRange> exclude = transform::UnionOf(operations->exclude);
  std::vector<std::optional<std::uint32_t>> inFile;
  for (const std::uint32_t address : addresses) {
    // The offset is undone in 64 bits so it may leave the 32-bit range: 0x08000010 with offset
    // 0x08000000 comes from file address 0x10, while with offset 0x08000020 it gives -0x10 and did
    // not come from the file.
    const std::int64_t moved = std::int64_t{address} - operations->offset;
    // An empty crop keeps every address; the exclusions apply either way.
    const bool fromFile = moved >= 0 && moved <= 0xFFFFFFFF &&
                          (crop.empty() || transform::Contains(crop, static_cast<std::uint32_t>(moved))) &&
                          !transform::Contains(exclude, static_cast<std::uint32_t>(moved));
    inFile.push_back(fromFile ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(moved)) : std::nullopt);
  }
  // Only file addresses go to the finder; inFile keeps each one's slot so its line returns to the
  // right index.
  std::vector<std::uint32_t> asked;
  for (const std::optional<std::uint32_t>& address : inFile) {
    if (address) asked.push_back(*address);
  }
  image::LineFinder finder(std::move(asked));
  const platform::ByteBuffer content = platform::LoadWholeFile(block.file.fileName);
  entry.findLines(content.bytes(), finder);
  content.EnsureIntact();
  for (std::size_t k = 0; k < inFile.size(); ++k) {
    if (inFile[k]) lines[k] = finder.LineOf(*inFile[k]);
  }
  return lines;
}

bool ReadsBin(const image::FileBlock& block) {
  // A format given wins over the name; an extension no format knows is not BIN.
  if (block.format) return *block.format == image::FileFormat::kBin;
  const image::FormatEntry* byName = image::FormatByExtension(block.fileName);
  return byName != nullptr && byName->format == image::FileFormat::kBin;
}

}  // namespace duomira::operations
