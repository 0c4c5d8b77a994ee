/*
 * Walks the image's runs from base, measuring the fill between each run and the end of the one
 * before.
 */
#include "transform/bin_gaps.h"

namespace duomira::transform {

std::vector<image::AddressRange> GapsLargerThan(const image::FirmwareImage& image, std::uint32_t base, std::uint64_t maxGap) {
  std::vector<image::AddressRange> gaps;
  std::uint64_t at = base;
  for (const image::AddressRun& run : image.runs()) {
    // The subtraction is done in 64 bits; runs that touch leave a gap of 0.
    if (run.start - at > maxGap) gaps.push_back({static_cast<std::uint32_t>(at), run.start - 1});
    at = run.end();
  }
  return gaps;
}

}  // namespace duomira::transform
