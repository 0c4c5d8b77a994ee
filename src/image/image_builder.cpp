#include "image/image_builder.h"

#include <algorithm>
#include <cstring>

#include "platform/cancellation.h"

namespace duomira::image {

void ImageBuilder::Define(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  const std::uint64_t room = (std::uint64_t{1} << 32) - address;
  if (bytes.size() > room) {
    AppendRecord(address, bytes.first(static_cast<std::size_t>(room)));
    bytes = bytes.subspan(static_cast<std::size_t>(room));
    address = 0;
  }
  if (!bytes.empty()) AppendRecord(address, bytes);
}

void ImageBuilder::AppendRecord(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  // Often enough to stop a large file's reading at once, seldom enough to cost nothing.
  if (++appends_ % 4096 == 0) platform::ThrowIfCancelled();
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
  bytes_.resize(shift + later.bytes_.size());
  std::memcpy(bytes_.data() + shift, later.bytes_.data(), later.bytes_.size());
  if (!later.ascending_) ascending_ = false;
  pieces_.reserve(pieces_.size() + later.pieces_.size());
  for (const Piece& piece : later.pieces_) AddPiece(piece.start, piece.length, shift + piece.offset);
}

// Turns the pieces into ascending runs that neither overlap nor touch: the runs are the
// union of the pieces' addresses. Pieces that do not overlap are copied in address order, a
// sequential walk through the new bytes; where any overlap, in file order, so that the last
// record at an address gives its byte.
void ImageBuilder::Normalise() {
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
  for (const Piece& piece : pieces_) {
    // In address order the run only moves on; in file order it is looked up.
    if (overlap) {
      run = std::upper_bound(runs.begin(), runs.end(), piece.start,
                             [](std::uint32_t start, const Piece& r) { return start < r.start; }) -
            1;
    } else {
      while (piece.start >= run->end()) ++run;
    }
    std::memcpy(merged.data() + run->offset + (piece.start - run->start), bytes_.data() + piece.offset, piece.length);
  }
  bytes_ = std::move(merged);
  pieces_ = std::move(runs);
  ascending_ = true;
}

FirmwareImage ImageBuilder::Build(FileFormat format, std::uint8_t fill) && {
  if (!ascending_) Normalise();
  FirmwareImage image(format, fill);
  image.storage_ = std::move(bytes_);
  image.runs_.reserve(pieces_.size());
  for (const Piece& piece : pieces_) image.runs_.push_back({piece.start, {image.storage_.data() + piece.offset, piece.length}});
  return image;
}

}  // namespace duomira::image
