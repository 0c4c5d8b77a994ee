/*
 * Builds a patched copy of an image by defining each of its runs in a fresh builder, then the new
 * bytes, keeping format and fill.
 */
#include "image/image_patch.h"

#include "image/image_builder.h"

namespace duomira::image {

FirmwareImage PatchImage(const FirmwareImage& image, std::uint32_t address, std::span<const std::uint8_t> bytes) {
  ImageBuilder builder;
  for (const AddressRun& run : image.runs()) builder.Define(run.start, run.bytes);
  image.EnsureIntact();
  builder.Define(address, bytes);
  return std::move(builder).Build(image.format(), image.fill());
}

}  // namespace duomira::image
