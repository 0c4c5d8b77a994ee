#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace duomira::platform {

// Gives fileName the content, replacing an existing file so that at every moment it holds
// either its old or its complete new content: the bytes go to an unnamed or hidden
// temporary file beside the target, reach the disk, and only then take the target's name.
// A replaced file keeps its permission bits (and, where allowed, its owner).
// Throws PlatformError: "Cannot create file NAME" when the target cannot be written
// (missing folder, a directory, read-only, no rights), "Stream write error" when
// writing fails (disk full); in both cases the target is untouched and no temporary
// file remains.
void ReplaceFileContents(const std::string& fileName, std::span<const std::uint8_t> content);

}  // namespace duomira::platform
