#pragma once

#include <string>

#include "platform/byte_buffer.h"

namespace duomira::platform {

// Reads a whole regular file into one buffer. Throws PlatformError: "Cannot open file
// NAME" when it cannot be opened or is not a regular file (a FIFO would block, a device
// never ends), "Stream read error" when reading fails, FileTooLargeToRead (with the size
// and the limit) for a file larger than a buffer holds (ByteBuffer::kMaxSize).
ByteBuffer ReadWholeFile(const std::string& fileName);

// ReadWholeFile without the copy: the buffer maps the file where the system and the file
// system allow it (see RegularFile::Map), as far as it reached when it was opened, whatever
// its size (a BIN file of the whole 4 GiB address space). Only where the file is copied
// instead does the buffer's limit apply. Whoever reads from the buffer calls its
// EnsureIntact afterwards, since the file may have been cut short meanwhile.
ByteBuffer MapWholeFile(const std::string& fileName);

}  // namespace duomira::platform
