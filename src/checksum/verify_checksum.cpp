#include "checksum/verify_checksum.h"

#include "checksum/image_field.h"
#include "image/hex_number.h"

namespace duomira::checksum {

VerifyOutcome VerifyChecksum(const image::FirmwareImage& image, const Algorithm& algorithm, ChecksumScope scope,
                             std::uint32_t address, ByteOrder order) {
  const std::size_t size = algorithm.CheckValue().byteCount();
  const std::optional<image::AddressRange> field = FieldRange(address, size);
  const std::string what = "the " + std::to_string(size) + "-byte value at 0x" + image::FormatAddress(address);
  if (!field) return {std::nullopt, what + " runs past 0xFFFFFFFF"};
  const std::optional<std::vector<std::uint8_t>> bytes = DefinedBytes(image, *field);
  if (!bytes) return {std::nullopt, what + " is not defined in the image"};
  scope.excluded.push_back(*field);
  const ImageChecksum computed = ComputeImageChecksum(image, algorithm, scope);
  Verification verification{computed.value, computed.value, false, computed.covered};
  verification.stored = computed.value.isDigest()
                            ? ChecksumValue::Digest(*bytes)
                            : ChecksumValue::Number(NumberFromBytes(*bytes, order), static_cast<unsigned>(size * 8));
  verification.matches = computed.value.Bytes(order) == *bytes;
  return {std::move(verification), {}};
}

}  // namespace duomira::checksum
