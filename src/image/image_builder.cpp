#include "image/image_builder.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "image/hex_number.h"
#include "platform/cancellation.h"

namespace duomira::image {
namespace {

// Finds the bytes that each piece, copied in file order, changes among those that earlier
// pieces wrote. It keeps the stretches of addresses written so far, merged wherever they
// overlap or touch, so that records that follow each other cost one stretch.
class OverwriteFinder {
 public:
  // Before the piece of `length` bytes at start is copied from source over target.
  void Compare(std::uint32_t start, std::uint32_t length, const std::uint8_t* target, const std::uint8_t* source) {
    std::uint64_t from = start;
    std::uint64_t to = std::uint64_t{start} + length;
    auto stretch = written_.upper_bound(start);
    if (stretch != written_.begin() && std::prev(stretch)->second >= start) --stretch;
    while (stretch != written_.end() && stretch->first <= std::uint64_t{start} + length) {
      const std::uint64_t first = std::max<std::uint64_t>(stretch->first, start);
      const std::uint64_t end = std::min<std::uint64_t>(stretch->second, std::uint64_t{start} + length);
      if (first < end) FindChanges(start, first - start, end - start, target, source);
      from = std::min<std::uint64_t>(from, stretch->first);
      to = std::max(to, stretch->second);
      stretch = written_.erase(stretch);
    }
    written_.emplace(static_cast<std::uint32_t>(from), to);
  }

  // The changed addresses as ascending ranges that neither overlap nor touch.
  Overwrites Result() && {
    std::sort(changed_.begin(), changed_.end(), [](const AddressRange& a, const AddressRange& b) { return a.first < b.first; });
    Overwrites overwrites;
    for (const AddressRange& range : changed_) {
      if (!overwrites.ranges.empty() && std::uint64_t{range.first} <= std::uint64_t{overwrites.ranges.back().last} + 1) {
        overwrites.ranges.back().last = std::max(overwrites.ranges.back().last, range.last);
      } else {
        overwrites.ranges.push_back(range);
      }
    }
    for (const AddressRange& range : overwrites.ranges) overwrites.bytes += std::uint64_t{range.last} - range.first + 1;
    return overwrites;
  }

 private:
  // The runs of bytes from index `from` to `to` of the piece whose new value differs.
  void FindChanges(std::uint32_t start, std::uint64_t from, std::uint64_t to, const std::uint8_t* target,
                   const std::uint8_t* source) {
    for (std::uint64_t k = from; k < to;) {
      k = static_cast<std::uint64_t>(std::mismatch(source + k, source + to, target + k).first - source);
      if (k == to) break;
      std::uint64_t same = k + 1;
      while (same < to && source[same] != target[same]) ++same;
      changed_.push_back({static_cast<std::uint32_t>(start + k), static_cast<std::uint32_t>(start + same - 1)});
      k = same;
    }
  }

