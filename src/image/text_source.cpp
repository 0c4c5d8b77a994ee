/*
 * Reads a record text in blocks, as views into memory or as reads from a file into the caller's
 * buffer, and searches it with blocks that grow as the search goes on.
 */
#include "image/text_source.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform_error.h"
#include "platform/regular_file.h"

namespace duomira::image {

std::string_view TextSource::Read(std::size_t offset, std::size_t length, platform::ByteBuffer& block) const {
  // Clamped so that a read at or past the end gives an empty view: size 10, offset 8, length 5
  // reads 2 characters.
  offset = std::min(offset, size_);
  length = std::min(length, size_ - offset);
  if (file_ == nullptr) return text_.substr(offset, length);
  if (block.size() < length) block.resize(length);
  const std::size_t got = file_->ReadAt(offset, block.data(), length);
  if (got != length) throw platform::PlatformError::StreamReadError();
  return {reinterpret_cast<const char*>(block.data()), length};
}

std::optional<std::size_t> FindFrom(const TextSource& text, std::size_t from, std::string_view characters) {
  // Blocks from 4 KiB up: what is sought lies near more often than not.
  constexpr std::size_t kLargest = std::size_t{64} << 10;
  platform::ByteBuffer block;
  // From `from`, the blocks cover 4 KiB, then 8, 16 and 32 KiB, then 64 KiB each; a `from` at or
  // past the end reads nothing and gives nullopt.
  for (std::size_t at = from, length = std::size_t{4} << 10; at < text.size();
       at += length, length = std::min(2 * length, kLargest)) {
    const std::string_view part = text.Read(at, length, block);
    if (const std::size_t found = part.find_first_of(characters); found != std::string_view::npos) return at + found;
  }
  return std::nullopt;
}

}  // namespace duomira::image
