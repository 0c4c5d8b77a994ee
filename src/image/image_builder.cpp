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
  AddPiece({address, static_cast<std::uint32_t>(bytes.size()), offset});
}

void ImageBuilder::AddPiece(const Piece& piece) {
  if (!pieces_.empty()) {
    // A piece that follows the last one in the address space and in bytes_ lengthens it.
    Piece& last = pieces_.back();
    if (piece.start == last.end() && last.offset + last.length == piece.offset) {
      last.length += piece.length;
      return;
    }
    if (piece.start <= last.end()) ascending_ = false;
  }
  pieces_.push_back(piece);
}

void ImageBuilder::Append(ImageBuilder&& later) {
  if (later.pieces_.empty()) return;
  const std::size_t shift = bytes_.size();
  bytes_.resize(shift + later.bytes_.size());
  std::memcpy(bytes_.data() + shift, later.bytes_.data(), later.bytes_.size());
  if (!later.ascending_) ascending_ = false;
  for (Piece piece : later.pieces_) {
    piece.offset += shift;
    AddPiece(piece);
  }
}

// Turns the pieces into ascending runs that neither overlap nor touch: the runs are the
// union of the pieces' addresses, and the pieces are copied into them in file order, so
// that the last record at an address gives its byte.
void ImageBuilder::Normalise() {
  std::vector<Piece> byAddress = pieces_;
  std::sort(byAddress.begin(), byAddress.end(), [](const Piece& a, const Piece& b) { return a.start < b.start; });
  std::vector<Piece> runs;
  for (const Piece& piece : byAddress) {
    if (!runs.empty() && piece.start <= runs.back().end()) {
      Piece& run = runs.back();
      run.length = static_cast<std::uint32_t>(std::max(run.end(), piece.end()) - run.start);
    } else {
      runs.push_back({piece.start, piece.length, 0});
    }
  }
  std::size_t total = 0;
  for (Piece& run : runs) {
    run.offset = total;
    total += run.length;
  }

  platform::ByteBuffer merged;
  merged.resize(total);  // every byte is written below: the runs are the pieces' union
  for (const Piece& piece : pieces_) {
    const Piece& run = *(std::upper_bound(runs.begin(), runs.end(), piece.start,
                                          [](std::uint32_t start, const Piece& r) { return start < r.start; }) -
                         1);
    std::memcpy(merged.data() + run.offset + (piece.start - run.start), bytes_.data() + piece.offset, piece.length);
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
