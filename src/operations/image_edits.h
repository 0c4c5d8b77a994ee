#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "checksum/algorithm.h"
#include "checksum/checksum_value.h"
#include "image/firmware_image.h"

namespace duomira::operations {

// A checksum over a range written at an address, as wide as the algorithm's value. The field
// is left out of its own range; an undefined address of the range counts as the image's fill.
struct ChecksumInsertion {
  checksum::Algorithm algorithm;
  std::optional<image::AddressRange> range;  // nullopt: the image's lowest to its highest address
  std::uint32_t address;
  checksum::ByteOrder order = checksum::ByteOrder::kLittle;
};

// A number of 1, 2, 4 or 8 bytes.
struct NumberStamp {
  std::uint32_t address;
  std::uint64_t value;
  unsigned width = 4;
  checksum::ByteOrder order = checksum::ByteOrder::kLittle;
};

// What a fact stamp writes, of the image as it stands before the stamp: its length from its
// lowest to its highest address (what a BIN file from its lowest address holds), or one of
// those addresses.
enum class ImageFact { kLength, kLowest, kHighest };

struct FactStamp {
  std::uint32_t address;
  ImageFact fact;
  unsigned width = 4;
  checksum::ByteOrder order = checksum::ByteOrder::kLittle;
};

// A text's bytes as they stand, with a terminating zero where asked.
struct TextStamp {
  std::uint32_t address;
  std::string text;
  bool terminatingZero = false;
};

using ImageEdit = std::variant<ChecksumInsertion, NumberStamp, FactStamp, TextStamp>;

// When a field may take the place of bytes the image defines: where they hold the placeholder
// (a byte, which every byte of the field must hold, or a number as wide as the field in its
// byte order, or the field's bytes as they are, most significant first), or always when
// forced. Bytes that already hold what the field writes are no loss and always taken.
struct OverwriteRules {
  std::optional<std::vector<std::uint8_t>> placeholder = std::nullopt;  // most significant byte first
  bool force = false;
};

// A field written: where, what, and which edit wrote it.
struct WrittenField {
  std::uint32_t address;
  std::vector<std::uint8_t> bytes;
  std::string what;  // "CRC-32/ISO-HDLC over 0x08000000..0x0800FFFB", "length 0x0000FFFC"
};

struct EditedImage {
  std::optional<image::FirmwareImage> image;
  std::vector<WrittenField> written;
  std::string error;  // why an edit could not be made: the field runs past 0xFFFFFFFF, would
                      // overwrite other bytes, a value does not fit
};

// Makes the edits one after the other, each on the image the ones before it left: a length
// stamped first is covered by a checksum inserted after it.
EditedImage EditImage(image::FirmwareImage image, std::span<const ImageEdit> edits, const OverwriteRules& rules);

}  // namespace duomira::operations
