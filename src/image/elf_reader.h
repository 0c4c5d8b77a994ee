#pragma once

#include <cstdint>
#include <span>

#include "image/firmware_image.h"
#include "image/read_result.h"

namespace duomira::image {

// True when the content starts with the ELF magic bytes 7F "ELF".
bool HasElfMagic(std::span<const std::uint8_t> content);

// Reads an ELF file, ELF32 or ELF64 of either byte order, into image (format ELF, the
// given fill): the contents of every allocated section that has bytes in the file
// (SHF_ALLOC, not SHT_NOBITS, not empty), each at its load address, which is the physical
// address of the PT_LOAD segment that holds it plus the section's offset in that segment,
// so that initialised data lands in flash where the startup code copies it from. A
// section in no segment sits at its own address, as does every section when all physical
// addresses are 0 while several segments load elsewhere (no physical addresses given). A
// file without section headers gives the file bytes of its PT_LOAD segments at their
// physical addresses instead. Headers, offsets and sizes are checked against the file
// before any byte is read. A file without loadable bytes gives an empty image. Fails, with
// why, on a malformed or truncated file and on a load address above 0xFFFFFFFF; a later
// section wins where sections overlap.
ReadResult ReadElfImage(std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill);

}  // namespace duomira::image
