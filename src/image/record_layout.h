#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "image/firmware_image.h"

namespace duomira::image {

// The data records of the text formats (Intel HEX, S-record) hold 16 bytes unless a layout
// says otherwise.
inline constexpr std::size_t kRecordDataBytes = 16;

enum class LineEnd { kCrLf, kLf };

// How Intel HEX says where records lie beyond the first 64 KiB.
enum class HexAddressing {
  kLinear,   // extended linear address records (04): the upper 16 bits of 32
  kSegment,  // extended segment address records (02): a paragraph, up to 1 MiB
};

// The S-record data type: S1, S2 or S3 (16, 24 or 32-bit addresses), or the smallest that
// holds the image's highest address and its start address.
enum class SrecType { kAuto = 0, kS1 = 1, kS2 = 2, kS3 = 3 };

// Which start address a file carries.
struct StartAddressChoice {
  enum class Kind {
    kKeep,   // the image's own, if it has one
    kNone,   // none
    kGiven,  // `address`
  };
  Kind kind = Kind::kKeep;
  std::uint32_t address = 0;

  // The address written for the image; nullopt: none.
  std::optional<std::uint32_t> For(const FirmwareImage& image) const {
    if (kind == Kind::kGiven) return address;
    return kind == Kind::kKeep ? image.startAddress() : std::nullopt;
  }
  bool operator==(const StartAddressChoice&) const = default;
};

// How the text writers lay their records out. The defaults are the plain layout: records
// of at most 16 bytes from the start of each run, CR LF, linear addressing, the smallest
// S-record type, the count record; HEX carries no start address record and an S-record
// end record carries the image's start address (0 where it has none).
struct RecordLayout {
  std::size_t recordBytes = kRecordDataBytes;  // at most this many data bytes a record
  bool alignRecords = false;                   // records start at multiples of recordBytes
  LineEnd lineEnd = LineEnd::kCrLf;
  std::optional<StartAddressChoice> start = {};  // nullopt: as the format does by default
  HexAddressing hexAddressing = HexAddressing::kLinear;
  SrecType srecType = SrecType::kAuto;
  bool srecCount = true;  // an S5 or S6 record counts the data records
  bool operator==(const RecordLayout&) const = default;
};

}  // namespace duomira::image
