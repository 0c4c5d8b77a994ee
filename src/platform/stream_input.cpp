#include "platform/stream_input.h"

#include <algorithm>

namespace duomira::platform {

ByteBuffer ReadToEnd(const std::function<std::size_t(std::uint8_t* into, std::size_t length)>& read) {
  constexpr std::size_t kFirstRoom = 1 << 16;
  ByteBuffer buffer;
  std::size_t filled = 0;
  for (;;) {
    // Room doubles with the content up to the buffer's limit; a byte beyond it fails as
    // out of memory.
    if (filled == buffer.size()) {
      buffer.resize(filled == 0                     ? kFirstRoom
                    : filled < ByteBuffer::kMaxSize ? std::min(filled * 2, ByteBuffer::kMaxSize)
                                                    : filled + 1);
    }
    const std::size_t got = read(buffer.data() + filled, buffer.size() - filled);
    if (got == 0) break;
    filled += got;
  }
  buffer.resize(filled);
  return buffer;
}

}  // namespace duomira::platform
