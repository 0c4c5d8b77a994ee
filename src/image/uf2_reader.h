#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "image/firmware_image.h"
#include "image/read_result.h"

namespace duomira::image {

// True when the content starts with the two magic numbers of a UF2 block.
bool HasUf2Magic(std::span<const std::uint8_t> content);

// Reads a UF2 file into image (format UF2, the given fill): the payload of every block at
// its target address. Every block's magic numbers and payload size are checked, and the
// numbering of each family's blocks: 0 to their count - 1 in order, the count the same in
// each, where one such sequence may follow another (UF2 files are concatenated). Blocks
// marked not for the main flash (flag 0x1) and blocks of a file container (flag 0x1000)
// count in the numbering but give no bytes. A file may hold blocks of several families: the
// image takes those of `family`, or of the only family present, and keeps that family; a
// file of several families without `family` fails, naming them. A later block wins where
// blocks overlap. Warnings: blocks of a file container in the family read, a file without a
// block for the flash, and an empty file (an image without bytes). Fails with the block and
// why.
ReadResult ReadUf2Image(std::span<const std::uint8_t> content, FirmwareImage& image, std::uint8_t fill,
                        std::optional<std::uint32_t> family);

}  // namespace duomira::image
