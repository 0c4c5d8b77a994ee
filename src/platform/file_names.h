#pragma once

#include <string>
#include <string_view>

namespace duomira::platform {

// True when a file (not a directory) of that name exists.
bool FileExists(const std::string& fileName);

// The extension of the name's last path component, from its last "." on ("." included);
// empty when that component has none. "\", ":" and "/" all separate components.
std::string_view ExtractFileExt(std::string_view fileName);

}  // namespace duomira::platform
