/*
 * Loads several input blocks, merges their images with MergeImages and turns the merge's overlaps
 * and start-address disagreements into report lines. OverlapPlaces asks RecordLines once per input
 * for the first address of each overlap that input is part of, so a line can name the record where
 * the overlap begins. Names, extents and images are kept per input in input order and indexed by
 * the input numbers the merge reports. When the merge yields no image, the overlap lines and
 * conflict totals become the detail of a single message.
 */
#include "operations/merge_files.h"

#include <algorithm>
#include <map>

#include "image/hex_number.h"
#include "image/read_result.h"
#include "texts/core_texts.h"
#include "transform/address_ranges.h"

namespace duomira::operations {
namespace {

// Where each overlap starts in each of its two inputs: "NAME:LINE", or the name alone where
// the input's format has no lines.
class OverlapPlaces {
 public:
  OverlapPlaces(std::span<const InputBlock> inputs, const std::vector<image::FirmwareImage>& images,
                const std::vector<transform::Overlap>& overlaps) {
    // Indexed by input; each overlap adds its first address to both inputs it joins.
    std::vector<std::vector<std::uint32_t>> asked(inputs.size());
    for (const transform::Overlap& overlap : overlaps) {
      asked[overlap.earlier].push_back(overlap.range.first);
      asked[overlap.later].push_back(overlap.range.first);
    }
    lines_.resize(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) {
      // An input in no overlap is not read again.
      if (asked[i].empty()) continue;
      const std::vector<std::optional<std::uint64_t>> lines = RecordLines(inputs[i], images[i].format(), asked[i]);
      for (std::size_t k = 0; k < lines.size(); ++k) {
        // An address with no line stays out of the map, so Of falls back to the name alone.
        if (lines[k]) lines_[i][asked[i][k]] = *lines[k];
      }
    }
  }

  std::string Of(std::size_t input, std::uint32_t address, const std::string& name) const {
    const auto line = lines_[input].find(address);
    return line == lines_[input].end() ? name : name + ":" + std::to_string(line->second);
  }

 private:
  std::vector<std::map<std::uint32_t, std::uint64_t>> lines_;  // by input: address -> line
};

std::string OverlapLine(const transform::Overlap& overlap, const std::vector<std::string>& names, const OverlapPlaces& places) {
  const std::uint32_t first = overlap.range.first;
  return places.Of(overlap.earlier, first, names[overlap.earlier]) + " and " +
         places.Of(overlap.later, first, names[overlap.later]) + " overlap at " + transform::FormatRange(overlap.range) + " (" +
         image::CountOf(transform::SizeOf(overlap.range), "byte") + "): " + std::to_string(overlap.equal) + " equal, " +
         std::to_string(overlap.conflicting) + " conflicting";
}

std::string StartDisagreementLine(const transform::StartDisagreement& disagreement, const std::vector<std::string>& names) {
  // The inputs are named in input order whichever was kept, each with its own address, then the
  // kept address again: kept 2 at 08004001 with other 0 at 08000145 reads input 0's name and
  // 08000145 first, and the image keeps 08004001.
  const bool keptFirst = disagreement.kept < disagreement.other;
  const std::size_t first = keptFirst ? disagreement.kept : disagreement.other;
  const std::size_t second = keptFirst ? disagreement.other : disagreement.kept;
  const std::uint32_t firstAddress = keptFirst ? disagreement.keptAddress : disagreement.otherAddress;
  const std::uint32_t secondAddress = keptFirst ? disagreement.otherAddress : disagreement.keptAddress;
  return names[first] + " and " + names[second] + " give different start addresses, " + image::FormatAddress(firstAddress) +
         " and " + image::FormatAddress(secondAddress) + ": the image keeps " + image::FormatAddress(disagreement.keptAddress);
}

std::string ConflictTotals(const std::vector<transform::Overlap>& overlaps) {
  std::uint64_t bytes = 0;
  std::uint64_t ranges = 0;
  for (const transform::Overlap& overlap : overlaps) {
    bytes += overlap.conflicting;
    // An overlap whose bytes were all equal adds to neither count.
    ranges += overlap.conflicting != 0 ? 1 : 0;
  }
  return image::CountOf(bytes, "conflicting byte") + " in " + image::CountOf(ranges, "overlap");
}

}  // namespace

std::optional<std::string> MergedFiles::InputAt(std::uint32_t address) const {
  for (std::size_t i = 0; i < extents.size(); ++i) {
    // Inputs are searched in order, so where extents overlap the earliest input's name is
    // returned.
    if (transform::Contains(extents[i], address)) return names[i];
  }
  return std::nullopt;
}

std::optional<MergedFiles> MergeFiles(std::span<const InputBlock> inputs, transform::OverlapPolicy policy, std::uint8_t fill,
                                      platform::MessageSink& sink, const FileLoader& load) {
  std::vector<std::string> names;
  std::vector<std::vector<image::AddressRange>> extents;
  std::vector<image::FileWarning> warnings;
  std::vector<image::FirmwareImage> images;
  images.reserve(inputs.size());
  for (const InputBlock& input : inputs) {
    std::optional<image::LoadedImage> image = LoadInputBlock(input, sink, load);
    if (!image) return std::nullopt;
    names.push_back(input.file.fileName);
    std::vector<image::AddressRange>& extent = extents.emplace_back();
    // Each extent is the input's runs after its range operations, before the merge.
    for (const image::AddressRun& run : image->runs()) extent.push_back({run.start, run.last()});
    warnings.insert(warnings.end(), image->warnings.begin(), image->warnings.end());
    images.push_back(std::move(static_cast<image::FirmwareImage&>(*image)));
  }
  // The pointers are taken only once every image is in the vector, so no later growth can move
  // them.
  std::vector<const image::FirmwareImage*> pointers;
  for (const image::FirmwareImage& image : images) pointers.push_back(&image);
  transform::MergeResult merged = transform::MergeImages(pointers, policy, fill);
  // The places are found even when the merge failed, since the failure message lists the overlap
  // lines too.
  const OverlapPlaces places(inputs, images, merged.overlaps);
  std::vector<std::string> overlaps;
  for (const transform::Overlap& overlap : merged.overlaps) overlaps.push_back(OverlapLine(overlap, names, places));
  std::vector<std::string> starts;
  for (const transform::StartDisagreement& disagreement : merged.startDisagreements) {
    starts.push_back(StartDisagreementLine(disagreement, names));
  }
  if (!merged.image) {
    std::string details;
    for (const std::string& line : overlaps) details += line + "\n";
    // Each overlap line ends with a newline, so the totals form the last line of the detail.
    sink.ShowMessage(std::string(texts::kConflictingOverlaps), details + ConflictTotals(merged.overlaps));
    return std::nullopt;
  }
  return MergedFiles{std::move(*merged.image), std::move(overlaps), std::move(starts),
                     std::move(warnings),      std::move(names),    std::move(extents)};
}

}  // namespace duomira::operations
