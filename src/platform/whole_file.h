#pragma once

#include <cstdint>
#include <string>

#include "platform/byte_buffer.h"

namespace duomira::platform {

// Reads a whole regular file into one buffer. Throws PlatformError: "Cannot open file
// NAME" when it cannot be opened or is not a regular file (a FIFO would block, a device
// never ends), "Stream read error" when reading fails, FileTooLargeToRead (with the size
// and the limit) for a file larger than a buffer holds (ByteBuffer::kMaxSize).
ByteBuffer ReadWholeFile(const std::string& fileName);

// ReadWholeFile for files of any size: a file up to kLargestFileRead is read; a larger one
// is mapped where the system and the file system allow it (see RegularFile::Map), as far as
// it reached when it was opened, whatever its size (a BIN file of the whole 4 GiB address
// space). Only where such a file is copied instead does the buffer's limit apply. Whoever
// reads from the buffer calls its EnsureIntact afterwards, since a mapped file may have
// been cut short meanwhile.
ByteBuffer LoadWholeFile(const std::string& fileName);

// Reading a file costs memory of its own but is far faster to go through than mapping it:
// the copy lands in huge pages, while a mapping walks the page cache in 4 KiB pages, whose
// faults and TLB misses cost several times the copy on a virtual machine (3.9 ms of user
// time against 14.8 ms to compare two 8 MiB files; 13 ms against 170 ms for two of
// 128 MiB). Beyond this size the memory counts more than the time.
inline constexpr std::uint64_t kLargestFileRead = std::uint64_t{1} << 30;

}  // namespace duomira::platform
