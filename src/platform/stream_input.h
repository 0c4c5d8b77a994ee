#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/byte_buffer.h"

namespace duomira::platform {

// Whether a named input is read as a stream, from its start to its end, rather than mapped
// as a file: "-" (standard input), and on POSIX systems a FIFO or a socket, also under a
// name such as /dev/stdin or /dev/fd/63 (what a shell's <(...) gives). Regular files,
// devices, folders and missing names are not.
bool IsStreamInput(const std::string& fileName);

// Reads a stream input to its end into one buffer; a FIFO waits for its writer, as any
// reader of it does. Throws PlatformError: "Cannot open file NAME" with the reason when it
// cannot be opened, "Stream read error" when reading fails, out of memory beyond
// ByteBuffer::kMaxSize.
ByteBuffer ReadStreamInput(const std::string& fileName);

// Reads with `read` (which fills up to `length` bytes and returns how many, 0 at the end)
// until the end, into a buffer that grows as the content comes.
ByteBuffer ReadToEnd(const std::function<std::size_t(std::uint8_t* into, std::size_t length)>& read);

}  // namespace duomira::platform
