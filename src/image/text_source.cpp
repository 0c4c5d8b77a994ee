#include "image/text_source.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform_error.h"
#include "platform/regular_file.h"

namespace duomira::image {

std::string_view TextSource::Read(std::size_t offset, std::size_t length, std::vector<char>& block) const {
  offset = std::min(offset, size_);
  length = std::min(length, size_ - offset);
  if (file_ == nullptr) return text_.substr(offset, length);
  if (block.size() < length) block.resize(length);
  const std::size_t got = file_->ReadAt(offset, reinterpret_cast<std::uint8_t*>(block.data()), length);
  if (got != length) throw platform::PlatformError::StreamReadError();
  return {block.data(), length};
}

std::optional<std::size_t> FindFrom(const TextSource& text, std::size_t from, char character) {
  constexpr std::size_t kBlock = std::size_t{64} << 10;
  std::vector<char> block;
  for (std::size_t at = from; at < text.size(); at += kBlock) {
    const std::string_view part = text.Read(at, kBlock, block);
    if (const std::size_t found = part.find(character); found != std::string_view::npos) return at + found;
  }
  return std::nullopt;
}

}  // namespace duomira::image
