#include "platform/file_names.h"

namespace duomira::platform {

std::string_view ExtractFileExt(std::string_view fileName) {
  const std::size_t dot = fileName.find_last_of(".\\:/");
  if (dot == std::string_view::npos || fileName[dot] != '.') return {};
  return fileName.substr(dot);
}

}  // namespace duomira::platform
