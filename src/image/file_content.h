#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "image/read_result.h"
#include "platform/byte_buffer.h"

namespace duomira::image {

// A file's content seen as text.
inline std::string_view AsText(std::span<const std::uint8_t> content) {
  return {reinterpret_cast<const char*>(content.data()), content.size()};
}

// Hands the content of a mapped file to read (a function of the content that returns a
// ReadResult) and then makes sure that the file was not cut short meanwhile: what was read
// from a vanished page is no content (PlatformError "Stream read error").
template <class Read>
ReadResult ReadContent(const platform::ByteBuffer& content, Read&& read) {
  ReadResult result = read(content.bytes());
  content.EnsureIntact();
  return result;
}

}  // namespace duomira::image
