#include "operations/input_block.h"

namespace duomira::operations {

std::optional<image::FirmwareImage> LoadInputBlock(const InputBlock& block, platform::MessageSink& sink) {
  std::optional<image::FirmwareImage> image = image::LoadImageFile(block.file, sink);
  if (!image || block.ranges.empty()) return image;
  return transform::ApplyRangeOperations(std::move(*image), block.ranges, block.file.label, block.file.fileName, sink);
}

}  // namespace duomira::operations
