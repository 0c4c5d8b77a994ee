// An image compared with itself yields no difference line in any compare mode. A HEX
// image meets the BIN file written from it (its fill in the gaps, from its lowest address)
// the same way in the modes that compare what the HEX file defines or its fill, while the
// mode that lists the whole space shows exactly the addresses the HEX file leaves undefined.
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
using compare::CompareMode;
using image::FirmwareImage;

constexpr CompareMode kModes[] = {CompareMode::kUsedOnly, CompareMode::kWholeSpace, CompareMode::kFilledSpace};

void CheckNothingDiffers(const FirmwareImage& a, const FirmwareImage& b, CompareMode mode) {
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

// The bytes a BIN file written from the image holds, from its lowest address on.
std::vector<std::uint8_t> AsBinBytes(const FirmwareImage& image) {
  std::vector<std::uint8_t> bytes(image.range()->last - image.range()->first + std::size_t{1}, image.fill());
  for (const image::AddressRun& run : image.runs()) {
    std::copy(run.bytes.begin(), run.bytes.end(), bytes.begin() + (run.start - image.range()->first));
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<FirmwareImage> images = fuzz::InputImages(data, size);
  for (const FirmwareImage& image : images) {
    for (const CompareMode mode : kModes) {
      CheckNothingDiffers(image, image, mode);
      FUZZ_CHECK(!compare::CompareImages(image, image, mode).RangesDiffer());
    }
  }
  if (images.size() < 2 || images[1].empty()) return 0;

  const FirmwareImage& hex = images[1];
  const auto range = *hex.range();
  if (std::uint64_t{range.last} - range.first >= fuzz::kLargestImage) return 0;
  const FirmwareImage bin = test::BinImage(AsBinBytes(hex), range.first);
  for (const CompareMode mode : {CompareMode::kUsedOnly, CompareMode::kFilledSpace}) {
    CheckNothingDiffers(hex, bin, mode);
    CheckNothingDiffers(bin, hex, mode);
  }
  const std::uint64_t undefined = range.last - range.first + std::uint64_t{1} - hex.DefinedByteCount();
  FUZZ_CHECK(compare::CompareImages(hex, bin, CompareMode::kWholeSpace).DifferenceCount() == undefined);
  FUZZ_CHECK(compare::CompareImages(bin, hex, CompareMode::kWholeSpace).DifferenceCount() == undefined);
  return 0;
}
