#include "image/image_loader.h"

#include "image/bin_reader.h"
#include "image/block_messages.h"
#include "image/file_content.h"
#include "image/format_table.h"
#include "image/hex_number.h"
#include "platform/file_names.h"
#include "platform/platform_error.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"

namespace duomira::image {
namespace {

// The format the block asks for, else the one its file's extension names if it can be
// read; nullptr when neither names one.
const FormatEntry* NamedFormat(const FileBlock& block) {
  if (block.format) return &FormatOf(*block.format);
  const FormatEntry* named = FormatByExtension(block.fileName);
  return named != nullptr && named->readable() ? named : nullptr;
}

// The format named for the block, else the one its content shows.
const FormatEntry& ChooseFormat(const FileBlock& block, std::span<const std::uint8_t> content) {
  const FormatEntry* named = NamedFormat(block);
  return named != nullptr ? *named : FormatByContent(content);
}

// A format of records, sections or segments: only the addresses they give are defined, the
// fill stands for the others. readInto(image, fill) reads the file into the image.
template <class Read>
std::optional<LoadedImage> LoadRecords(const FileBlock& block, Read&& readInto, platform::MessageSink& sink) {
  const std::optional<std::uint8_t> fill = ParseFill(block.fillText);
  if (!fill) {
    sink.ShowMessage(BadFillMessage(block.label));
    return std::nullopt;
  }
  LoadedImage loaded;
  const ReadResult read = readInto(loaded, *fill);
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
  const std::size_t size = content.size();
  std::optional<FirmwareImage> image = ReadBinImage(std::move(content), *base, ParseFill(block.fillText).value_or(0));
  if (!image) {
    sink.ShowMessage(BaseLeavesNoRoomMessage(block.label, *base, size));
    return std::nullopt;
  }
  return LoadedImage{std::move(*image), {}};
}

}  // namespace

std::string_view FormatChoiceName(FormatChoice choice) { return choice ? FormatOf(*choice).name : std::string_view("auto"); }

FormatChoice FormatChoiceFromIndex(int index) {
  if (index == 0) return std::nullopt;
  const std::span<const FormatEntry> formats = Formats();
  if (index < 0 || static_cast<std::size_t>(index) > formats.size()) return FileFormat::kBin;
  // A format that is only written is no choice, as any other index.
  const FormatEntry& entry = formats[static_cast<std::size_t>(index) - 1];
  return entry.readable() ? entry.format : FileFormat::kBin;
}

std::optional<LoadedImage> LoadImageFile(const FileBlock& block, platform::MessageSink& sink) {
  if (!platform::FileExists(block.fileName)) {
    sink.ShowMessage(FileMissingMessage(block.label), platform::MissingFileDetail(block.fileName));
    return std::nullopt;
  }
  platform::RegularFile file(block.fileName);
  // A large text of records is read a block at a time where it would be read whole.
  const FormatEntry* named = NamedFormat(block);
  if (named != nullptr && named->readText != nullptr) {
    if (const platform::FileStamp opened = file.Stamp(); opened.size >= platform::kHugePagesFrom && opened.size <= SIZE_MAX) {
      const TextSource text(file, static_cast<std::size_t>(opened.size));
      const auto readInto = [&](FirmwareImage& image, std::uint8_t fill) {
        const ReadResult read = named->readText(text, image, fill, block.options);
        // Read a chunk at a time for tens of ms, a file written to meanwhile may have given
        // parts of two versions: what was read is then no content.
        if (file.Stamp() != opened) throw platform::PlatformError::StreamReadError();
        return read;
      };
      return LoadRecords(block, readInto, sink);
    }
  }
  return LoadImageContent(block, platform::LoadWholeFile(file, block.fileName), sink);
}

std::optional<LoadedImage> LoadImageContent(const FileBlock& block, platform::ByteBuffer content, platform::MessageSink& sink) {
  const FormatEntry& format = ChooseFormat(block, content.bytes());
  if (format.format == FileFormat::kBin) return LoadBin(block, std::move(content), sink);
  return LoadRecords(
      block,
      [&](FirmwareImage& image, std::uint8_t fill) {
        return ReadContent(content, [&](std::span<const std::uint8_t> bytes) {
          return format.readText != nullptr ? format.readText(TextSource(AsText(bytes)), image, fill, block.options)
                                            : format.read(bytes, image, fill, block.options);
        });
      },
      sink);
}

}  // namespace duomira::image
