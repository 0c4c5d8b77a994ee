// An image compared with itself yields no difference line in any compare mode. A HEX
// image meets the BIN file of its own Data the same way in the modes that compare what
// the HEX file defines or its fill, while the mode that lists the whole space shows
// exactly the addresses the HEX file leaves undefined.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "compare/image_comparison.h"
#include "fuzz_input.h"
#include "property_check.h"
#include "support/images.h"

namespace {

using namespace duomira;
using image::TFirmwareImage;

// Every mode, and values outside them, which act as cmUsedOnly.
constexpr std::int32_t kModes[] = {compare::cmUsedOnly, compare::cmWholeSpace, compare::cmFilledSpace, -1, 3};

void CheckNothingDiffers(const TFirmwareImage& a, const TFirmwareImage& b, std::int32_t mode) {
  const compare::DifferenceReport report = compare::CompareImages(a, b, mode);
  FUZZ_CHECK(report.DifferenceCount() == 0);
  FUZZ_CHECK(report.FoundDifferences() == report.RangesDiffer());
  std::vector<std::string> lines;
  report.ForEachBodyLine([&lines](std::string_view line) { lines.emplace_back(line); });
  if (report.HasCommonAddress()) {
    FUZZ_CHECK(lines.size() == 1 && lines[0] == compare::kNoDifferences);
  } else {
    FUZZ_CHECK(lines.empty());
  }
}

std::size_t UndefinedAddresses(const TFirmwareImage& hex) {
  std::size_t count = 0;
  for (std::size_t a = hex.MinAddr; !hex.Data.empty() && a <= hex.MaxAddr; ++a) count += hex.Used[a] == 0 ? 1 : 0;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<TFirmwareImage> images = fuzz::InputImages(data, size);
  for (const TFirmwareImage& image : images) {
    for (const std::int32_t mode : kModes) {
      CheckNothingDiffers(image, image, mode);
      FUZZ_CHECK(!compare::CompareImages(image, image, mode).RangesDiffer());
    }
  }
  if (images.size() < 2) return 0;

  const TFirmwareImage& hex = images[1];
  const TFirmwareImage bin = test::BinImage(std::vector<std::uint8_t>(hex.Data.data(), hex.Data.data() + hex.Data.size()));
  for (const std::int32_t mode : {compare::cmUsedOnly, compare::cmFilledSpace}) {
    CheckNothingDiffers(hex, bin, mode);
    CheckNothingDiffers(bin, hex, mode);
  }
  FUZZ_CHECK(compare::CompareImages(hex, bin, compare::cmWholeSpace).DifferenceCount() == UndefinedAddresses(hex));
  FUZZ_CHECK(compare::CompareImages(bin, hex, compare::cmWholeSpace).DifferenceCount() == UndefinedAddresses(hex));
  return 0;
}
