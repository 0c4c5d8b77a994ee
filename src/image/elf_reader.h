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
// (SHF_ALLOC, not SHT_NOBITS, not empty), each where the device holds them. A section
// whose bytes lie in the file bytes of a PT_LOAD segment loads at that segment's load
// address plus the section's offset in the segment, whatever address the section runs at,
// so that initialised data lands in flash where the startup code copies it from; a
// section in no segment sits at its own address. A segment's load address is its physical
// address, or its virtual address when all physical addresses are 0 while several
// segments run elsewhere (the linker gave none). A file without section headers gives the
// file bytes of its PT_LOAD segments at their load addresses instead. Headers, offsets and
// sizes are checked against the file before any byte is read, and the bytes defined must
// not outnumber the file's (sections or segments sharing the file's bytes), so that memory
// stays bounded by the file. A file without loadable bytes gives an empty image. Fails,
// with why, on a malformed or truncated file and on a load address above 0xFFFFFFFF; a
// later section wins where sections overlap. The header's entry point is the image's start
// address (none when it is 0; a warning when it lies beyond 32 bits).
ReadResult ReadElfImage(std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill);

}  // namespace duomira::image
