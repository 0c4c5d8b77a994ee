#pragma once

#include <string>
#include <string_view>

namespace duomira::platform {

// True when a file (not a directory) of that name exists.
bool FileExists(const std::string& fileName);

// Why FileExists does not hold, as the detail line of a message: "NAME: No such file or
// directory", "NAME: is a directory", "NAME: Permission denied" (a folder on the way that
// may not be searched). Empty when it holds.
std::string MissingFileDetail(const std::string& fileName);

// The extension of the name's last path component, from its last "." on ("." included);
// empty when that component has none. "\", ":" and "/" all separate components.
std::string_view ExtractFileExt(std::string_view fileName);

}  // namespace duomira::platform
