/*
 * Builds and reads the package appended to an executable. The layout is the program bytes, the
 * entries back to back, a scrambled index of each entry's offset and size, and then a trailer
 * holding the entry count followed by the package mark. ProgramSize finds where an existing
 * package begins so that WithPackage can drop it and append the new entries.
 */
#include "packer/package_writer.h"

#include <cstring>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "package/package_layout.h"
#include "platform/little_endian.h"

namespace duomira::packer {

using namespace package;

namespace {

constexpr std::size_t kMarkSize = sizeof kPackageMark - 1;
// The mark takes the spare bytes after the count.
static_assert(kMarkSize == kPackageTrailerSize - 4);

bool EndsWithMark(std::span<const std::uint8_t> file) {
  // A file shorter than the trailer cannot end with the mark; otherwise the mark is compared
  // against the file's last kMarkSize bytes.
  return file.size() >= kPackageTrailerSize && std::memcmp(file.data() + file.size() - kMarkSize, kPackageMark, kMarkSize) == 0;
}

std::runtime_error DamagedPackage() {
  return std::runtime_error("the file ends with a package mark but holds no package to replace");
}

}  // namespace

std::size_t ProgramSize(std::span<const std::uint8_t> file) {
  if (!EndsWithMark(file)) return file.size();
  const std::optional<PackageIndexPlace> place = LocatePackageIndex(file);
  if (!place) throw DamagedPackage();
  std::vector<std::uint8_t> index(file.begin() + static_cast<std::ptrdiff_t>(place->start),
                                  file.end() - static_cast<std::ptrdiff_t>(kPackageTrailerSize));
  ScrambleIndex(index);

  // The entries fill the bytes before the index back to back, the first one opening the package.
  const std::uint64_t start = place->count > 0 ? IndexEntryAt(index, 0).offset : place->start;
  std::uint64_t next = start;
  for (std::int32_t i = 0; i < place->count; ++i) {
    const PackageEntryPlace entry = IndexEntryAt(index, i);
    // Each entry must begin where the previous one ended. For example, if entry 0 is at 1000 with
    // size 200, entry 1 must be at 1200. A negative size is treated as damage.
    if (entry.offset != next || entry.size < 0) throw DamagedPackage();
    next += static_cast<std::uint64_t>(entry.size);
  }
  // The last entry must end exactly where the index begins; anything else means the package is not
  // the one described.
  if (next != place->start) throw DamagedPackage();
  return static_cast<std::size_t>(start);
}

std::vector<std::uint8_t> WithPackage(std::span<const std::uint8_t> file, const std::vector<std::vector<std::uint8_t>>& entries) {
  // Keeps only the program bytes, so an old package is replaced rather than stacked.
  std::vector<std::uint8_t> result(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(ProgramSize(file)));
  std::vector<std::uint8_t> index(entries.size() * kIndexEntrySize, 0);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::vector<std::uint8_t>& data = entries[i];
    // Checked before each entry is stored: its offset must fit 32 unsigned bits, and its size must
    // fit a non-negative 32-bit value, which ProgramSize also requires when it reads the package
    // back.
    if (result.size() > std::numeric_limits<std::uint32_t>::max() ||
        data.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
      throw std::length_error("the package does not fit the 32-bit offsets and sizes of its index");
    }
    std::uint8_t* slot = index.data() + i * kIndexEntrySize;
    platform::StoreLittleEndian32(slot + kDataOffsetAt, static_cast<std::uint32_t>(result.size()));
    platform::StoreLittleEndian32(slot + kDataSizeAt, static_cast<std::uint32_t>(data.size()));
    result.insert(result.end(), data.begin(), data.end());
  }
  ScrambleIndex(index);
  result.insert(result.end(), index.begin(), index.end());

  std::uint8_t trailer[kPackageTrailerSize];
  // The count takes the first 4 bytes of the trailer and the mark fills the rest, as the
  // static_assert above requires.
  platform::StoreLittleEndian32(trailer, static_cast<std::uint32_t>(entries.size()));
  std::memcpy(trailer + 4, kPackageMark, kMarkSize);
  result.insert(result.end(), std::begin(trailer), std::end(trailer));
  return result;
}

}  // namespace duomira::packer
