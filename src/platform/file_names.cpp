#include "platform/file_names.h"

#include <sys/stat.h>

namespace duomira::platform {

bool FileExists(const std::string& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

std::string_view ExtractFileExt(std::string_view fileName) {
  const std::size_t dot = fileName.find_last_of(".\\:/");
  if (dot == std::string_view::npos || fileName[dot] != '.') return {};
  return fileName.substr(dot);
}

}  // namespace duomira::platform
