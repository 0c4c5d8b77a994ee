#pragma once

#include <sys/stat.h>

#include <string>

namespace duomira::platform {

// What a file system entry is, for the reason why it is no file to read or replace:
// "is a directory", "is a FIFO", ...; "" for a regular file. POSIX only.
inline std::string NotARegularFileReason(mode_t mode) {
  if (S_ISREG(mode)) return {};
  if (S_ISDIR(mode)) return "is a directory";
  if (S_ISFIFO(mode)) return "is a FIFO";
  if (S_ISCHR(mode)) return "is a character device";
  if (S_ISBLK(mode)) return "is a block device";
  if (S_ISSOCK(mode)) return "is a socket";
  return "is not a regular file";
}

}  // namespace duomira::platform
