#pragma once

#include <cstdint>
#include <optional>

#include "image/record_layout.h"

namespace duomira::image {

enum class ByteOrder {
  kBig,     // the byte at the lowest address is the word's most significant
  kLittle,  // the byte at the lowest address is the word's least significant
};

// The words of a Verilog memory file.
struct VmemWords {
  // 8, 16, 32 or 64. Unset: a reader takes the width of the file's first word, a writer 32.
  std::optional<unsigned> bits;
  ByteOrder order = ByteOrder::kBig;
};

inline constexpr unsigned kDefaultVmemBits = 32;

// How a C array file holds the image.
enum class CArrayLayout {
  kRuns,    // an array per run of defined bytes
  kFilled,  // one array from the lowest to the highest address, the fill in every gap
};

// A vendor and product ID as the suffix of a DfuSe file carries them.
struct UsbIds {
  std::uint16_t vendor;
  std::uint16_t product;
  bool operator==(const UsbIds&) const = default;
};

// What the forms beyond the image's bytes need to be read or written, chosen by the user;
// each form looks only at its own.
struct FormOptions {
  // Intel HEX: lower-case digits, blank lines and blanks after a record accepted, with a
  // warning that counts them.
  bool lenientHex = false;
  // UF2: the family read from a file that holds several, and the family written (else the
  // image's own).
  std::optional<std::uint32_t> uf2Family;
  // DfuSe: the alternate setting whose targets are read (else every target, when their
  // addresses do not collide).
  std::optional<std::uint8_t> dfuTarget;
  // DfuSe: the vendor and product written into the suffix (else the image's own, else the
  // STM32 system bootloader's 0483:DF11).
  std::optional<UsbIds> dfuDevice;
  VmemWords vmem;
  CArrayLayout cArray = CArrayLayout::kRuns;
  // Intel HEX and S-record: how the records are laid out.
  RecordLayout layout = {};
};

}  // namespace duomira::image
