#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "image/firmware_image.h"
#include "image/read_result.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// Where later records gave bytes other values than earlier records had given them: the
// addresses as ascending ranges that neither overlap nor touch, and how many they are.
struct Overwrites {
  std::vector<AddressRange> ranges;
  std::uint64_t bytes = 0;
};

// The one warning that tells of overwrites, if there were any.
std::optional<LoadWarning> OverwriteWarning(const Overwrites& overwrites);

// The most data bytes a text of records can hold: two hexadecimal digits each.
inline std::size_t DataBytesAtMost(std::size_t textSize) { return std::min(textSize / 2, platform::ByteBuffer::kMaxSize); }

// Gathers the data of records, in file order, into an image. Records nearly always come in
// ascending address order, each right after the one before: their bytes are then appended
// once and become the image's runs as they stand. Records in any other order cost one
// sort of the records and one copy of their bytes at the end, never more, so a shuffled
// file reads in linear time.
class ImageBuilder {
 public:
  // Defines the bytes from address on; a later record wins where records overlap. Bytes
  // that would run past 0xFFFFFFFF continue at address 0, as linear addressing wraps.
  // Throws PlatformError::OutOfMemory when the defined bytes outgrow a buffer's limit.
  void Define(std::uint32_t address, std::span<const std::uint8_t> bytes);

  // For a reader that decodes a record's bytes straight into the builder, sparing a copy
  // and the general path of Define: where `bytes` bytes at address go when they continue
  // the last piece, as nearly every record's do, or nullptr (the reader then calls Define).
  // What is written there is defined only by DefineNext.
  std::uint8_t* NextBytes(std::uint32_t address, std::size_t bytes) {
    if (pieces_.empty() || address != pieces_.back().end() || std::uint64_t{address} + bytes > kAddressSpace ||
        (appends_ + 1) % kCancellationEvery == 0) {
      return nullptr;
    }
    // The buffer takes the bytes beyond the largest size it had for zeros; these may not be.
    const std::size_t size = bytes_.size();
    bytes_.resize(size + bytes);
    bytes_.resize(size);
    return bytes_.data() + size;
  }
  // Defines the first `length` bytes at what NextBytes returned last.
  void DefineNext(std::size_t length) {
    ++appends_;
    bytes_.resize(bytes_.size() + length);
    pieces_.back().length += static_cast<std::uint32_t>(length);
  }

  // Makes room for `bytes` defined bytes at once. A reader that knows a bound (a text holds
  // at most half as many data bytes as characters) gets one buffer in huge pages, where
  // growing from nothing would fill its first MiBs in 4 KiB pages, a fault each; the room
  // costs address space, and memory only as bytes arrive.
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }

  // Defines what `later` defined, after everything defined here: later's bytes win where
  // the two overlap, as if its records had come after these in one file.
  void Append(ImageBuilder&& later);

  // The image of everything defined so far; the builder is used up. Where overwrites is
  // given, it receives the addresses whose bytes a later record changed.
  FirmwareImage Build(FileFormat format, std::uint8_t fill, Overwrites* overwrites = nullptr) &&;

 private:
  // The bytes of one record, or of records that followed each other without a gap.
  struct Piece {
    std::uint32_t start;
    std::uint32_t length;
    std::uint32_t offset;  // in bytes_, which never outgrows 32 bits
    std::uint32_t order;   // its place among the pieces in file order
    std::uint64_t end() const { return std::uint64_t{start} + length; }
  };

  static constexpr std::uint64_t kAddressSpace = std::uint64_t{1} << 32;
  // Appends between two looks at whether the work was asked to stop: often enough to stop a
  // large file's reading at once, seldom enough to cost nothing.
  static constexpr std::size_t kCancellationEvery = 4096;

  void AppendRecord(std::uint32_t address, std::span<const std::uint8_t> bytes);
  // Adds the bytes at `offset` in bytes_ as the next piece in file order.
  void AddPiece(std::uint32_t start, std::uint32_t length, std::size_t offset);
  void Normalise(Overwrites* overwrites);

  platform::ByteBuffer bytes_;  // the record data in file order
  std::vector<Piece> pieces_;   // in file order
  bool ascending_ = true;       // every piece starts beyond the end of the one before
  std::size_t appends_ = 0;
};

}  // namespace duomira::image
