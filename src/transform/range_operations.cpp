/*
 * Carries out one input's range operations on a FirmwareImage. Crop and exclude narrow the image
 * through KeepOnly. Offset first checks that both ends of the defined bytes and the start address
 * stay within 32 bits, then moves everything. Fill, pad and align each reduce to a list of
 * undefined ranges handed to FillHoles, which checks the grown size against the one-buffer limit
 * before rebuilding the image, so a failing step returns a reason and leaves the image as it was.
 * ApplyRangeOperations runs the steps in a fixed order, stops at the first failure and reports it
 * to the message sink.
 */
#include "transform/range_operations.h"

#include <algorithm>
#include <vector>

#include "image/hex_number.h"
#include "image/image_builder.h"
#include "platform/byte_buffer.h"
#include "texts/core_texts.h"
#include "transform/address_ranges.h"

namespace duomira::transform {
namespace {

using image::AddressRange;
using image::AddressRun;
using image::FirmwareImage;

// One past the highest address, kept 64-bit so that ends and overflows can be compared without
// wrapping.
constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
// Caps the one block of fill bytes reused for every hole, so a hole of many megabytes costs 64 KiB
// of memory and is defined in pieces.
constexpr std::size_t kFillBlock = std::size_t{1} << 16;

// A number as hexadecimal digits after 0x, with its sign: "-0x80000".
std::string SignedHex(std::int64_t value) {
  // The magnitude is taken in unsigned arithmetic, so even the most negative int64 has one: 0 -
  // 2^63 as unsigned is 2^63.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  std::string digits;
  // A do-while, so zero still gives one digit, "0x0"; each digit is put in front of the ones
  // already made.
  do {
    digits.insert(digits.begin(), "0123456789ABCDEF"[magnitude % 16]);
    magnitude /= 16;
  } while (magnitude != 0);
  return (value < 0 ? "-0x" : "0x") + digits;
}

// The addresses within ranges (ascending, neither overlapping nor touching) that the image
// leaves undefined.
std::vector<AddressRange> UndefinedWithin(const FirmwareImage& image, std::span<const AddressRange> ranges) {
  const std::vector<AddressRun>& runs = image.runs();
  std::vector<AddressRange> undefined;
  for (const AddressRange& range : ranges) {
    std::uint64_t next = range.first;
    // Runs are ascending and apart, so partition_point finds the first run ending at or after the
    // range's start; runs wholly below it are skipped.
    auto run = std::partition_point(runs.begin(), runs.end(), [&range](const AddressRun& r) { return r.last() < range.first; });
    for (; run != runs.end() && run->start <= range.last; ++run) {
      // Example: range 100..1FF with runs 80..10F and 180..18F. The first run moves next to 110,
      // the second gives the gap 110..17F and moves next to 190, and the check below adds
      // 190..1FF.
      if (run->start > next) undefined.push_back({static_cast<std::uint32_t>(next), run->start - 1});
      next = run->end();
    }
    if (next <= range.last) undefined.push_back({static_cast<std::uint32_t>(next), range.last});
  }
  return undefined;
}

// Why an image cannot hold `added` more bytes, if it cannot: one buffer holds them all.
std::optional<std::string> TooLarge(const FirmwareImage& image, std::uint64_t added, const std::string& what) {
  // Counted in 64 bits, so the sum of existing and added bytes cannot wrap before the comparison.
  const std::uint64_t total = image.DefinedByteCount() + added;
  if (total <= platform::ByteBuffer::kMaxSize) return std::nullopt;
  return what + " would give the image " + std::to_string(total) + " bytes, more than the " +
         std::to_string(platform::ByteBuffer::kMaxSize) + " an image holds";
}

// The image with the addresses of `holes` (ascending, undefined in it) defined as value.
FirmwareImage WithHolesFilled(const FirmwareImage& image, std::span<const AddressRange> holes, std::uint8_t value) {
  // The block is as large as the largest hole but no larger than kFillBlock; with no holes it is
  // empty and never used.
  std::uint64_t largest = 0;
  for (const AddressRange& hole : holes) largest = std::max(largest, SizeOf(hole));
  const std::vector<std::uint8_t> block(static_cast<std::size_t>(std::min<std::uint64_t>(largest, kFillBlock)), value);

  image::ImageBuilder builder;
  const std::vector<AddressRun>& runs = image.runs();
  auto run = runs.begin();
  auto hole = holes.begin();
  // Runs and holes are merged in address order. Holes are undefined in the image, so they never
  // overlap a run, and whichever starts lower goes to the builder next.
  while (run != runs.end() || hole != holes.end()) {
    if (hole == holes.end() || (run != runs.end() && run->start < hole->first)) {
      builder.Define(run->start, run->bytes);
      ++run;
      continue;
    }
    // at is 64-bit, so a hole ending at FFFFFFFF brings it to 2^32 and ends the loop instead of
    // wrapping to 0. Example: a hole of 0x20000 bytes with a 64 KiB block is defined in two
    // pieces.
    for (std::uint64_t at = hole->first; at <= hole->last;) {
      const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), std::uint64_t{hole->last} + 1 - at));
      builder.Define(static_cast<std::uint32_t>(at), {block.data(), n});
      at += n;
    }
    ++hole;
  }
  // The builder receives only bytes, so the format and fill go to Build, and the start address and
  // BIN base are copied over afterwards.
  FirmwareImage filled = std::move(builder).Build(image.format(), image.fill());
  filled.SetStartAddress(image.startAddress());
  filled.SetBinBase(image.base());
  image.EnsureIntact();
  return filled;
}

