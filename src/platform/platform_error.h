#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace duomira::platform {

// A failure of the machine rather than of the user's input: a file that cannot be
// opened, created or written, or memory that cannot be had. The text is the final
// message the user sees; front ends show it as it stands.
class PlatformError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;

  static PlatformError CannotOpenFile(const std::string& fileName);
  static PlatformError CannotCreateFile(const std::string& fileName);
  static PlatformError StreamReadError();
  static PlatformError StreamWriteError();
  static PlatformError OutOfMemory();
  // A file that would have to be copied into memory but is larger than a buffer holds.
  static PlatformError FileTooLargeToRead(const std::string& fileName, std::uint64_t size, std::uint64_t limit);
};

}  // namespace duomira::platform
