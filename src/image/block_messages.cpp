/*
 * Fills each message template with the block's label and, where needed, addresses formatted by
 * FormatAddress and a byte count in decimal.
 */
#include "image/block_messages.h"

#include "image/hex_number.h"

namespace duomira::image {

std::string FileMissingMessage(std::string_view label) { return texts::Fill(texts::kFileMissing, {label}); }

std::string BadFillMessage(std::string_view label) { return texts::Fill(texts::kBadFill, {label}); }

std::string UnreadableFileMessage(std::string_view label) { return texts::Fill(texts::kUnreadableFile, {label}); }

std::string BadBaseMessage(std::string_view label) { return texts::Fill(texts::kBadBase, {label}); }

std::string BaseLeavesNoRoomMessage(std::string_view label, std::uint32_t base, std::uint64_t size) {
  // The placeholders are filled in this order: label, base address, then size as a decimal count.
  return texts::Fill(texts::kBaseLeavesNoRoom, {label, FormatAddress(base), std::to_string(size)});
}

std::string BaseAboveImageMessage(std::string_view label, std::uint32_t base, std::uint32_t lowest) {
  return texts::Fill(texts::kBaseAboveImage, {label, FormatAddress(base), FormatAddress(lowest)});
}

}  // namespace duomira::image
