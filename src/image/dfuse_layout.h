#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace duomira::image::dfuse {

// A DfuSe file (ST's UM0391): a prefix, targets each of a prefix and elements, and the DFU
// suffix. Numbers are little-endian.

// Prefix: "DfuSe", version 1, the size of the file without its suffix, the target count.
inline constexpr std::string_view kPrefixSignature = "DfuSe";
inline constexpr std::uint8_t kVersion = 0x01;
inline constexpr std::size_t kVersionAt = 5;
inline constexpr std::size_t kImageSizeAt = 6;
inline constexpr std::size_t kTargetCountAt = 10;
inline constexpr std::size_t kPrefixSize = 11;

// Target prefix: "Target", its alternate setting, whether it is named, the name (255 bytes,
// NUL-padded), the size of its elements and their count.
inline constexpr std::string_view kTargetSignature = "Target";
inline constexpr std::size_t kAlternateAt = 6;
inline constexpr std::size_t kNamedAt = 7;
inline constexpr std::size_t kNameAt = 11;
inline constexpr std::size_t kNameSize = 255;
inline constexpr std::size_t kTargetSizeAt = 266;
inline constexpr std::size_t kElementCountAt = 270;
inline constexpr std::size_t kTargetPrefixSize = 274;

// Element: its address and size, then its bytes.
inline constexpr std::size_t kElementHeaderSize = 8;

// Suffix, at the end of the file: bcdDevice, idProduct, idVendor, bcdDFU (0x011A for
// DfuSe), "UFD", its length, and the CRC-32 of every byte before the CRC without the final
// inversion.
inline constexpr std::size_t kSuffixSize = 16;
inline constexpr std::size_t kReleaseAt = 0;
inline constexpr std::size_t kProductAt = 2;
inline constexpr std::size_t kVendorAt = 4;
inline constexpr std::size_t kDfuVersionAt = 6;
inline constexpr std::size_t kSuffixSignatureAt = 8;
inline constexpr std::size_t kSuffixLengthAt = 11;
inline constexpr std::size_t kCrcAt = 12;
inline constexpr std::string_view kSuffixSignature = "UFD";
inline constexpr std::uint16_t kDfuseVersion = 0x011A;

// What a file names when nobody says otherwise: the STM32 system bootloader, any release.
inline constexpr std::uint16_t kDefaultVendor = 0x0483;
inline constexpr std::uint16_t kDefaultProduct = 0xDF11;
inline constexpr std::uint16_t kAnyRelease = 0xFFFF;

}  // namespace duomira::image::dfuse
