#include "operations/compare_blocks.h"

#include "compare/image_comparison.h"

namespace duomira::operations {

std::optional<compare::DifferenceReport> CompareFileBlocks(const image::FileBlock& block1, const image::FileBlock& block2,
                                                           compare::CompareMode mode, platform::MessageSink& sink) {
  const std::optional<image::FirmwareImage> image1 = image::LoadImageFile(block1, sink);
  if (!image1) return std::nullopt;
  const std::optional<image::FirmwareImage> image2 = image::LoadImageFile(block2, sink);
  if (!image2) return std::nullopt;
  return compare::CompareImages(*image1, *image2, mode);
}

}  // namespace duomira::operations
