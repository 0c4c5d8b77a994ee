#include "platform/file_mapping.h"

namespace duomira::platform {

// Windows reads files rather than mapping them (see RegularFile::Map), so no FileMapping
// holds bytes there and none is ever cut short.
bool FileMapping::CutShort() const { return false; }

void FileMapping::Release() {}

}  // namespace duomira::platform
