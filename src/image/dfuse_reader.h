#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/firmware_image.h"
#include "image/read_result.h"

namespace duomira::image {

// True when the content starts with the signature of a DfuSe prefix, "DfuSe".
bool HasDfuseSignature(std::span<const std::uint8_t> content);

// Reads a DfuSe file into image (format DfuSe, the given fill): the bytes of every element
// of the targets read at its address, a later element winning where elements of one target
// overlap. The DFU suffix's signature, DfuSe version and CRC are checked first, then the
// prefix, and every target and element against the sizes the file gives. The targets read
// are those of `alternate` (the alternate setting), else all of them, which must then not
// share an address. The image keeps the suffix's vendor, product and release and the
// targets' alternate setting. Fails with the place and why.
ReadResult ReadDfuseImage(std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill,
                          std::optional<std::uint8_t> alternate);

}  // namespace duomira::image
