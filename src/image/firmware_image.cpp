#include "image/firmware_image.h"

#include <cassert>

namespace duomira::image {

FirmwareImage FirmwareImage::FromBin(platform::ByteBuffer bytes, std::uint32_t base, std::uint8_t fill) {
  assert(bytes.empty() || std::uint64_t{base} + bytes.size() - 1 <= 0xFFFFFFFF);
  FirmwareImage image(FileFormat::kBin, fill);
  image.base_ = base;
  image.storage_ = std::move(bytes);
  if (!image.storage_.empty()) image.runs_.push_back({base, image.storage_.bytes()});
  return image;
}

std::optional<AddressRange> FirmwareImage::range() const {
  if (runs_.empty()) return std::nullopt;
  return AddressRange{runs_.front().start, runs_.back().last()};
}

std::uint64_t FirmwareImage::DefinedByteCount() const {
  std::uint64_t count = 0;
  for (const AddressRun& run : runs_) count += run.bytes.size();
  return count;
}

}  // namespace duomira::image
