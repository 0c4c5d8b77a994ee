#include "operations/compare_blocks.h"

#include "compare/image_comparison.h"

namespace duomira::operations {

std::optional<compare::Comparison> CompareFileBlocks(const InputBlock& block1, const InputBlock& block2,
                                                     compare::CompareMode mode, platform::MessageSink& sink) {
  std::optional<image::FirmwareImage> image1 = LoadInputBlock(block1, sink);
  if (!image1) return std::nullopt;
  std::optional<image::FirmwareImage> image2 = LoadInputBlock(block2, sink);
  if (!image2) return std::nullopt;
  compare::DifferenceReport report = compare::CompareImages(*image1, *image2, mode);
  return compare::Comparison{block1.file, block2.file, mode, std::move(*image1), std::move(*image2), std::move(report)};
}

}  // namespace duomira::operations
