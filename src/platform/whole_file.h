#pragma once

#include <cstdint>
#include <string>

#include "platform/byte_buffer.h"
#include "platform/page_memory.h"
#include "platform/regular_file.h"

namespace duomira::platform {

// Reads a whole regular file into one buffer. Throws PlatformError: "Cannot open file
// NAME" when it cannot be opened or is not a regular file (a FIFO would block, a device
// never ends), "Stream read error" when reading fails, FileTooLargeToRead (with the size
// and the limit) for a file larger than a buffer holds (ByteBuffer::kMaxSize).
ByteBuffer ReadWholeFile(const std::string& fileName);

// ReadWholeFile for files of any size: a file from kHugePagesFrom up to kLargestFileRead is
// read; a smaller or larger one is mapped where the system and the file system allow it
// (see RegularFile::Map), as far as it reached when it was opened, whatever its size (a BIN
// file of the whole 4 GiB address space). Only where such a file is copied instead does
// the buffer's limit apply. Whoever reads from the buffer calls its EnsureIntact
// afterwards, since a mapped file may have been cut short meanwhile.
ByteBuffer LoadWholeFile(const std::string& fileName);
// LoadWholeFile for a file already open, fileName the name it was opened by.
ByteBuffer LoadWholeFile(RegularFile& file, const std::string& fileName);

// Why the sizes, as measured on a virtual machine: a mapping walks the page cache in 4 KiB
// pages, whose faults and TLB misses cost several times copying the file into huge pages
// (a CRC of 8 MiB takes 11 ms read against 17 ms mapped). Two large BIN files compared
// are neither: see operations::BinFilePair. Below kHugePagesFrom the copy would land in fresh
// 4 KiB pages, whose first touch costs more than the mapping (a 2.9 MB HEX file converts in
// 42 ms read against 30 ms mapped). Beyond kLargestFileRead the memory of a copy counts
// more than the time.
inline constexpr std::uint64_t kLargestFileRead = std::uint64_t{1} << 30;
}  // namespace duomira::platform
