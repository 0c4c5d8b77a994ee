#include "operations/compare_blocks.h"

#include "compare/image_comparison.h"

namespace duomira::operations {

std::optional<compare::Comparison> CompareFileBlocks(const InputBlock& block1, const InputBlock& block2,
                                                     compare::CompareMode mode, platform::MessageSink& sink,
                                                     compare::ReportDetail detail) {
  std::optional<image::LoadedImage> image1 = LoadInputBlock(block1, sink);
  if (!image1) return std::nullopt;
  std::optional<image::LoadedImage> image2 = LoadInputBlock(block2, sink);
  if (!image2) return std::nullopt;
  compare::DifferenceReport report = compare::CompareImages(*image1, *image2, mode, detail);
  std::vector<image::FileWarning> warnings1 = std::move(image1->warnings);
  std::vector<image::FileWarning> warnings2 = std::move(image2->warnings);
  // The report reads its bytes from the images' runs and storage, which stay where they are
  // when the images move.
  return compare::Comparison{block1.file,          block2.file,         mode,
                             std::move(*image1),   std::move(*image2),  std::move(report),
                             std::move(warnings1), std::move(warnings2)};
}

}  // namespace duomira::operations
