#include "image/image_loader.h"

#include "image/block_messages.h"
#include "image/hex_number.h"
#include "image/hex_reader.h"
#include "platform/ascii_case.h"
#include "platform/file_names.h"
#include "platform/whole_file.h"

namespace duomira::image {
namespace {

bool HasHexExtension(std::string_view fileName) {
  return platform::EqualIgnoringAsciiCase(platform::ExtractFileExt(fileName), ".HEX");
}

bool ReadsAsHex(const FileBlock& block) {
  if (block.format == FormatChoice::kByExtension) return HasHexExtension(block.fileName);
  return block.format == FormatChoice::kHex;
}

std::optional<FirmwareImage> LoadHex(const FileBlock& block, platform::MessageSink& sink) {
  const std::optional<std::uint8_t> fill = ParseFill(block.fillText);
  if (!fill) {
    sink.ShowMessage(BadFillMessage(block.label));
    return std::nullopt;
  }
  FirmwareImage image;
  if (!LoadHexFile(block.fileName, image, *fill)) {
    sink.ShowMessage(UnreadableFileMessage(block.label));
    return std::nullopt;
  }
  return image;
}

std::optional<FirmwareImage> LoadBin(const FileBlock& block, platform::MessageSink& sink) {
  const std::optional<std::uint32_t> base = ParseAddress(block.baseText);
  if (!base) {
    sink.ShowMessage(BadBaseMessage(block.label));
    return std::nullopt;
  }
  platform::ByteBuffer bytes = platform::MapWholeFile(block.fileName);
  if (!bytes.empty() && *base + (std::uint64_t{bytes.size()} - 1) > 0xFFFFFFFF) {
    sink.ShowMessage(BaseLeavesNoRoomMessage(block.label, *base, bytes.size()));
    return std::nullopt;
  }
  return FirmwareImage::FromBin(std::move(bytes), *base, ParseFill(block.fillText).value_or(0));
}

}  // namespace

FormatChoice FormatChoiceFromIndex(int index) {
  switch (index) {
    case 0: return FormatChoice::kByExtension;
    case 2: return FormatChoice::kHex;
    default: return FormatChoice::kBin;
  }
}

std::optional<FirmwareImage> LoadImageFile(const FileBlock& block, platform::MessageSink& sink) {
  if (!platform::FileExists(block.fileName)) {
    sink.ShowMessage(FileMissingMessage(block.label));
    return std::nullopt;
  }
  return ReadsAsHex(block) ? LoadHex(block, sink) : LoadBin(block, sink);
}

}  // namespace duomira::image
