#include "platform/file_names.h"

#include <windows.h>

#include "platform/platform_error.h"
#include "platform/wide_text.h"
#include "platform/windows_error_text.h"

namespace duomira::platform {

bool FileExists(const std::string& fileName) {
  if (fileName.empty()) return false;
  const DWORD attributes = ::GetFileAttributesW(Utf8ToWide(fileName).c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::string MissingFileDetail(const std::string& fileName) {
  if (fileName.empty()) return FileReason(fileName, WindowsErrorText(ERROR_FILE_NOT_FOUND));
  const DWORD attributes = ::GetFileAttributesW(Utf8ToWide(fileName).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return FileReason(fileName, WindowsErrorText(::GetLastError()));
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileReason(fileName, "is a directory") : std::string();
}

}  // namespace duomira::platform
