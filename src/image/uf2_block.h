#pragma once

#include <cstddef>
#include <cstdint>

namespace duomira::image::uf2 {

// A UF2 file is a sequence of 512-byte blocks, each of 32-bit little-endian fields, up to
// 476 bytes of payload and a closing magic number.
inline constexpr std::size_t kBlockSize = 512;
inline constexpr std::size_t kMaxPayload = 476;

inline constexpr std::uint32_t kMagicStart0 = 0x0A324655;  // "UF2\n"
inline constexpr std::uint32_t kMagicStart1 = 0x9E5D5157;
inline constexpr std::uint32_t kMagicEnd = 0x0AB16F30;

inline constexpr std::size_t kMagicStart0At = 0;
inline constexpr std::size_t kMagicStart1At = 4;
inline constexpr std::size_t kFlagsAt = 8;
inline constexpr std::size_t kTargetAddressAt = 12;
inline constexpr std::size_t kPayloadSizeAt = 16;
inline constexpr std::size_t kBlockNumberAt = 20;
inline constexpr std::size_t kBlockCountAt = 24;
inline constexpr std::size_t kFamilyAt = 28;  // the family ID when kFamilyPresent, else a file size or 0
inline constexpr std::size_t kDataAt = 32;
inline constexpr std::size_t kMagicEndAt = 508;

inline constexpr std::uint32_t kNotMainFlash = 0x00000001;   // a comment, not for the flash
inline constexpr std::uint32_t kFileContainer = 0x00001000;  // part of a file, not of the flash
inline constexpr std::uint32_t kFamilyPresent = 0x00002000;

// Bootloaders (the RP2040's, the SAMD's) take only blocks of 256 bytes at addresses aligned
// to 256.
inline constexpr std::uint32_t kWrittenPayload = 256;

}  // namespace duomira::image::uf2
