#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace duomira::platform {

// Gives fileName the content, replacing an existing file so that at every moment it holds
// either its old or its complete new content: the bytes go to an unnamed or hidden
// temporary file beside the target, reach the disk, and only then take the target's name.
// A replaced file keeps its permission bits (and, where allowed, its owner); a symbolic
// link stays, and the file it names is replaced. Standard output ("-"), FIFOs, character
// devices and sockets are written as streams instead (see WriteAsStream).
// Throws PlatformError with the system's reason as its detail: "Cannot create file NAME"
// when the target cannot be written (missing folder, no regular file, read-only, no
// rights), "Stream write error" when writing fails (disk full); in both cases a file's
// target is untouched and no temporary file remains.
void ReplaceFileContents(const std::string& fileName, std::span<const std::uint8_t> content);

// Takes a file's new content part by part, in order.
class ContentSink {
 public:
  virtual void Write(std::span<const std::uint8_t> part) = 0;

 protected:
  ~ContentSink() = default;
};

// ReplaceFileContents with the content handed over in parts: `produce` writes them to the
// sink it is given, so that a large content need not be held whole in memory. Whatever
// `produce` throws leaves the target untouched and no temporary file, like a failed write.
void ReplaceFileContents(const std::string& fileName, const std::function<void(ContentSink&)>& produce);

}  // namespace duomira::platform