  std::map<std::uint32_t, std::uint64_t> written_;  // first address -> one past the last
  std::vector<AddressRange> changed_;               // in file order
};

}  // namespace

std::optional<LoadWarning> OverwriteWarning(const Overwrites& overwrites) {
  if (overwrites.ranges.empty()) return std::nullopt;
  // Enough ranges to find the place in the file; the count tells how many there are.
  constexpr std::size_t kRangesShown = 8;
  std::string reason = "later records give " + CountOf(overwrites.bytes, "byte") + " other values than earlier ones did, in " +
                       CountOf(overwrites.ranges.size(), "range") + ":";
  for (std::size_t k = 0; k < overwrites.ranges.size() && k < kRangesShown; ++k) {
    const AddressRange& range = overwrites.ranges[k];
    reason += (k == 0 ? " " : ", ") + FormatAddress(range.first);
    if (range.last != range.first) reason += "-" + FormatAddress(range.last);
  }
  if (overwrites.ranges.size() > kRangesShown)
    reason += " and " + std::to_string(overwrites.ranges.size() - kRangesShown) + " more";
  return LoadWarning{std::nullopt, std::move(reason)};
}

void ImageBuilder::Define(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  const std::uint64_t room = kAddressSpace - address;
  if (bytes.size() > room) {
    AppendRecord(address, bytes.first(static_cast<std::size_t>(room)));
    bytes = bytes.subspan(static_cast<std::size_t>(room));
    address = 0;
  }
  if (!bytes.empty()) AppendRecord(address, bytes);
}

void ImageBuilder::AppendRecord(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  if (++appends_ % kCancellationEvery == 0) platform::ThrowIfCancelled();
  const std::size_t offset = bytes_.size();
  bytes_.resize(offset + bytes.size());
  std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
  AddPiece(address, static_cast<std::uint32_t>(bytes.size()), offset);
}

void ImageBuilder::AddPiece(std::uint32_t start, std::uint32_t length, std::size_t offset) {
  if (!pieces_.empty()) {
    // A piece that follows the last one in the address space and in bytes_ lengthens it.
    Piece& last = pieces_.back();
    if (start == last.end() && std::size_t{last.offset} + last.length == offset) {
      last.length += length;
      return;
    }
    if (start <= last.end()) ascending_ = false;
  }
  pieces_.push_back({start, length, static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(pieces_.size())});
}

void ImageBuilder::Append(ImageBuilder&& later) {
  if (later.pieces_.empty()) return;
  const std::size_t shift = bytes_.size();
  bytes_.Append(std::move(later.bytes_));
  if (!later.ascending_) ascending_ = false;
  pieces_.reserve(pieces_.size() + later.pieces_.size());
  for (const Piece& piece : later.pieces_) AddPiece(piece.start, piece.length, shift + piece.offset);
}

// Turns the pieces into ascending runs that neither overlap nor touch: the runs are the
// union of the pieces' addresses. Pieces that do not overlap are copied in address order, a
// sequential walk through the new bytes; where any overlap, in file order, so that the last
// record at an address gives its byte, and only then can a record change another's bytes.
void ImageBuilder::Normalise(Overwrites* overwrites) {
  std::sort(pieces_.begin(), pieces_.end(),
            [](const Piece& a, const Piece& b) { return a.start != b.start ? a.start < b.start : a.order < b.order; });
  std::vector<Piece> runs;
  bool overlap = false;
  for (const Piece& piece : pieces_) {
    if (!runs.empty() && piece.start <= runs.back().end()) {
      Piece& run = runs.back();
      overlap = overlap || piece.start < run.end();
      run.length = static_cast<std::uint32_t>(std::max(run.end(), piece.end()) - run.start);
    } else {
      runs.push_back({piece.start, piece.length, 0, 0});
    }
  }
  std::size_t total = 0;
  for (Piece& run : runs) {
    run.offset = static_cast<std::uint32_t>(total);
    total += run.length;
  }

  platform::ByteBuffer merged;
  merged.resize(total);  // every byte is written below: the runs are the pieces' union
  if (overlap) std::sort(pieces_.begin(), pieces_.end(), [](const Piece& a, const Piece& b) { return a.order < b.order; });
  auto run = runs.begin();
  OverwriteFinder finder;
  for (const Piece& piece : pieces_) {
    // In address order the run only moves on; in file order it is looked up.
    if (overlap) {
      run = std::upper_bound(runs.begin(), runs.end(), piece.start,
                             [](std::uint32_t start, const Piece& r) { return start < r.start; }) -
            1;
    } else {
      while (piece.start >= run->end()) ++run;
    }
    std::uint8_t* const target = merged.data() + run->offset + (piece.start - run->start);
    const std::uint8_t* const source = bytes_.data() + piece.offset;
    if (overlap && overwrites != nullptr) finder.Compare(piece.start, piece.length, target, source);
    std::memcpy(target, source, piece.length);
  }
  if (overwrites != nullptr) *overwrites = std::move(finder).Result();
  bytes_ = std::move(merged);
  pieces_ = std::move(runs);
  ascending_ = true;
}

FirmwareImage ImageBuilder::Build(FileFormat format, std::uint8_t fill, Overwrites* overwrites) && {
  if (overwrites != nullptr) *overwrites = {};
  if (!ascending_) Normalise(overwrites);
  FirmwareImage image(format, fill);
  image.storage_ = std::move(bytes_);
  image.runs_.reserve(pieces_.size());
  for (const Piece& piece : pieces_) image.runs_.push_back({piece.start, {image.storage_.data() + piece.offset, piece.length}});
  return image;
}

}  // namespace duomira::image