// Fills the holes, unless the image would grow too large for them.
std::optional<std::string> FillHoles(FirmwareImage& image, std::span<const AddressRange> holes, std::uint8_t value,
                                     const std::string& what) {
  // The whole size is checked before anything is built, which is what leaves the image unchanged
  // on failure.
  std::uint64_t added = 0;
  for (const AddressRange& hole : holes) added += SizeOf(hole);
  if (std::optional<std::string> failure = TooLarge(image, added, what)) return failure;
  if (!holes.empty()) image = WithHolesFilled(image, holes, value);
  return std::nullopt;
}

}  // namespace

// The union merges overlapping or repeated ranges before KeepOnly sees them.
void Crop(FirmwareImage& image, std::span<const AddressRange> ranges) { image.KeepOnly(UnionOf({ranges.begin(), ranges.end()})); }

void Exclude(FirmwareImage& image, std::span<const AddressRange> ranges) {
  // Dropping ranges is done as keeping the complement of their union.
  image.KeepOnly(ComplementOf(UnionOf({ranges.begin(), ranges.end()})));
}

std::optional<std::string> Offset(FirmwareImage& image, std::int64_t delta) {
  const std::string what = "an offset of " + SignedHex(delta) + " moves ";
  if (const std::optional<AddressRange> range = image.range()) {
    // The uint32 bounds widen to int64 with delta, so the sum can go negative. Example: bytes
    // 1000..3FFF with delta -2000 fail, naming 1000..1FFF, the part that would fall below 0.
    if (range->first + delta < 0) {
      const auto last = static_cast<std::uint32_t>(std::min<std::int64_t>(range->last, -delta - 1));
      return what + FormatRange({range->first, last}) + " below address 0";
    }
    if (range->last + delta >= static_cast<std::int64_t>(kAddressSpace)) {
      // 2^32 - delta is the lowest address that would land past FFFFFFFF; the message names the
      // bytes from there, or from the first byte if it is higher.
      const auto first = static_cast<std::uint32_t>(std::max<std::int64_t>(range->first, kAddressSpace - delta));
      return what + FormatRange({first, range->last}) + " past FFFFFFFF";
    }
  }
  // The start address is checked on its own because it need not lie within the defined bytes;
  // every check comes before MoveBy, so a failure moves nothing.
  if (const std::optional<std::uint32_t> start = image.startAddress()) {
    if (*start + delta < 0 || *start + delta >= static_cast<std::int64_t>(kAddressSpace)) {
      return what + "the start address " + image::FormatAddress(*start) + " out of the address space";
    }
  }
  image.MoveBy(delta);
  return std::nullopt;
}

