#include "package/package_reader.h"

#include <algorithm>

#include "package/package_layout.h"
#include "platform/whole_file.h"

namespace duomira::package {

platform::ByteBuffer ReadPackageEntry(const std::string& executablePath, std::int32_t index) {
  platform::ByteBuffer copy = platform::ReadWholeFile(executablePath);
  return ExtractPackageEntry({copy.data(), copy.size()}, index);
}

platform::ByteBuffer ExtractPackageEntry(std::span<std::uint8_t> fileCopy, std::int32_t index) {
  platform::ByteBuffer entry;
  const std::optional<PackageIndexPlace> place = LocatePackageIndex(fileCopy);
  if (!place) return entry;
  const std::span<std::uint8_t> indexBytes =
      fileCopy.subspan(place->start, static_cast<std::size_t>(place->count) * kIndexEntrySize);
  // The whole index is descrambled in the copy, so entry data that lie inside it are
  // read descrambled too.
  ScrambleIndex(indexBytes);
  if (index < 0 || index >= place->count) return entry;

  const PackageEntryPlace data = IndexEntryAt(indexBytes, index);
  if (data.size <= 0 || std::uint64_t{data.offset} + static_cast<std::uint64_t>(data.size) > fileCopy.size()) {
    return entry;
  }
  entry.resize(static_cast<std::size_t>(data.size));
  std::copy_n(fileCopy.begin() + data.offset, entry.size(), entry.data());
  return entry;
}

}  // namespace duomira::package
