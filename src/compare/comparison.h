#pragma once

#include <vector>

#include "compare/compare_mode.h"
#include "compare/difference_report.h"
#include "image/firmware_image.h"
#include "image/image_loader.h"

namespace duomira::compare {

// One comparison as the report forms tell of it: what was asked (the two file blocks and
// the compare mode), the two images as loaded, their differences, and the doubts the loads
// had about each file.
struct Comparison {
  image::FileBlock block1;
  image::FileBlock block2;
  CompareMode mode;
  image::FirmwareImage image1;
  image::FirmwareImage image2;
  DifferenceReport report;
  std::vector<image::FileWarning> warnings1{};
  std::vector<image::FileWarning> warnings2{};
};

}  // namespace duomira::compare
