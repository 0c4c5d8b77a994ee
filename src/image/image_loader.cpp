#include "image/image_loader.h"

#include "image/block_messages.h"
#include "image/file_content.h"
#include "image/format_table.h"
#include "image/hex_number.h"
#include "platform/file_names.h"
#include "platform/whole_file.h"

namespace duomira::image {
namespace {

std::optional<FileFormat> ForcedFormat(FormatChoice choice) {
  switch (choice) {
    case FormatChoice::kByExtension: return std::nullopt;
    case FormatChoice::kBin: return FileFormat::kBin;
    case FormatChoice::kHex: return FileFormat::kHex;
    case FormatChoice::kSrec: return FileFormat::kSrec;
    case FormatChoice::kElf: return FileFormat::kElf;
  }
  return std::nullopt;
}

// The format the block asks for, else the one its file's extension names, else the one its
// content shows.
const FormatEntry& ChooseFormat(const FileBlock& block, std::span<const std::uint8_t> content) {
  if (const std::optional<FileFormat> forced = ForcedFormat(block.format)) return FormatOf(*forced);
  if (const FormatEntry* named = FormatByExtension(block.fileName)) return *named;
  return FormatByContent(content);
}

// A format of records, sections or segments: only the addresses they give are defined, the
// fill stands for the others.
std::optional<LoadedImage> LoadRecords(const FileBlock& block, const FormatEntry& format, const platform::ByteBuffer& content,
                                       platform::MessageSink& sink) {
  const std::optional<std::uint8_t> fill = ParseFill(block.fillText);
  if (!fill) {
    sink.ShowMessage(BadFillMessage(block.label));
    return std::nullopt;
  }
  LoadedImage loaded;
  const ReadResult read =
      ReadContent(content, [&](std::span<const std::uint8_t> bytes) { return format.read(bytes, loaded, *fill); });
  if (!read) {
    sink.ShowMessage(UnreadableFileMessage(block.label), DetailLine(block.fileName, *read.failure()));
    return std::nullopt;
  }
  for (const LoadWarning& warning : read.warnings()) loaded.warnings.push_back({block.fileName, warning});
  if (block.strict && !loaded.warnings.empty()) {
    std::string details;
    for (const FileWarning& warning : loaded.warnings) {
      details += (details.empty() ? "" : "\n") + DetailLine(warning.fileName, warning.warning);
    }
    sink.ShowMessage(UnreadableFileMessage(block.label), details);
    return std::nullopt;
  }
  return loaded;
}

std::optional<LoadedImage> LoadBin(const FileBlock& block, platform::ByteBuffer content, platform::MessageSink& sink) {
  const std::optional<std::uint32_t> base = ParseAddress(block.baseText);
  if (!base) {
    sink.ShowMessage(BadBaseMessage(block.label));
    return std::nullopt;
  }
  if (!content.empty() && *base + (std::uint64_t{content.size()} - 1) > 0xFFFFFFFF) {
    sink.ShowMessage(BaseLeavesNoRoomMessage(block.label, *base, content.size()));
    return std::nullopt;
  }
  return LoadedImage{FirmwareImage::FromBin(std::move(content), *base, ParseFill(block.fillText).value_or(0)), {}};
}

}  // namespace

FormatChoice ChoiceOf(FileFormat format) {
  switch (format) {
    case FileFormat::kBin: return FormatChoice::kBin;
    case FileFormat::kHex: return FormatChoice::kHex;
    case FileFormat::kSrec: return FormatChoice::kSrec;
    case FileFormat::kElf: return FormatChoice::kElf;
  }
  return FormatChoice::kBin;
}

std::string_view FormatChoiceName(FormatChoice choice) {
  const std::optional<FileFormat> forced = ForcedFormat(choice);
  return forced ? FormatOf(*forced).name : std::string_view("auto");
}

FormatChoice FormatChoiceFromIndex(int index) {
  if (index == 0) return FormatChoice::kByExtension;
  const std::span<const FormatEntry> formats = Formats();
  if (index < 0 || static_cast<std::size_t>(index) > formats.size()) return FormatChoice::kBin;
  return ChoiceOf(formats[static_cast<std::size_t>(index) - 1].format);
}

std::optional<LoadedImage> LoadImageFile(const FileBlock& block, platform::MessageSink& sink) {
  if (!platform::FileExists(block.fileName)) {
    sink.ShowMessage(FileMissingMessage(block.label));
    return std::nullopt;
  }
  platform::ByteBuffer content = platform::MapWholeFile(block.fileName);
  const FormatEntry& format = ChooseFormat(block, content.bytes());
  if (format.read == nullptr) return LoadBin(block, std::move(content), sink);
  return LoadRecords(block, format, content, sink);
}

}  // namespace duomira::image
