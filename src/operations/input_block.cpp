#include "operations/input_block.h"

#include "texts/core_texts.h"

namespace duomira::operations {

std::optional<image::LoadedImage> LoadInputBlock(const InputBlock& block, platform::MessageSink& sink) {
  const transform::ParsedOperations parsed = transform::ParseRangeOperations(block.ranges);
  if (!parsed.operations) {
    sink.ShowMessage(texts::Fill(texts::kBadRangeOperation, {block.file.label}), parsed.error);
    return std::nullopt;
  }
  std::optional<image::LoadedImage> loaded = image::LoadImageFile(block.file, sink);
  if (!loaded || parsed.operations->empty()) return loaded;
  std::optional<image::FirmwareImage> changed = transform::ApplyRangeOperations(
      std::move(static_cast<image::FirmwareImage&>(*loaded)), *parsed.operations, block.file.label, block.file.fileName, sink);
  if (!changed) return std::nullopt;
  return image::LoadedImage{std::move(*changed), std::move(loaded->warnings)};
}

}  // namespace duomira::operations
