#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/byte_buffer.h"

namespace duomira::package {

// A copy of entry `index` of the package appended to the executable; empty when the
// executable carries no package, there is no such entry, its size is 0 or below, or the
// package breaks the layout (a negative or too large count, an entry reaching past the
// end of the file). The file is read whole on every call and never written. Throws
// PlatformError "Cannot open file NAME" when it cannot be read.
platform::ByteBuffer ReadPackageEntry(const std::string& executablePath, std::int32_t index);

// The same on the bytes of the file; the index in `fileCopy` is descrambled in place.
platform::ByteBuffer ExtractPackageEntry(std::span<std::uint8_t> fileCopy, std::int32_t index);

}  // namespace duomira::package