std::optional<std::string> FillRange(FirmwareImage& image, AddressRange range, std::uint8_t value) {
  const AddressRange ranges[] = {range};
  // Only the undefined addresses of the range are filled; bytes the image already defines keep
  // their values.
  return FillHoles(image, UndefinedWithin(image, ranges), value, "filling " + FormatRange(range));
}

std::optional<std::string> PadTo(FirmwareImage& image, std::uint64_t end) {
  const std::optional<AddressRange> range = image.range();
  // end is exclusive. Example: last defined byte 7FFF and end 10000 pad 8000..FFFF; end 8000 or
  // lower does nothing. end is at most 2^32, so end - 1 fits 32 bits.
  if (!range || end <= std::uint64_t{range->last} + 1) return std::nullopt;
  const AddressRange pad[] = {{range->last + 1, static_cast<std::uint32_t>(end - 1)}};
  return FillHoles(image, pad, image.fill(), "padding " + FormatRange(pad[0]));
}

std::optional<std::string> AlignRuns(FirmwareImage& image, std::uint32_t multiple) {
  std::vector<AddressRange> widened;
  for (const AddressRun& run : image.runs()) {
    // Start rounded down, end rounded up. Example: multiple 100 and run 1234..12FF (end 1300)
    // widen to 1200..12FF.
    const std::uint64_t first = run.start / multiple * std::uint64_t{multiple};
    const std::uint64_t end = (run.end() + multiple - 1) / multiple * multiple;
    // An end of exactly 2^32 is allowed: the widened run then stops at FFFFFFFF.
    if (end > kAddressSpace) {
      return "aligning to multiples of " + std::to_string(multiple) + " bytes widens " + FormatRange({run.start, run.last()}) +
             " past FFFFFFFF";
    }
    widened.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(end - 1)});
  }
  // Widened neighbours can overlap or touch, so they are merged to meet UndefinedWithin's rule of
  // ascending ranges that are apart; only the gaps within them get the fill.
  const std::vector<AddressRange> extents = UnionOf(std::move(widened));
  return FillHoles(image, UndefinedWithin(image, extents), image.fill(),
                   "aligning to multiples of " + std::to_string(multiple) + " bytes");
}

std::optional<FirmwareImage> ApplyRangeOperations(FirmwareImage image, const RangeOperations& operations, std::string_view label,
                                                  std::string_view name, platform::MessageSink& sink) {
  // Crop and exclude cannot fail, so they run unconditionally; each later step runs only while
  // nothing has failed.
  if (!operations.crop.empty()) Crop(image, operations.crop);
  if (!operations.exclude.empty()) Exclude(image, operations.exclude);
  std::optional<std::string> failure;
  if (operations.offset != 0) failure = Offset(image, operations.offset);
  // A fill without its own byte takes the image's fill.
  for (auto fill = operations.fills.begin(); !failure && fill != operations.fills.end(); ++fill) {
    failure = FillRange(image, fill->range, fill->value.value_or(image.fill()));
  }
  if (!failure && operations.padTo) failure = PadTo(image, *operations.padTo);
  // An alignment of 1 would widen nothing, so it is skipped.
  if (!failure && operations.align && *operations.align > 1) failure = AlignRuns(image, *operations.align);
  if (failure) {
    sink.ShowMessage(texts::Fill(texts::kBadRangeOperation, {label}), std::string(name) + ": " + *failure);
    return std::nullopt;
  }
  return image;
}

}  // namespace duomira::transform
