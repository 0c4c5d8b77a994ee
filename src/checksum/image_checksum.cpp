#include "checksum/image_checksum.h"

#include <algorithm>

#include "image/bin_form.h"

namespace duomira::checksum {
namespace {

// Bytes reach the calculators in slices small enough to stay in the cache while each of them
// reads the slice in turn.
constexpr std::size_t kSharedSlice = std::size_t{1} << 18;

// The range without the excluded addresses, as ascending ranges.
std::vector<image::AddressRange> Pieces(image::AddressRange range, std::vector<image::AddressRange> excluded) {
  std::sort(excluded.begin(), excluded.end(),
            [](const image::AddressRange& a, const image::AddressRange& b) { return a.first < b.first; });
  std::vector<image::AddressRange> pieces;
  std::uint64_t at = range.first;
  for (const image::AddressRange& hole : excluded) {
    if (hole.first > range.last) break;
    if (hole.first > at) pieces.push_back({static_cast<std::uint32_t>(at), hole.first - 1});
    at = std::max<std::uint64_t>(at, std::uint64_t{hole.last} + 1);
  }
  if (at <= range.last) pieces.push_back({static_cast<std::uint32_t>(at), range.last});
  return pieces;
}

}  // namespace

CoveredBytes FeedImage(const image::FirmwareImage& image, const ChecksumScope& scope,
                       std::span<ChecksumCalculator* const> calculators) {
  CoveredBytes covered;
  covered.range = scope.range ? scope.range : image.range();
  const std::uint8_t fill = scope.fill.value_or(image.fill());
  if (!covered.range) {
    image.EnsureIntact();
    return covered;
  }
  for (const image::AddressRange& piece : Pieces(*covered.range, scope.excluded)) {
    image::WalkBinForm(
        image, piece,
        [&](const std::uint8_t* bytes, std::size_t length) {
          for (std::size_t done = 0; done < length; done += kSharedSlice) {
            const std::span<const std::uint8_t> slice(bytes + done, std::min(kSharedSlice, length - done));
            for (ChecksumCalculator* calculator : calculators) calculator->Update(slice);
          }
          covered.byteCount += length;
        },
        [&](std::uint64_t count) {
          if (count == 0) return;
          for (ChecksumCalculator* calculator : calculators) calculator->UpdateRepeated(fill, count);
          covered.byteCount += count;
          covered.filledCount += count;
        });
  }
  return covered;
}

ImageChecksum ComputeImageChecksum(const image::FirmwareImage& image, const Algorithm& algorithm, const ChecksumScope& scope) {
  const std::unique_ptr<ChecksumCalculator> calculator = algorithm.Start();
  ChecksumCalculator* const calculators[] = {calculator.get()};
  const CoveredBytes covered = FeedImage(image, scope, calculators);
  return {calculator->Finish(), covered};
}

}  // namespace duomira::checksum
