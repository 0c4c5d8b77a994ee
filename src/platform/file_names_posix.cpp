#include "platform/file_names.h"

#include <sys/stat.h>

#include <cerrno>

#include "platform/platform_error.h"

namespace duomira::platform {

bool FileExists(const std::string& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string MissingFileDetail(const std::string& fileName) {
  struct stat info {};
  if (::stat(fileName.c_str(), &info) != 0) return FileReason(fileName, ErrnoText(errno));
  return S_ISDIR(info.st_mode) ? FileReason(fileName, "is a directory") : std::string();
}

}  // namespace duomira::platform
