/*
 * Builds and reshapes a FirmwareImage's ascending runs, which are views into storage_. FromBin
 * wraps a whole buffer as one run; KeepOnly narrows the runs and MoveBy shifts them. Both end in
 * SettleBinKind, so a BIN image's kind and base follow its runs.
 */
#include "image/firmware_image.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>
#include <string>

namespace duomira::image {

FirmwareImage FirmwareImage::FromBin(platform::ByteBuffer bytes, std::uint32_t base, std::uint8_t fill) {
  // The sum is taken in 64 bits, so base 0xFFFFFF00 with 256 bytes ends exactly at 0xFFFFFFFF
  // instead of wrapping; an empty buffer fits at any base.
  assert(bytes.empty() || std::uint64_t{base} + bytes.size() - 1 <= 0xFFFFFFFF);
  FirmwareImage image(FileFormat::kBin, fill);
  image.base_ = base;
  image.storage_ = std::move(bytes);
  // An empty file adds no run, so the image is empty while base_ still records where it would
  // start.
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

void FirmwareImage::SetBinBase(std::uint32_t base) {
  if (format_ != FileFormat::kBin) return;
  base_ = base;
  SettleBinKind();
}

void FirmwareImage::SettleBinKind() {
  if (format_ != FileFormat::kBin) return;
  kind_ = runs_.size() <= 1 ? ImageKind::kBin : ImageKind::kRecords;
  if (runs_.size() == 1) base_ = runs_.front().start;
}

void FirmwareImage::KeepOnly(std::span<const AddressRange> ranges) {
  std::vector<AddressRun> kept;
  auto range = ranges.begin();
  for (const AddressRun& run : runs_) {
    // The ranges that end before the run are done with: the runs only ascend.
    while (range != ranges.end() && range->last < run.start) ++range;
    // range is not advanced inside this loop, so a range that reaches into the next run is met
    // again there. For example, run 0x100..0x1FF with ranges 0x80..0x10F and 0x180..0x27F keeps
    // 0x100..0x10F and 0x180..0x1FF. Both pieces view the same storage_ bytes.
    for (auto meeting = range; meeting != ranges.end() && meeting->first <= run.last(); ++meeting) {
      const std::uint32_t first = std::max(meeting->first, run.start);
      const std::uint32_t last = std::min(meeting->last, run.last());
      kept.push_back({first, run.bytes.subspan(first - run.start, std::size_t{last} - first + 1)});
    }
  }
  runs_ = std::move(kept);
  SettleBinKind();
}

void FirmwareImage::MoveBy(std::int64_t delta) {
  const auto moved = [delta](std::uint32_t address) { return static_cast<std::uint32_t>(address + delta); };
  const auto inside = [delta](std::int64_t address) { return address + delta >= 0 && address + delta <= 0xFFFFFFFF; };
  const std::optional<AddressRange> whole = range();
  // Every bound is checked before anything changes, so a throw leaves the image as it was; a delta
  // of -0x200 on an image starting at 0x100 throws.
  if ((whole && (!inside(whole->first) || !inside(whole->last))) || (startAddress_ && !inside(*startAddress_))) {
    throw std::out_of_range("a move by " + std::to_string(delta) + " leaves the address space");
  }
  for (AddressRun& run : runs_) run.start = moved(run.start);
  if (startAddress_) startAddress_ = moved(*startAddress_);
  // A BIN image without bytes keeps a base that would leave the address space.
  if (base_ + delta >= 0 && base_ + delta <= 0xFFFFFFFF) base_ = moved(base_);
  SettleBinKind();
}

}  // namespace duomira::image
