#include "platform/platform_error.h"

#include <system_error>

namespace duomira::platform {

PlatformError PlatformError::CannotOpenFile(const std::string& fileName, std::string detail) {
  return PlatformError("Cannot open file " + fileName, std::move(detail));
}

PlatformError PlatformError::CannotCreateFile(const std::string& fileName, std::string detail) {
  return PlatformError("Cannot create file " + fileName, std::move(detail));
}

PlatformError PlatformError::StreamReadError(std::string detail) { return PlatformError("Stream read error", std::move(detail)); }

PlatformError PlatformError::StreamWriteError(std::string detail) {
  return PlatformError("Stream write error", std::move(detail));
}

PlatformError PlatformError::FileTooLargeToRead(const std::string& fileName, std::uint64_t size, std::uint64_t limit) {
  return PlatformError("Cannot read file " + fileName + ": it holds " + std::to_string(size) + " bytes, more than the " +
                       std::to_string(limit) + " bytes a file read into memory may hold");
}

PlatformError PlatformError::OutOfMemory() { return PlatformError("Out of memory while expanding memory stream"); }

std::string FileReason(const std::string& fileName, const std::string& reason) { return fileName + ": " + reason; }

// The C library's texts, which the program never localises (it never calls setlocale for
// messages); generic_category is strerror's table without its shared buffer.
std::string ErrnoText(int error) { return std::generic_category().message(error); }

std::string FolderAsNamed(const std::string& fileName) {
#ifdef _WIN32
  const std::size_t separator = fileName.find_last_of("\\/:");
#else
  const std::size_t separator = fileName.find_last_of('/');
#endif
  return separator == std::string::npos ? std::string("./") : fileName.substr(0, separator + 1);
}

}  // namespace duomira::platform
