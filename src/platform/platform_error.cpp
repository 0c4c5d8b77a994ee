#include "platform/platform_error.h"

namespace duomira::platform {

PlatformError PlatformError::CannotOpenFile(const std::string& fileName) { return PlatformError("Cannot open file " + fileName); }

PlatformError PlatformError::CannotCreateFile(const std::string& fileName) {
  return PlatformError("Cannot create file " + fileName);
}

PlatformError PlatformError::StreamReadError() { return PlatformError("Stream read error"); }

PlatformError PlatformError::StreamWriteError() { return PlatformError("Stream write error"); }

PlatformError PlatformError::FileTooLargeToRead(const std::string& fileName, std::uint64_t size, std::uint64_t limit) {
  return PlatformError("Cannot read file " + fileName + ": it holds " + std::to_string(size) + " bytes, more than the " +
                       std::to_string(limit) + " bytes a file read into memory may hold");
}

PlatformError PlatformError::OutOfMemory() { return PlatformError("Out of memory while expanding memory stream"); }

}  // namespace duomira::platform
