#include "platform/file_names.h"

#include <sys/stat.h>

namespace duomira::platform {

bool FileExists(const std::string& fileName) {
  struct stat info {};
  return ::stat(fileName.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace duomira::platform
