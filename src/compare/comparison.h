#pragma once

#include <vector>

#include <optional>

#include "compare/compare_mode.h"
#include "compare/difference_names.h"
#include "compare/difference_report.h"
#include "image/firmware_image.h"
#include "image/image_loader.h"
#include "symbols/symbol_table.h"

namespace duomira::compare {

// One comparison as the report forms tell of it: what was asked (the two file blocks and
// the compare mode), the two images as loaded, their differences, and the doubts the loads
// had about each file, and the symbols of each build where known.
struct Comparison {
  image::FileBlock block1;
  image::FileBlock block2;
  CompareMode mode;
  image::FirmwareImage image1;
  image::FirmwareImage image2;
  DifferenceReport report;
  std::vector<image::FileWarning> warnings1{};
  std::vector<image::FileWarning> warnings2{};
  std::optional<symbols::SymbolTable> symbols1{};
  std::optional<symbols::SymbolTable> symbols2{};

  BuildSymbols Symbols() const { return {symbols1 ? &*symbols1 : nullptr, symbols2 ? &*symbols2 : nullptr}; }
};

}  // namespace duomira::compare
