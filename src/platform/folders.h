#pragma once

#include <string>

namespace duomira::platform {

// The folder a path names its file in: "." for a bare name, "/" for a file at the root.
// On Windows "\" separates as "/" does, and a drive's root keeps its own: "C:\".
std::string FolderOf(const std::string& path);

// True when the folder exists and this process may create files in it: its permissions
// allow it and its file system is not mounted read-only.
bool IsWritableFolder(const std::string& folder);

// Creates the folder and whatever folders above it are missing, each open to its owner
// only, as configuration folders are made. What cannot be created is left for the first
// write into it to report.
void CreateFolders(const std::string& folder);

}  // namespace duomira::platform
