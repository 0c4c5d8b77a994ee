#include "image/image_builder.h"

#include <algorithm>
#include <cstring>

#include "platform/cancellation.h"

namespace duomira::image {

void ImageBuilder::Define(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  const std::uint64_t room = (std::uint64_t{1} << 32) - address;
  if (bytes.size() > room) {
    Append(address, bytes.first(static_cast<std::size_t>(room)));
    bytes = bytes.subspan(static_cast<std::size_t>(room));
    address = 0;
  }
  if (!bytes.empty()) Append(address, bytes);
}

void ImageBuilder::Append(std::uint32_t address, std::span<const std::uint8_t> bytes) {
  // Often enough to stop a large file's reading at once, seldom enough to cost nothing.
  if (++appends_ % 4096 == 0) platform::ThrowIfCancelled();
  const std::size_t offset = bytes_.size();
  bytes_.resize(offset + bytes.size());
  std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
  const auto length = static_cast<std::uint32_t>(bytes.size());
  if (!pieces_.empty()) {
    // The last piece's bytes end where these begin, so a record that follows it in the
    // address space simply lengthens it.
    Piece& last = pieces_.back();
    if (address == last.end()) {
      last.length += length;
      return;
    }
    if (address < last.end()) ascending_ = false;
  }
  pieces_.push_back({address, length, offset});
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
