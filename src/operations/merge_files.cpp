#include "operations/merge_files.h"

#include <algorithm>

#include "image/read_result.h"
#include "texts/core_texts.h"
#include "transform/address_ranges.h"

namespace duomira::operations {
namespace {

std::string OverlapLine(const transform::Overlap& overlap, const std::vector<std::string>& names) {
  return names[overlap.earlier] + " and " + names[overlap.later] + " overlap at " + transform::FormatRange(overlap.range) + " (" +
         image::CountOf(transform::SizeOf(overlap.range), "byte") + "): " + std::to_string(overlap.equal) + " equal, " +
         std::to_string(overlap.conflicting) + " conflicting";
}

std::string ConflictTotals(const std::vector<transform::Overlap>& overlaps) {
  std::uint64_t bytes = 0;
  std::uint64_t ranges = 0;
  for (const transform::Overlap& overlap : overlaps) {
    bytes += overlap.conflicting;
    ranges += overlap.conflicting != 0 ? 1 : 0;
  }
  return image::CountOf(bytes, "conflicting byte") + " in " + image::CountOf(ranges, "overlap");
}

}  // namespace

std::optional<std::string> MergedFiles::InputAt(std::uint32_t address) const {
  for (std::size_t i = 0; i < extents.size(); ++i) {
    const std::vector<image::AddressRange>& ranges = extents[i];
    const auto range =
        std::partition_point(ranges.begin(), ranges.end(), [address](const image::AddressRange& r) { return r.last < address; });
    if (range != ranges.end() && range->first <= address) return names[i];
  }
  return std::nullopt;
}

std::optional<MergedFiles> MergeFiles(std::span<const InputBlock> inputs, transform::OverlapPolicy policy, std::uint8_t fill,
                                      platform::MessageSink& sink) {
  std::vector<std::string> names;
  std::vector<std::vector<image::AddressRange>> extents;
  std::vector<image::FileWarning> warnings;
  std::vector<image::FirmwareImage> images;
  images.reserve(inputs.size());
  for (const InputBlock& input : inputs) {
    std::optional<image::LoadedImage> image = LoadInputBlock(input, sink);
    if (!image) return std::nullopt;
    names.push_back(input.file.fileName);
    std::vector<image::AddressRange>& extent = extents.emplace_back();
    for (const image::AddressRun& run : image->runs()) extent.push_back({run.start, run.last()});
    warnings.insert(warnings.end(), image->warnings.begin(), image->warnings.end());
    images.push_back(std::move(static_cast<image::FirmwareImage&>(*image)));
  }
  std::vector<const image::FirmwareImage*> pointers;
  for (const image::FirmwareImage& image : images) pointers.push_back(&image);
  transform::MergeResult merged = transform::MergeImages(pointers, policy, fill);
  std::vector<std::string> overlaps;
  for (const transform::Overlap& overlap : merged.overlaps) overlaps.push_back(OverlapLine(overlap, names));
  if (!merged.image) {
    std::string details;
    for (const std::string& line : overlaps) details += line + "\n";
    sink.ShowMessage(std::string(texts::kConflictingOverlaps), details + ConflictTotals(merged.overlaps));
    return std::nullopt;
  }
  return MergedFiles{std::move(*merged.image), std::move(overlaps), std::move(warnings), std::move(names), std::move(extents)};
}

}  // namespace duomira::operations
