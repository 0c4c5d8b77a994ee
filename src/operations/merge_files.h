#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "image/firmware_image.h"
#include "operations/input_block.h"
#include "platform/message_sink.h"
#include "transform/image_merge.h"

namespace duomira::operations {

// Files merged into one image.
struct MergedFiles {
  image::FirmwareImage image;
  // A line per overlap, in address order: "a.hex:12 and b.hex:3 overlap at RANGE (N bytes):
  // E equal, C conflicting", each input with the line of the record its overlap starts with
  // where its format has lines.
  std::vector<std::string> overlaps;
  // A line per input whose start address the image does not keep: "a.hex and b.hex give
  // different start addresses, 08000145 and 08004001: the image keeps 08000145", the
  // inputs in the order given.
  std::vector<std::string> startDisagreements;
  // The doubts of the inputs' loads, in the order of the inputs.
  std::vector<image::FileWarning> warnings;
  // The inputs' file names and where their bytes lie, in the order given.
  std::vector<std::string> names;
  std::vector<std::vector<image::AddressRange>> extents;

  // The name of the first input whose bytes lie at the address, if any.
  std::optional<std::string> InputAt(std::uint32_t address) const;
};

// Loads the inputs in order, does each one's range operations and merges their images,
// the policy deciding where they overlap; the image has the given fill. nullopt, with the
// message to sink, when an input failed to load, an operation failed, or the policy asks
// for equal bytes and overlapping ones conflict (a detail line per overlap, then the
// conflicting bytes counted).
std::optional<MergedFiles> MergeFiles(std::span<const InputBlock> inputs, transform::OverlapPolicy policy, std::uint8_t fill,
                                      platform::MessageSink& sink, const FileLoader& load = image::LoadImageFile);

}  // namespace duomira::operations
