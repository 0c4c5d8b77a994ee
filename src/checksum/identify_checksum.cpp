#include "checksum/identify_checksum.h"

#include <algorithm>
#include <memory>

#include "checksum/image_field.h"
#include "image/hex_number.h"

namespace duomira::checksum {
namespace {

constexpr std::size_t kLargestNumber = 8;
constexpr std::size_t kDigestSize = 32;

std::vector<ByteOrder> MatchingOrders(const ChecksumValue& value, std::span<const std::uint8_t> stored) {
  std::vector<ByteOrder> orders;
  if (value.isDigest()) {
    const std::vector<std::uint8_t> digest = value.Bytes(ByteOrder::kBig);
    if (std::equal(stored.begin(), stored.end(), digest.begin(), digest.end())) orders = {ByteOrder::kLittle, ByteOrder::kBig};
    return orders;
  }
  if (stored.size() > kLargestNumber || value.byteCount() > stored.size()) return orders;
  for (const ByteOrder order : {ByteOrder::kLittle, ByteOrder::kBig}) {
    if (NumberFromBytes(stored, order) == value.number()) orders.push_back(order);
  }
  return orders;
}

}  // namespace

Identification IdentifyChecksum(const image::FirmwareImage& image, const ChecksumScope& scope,
                                std::span<const std::uint8_t> stored) {
  const std::vector<Algorithm>& all = Algorithms();
  std::vector<std::unique_ptr<ChecksumCalculator>> owned;
  std::vector<ChecksumCalculator*> calculators;
  for (const Algorithm& algorithm : all) {
    owned.push_back(algorithm.Start());
    calculators.push_back(owned.back().get());
  }
  Identification identification;
  identification.covered = FeedImage(image, scope, calculators);
  for (std::size_t k = 0; k < all.size(); ++k) {
    ChecksumValue value = owned[k]->Finish();
    std::vector<ByteOrder> orders = MatchingOrders(value, stored);
    if (!orders.empty()) identification.matches.push_back({&all[k], std::move(orders), std::move(value)});
  }
  return identification;
}

IdentifyOutcome IdentifyChecksumAt(const image::FirmwareImage& image, ChecksumScope scope, std::uint32_t address,
                                   std::size_t size) {
  const std::string what = "the " + std::to_string(size) + "-byte value at 0x" + image::FormatAddress(address);
  if (size == 0 || (size > kLargestNumber && size != kDigestSize)) {
    return {std::nullopt, "a stored value has 1 to " + std::to_string(kLargestNumber) + " or " + std::to_string(kDigestSize) +
                              " bytes, not " + std::to_string(size)};
  }
  const std::optional<image::AddressRange> field = FieldRange(address, size);
  if (!field) return {std::nullopt, what + " runs past 0xFFFFFFFF"};
  const std::optional<std::vector<std::uint8_t>> stored = DefinedBytes(image, *field);
  if (!stored) return {std::nullopt, what + " is not defined in the image"};
  scope.excluded.push_back(*field);
  return {IdentifyChecksum(image, scope, *stored), {}};
}

std::optional<std::vector<std::uint8_t>> ValueBytes(std::string_view text) {
  if (text.starts_with("0x") || text.starts_with("0X")) text.remove_prefix(2);
  if (text.empty() || text.size() > 2 * kDigestSize) return std::nullopt;
  std::vector<std::uint8_t> bytes;
  // An odd count of digits: the first stands alone.
  std::size_t at = text.size() % 2;
  if (at == 1) {
    const std::optional<std::uint32_t> digit = image::ParseHexDigits(text.substr(0, 1));
    if (!digit) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*digit));
  }
  for (; at < text.size(); at += 2) {
    const std::optional<std::uint32_t> pair = image::ParseHexDigits(text.substr(at, 2));
    if (!pair) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(*pair));
  }
  return bytes;
}

}  // namespace duomira::checksum
