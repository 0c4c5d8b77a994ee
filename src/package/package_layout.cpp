#include "package/package_layout.h"

#include <cassert>

#include "platform/little_endian.h"

namespace duomira::package {

void ScrambleIndex(std::span<std::uint8_t> index) {
  for (std::size_t k = 0; k < index.size(); ++k) index[k] ^= PackageIndexKey[k % PackageIndexKey.size()];
}

std::optional<PackageIndexPlace> LocatePackageIndex(std::span<const std::uint8_t> file) {
  if (file.size() < kPackageTrailerSize) return std::nullopt;
  const std::size_t countAt = file.size() - kPackageTrailerSize;
  const auto count = static_cast<std::int32_t>(platform::LoadLittleEndian32(file.data() + countAt));
  if (count < 0 || static_cast<std::uint64_t>(count) * kIndexEntrySize > countAt) return std::nullopt;
  return PackageIndexPlace{count, countAt - static_cast<std::size_t>(count) * kIndexEntrySize};
}

PackageEntryPlace IndexEntryAt(std::span<const std::uint8_t> index, std::int32_t i) {
  assert(i >= 0 && (static_cast<std::size_t>(i) + 1) * kIndexEntrySize <= index.size());
  const std::uint8_t* entry = index.data() + static_cast<std::size_t>(i) * kIndexEntrySize;
  return {platform::LoadLittleEndian32(entry + kDataOffsetAt),
          static_cast<std::int32_t>(platform::LoadLittleEndian32(entry + kDataSizeAt))};
}

}  // namespace duomira::package
