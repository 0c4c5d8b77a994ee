#include "operations/input_block.h"

#include "texts/core_texts.h"

namespace duomira::operations {

std::optional<image::FirmwareImage> LoadInputBlock(const InputBlock& block, platform::MessageSink& sink) {
  const transform::ParsedOperations parsed = transform::ParseRangeOperations(block.ranges);
  if (!parsed.operations) {
    sink.ShowMessage(texts::Fill(texts::kBadRangeOperation, {block.file.label}), parsed.error);
    return std::nullopt;
  }
  std::optional<image::FirmwareImage> image = image::LoadImageFile(block.file, sink);
  if (!image || parsed.operations->empty()) return image;
  return transform::ApplyRangeOperations(std::move(*image), *parsed.operations, block.file.label, block.file.fileName, sink);
}

}  // namespace duomira::operations
