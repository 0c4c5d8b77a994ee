#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "texts/core_texts.h"

namespace duomira::image {

// The labels that name the two file blocks in messages ("文件1", "文件2" in Chinese).
using texts::kFile1Label;
using texts::kFile2Label;

// What a user's input did wrong, told with the block's label, never the file's path.
std::string FileMissingMessage(std::string_view label);
std::string BadFillMessage(std::string_view label);
std::string UnreadableFileMessage(std::string_view label);
std::string BadBaseMessage(std::string_view label);
// A BIN file of `size` bytes does not fit the address space from base on.
std::string BaseLeavesNoRoomMessage(std::string_view label, std::uint32_t base, std::uint64_t size);
// A BIN file cannot start above the lowest address the image defines.
std::string BaseAboveImageMessage(std::string_view label, std::uint32_t base, std::uint32_t lowest);

}  // namespace duomira::image
