#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace duomira::platform {

// A failure of the machine rather than of the user's input: a file that cannot be
// opened, created or written, or memory that cannot be had. The text is the final
// message the user sees; front ends show it as it stands. Where the system gave a reason,
// a detail line names the file and the reason ("out/fw.bin: Permission denied"), for front
// ends to show under the message.
class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string& message, std::string detail = {})
      : std::runtime_error(message), detail_(std::move(detail)) {}

  // Empty where there is no reason to tell.
  const std::string& detail() const { return detail_; }

  static PlatformError CannotOpenFile(const std::string& fileName, std::string detail = {});
  static PlatformError CannotCreateFile(const std::string& fileName, std::string detail = {});
  static PlatformError StreamReadError(std::string detail = {});
  static PlatformError StreamWriteError(std::string detail = {});
  static PlatformError OutOfMemory();
  // A file that would have to be copied into memory but is larger than a buffer holds.
  static PlatformError FileTooLargeToRead(const std::string& fileName, std::uint64_t size, std::uint64_t limit);

 private:
  std::string detail_;
};

// The detail line of a failure with a file: "NAME: REASON".
std::string FileReason(const std::string& fileName, const std::string& reason);

// The system's text for an error number (errno): "Permission denied". In English whatever
// the user's locale, as the rest of the detail lines are.
std::string ErrnoText(int error);

// The folder a file name names, as the user wrote it, with its separator: "out/" for
// "out/fw.bin", "./" for a bare name. For reasons that concern the folder rather than the
// file ("out/: No such file or directory").
std::string FolderAsNamed(const std::string& fileName);

}  // namespace duomira::platform
